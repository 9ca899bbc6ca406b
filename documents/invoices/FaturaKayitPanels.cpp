// The discount panels of the invoice form and its purchase price check.
#include "core/db/HareketTip.h"
#include "core/document/Document.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/GridLineRows.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/common/UrunIskonto.h"
#include "documents/common/UrunIskontoPanel.h"
#include "documents/invoices/FaturaKayit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using F = TfrmFaturaKayit;

// The discount panel's row: the model row on the model tab, the stock line
// (its arithmetic row) otherwise.
struct TIskontoTarget {
    // Members are destroyed in reverse order, so ModelArithmetic goes before the ModelRows it was
    // built on. A filled ModelRows also tells the callers that the model tab is the target, while
    // on the other tab both owners stay null.
    std::unique_ptr<TGridLineRows> ModelRows;
    std::unique_ptr<TLineArithmetic> ModelArithmetic;
    // Borrowed, not owned: it points into ModelArithmetic or at the form's own arithmetic.
    // ModelArithmetic lives on the heap, so the pointer stays valid when the struct itself is
    // moved.
    TLineArithmetic *Arithmetic = nullptr;
    int Row = 0;
};

// Chooses by the current tab at the moment of the call, and builds the model arithmetic anew each
// time. A Row of 0 or less means there is no line to work on, so callers test it before they use
// Arithmetic.
TIskontoTarget IskontoTarget(F &AForm) {
    TIskontoTarget t;
    if (AForm.pgGrid->currentIndex() == 1) {
        t.ModelRows = std::make_unique<TGridLineRows>(*AForm.grdModel);
        t.ModelArithmetic =
            std::make_unique<TLineArithmetic>(*t.ModelRows, TLineColumns::InvoiceModel());
        t.Arithmetic = t.ModelArithmetic.get();
        t.Row = AForm.iModelActiveRow;
    } else {
        t.Arithmetic = &AForm.Arithmetic();
        t.Row = AForm.ArithmeticRow(AForm.iActiveRow);
    }
    return t;
}

// Sizes the panel to its contents before it measures, then halves the space left over. A 400 wide
// panel on a 1000 wide form goes to x = 300; on a 300 wide form the sum is -50, so it is held at 0
// and the left edge stays in view.
void Centre(QWidget &APanel) {
    APanel.adjustSize();
    QWidget *form = APanel.parentWidget();
    APanel.move(std::max(0, (form->width() - APanel.width()) / 2),
                std::max(0, (form->height() - APanel.height()) / 2));
}
} // namespace

