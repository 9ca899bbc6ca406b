// The order form's discount panels: the line discount panel and the
// product-on-product panel, the shared ones over the order's arithmetic,
// opened over the form (the grids and the header panels locked while one is
// open).
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/ModelLines.h"
#include "documents/common/UrunIskonto.h"
#include "documents/order/SiparisKayit.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the two discount panels and their menu actions, and carries what is entered in them into
// the lines. Both follow the same path: a menu action finds the active row, loads the panel's
// values and opens it over the locked form, edits are worked out inside the panel, and OK writes
// them and shows new totals. The line discount panel serves both the stock lines and the model
// rows, the current page deciding which. The product-on-product panel works on a split held in
// fUrunIskonto, which must be set before the panel is shown.
void TfrmSiparisKayit::BuildPanels() {
    auto *layout = new QVBoxLayout(pnlIskonto);
    fIskontoPaneli = new TIskontoPaneli(pnlIskonto);
    layout->addWidget(fIskontoPaneli);
    fIskontoPaneli->ShowExpiryDate(false);
    connect(fIskontoPaneli, &TIskontoPaneli::Edited, this,
            [this] { Guarded([this] { CalculateIsk(); }); });
    connect(fIskontoPaneli->btnIskOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnIskOkClick(); }); });
    connect(fIskontoPaneli->btnIskClose, &QPushButton::clicked, this,
            [this] { btnIskCloseClick(); });
    skontoBilgileri1 = popGrid->addAction(QStringLiteral("İskonto Bilgileri"));
    skontoBilgileri1->setObjectName(QStringLiteral("skontoBilgileri1"));
    skontoBilgileri1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(skontoBilgileri1, &QAction::triggered, this,
            [this] { Guarded([this] { skontoBilgileri1Click(); }); });

    fUrunIsk = BuildUrunIskontoPanel(*pnlUrunIsk, *grdUrunIsk);
    connect(fUrunIsk.Accept, &QPushButton::clicked, this, [this] { btnUrunIskAcceptClick(); });
    connect(fUrunIsk.Ok, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnUrunIskOkClick(); }); });
    connect(fUrunIsk.Cancel, &QPushButton::clicked, this, [this] { btnUrunIskCancelClick(); });
    // The grid sorts itself after a title click: the split is shown again in
    // its own order once it has.
    connect(
        grdUrunIsk, &TDocumentGrid::HeaderClicked, this,
        [this](int ACol) { grdUrunIskHeaderClick(ACol); }, Qt::QueuedConnection);
    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (TfrmSiparisKayit::*AHandler)()) {
        QAction *action = popGrid->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this,
                [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
        return action;
    };
    rnernskontosu1 =
        item("rnernskontosu1", QStringLiteral("Ürüne Ürün İskontosu"),
             QKeySequence(Qt::CTRL | Qt::Key_U), &TfrmSiparisKayit::rnernskontosu1Click);
    rnernskontosunuTemizle1 =
        item("rnernskontosunuTemizle1", QStringLiteral("Ürüne Ürün İskontolarını Temizle"),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U),
             &TfrmSiparisKayit::rnernskontosunuTemizle1Click);
}

void TfrmSiparisKayit::skontoBilgileri1Click() {
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0 || LineRows().IsEmpty(colStokID, row))
        return;
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = Arithmetic().LoadIskonto(row, values);
    // The loaded values are worked through once before they are shown, the same calculation that
    // later follows each edit.
    Arithmetic().CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    grdMain->RefreshLines();
    // The panel is filled before it is opened: while it is hidden, CalculateIsk returns at once,
    // so an edit signal raised by the filling would change nothing.
    OpenPanel(pnlIskonto, fIskontoPaneli->edtSatIsk[0]);
}

void TfrmSiparisKayit::OpenPanel(QFrame *APanel, QWidget *AFocus) {
    // OK and CalculateIsk look up the active row again when they run, so the grids are locked to
    // keep the selection on the row the panel was opened for. The casts give the braced list the
    // single element type it needs.
    for (QWidget *locked :
         {static_cast<QWidget *>(grdMain), static_cast<QWidget *>(grdModel), pnlTop, pnlBottom})
        locked->setEnabled(false);
    // The size has to be settled first, because the centring below uses it.
    APanel->adjustSize();
    // A panel 400 wide in a form 1000 wide lands at 300; in a form 300 wide the sum gives -50 and
    // is held at 0, so the panel's top left corner stays in view.
    APanel->move(std::max(0, (width() - APanel->width()) / 2),
                 std::max(0, (height() - APanel->height()) / 2));
    APanel->show();
    APanel->raise();
    AFocus->setFocus();
}

