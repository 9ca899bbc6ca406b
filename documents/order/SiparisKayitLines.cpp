// The order form's arithmetic over the document's lines, the cost colours
// and the purchase price check with the order's column map.
#include "core/document/Document.h"
#include "core/session/ProgramValues.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/GridLineRows.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/order/SiparisKayit.h"
#include "documents/order/SiparisKind.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProgressBar>

// Works out the order's stock lines with the shared arithmetic, using discounts, VAT choice and
// rate read from the header edits, and shows the results in the grid. Two row numberings meet
// here: form handlers hold a grid row, which ArithmeticRow translates before a line is touched,
// and GridRow translates back. A result of 0 or less means there is no line to work on. Cost
// colours are kept by grid row and set again after a calculation; the purchase price check uses
// the same translation and reports its colours through callbacks.
int TfrmSiparisKayit::ArithmeticRow(int AGridRow) const {
    return ArithmeticRowOf(*grdMain, *fLineRows, Document().Lines(), AGridRow);
}

int TfrmSiparisKayit::GridRow(int AArithmeticRow) const {
    return GridRowOf(*grdMain, *fLineRows, Document().Lines(), AArithmeticRow);
}

TDocumentValues TfrmSiparisKayit::DocumentValues() const {
    TDocumentValues values;
    values.FatIsk = {edtFatIsk1->Decimal(), edtFatIsk2->Decimal(), edtFatIsk3->Decimal()};
    values.FatIskTL = edtFatIskTL->Decimal();
    // The choice's position is the stored flag.
    values.KDVDahil = SiparisKDVDahil(cbxKDVDahil->currentIndex() == 1);
    values.DovizKuru = edtDovizKuru->Decimal();
    return values;
}

// A grid row with no line skips the arithmetic, but the refresh, the total and the colour still
// run, so a colour left on that row is cleared.
void TfrmSiparisKayit::CalculateRow(int iRow, bool AutoCalcTotal) {
    if (const int row = ArithmeticRow(iRow); row > 0)
        fArithmetic->CalculateRow(row, DocumentValues());
    grdMain->RefreshLines();
    // A batch being filled totals once at its end.
    if (AutoCalcTotal && !IsFillingSiparis)
        CalculateTotal();
    MaliyetColor(iRow);
}

// The totals come back from the same pass over the lines, so CalculateTotal is not needed
// afterwards.
void TfrmSiparisKayit::ReCalculateAllRow() {
    const TDocumentTotals totals = fArithmetic->ReCalculateAllRow(DocumentValues());
    grdMain->RefreshLines();
    ShowTotals(totals);
    for (int r = 1; r < grdMain->RowCount(); ++r)
        MaliyetColor(r);
}

// A difference of 2.50 paints the row's cell light red and -2.50 light green; at zero the entry is
// removed, so MaliyetCellColor falls back to the banding colour.
void TfrmSiparisKayit::MaliyetColor(int iRow) {
    const int row = ArithmeticRow(iRow);
    if (row <= 0) {
        fMaliyetColors.remove(iRow);
        return;
    }
    const TDecimal fark = fLineRows->Number(colMaliyetFarki, row);
    if (fark > TDecimal())
        fMaliyetColors.insert(iRow, QColor(0xFF, 0xB7, 0xB7));
    else if (fark < TDecimal())
        fMaliyetColors.insert(iRow, QColor(0xCC, 0xFF, 0xCC));
    else
        fMaliyetColors.remove(iRow);
}

QColor TfrmSiparisKayit::MaliyetCellColor(int ACol, int ARow) const {
    if (ACol == colMaliyetFarki)
        return fMaliyetColors.value(ARow, TPurchasePriceCheck::BandingColor(ARow));
    // A cell without an entry yields a default QColor, which is invalid and so stands for no
    // colour.
    return fFiyatColors.value({ACol, ARow});
}

// ---------------------------------------------------------------------------
// The purchase price check

TPurchasePriceHeader TfrmSiparisKayit::SatinalmaKontrolHeader() const {
    TPurchasePriceHeader h;
    h.BelgeTarihi = edtBelgeTarihi->Date();
    // An ID edit that is empty or not a number gives 0 here, as toLongLong does when it cannot
    // convert.
    h.CariID = edtCariID->text().trimmed().toLongLong();
    h.DepoID = edtDepoID->text().trimmed().toLongLong();
    h.CariAdresID = edtCariAdresID->text().trimmed().toLongLong();
    h.FiyatTipID = edtFiyatTipID->text().trimmed().toLongLong();
    h.DovizKuru = edtDovizKuru->Decimal();
    h.IsVadeli = cbxOdemeTuru->currentIndex() == 1;
    // The checks read "KDV Dahil" as "the prices include VAT".
    h.IsKDVDahil = SiparisPricesIncludeVat(cbxKDVDahil->currentIndex() == 1);
    h.HareketTipID = fHareketTipID;
    h.IsSiparisMaliyet = IsSiparisMaliyet;
    return h;
}

namespace {
// The returned check keeps references to the form and the colour map, so it must not outlive
// either; both callers use it within one call.
TPurchasePriceCheck FormCheck(TfrmSiparisKayit &AForm, QHash<QPair<int, int>, QColor> &AColors) {
    TPurchasePriceCheck check =
        FormPurchasePriceCheck(AForm, TPurchasePriceColumns::Order(),
                               [&AColors](int ACol, int ARow, const QColor &AColor) {
                                   AColors.insert({ACol, ARow}, AColor);
                               });
    // The check reports an arithmetic row while MaliyetColor expects a grid row, hence the
    // translation.
    check.OnMaliyetColor = [&AForm](int ARow) { AForm.MaliyetColor(AForm.GridRow(ARow)); };
    return check;
}
} // namespace

void TfrmSiparisKayit::SatinalmaFiyatKontrol(int iRow, bool AutoCalcTotal) {
    if (const int row = ArithmeticRow(iRow); row > 0)
        FormCheck(*this, fFiyatColors).Check(row, SatinalmaKontrolHeader(), AutoCalcTotal, false);
    grdMain->RefreshLines();
}

void TfrmSiparisKayit::ReSatinalmaFiyatKontrol() {
    TPurchasePriceCheck check = FormCheck(*this, fFiyatColors);
    CheckAllInGrid(check, *grdMain, SatinalmaKontrolHeader(), false);
}

// ---------------------------------------------------------------------------
// The cost detail's target

bool TfrmSiparisKayit::MaliyetHedefKDVDahil() const {
    return SiparisPricesIncludeVat(cbxKDVDahil->currentIndex() == 1);
}

TDocumentGrid *TfrmSiparisKayit::MaliyetHedefGrid() const {
    return grdMain;
}

int TfrmSiparisKayit::MaliyetHedefActiveRow() const {
    return iActiveRow;
}

// Asks for the total as well, which CalculateRow still holds back while a batch is being filled.
void TfrmSiparisKayit::MaliyetHedefCalculateRow(int ARow) {
    CalculateRow(ARow, true);
}
