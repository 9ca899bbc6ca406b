// The waybill form's discount panel (for a stock line or a model row), its
// product-on-product panel and its serial-number panel, as the invoice's
// with the waybill's differences: the discount panel has no expense amount
// and no expiry date; the product-on-product panel stays where it was laid
// out; the serial-number panel opens only by its menu command, checks no
// number against earlier documents and leaves the line's quantity alone.
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/FormWidgets.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/ModelLines.h"
#include "documents/common/SeriLists.h"
#include "documents/common/UrunIskonto.h"
#include "documents/common/UrunIskontoPanel.h"
#include "documents/waybills/IrsaliyeKayit.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Columns of grdSeri. Building, showing and reading the grid all use these two, so a list is read
// back from where it was shown.
constexpr int kSeriNo = 1;
constexpr int kSeriAciklama = 2;
} // namespace

// Needs the two discount panels, grdUrunIsk and popGrid to exist already. The menu items it makes
// go to the end of popGrid, and BuildMenus later moves them to their places, so it has to run
// before that.
void TfrmIrsaliyeKayit::BuildPanels() {
    auto *layout = new QVBoxLayout(pnlIskonto);
    // One panel serves both grids. The page chosen in pgGrid decides whether its buttons and edits
    // act on a stock line or on a model row.
    fIskontoPaneli = new TIskontoPaneli(pnlIskonto);
    layout->addWidget(fIskontoPaneli);
    fIskontoPaneli->ShowExpiryDate(false);
    fIskontoPaneli->ShowExpense(false);
    connect(fIskontoPaneli, &TIskontoPaneli::Edited, this,
            [this] { Guarded([this] { CalculateIsk(); }); });
    connect(fIskontoPaneli->btnIskOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnIskOkClick(); }); });
    connect(fIskontoPaneli->btnIskClose, &QPushButton::clicked, this,
            [this] { btnIskCloseClick(); });

    SetUrunIskontoColumns(*grdUrunIsk);
    fUrunIsk = BuildUrunIskontoPanel(*pnlUrunIsk, *grdUrunIsk);
    connect(fUrunIsk.Accept, &QPushButton::clicked, this, [this] { btnUrunIskAcceptClick(); });
    connect(fUrunIsk.Ok, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnUrunIskOkClick(); }); });
    connect(fUrunIsk.Cancel, &QPushButton::clicked, this, [this] { btnUrunIskCancelClick(); });

    // The serial numbers of one line: no menu and no events of its own.
    pnlSeri = FloatingPanel(this, "pnlSeri", QStringLiteral("ÜRÜN SERİ NUMARALARI"));
    // A widget can have just one layout in Qt, so the one FloatingPanel may have made is used and
    // a new one is made only when there is none to take.
    auto *seriLayout = qobject_cast<QVBoxLayout *>(pnlSeri->layout());
    if (!seriLayout)
        seriLayout = new QVBoxLayout(pnlSeri);
    lblSeriTop = new QLabel(pnlSeri);
    lblSeriTop->setObjectName(QStringLiteral("lblSeriTop"));
    seriLayout->addWidget(lblSeriTop);
    grdSeri = MakeGrid(pnlSeri, "grdSeri", 3);
    grdSeri->SetCells(kSeriNo, 0, QStringLiteral("Seri Numarası"));
    grdSeri->SetCells(kSeriAciklama, 0, QStringLiteral("Açıklama"));
    grdSeri->SetColumnEditor(kSeriNo, TGridEditor::Text);
    grdSeri->SetColumnEditor(kSeriAciklama, TGridEditor::Text);
    seriLayout->addWidget(grdSeri);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The handler runs inside Guarded, as the menu commands' do.
    const auto button = [this, buttons](const char *AName, const QString &ACaption,
                                        void (TfrmIrsaliyeKayit::*AHandler)()) {
        auto *b = new QPushButton(ACaption, pnlSeri);
        b->setObjectName(QLatin1String(AName));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
    };
    button("btnSeriOk", QStringLiteral("Tamam"), &TfrmIrsaliyeKayit::btnSeriOkClick);
    button("btnSeriClear", QStringLiteral("Temizle"), &TfrmIrsaliyeKayit::btnSeriClearClick);
    button("btnSeriCancel", QStringLiteral("İptal"), &TfrmIrsaliyeKayit::btnSeriCancelClick);
    seriLayout->addLayout(buttons);
    pnlSeri->adjustSize();

    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (TfrmIrsaliyeKayit::*AHandler)()) {
        QAction *action = popGrid->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this,
                [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
        return action;
    };
    skontoBilgileri1 =
        item("skontoBilgileri1", QStringLiteral("İskonto Bilgileri"),
             QKeySequence(Qt::CTRL | Qt::Key_B), &TfrmIrsaliyeKayit::skontoBilgileri1Click);
    rnernskontosu1 =
        item("rnernskontosu1", QStringLiteral("Ürüne Ürün İskontosu"),
             QKeySequence(Qt::CTRL | Qt::Key_U), &TfrmIrsaliyeKayit::rnernskontosu1Click);
    mnuSeriNumaralari = item("mnuSeriNumaralari", QStringLiteral("Ürün Seri Numaraları"),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
                             &TfrmIrsaliyeKayit::mnuSeriNumaralariClick);
}