// Creates the two panels' controls and copies their pointers into the form's own fields, which the
// handlers below use. It must therefore run before any of those handlers can be called.
void TfrmFaturaKayit::BuildPanels() {
    auto *iskLayout = new QVBoxLayout(pnlIskonto);
    fIskontoPaneli = new TIskontoPaneli(pnlIskonto);
    iskLayout->addWidget(fIskontoPaneli);
    TIskontoPaneli &p = *fIskontoPaneli;
    edtSatBirimFiyat = p.edtSatBirimFiyat;
    edtSatMiktar = p.edtSatMiktar;
    // The array holds the addresses of the form's pointer fields, so the loop fills the fields
    // themselves: k = 0 sets edtSatIsk1 and edtSatIsk1Tutar, k = 5 sets edtSatIsk6 and
    // edtSatIsk6Tutar. The order here must follow the panel's arrays.
    TNumberEdit **isk[] = {&edtSatIsk1, &edtSatIsk2, &edtSatIsk3,
                           &edtSatIsk4, &edtSatIsk5, &edtSatIsk6};
    TNumberEdit **iskTutar[] = {&edtSatIsk1Tutar, &edtSatIsk2Tutar, &edtSatIsk3Tutar,
                                &edtSatIsk4Tutar, &edtSatIsk5Tutar, &edtSatIsk6Tutar};
    for (size_t k = 0; k < 6; ++k) {
        *isk[k] = p.edtSatIsk[k];
        *iskTutar[k] = p.edtSatIskTutar[k];
    }
    edtSatIskTL = p.edtSatIskTL;
    edtSatMalFazIsk = p.edtSatMalFazIsk;
    edtSatMalFazIskTutar = p.edtSatMalFazIskTutar;
    edtSatUrunIskTutar = p.edtSatUrunIskTutar;
    edtSatMasrafTutari = p.edtSatMasrafTutari;
    edtSatHariciIsk = p.edtSatHariciIsk;
    edtSatHariciIskTL = p.edtSatHariciIskTL;
    edtSatHariciIskTutar = p.edtSatHariciIskTutar;
    edtSatHariciIskToplam = p.edtSatHariciIskToplam;
    edtSatSatirIskToplam = p.edtSatSatirIskToplam;
    edtSatFatIskToplam = p.edtSatFatIskToplam;
    TNumberEdit **fatIsk[] = {&edtSatFatIsk1, &edtSatFatIsk2, &edtSatFatIsk3};
    TNumberEdit **fatIskTutar[] = {&edtSatFatIsk1Tutar, &edtSatFatIsk2Tutar, &edtSatFatIsk3Tutar};
    for (size_t k = 0; k < 3; ++k) {
        *fatIsk[k] = p.edtSatFatIsk[k];
        *fatIskTutar[k] = p.edtSatFatIskTutar[k];
    }
    edtSatFatIskTL = p.edtSatFatIskTL;
    edtSatTutar = p.edtSatTutar;
    edtSatIskToplam = p.edtSatIskToplam;
    edtSatMaliyetFiyati = p.edtSatMaliyetFiyati;
    edtSatMaliyetTutar = p.edtSatMaliyetTutar;
    edtSonKulTarihi = p.edtSonKulTarihi;
    lblSonKulTarihi = p.lblSonKulTarihi;
    btnIskOk = p.btnIskOk;
    btnIskClose = p.btnIskClose;
    // The purchase invoice keeps the lines' expiry dates.
    p.ShowExpiryDate(fHareketTipID == HareketTip::AlisFaturasi);
    connect(btnIskOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnIskOkClick(); }); });
    connect(btnIskClose, &QPushButton::clicked, this, [this] { btnIskCloseClick(); });
    connect(&p, &TIskontoPaneli::Edited, this, [this] { edtSatIsk1Exit(); });
    connect(&p, &TIskontoPaneli::ApplyToLower, this, [this](int AEntry) {
        // AEntry is the index into this table and must lie between 0 and 7: entry 0 copies
        // colIsk1, entry 7 copies colHariciIskTutar. A new entry in the panel needs its column at
        // the same place here.
        static const int columns[] = {colIsk1, colIsk2, colIsk3,           colIsk4,
                                      colIsk5, colIsk6, colHariciIskYuzde, colHariciIskTutar};
        // The tab and the row are noted before btnIskOkClick, which recalculates the lines, closes
        // the panel and moves the focus to a grid. The lower rows are then filled from the line
        // that was edited; model lines are left out.
        const bool model = pgGrid->currentIndex() == 1;
        const int row = iActiveRow;
        Guarded([this] { btnIskOkClick(); });
        if (!model)
            ApplyToLowerRows(columns[AEntry], row);
    });

    // The product-on-product panel: the free line, the lines sharing it.
    const TUrunIskontoControls urun = BuildUrunIskontoPanel(*pnlUrunIsk, *grdUrunIsk);
    edtUrunIskStokKodu = urun.StokKodu;
    edtUrunIskStokAdi = urun.StokAdi;
    edtUrunIskTutar = urun.Tutar;
    btnUrunIskAccept = urun.Accept;
    btnUrunIskOk = urun.Ok;
    btnUrunIskCancel = urun.Cancel;
    connect(btnUrunIskAccept, &QPushButton::clicked, this, [this] { btnUrunIskAcceptClick(); });
    connect(btnUrunIskOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnUrunIskOkClick(); }); });
    connect(btnUrunIskCancel, &QPushButton::clicked, this, [this] { btnUrunIskCancelClick(); });
    // The grid sorts itself after a header click: the split is shown again
    // in its own order once it has.
    connect(
        grdUrunIsk, &TDocumentGrid::HeaderClicked, this,
        [this](int ACol) { grdUrunIskClickCell(ACol, 0); }, Qt::QueuedConnection);
}