// Runs on each edit in the line discount panel: takes the entered values, lets the arithmetic
// complete them in place and shows them again. The discounts are written to the row by
// btnIskOkClick.
void TfrmSiparisKayit::CalculateIsk() {
    if (pnlIskonto->isHidden())
        return;
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = fIskontoPaneli->Entered();
    // The model page has its own active row and arithmetic, so it is handled apart and never
    // reaches the stock line code below.
    if (pgGrid->currentWidget() == tbsModel) {
        ModelLines().CalculateIsk(iModelActiveRow, panel, values);
        fIskontoPaneli->Show(panel, values.FatIskTL);
        return;
    }
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0)
        return;
    Arithmetic().CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    grdMain->RefreshLines();
}

// Writes the entered discounts to the active row of the current page, then recalculates all rows
// of that kind so the totals follow. Without a valid row nothing is written and the order is not
// marked as modified, but the panel still closes.
void TfrmSiparisKayit::btnIskOkClick() {
    if (pgGrid->currentWidget() == tbsModel) {
        if (iModelActiveRow > 0) {
            ModelLines().WriteIskonto(iModelActiveRow, fIskontoPaneli->Entered());
            ReCalculateAllModelRow();
            IsModified = true;
        }
    } else if (const int row = ArithmeticRow(iActiveRow); row > 0) {
        Arithmetic().WriteIskonto(row, fIskontoPaneli->Entered());
        ReCalculateAllRow();
        IsModified = true;
    }
    btnIskCloseClick();
}

// ---------------------------------------------------------------------------
// The product-on-product discount

void TfrmSiparisKayit::ShowUrunIskonto() {
    ::ShowUrunIskonto(
        fUrunIsk, *grdUrunIsk, *fUrunIskonto,
        [this](int ALine) { return grdMain->Cells(colNo, GridRow(ALine)); },
        grdMain->RowCount() - 1);
}

void TfrmSiparisKayit::rnernskontosu1Click() {
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0)
        return;
    // The split is opened in a local pointer and becomes the form's only if Open succeeds, so a
    // refused row leaves the form's current split alone.
    auto split = std::make_unique<TUrunIskonto>(Arithmetic(), colStokKodu, colStokAdi);
    if (!split->Open(row))
        return;
    fUrunIskonto = std::move(split);
    // Reads fUrunIskonto without a null check, so it has to come after the assignment above.
    ShowUrunIskonto();
    OpenPanel(pnlUrunIsk, grdUrunIsk);
    grdUrunIsk->SelectCell(1, 1);
}

// Applies the ticked rows within the split and shows the outcome, leaving the panel open; the
// form's totals and modified flag wait for OK.
void TfrmSiparisKayit::btnUrunIskAcceptClick() {
    if (!fUrunIskonto)
        return;
    // The ticks live in the grid until they are taken over, so this must come before the split
    // works with them.
    TakeUrunIskontoTicks(*grdUrunIsk, *fUrunIskonto);
    fUrunIskonto->Uygula();
    ShowUrunIskonto();
}

void TfrmSiparisKayit::btnUrunIskOkClick() {
    if (fUrunIskonto) {
        TakeUrunIskontoTicks(*grdUrunIsk, *fUrunIskonto);
        // Tamam finishes the split and returns the document's totals, so no separate recalculation
        // follows.
        const TDocumentTotals totals = fUrunIskonto->Tamam(DocumentValues());
        grdMain->RefreshLines();
        ShowTotals(totals);
        IsModified = true;
    }
    // Shares the closing steps with Cancel, which only hides the panels and returns the focus; it
    // takes nothing back.
    btnUrunIskCancelClick();
}

void TfrmSiparisKayit::btnUrunIskCancelClick() {
    HidePanels();
    grdMain->setFocus();
}

void TfrmSiparisKayit::grdUrunIskHeaderClick(int ACol) {
    if (!fUrunIskonto)
        return;
    // Showing the split again refills the grid from it, so ticks not taken over first would be
    // lost.
    TakeUrunIskontoTicks(*grdUrunIsk, *fUrunIskonto);
    // A click on the tick column's title is passed to the split; on other columns the rows are
    // just shown again.
    if (ACol == TUrunIskontoControls::ucOnay)
        fUrunIskonto->OnayHeaderClick();
    ShowUrunIskonto();
}

void TfrmSiparisKayit::rnernskontosunuTemizle1Click() {
    // Clearing needs no panel: a temporary split works straight on the lines, apart from the one
    // in fUrunIskonto.
    TUrunIskonto split(Arithmetic(), colStokKodu, colStokAdi);
    // An empty result leaves the grid, the totals and the modified flag as they were.
    if (const std::optional<TDocumentTotals> totals = split.Temizle(Prompt(), DocumentValues())) {
        grdMain->RefreshLines();
        ShowTotals(*totals);
        IsModified = true;
    }
}