// A panel shown over the locked form: centred (the discount panel) or
// where it was laid out.
void TfrmIrsaliyeKayit::OpenPanel(QFrame *APanel, QWidget *AFocus, bool ACentred) {
    // Qt disables a widget's children along with it, so a panel opened this way must not sit
    // inside any of these four, or it would be locked as well.
    for (QWidget *locked :
         {static_cast<QWidget *>(grdMain), static_cast<QWidget *>(grdModel), pnlTop, pnlBottom})
        locked->setEnabled(false);
    // Fits the panel to its contents first, since centring uses its width and height.
    APanel->adjustSize();
    // On a form 800 wide a panel of 300 starts at 250. One of 900 would start at -50, so it is
    // held at 0 and its top left corner stays in view.
    if (ACentred)
        APanel->move(std::max(0, (width() - APanel->width()) / 2),
                     std::max(0, (height() - APanel->height()) / 2));
    APanel->show();
    APanel->raise();
    // The focus is set after the panel is shown; a null AFocus leaves it where it was.
    if (AFocus)
        AFocus->setFocus();
}

// ---------------------------------------------------------------------------
// The discount panel

void TfrmIrsaliyeKayit::skontoBilgileri1Click() {
    // ArithmeticRow turns the grid's row into the line number the arithmetic uses; zero or less
    // means there is no such line.
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0 || LineRows().IsEmpty(colStokID, row))
        return;
    // Taken once, so loading, calculating and showing work from the same document values.
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = Arithmetic().LoadIskonto(row, values);
    // Fills in the amounts that follow from the loaded discounts. It works on the line as well,
    // which is why the grid is refreshed below and why btnIskCloseClick works the row out again.
    Arithmetic().CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    grdMain->RefreshLines();
    // Opened last, after the panel has its values. CalculateIsk returns while the panel is hidden,
    // so filling it cannot start a calculation.
    OpenPanel(pnlIskonto, fIskontoPaneli->edtSatIsk[0], true);
}

void TfrmIrsaliyeKayit::skontoBilgileri2Click() {
    // The model lines use the grid's own row numbers, so ArithmeticRow is not needed here.
    const int row = iModelActiveRow;
    if (row <= 0 || grdModel->Cells(colStokID, row).trimmed().isEmpty())
        return;
    const TDocumentValues values = DocumentValues();
    TModelLines models = ModelLines();
    TIskontoPanel panel = models.LoadIskonto(row, values);
    models.CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    OpenPanel(pnlIskonto, fIskontoPaneli->edtSatIsk[0], true);
}

void TfrmIrsaliyeKayit::CalculateIsk() {
    // isHidden asks about the panel itself, not about whether the form around it is on screen.
    if (pnlIskonto->isHidden())
        return;
    const TDocumentValues values = DocumentValues();
    // The entered values are copied, CalculateIsk completes the copy, and Show writes it back, so
    // the amounts follow each edit. Nothing here sets IsModified; that waits for btnIskOkClick.
    TIskontoPanel panel = fIskontoPaneli->Entered();
    if (pgGrid->currentIndex() == 1) {
        ModelLines().CalculateIsk(iModelActiveRow, panel, values);
    } else {
        const int row = ArithmeticRow(iActiveRow);
        if (row <= 0)
            return;
        Arithmetic().CalculateIsk(row, panel, values);
        grdMain->RefreshLines();
    }
    fIskontoPaneli->Show(panel, values.FatIskTL);
}

void TfrmIrsaliyeKayit::btnIskOkClick() {
    // The discounts alone go into the row; then every row of its grid.
    if (pgGrid->currentIndex() == 1) {
        if (iModelActiveRow > 0) {
            // Written before the recalculation, which reads the discounts from the rows.
            ModelLines().WriteIskonto(iModelActiveRow, fIskontoPaneli->Entered());
            ReCalculateAllModelRow();
            IsModified = true;
        }
    } else if (const int row = ArithmeticRow(iActiveRow); row > 0) {
        Arithmetic().WriteIskonto(row, fIskontoPaneli->Entered());
        ReCalculateAllRow();
        IsModified = true;
    }
    // Closing works the active row out once more. The new discounts are in the row by then, so
    // they are kept. With no row to write to, the panel still closes and IsModified is untouched.
    btnIskCloseClick();
}

void TfrmIrsaliyeKayit::btnIskCloseClick() {
    // Both are read before HidePanels, after which the panel would count as hidden and the row
    // would not be worked out again. If it was not open, there is nothing to undo and no
    // calculation runs.
    const bool shown = !pnlIskonto->isHidden();
    const bool modelPage = pgGrid->currentIndex() == 1;
    HidePanels();
    // What the open panel worked out is dropped with it.
    if (shown && !modelPage)
        CalculateRow(iActiveRow, true);
    else if (shown)
        CalculateModelRow(iModelActiveRow, true);
    // The line grid, and on the model tab the model grid too, before the
    // grid of the tab in use takes the focus.
    grdMain->setEnabled(true);
    if (modelPage) {
        grdModel->setEnabled(true);
        grdModel->setFocus();
    } else {
        grdMain->setFocus();
    }
}