// The grid is disabled while the panel is up, so the user cannot pick another row in it. The
// panel's handlers depend on this, since they read the active row again instead of remembering the
// one the panel was opened for.
void TfrmFaturaKayit::OpenPanel(QFrame *APanel, TDocumentGrid *AGrid, QWidget *AFocus) {
    AGrid->setEnabled(false);
    pnlTop->setEnabled(false);
    pnlBottom->setEnabled(false);
    Centre(*APanel);
    APanel->show();
    APanel->raise();
    if (AFocus)
        AFocus->setFocus();
}

// Undoes OpenPanel step by step and must be given the same grid, or the one that was disabled
// stays so. The grid takes the focus after it is enabled, because a disabled widget cannot accept
// it.
void TfrmFaturaKayit::ClosePanel(QFrame *APanel, TDocumentGrid *AGrid) {
    APanel->hide();
    AGrid->setEnabled(true);
    pnlTop->setEnabled(true);
    pnlBottom->setEnabled(true);
    AGrid->setFocus();
}

// ---------------------------------------------------------------------------
// The discount panel

void TfrmFaturaKayit::skontoBilgileri1Click() {
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0 || LineRows().IsEmpty(colStokID, row))
        return;
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = Arithmetic().LoadIskonto(row, values);
    // Cleared first, so a line with no valid expiry date shows an empty field and not the date of
    // the line opened before it.
    edtSonKulTarihi->Clear();
    if (const TDocumentRow *line = LineRows().Line(row))
        if (const QDateTime expiry = line->Value(QStringLiteral("SONKULLANMATARIHI")).toDateTime();
            expiry.isValid())
            edtSonKulTarihi->SetDate(expiry.date());
    // The loaded discounts are calculated before they are shown, so the panel opens with its
    // amounts and totals already worked out from the current document values.
    Arithmetic().CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    grdMain->RefreshLines();
    OpenPanel(pnlIskonto, grdMain, edtSatIsk1);
}

// The same path as for a stock line, but over a row of the model grid with an arithmetic that
// lives just for this call. CalculateIsk and btnIskOkClick build their own through IskontoTarget.
void TfrmFaturaKayit::skontoBilgileri2Click() {
    const int row = iModelActiveRow;
    if (row <= 0 || grdModel->Cells(colStokID, row).trimmed().isEmpty())
        return;
    TGridLineRows rows(*grdModel);
    TLineArithmetic model(rows, TLineColumns::InvoiceModel());
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = model.LoadIskonto(row, values);
    edtSonKulTarihi->Clear();
    // Model lines are given no expiry date, so the field is hidden here even on a purchase
    // invoice; btnIskOkClick puts it back.
    fIskontoPaneli->ShowExpiryDate(false);
    model.CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    OpenPanel(pnlIskonto, grdModel, edtSatIsk1);
}

// Runs after each edit in the panel: the entered values are read, recalculated against the target
// row and shown again. The entered discounts are not passed to WriteIskonto here; that waits for
// btnIskOkClick.
void TfrmFaturaKayit::CalculateIsk() {
    TIskontoTarget target = IskontoTarget(*this);
    if (target.Row <= 0)
        return;
    const TDocumentValues values = DocumentValues();
    TIskontoPanel panel = fIskontoPaneli->Entered();
    target.Arithmetic->CalculateIsk(target.Row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    if (!target.ModelRows)
        grdMain->RefreshLines();
}

// Hiding the panel can itself make an edit lose the focus, so nothing is calculated once it is
// hidden. isHidden looks at the panel's own state and not at whether its parents are visible.
void TfrmFaturaKayit::edtSatIsk1Exit() {
    if (!pnlIskonto->isHidden())
        CalculateIsk();
}

// Writes the entered discounts to the line, recalculates all rows and closes the panel. With no
// valid row the write is skipped and IsModified stays as it was, but the panel still closes, so
// the form cannot remain disabled.
void TfrmFaturaKayit::btnIskOkClick() {
    TIskontoTarget target = IskontoTarget(*this);
    TDocumentGrid *grid = target.ModelRows ? grdModel : grdMain;
    if (target.ModelRows)
        fIskontoPaneli->ShowExpiryDate(fHareketTipID == HareketTip::AlisFaturasi);
    if (target.Row > 0) {
        const TIskontoPanel panel = fIskontoPaneli->Entered();
        target.Arithmetic->WriteIskonto(target.Row, panel);
        if (target.ModelRows) {
            // The model line's expiry cell is emptied, in keeping with the field hidden for it.
            grdModel->SetCells(colSonKullanmaTarihi, target.Row, QString());
            ReCalculateAllModelRow();
        } else {
            // An empty or invalid date leaves the line without one.
            if (TDocumentRow *line = LineRows().Line(target.Row)) {
                const QDate expiry = edtSonKulTarihi->Date();
                line->Set(QStringLiteral("SONKULLANMATARIHI"),
                          expiry.isValid() ? QVariant(expiry.startOfDay()) : QVariant());
            }
            ReCalculateAllRow();
        }
        IsModified = true;
    }
    ClosePanel(pnlIskonto, grid);
}

void TfrmFaturaKayit::btnIskCloseClick() {
    ClosePanel(pnlIskonto, pgGrid->currentIndex() == 1 ? grdModel : grdMain);
}

// ---------------------------------------------------------------------------
// The product-on-product discount

void TfrmFaturaKayit::ShowUrunIskonto() {
    ::ShowUrunIskonto(
        {edtUrunIskStokKodu, edtUrunIskStokAdi, edtUrunIskTutar}, *grdUrunIsk, *fUrunIskonto,
        [this](int ALine) { return grdMain->Cells(colNo, GridRow(ALine)); },
        grdMain->RowCount() - 1);
}

// Ticks sit in the grid until they are taken into fUrunIskonto. Each handler that shows the split
// again or finishes it calls this first, otherwise ShowUrunIskonto would draw over what the user
// has just ticked.
void TfrmFaturaKayit::TakeUrunIskTicks() {
    if (fUrunIskonto)
        TakeUrunIskontoTicks(*grdUrunIsk, *fUrunIskonto);
}

// The split is kept in a local until Open accepts the row, so a refusal leaves fUrunIskonto
// untouched and opens no panel. It has to be stored before ShowUrunIskonto, which dereferences it.
void TfrmFaturaKayit::rnernskontosu1Click() {
    const int row = ArithmeticRow(iActiveRow);
    if (row <= 0)
        return;
    auto split = std::make_unique<TUrunIskonto>(Arithmetic(), colStokKodu, colStokAdi);
    if (!split->Open(row))
        return;
    fUrunIskonto = std::move(split);
    ShowUrunIskonto();
    OpenPanel(pnlUrunIsk, grdMain, grdUrunIsk);
    grdUrunIsk->SelectCell(1, 1);
}

// Applies the ticks and shows the outcome with the panel still open. The document is not marked as
// modified until btnUrunIskOkClick.
void TfrmFaturaKayit::btnUrunIskAcceptClick() {
    if (!fUrunIskonto)
        return;
    TakeUrunIskTicks();
    fUrunIskonto->Uygula();
    ShowUrunIskonto();
}

void TfrmFaturaKayit::btnUrunIskOkClick() {
    if (fUrunIskonto) {
        TakeUrunIskTicks();
        // Tamam finishes the split and hands back the document's new totals, so the lines are
        // redrawn and the totals shown from that result without a separate recalculation.
        const TDocumentTotals totals = fUrunIskonto->Tamam(DocumentValues());
        grdMain->RefreshLines();
        ShowTotals(totals);
        IsModified = true;
    }
    ClosePanel(pnlUrunIsk, grdMain);
}

void TfrmFaturaKayit::btnUrunIskCancelClick() {
    ClosePanel(pnlUrunIsk, grdMain);
}

// Reacts to the header row alone. A click on any column takes the ticks and shows the split again,
// which restores its order after the grid's sorting; a click on ucOnay also runs OnayHeaderClick
// in between.
void TfrmFaturaKayit::grdUrunIskClickCell(int ACol, int ARow) {
    if (!fUrunIskonto || ARow != 0)
        return;
    TakeUrunIskTicks();
    if (ACol == ucOnay)
        fUrunIskonto->OnayHeaderClick();
    ShowUrunIskonto();
}

// Works without the panel, on a split of its own that is never opened on a line. An empty result
// from Temizle leaves the lines, the totals and IsModified alone.
void TfrmFaturaKayit::rnernskontosunuTemizle1Click() {
    TUrunIskonto split(Arithmetic(), colStokKodu, colStokAdi);
    if (const std::optional<TDocumentTotals> totals = split.Temizle(Prompt(), DocumentValues())) {
        grdMain->RefreshLines();
        ShowTotals(*totals);
        IsModified = true;
    }
}

// ---------------------------------------------------------------------------
// The purchase price check

TPurchasePriceHeader TfrmFaturaKayit::SatinalmaKontrolHeader() const {
    TPurchasePriceHeader h;
    h.BelgeTarihi = edtBelgeTarihi->Date();
    // toLongLong gives 0 for an empty or non-numeric text, so a header field that is not filled in
    // reaches the check as ID 0 and not as an error.
    h.CariID = edtCariID->text().trimmed().toLongLong();
    h.DepoID = edtDepoID->text().trimmed().toLongLong();
    h.CariAdresID = edtCariAdresID->text().trimmed().toLongLong();
    h.FiyatTipID = edtFiyatTipID->text().trimmed().toLongLong();
    h.DovizKuru = edtDovizKuru->Decimal();
    h.IsVadeli = cbxOdemeTuru->currentIndex() == 1;
    h.IsKDVDahil = cbxKDVDahil->currentIndex() == 1;
    h.HareketTipID = fHareketTipID;
    return h;
}

namespace {
// The check over the form's lines: colours on the grid rows (kept with them
// when the grid sorts).
TPurchasePriceCheck FormCheck(F &AForm) {
    // The callback keeps AgreedColor and replaces every other colour with the row's own banding. A
    // cell that no longer agrees so loses its mark and looks like its neighbours.
    return FormPurchasePriceCheck(AForm, TPurchasePriceColumns::Invoice(),
                                  [&AForm](int ACol, int ARow, const QColor &AColor) {
                                      const QColor colour =
                                          AColor == TPurchasePriceCheck::AgreedColor()
                                              ? AColor
                                              : TPurchasePriceCheck::BandingColor(ARow);
                                      AForm.grdMain->SetObjects(ACol, ARow, colour);
                                  });
}
} // namespace

// Checks one line. An Agreed result turns bSatinalmaKontrol on, and any other result leaves it as
// it was, so the flag gathers over several calls and the caller must reset it.
void TfrmFaturaKayit::SatinalmaFiyatKontrol(int iRow, bool AutoCalcTotal, bool AOnlyFiyat) {
    const int row = ArithmeticRow(iRow);
    if (row <= 0)
        return;
    if (FormCheck(*this).Check(row, SatinalmaKontrolHeader(), AutoCalcTotal, AOnlyFiyat) ==
        TPurchasePriceResult::Agreed)
        bSatinalmaKontrol = true;
    grdMain->RefreshLines();
}

// Runs the check over the whole grid with one header for all lines. As in the single check, the
// flag is set here but not cleared; btnSaveClick clears it after its own run.
void TfrmFaturaKayit::ReSatinalmaFiyatKontrol(bool AOnlyFiyat) {
    TPurchasePriceCheck check = FormCheck(*this);
    if (CheckAllInGrid(check, *grdMain, SatinalmaKontrolHeader(), AOnlyFiyat))
        bSatinalmaKontrol = true;
}

void TfrmFaturaKayit::mnuSatinalmaFiyatClick() {
    Guarded([this] { ReSatinalmaFiyatKontrol(true); });
}

void TfrmFaturaKayit::mnuSatinalmaFiyatIskontoClick() {
    Guarded([this] { ReSatinalmaFiyatKontrol(false); });
}

// Reads back the colour FormCheck stored on the cell. A cell that holds nothing, or an object of
// another type, gives an invalid QColor, which stands for no colour of its own.
QColor TfrmFaturaKayit::SatinalmaKontrolColor(int ACol, int ARow) const {
    const QVariant held = grdMain->Objects(ACol, ARow);
    return held.typeId() == QMetaType::QColor ? held.value<QColor>() : QColor();
}