// ---------------------------------------------------------------------------
// The product-on-product discount

void TfrmIrsaliyeKayit::ShowUrunIskonto() {
    ::ShowUrunIskonto(
        fUrunIsk, *grdUrunIsk, *fUrunIskonto,
        [this](int ALine) { return grdMain->Cells(colNo, GridRow(ALine)); },
        grdMain->RowCount() - 1);
}

void TfrmIrsaliyeKayit::rnernskontosu1Click() {
    // The panel starts from one line, so without an arithmetic line for the active row it does not
    // open.
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0)
        return;
    // Held locally until Open has accepted the line, so a refusal leaves fUrunIskonto as it was.
    // It has to be in place before ShowUrunIskonto, which uses it unchecked.
    auto split = std::make_unique<TUrunIskonto>(Arithmetic(), colStokKodu, colStokAdi);
    if (!split->Open(row))
        return;
    fUrunIskonto = std::move(split);
    ShowUrunIskonto();
    OpenPanel(pnlUrunIsk, grdUrunIsk, false);
    // Puts the cursor in the first row under the headings.
    grdUrunIsk->SelectCell(1, 1);
}

void TfrmIrsaliyeKayit::btnUrunIskAcceptClick() {
    if (!fUrunIskonto)
        return;
    // The grid's ticks go into fUrunIskonto first, as Uygula works from what is stored there; the
    // grid is then filled again with the new shares. The form's totals and IsModified wait for
    // btnUrunIskOkClick.
    TakeUrunIskontoTicks(*grdUrunIsk, *fUrunIskonto);
    fUrunIskonto->Uygula();
    ShowUrunIskonto();
}

void TfrmIrsaliyeKayit::btnUrunIskOkClick() {
    // The shares as "Uygula" last showed them; ticks changed since count
    // only after the next "Uygula".
    if (fUrunIskonto) {
        // Tamam puts the shares into the document's lines and returns the new totals, so the grid
        // has to be refreshed and the totals shown from here.
        const TDocumentTotals totals = fUrunIskonto->Tamam(DocumentValues());
        grdMain->RefreshLines();
        ShowTotals(totals);
        IsModified = true;
    }
    btnUrunIskCancelClick();
}

// Also the last step of btnUrunIskOkClick. fUrunIskonto is kept and is replaced the next time the
// panel opens on a line.
void TfrmIrsaliyeKayit::btnUrunIskCancelClick() {
    HidePanels();
    grdMain->setFocus();
}

// ---------------------------------------------------------------------------
// The serial numbers

void TfrmIrsaliyeKayit::mnuSeriNumaralariClick() {
    // The row is remembered in the panel's Tag property. This panel does not go through OpenPanel,
    // so the form is not locked and the active row may change while it is open; the numbers still
    // go back to the line it was opened for.
    const int row = iActiveRow;
    if (row < 1 || row >= grdMain->RowCount())
        return;
    // Neither a stock nor its tracking flag is asked for.
    pnlSeri->setProperty("Tag", row);
    lblSeriTop->setText(grdMain->Cells(colStokAdi, row));
    // The list hangs on the line's colNo cell as a shared object. The panel shows its values in a
    // grid of its own, so edits do not reach the list before btnSeriOkClick.
    ShowSeriGrid(*grdSeri, CellObject<TSeriList>(grdMain->Objects(colNo, row)).get(), kSeriNo,
                 kSeriAciklama);
    pnlSeri->adjustSize();
    pnlSeri->show();
    pnlSeri->raise();
}

void TfrmIrsaliyeKayit::btnSeriOkClick() {
    // Checked again because lines may have gone since the panel opened. An unset Tag reads as 0
    // and fails the check too; the panel then closes without storing anything.
    const int row = pnlSeri->property("Tag").toInt();
    if (row >= 1 && row < grdMain->RowCount()) {
        // The filled rows replace the line's list; the quantity stays.
        const std::shared_ptr<TSeriList> list = SeriGridList(*grdSeri, kSeriNo, kSeriAciklama);
        // When no row was filled there is no list, and an empty QVariant takes the old one off the
        // line.
        grdMain->SetObjects(colNo, row, list ? QVariant::fromValue(list) : QVariant());
        IsModified = true;
    }
    pnlSeri->hide();
}

void TfrmIrsaliyeKayit::btnSeriClearClick() {
    // Clears the panel's grid after a yes. The line keeps its list until btnSeriOkClick, so
    // clearing and then cancelling changes nothing.
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Seri Numaralarını Temizlemek İstiyor musunuz?")))
        return;
    ClearSeriGrid(*grdSeri, kSeriNo, kSeriAciklama);
}

// Drops what was typed; the next opening fills the grid from the line's list again.
void TfrmIrsaliyeKayit::btnSeriCancelClick() {
    pnlSeri->hide();
}
