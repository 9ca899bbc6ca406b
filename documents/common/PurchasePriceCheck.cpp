/*
 * Prices document lines from stored procedures and writes the result back through a column map, so
 * that one routine serves invoices, waybills and orders. CheckAll walks the rows and calls Check,
 * which asks for the supplier's agreed price and otherwise takes LastCost or FallbackPrice. The
 * cells are written first, then coloured, then handed to OnCalculateRow, and only after that does
 * KeepPreviousCost read the cost. The callbacks are optional; one left unset is passed over.
 * CheckAllInGrid wraps the whole run in a grid freeze.
 */
#include "documents/common/PurchasePriceCheck.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/widgets/DocumentGrid.h"

#include <algorithm>

namespace {
// An empty list admits every type, so a map that leaves CheckedTypes or VatFallbackTypes unset
// applies the rule to all movement types, not to none.
bool Holds(const std::vector<int> &ATypes, int AType) {
    return ATypes.empty() || std::find(ATypes.begin(), ATypes.end(), AType) != ATypes.end();
}

// An ID of 0 means none and leaves the parameter unassigned, so that 0 is not sent as if it were a
// real ID.
void SetID(TStoredProc &ASp, const char *AName, qint64 AID) {
    if (AID != 0)
        ASp.ParamByName(QLatin1String(AName)) = AID;
}
} // namespace

bool TPurchasePriceColumns::Checks(int AHareketTipID) const {
    return Holds(CheckedTypes, AHareketTipID);
}

bool TPurchasePriceColumns::AddsVatToFallback(int AHareketTipID) const {
    return Holds(VatFallbackTypes, AHareketTipID);
}

// The map is built once and lives until the program ends, which matters because
// TPurchasePriceCheck keeps only a reference to it. Places not set here keep the defaults of the
// struct.
const TPurchasePriceColumns &TPurchasePriceColumns::Invoice() {
    static const TPurchasePriceColumns columns = [] {
        TPurchasePriceColumns c;
        c.CheckedTypes = {HareketTip::AlisFaturasi, HareketTip::SatisFaturasi,
                          HareketTip::AlisIadeFaturasi, HareketTip::SatisIadeFaturasi};
        c.VatFallbackTypes = {HareketTip::AlisFaturasi};
        return c;
    }();
    return columns;
}

const TPurchasePriceColumns &TPurchasePriceColumns::Waybill() {
    static const TPurchasePriceColumns columns = [] {
        TPurchasePriceColumns c;
        c.SatinalmaFiyati = -1;
        c.StokID = 29;
        c.BirimCarpan = 31;
        c.Vade = 33;
        c.IlkFiyat = 34;
        c.VatFallbackTypes = {HareketTip::AlisIrsaliyesi};
        c.FallbackKeepsIsk1 = false;
        c.SendsHareketTipID = false;
        return c;
    }();
    return columns;
}

const TPurchasePriceColumns &TPurchasePriceColumns::Order() {
    static const TPurchasePriceColumns columns = [] {
        TPurchasePriceColumns c;
        c.Fiyat = 11;
        c.KDV = 12;
        c.Isk = {13, 14, 15, 16, 17, 18};
        c.MalFazIsk = 19;
        c.SatinalmaFiyati = -1;
        c.StokID = 33;
        c.BirimCarpan = 35;
        c.Vade = 39;
        c.IlkFiyat = 40;
        c.MaliyetFiyati = 32;
        c.OncekiMaliyetFiyati = 37;
        c.MaliyetFarki = 38;
        // VatFallbackTypes stays empty here, so FallbackPrice adds the VAT for both checked order
        // types whenever IsKDVDahil is set.
        c.CheckedTypes = {HareketTip::AlisSiparisi, HareketTip::SatisSiparisi};
        c.FallbackKeepsIsk1 = false;
        c.SendsHareketTipID = false;
        return c;
    }();
    return columns;
}

// ---------------------------------------------------------------------------

TPurchasePriceCheck::TPurchasePriceCheck(TConnection &AConn, TLineRows &ARows,
                                         const TPurchasePriceColumns &AColumns)
    : fConn(AConn), fRows(ARows), fColumns(AColumns) {}

QColor TPurchasePriceCheck::AgreedColor() {
    return QColor(0xFC, 0xB9, 0x5F);
}

// Gives a row back its stripe, so that a line marked orange by an earlier check loses the mark
// when no agreement is found any more.
QColor TPurchasePriceCheck::BandingColor(int ARow) {
    return ARow % 2 == 1 ? TDocumentGrid::OddRowColor() : TDocumentGrid::EvenRowColor();
}

TPurchasePriceResult TPurchasePriceCheck::Check(int ARow, const TPurchasePriceHeader &AHeader,
                                                bool AutoCalcTotal, bool AOnlyFiyat) {
    const TPurchasePriceColumns &c = fColumns;
    // A row without a stock ID is skipped like an unchecked type, and no callback runs for it.
    if (!c.Checks(AHeader.HareketTipID) || fRows.IsEmpty(c.StokID, ARow))
        return TPurchasePriceResult::Skipped;
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_SATINALMA_FIYAT_KONTROL;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BELGETARIHI")) = AHeader.BelgeTarihi.startOfDay();
    sp.ParamByName(QStringLiteral("@CARIID")) = AHeader.CariID;
    SetID(sp, "@DEPOID", AHeader.DepoID);
    sp.ParamByName(QStringLiteral("@STOKID")) = fRows.Text(c.StokID, ARow).trimmed().toLongLong();
    sp.ParamByName(QStringLiteral("@ISVADELI")) = AHeader.IsVadeli;
    sp.ParamByName(QStringLiteral("@ISKDVDAHIL")) = AHeader.IsKDVDahil;
    SetID(sp, "@CARIADRESID", AHeader.CariAdresID);
    if (c.SendsHareketTipID)
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = AHeader.HareketTipID;
    sp.Open();

    const auto put = [&](int ACol, const TDecimal &AValue, TCellFormat AFormat) {
        if (ACol >= 0)
            fRows.SetNumber(ACol, ARow, AValue, AFormat);
    };
    // Cleared before the answer is read: in the price-only mode a line without agreement gets no
    // further write, so this 0 is what remains instead of an older purchase price.
    put(c.SatinalmaFiyati, TDecimal(), TCellFormat::Cost);
    const TDecimal kur = AHeader.DovizKuru;
    const TDecimal carpan = fRows.Number(c.BirimCarpan, ARow);
    TPurchasePriceResult result;
    QColor colour;
    if (!sp.IsEmpty()) {
        sp.First();
        const TDecimal birimFiyati = sp.FieldByName(QStringLiteral("BIRIMFIYATI")).AsDecimal();
        if (!AOnlyFiyat) {
            // The price carries the unit multiplier while IlkFiyat does not: with rate 2,
            // BIRIMFIYATI 10 and BirimCarpan 12, Fiyat becomes 240 and IlkFiyat 20.
            put(c.Fiyat, kur * birimFiyati * carpan, TCellFormat::Cost);
            // The places count from 0 but the fields from 1: Isk[0] takes ISKONTO1 and Isk[5]
            // takes ISKONTO6.
            for (size_t i = 0; i < c.Isk.size(); ++i)
                put(c.Isk[i],
                    sp.FieldByName(QStringLiteral("ISKONTO%1").arg(i + 1)).AsDecimal().Normalised(),
                    TCellFormat::Plain);
            put(c.MalFazIsk, sp.FieldByName(QStringLiteral("MALFAZISK")).AsDecimal().Normalised(),
                TCellFormat::Plain);
            put(c.IlkFiyat, kur * birimFiyati, TCellFormat::Plain);
        }
        put(c.SatinalmaFiyati, sp.FieldByName(QStringLiteral("MALIYETFIYATI")).AsDecimal(),
            TCellFormat::Cost);
        result = TPurchasePriceResult::Agreed;
        colour = AgreedColor();
    } else {
        result = TPurchasePriceResult::Fallback;
        colour = BandingColor(ARow);
        if (!AOnlyFiyat && AHeader.IsSiparisMaliyet) {
            // The last cost is written as it comes, not in the cost format.
            const TDecimal fiyat = LastCost(ARow, AHeader);
            put(c.IlkFiyat, kur * fiyat, TCellFormat::Plain);
            put(c.Fiyat, carpan * (kur * fiyat), TCellFormat::Plain);
        } else if (!AOnlyFiyat) {
            const TDecimal fiyat = FallbackPrice(ARow, AHeader);
            put(c.IlkFiyat, kur * fiyat, TCellFormat::Plain);
            put(c.Fiyat, kur * fiyat * carpan, TCellFormat::Cost);
        }
        if (!AOnlyFiyat) {
            // Discounts of an earlier agreement must not stay on a line priced without one;
            // starting at 1 spares the first discount where the map keeps it.
            for (size_t i = c.FallbackKeepsIsk1 ? 1 : 0; i < c.Isk.size(); ++i)
                put(c.Isk[i], TDecimal(), TCellFormat::Plain);
            put(c.MalFazIsk, TDecimal(), TCellFormat::Plain);
            put(c.SatinalmaFiyati, TDecimal(), TCellFormat::Cost);
        }
    }
    sp.Close();
    Paint(ARow, colour, AOnlyFiyat);
    // The row is computed from the new price and discounts, so this must follow the writes above;
    // KeepPreviousCost comes after it and takes the cost that is in the row by then.
    if (OnCalculateRow)
        OnCalculateRow(ARow, AutoCalcTotal);
    KeepPreviousCost(ARow);
    return result;
}

void TPurchasePriceCheck::KeepPreviousCost(int ARow) {
    const TPurchasePriceColumns &c = fColumns;
    if (c.MaliyetFiyati < 0 || c.OncekiMaliyetFiyati < 0)
        return;
    const TDecimal maliyet = fRows.Number(c.MaliyetFiyati, ARow);
    fRows.SetNumber(c.OncekiMaliyetFiyati, ARow, maliyet, TCellFormat::Cost);
    // The previous cost is read back from its cell after the write above, so the difference
    // compares the stored value: a cost of 12.5 in both cells gives 0.
    if (c.MaliyetFarki >= 0)
        fRows.SetNumber(
            c.MaliyetFarki, ARow,
            (maliyet - fRows.Number(c.OncekiMaliyetFiyati, ARow)).Rounded(4, TRounding::HalfEven),
            TCellFormat::Cost);
    if (OnMaliyetColor)
        OnMaliyetColor(ARow);
}

// No VAT is added here or by Check; the IsKDVDahil flag goes to the procedure instead.
TDecimal TPurchasePriceCheck::LastCost(int ARow, const TPurchasePriceHeader &AHeader) const {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_SIPARIS_SON_MALIYET;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) =
        fRows.Text(fColumns.StokID, ARow).trimmed().toLongLong();
    SetID(sp, "@FIYATTIPID", AHeader.FiyatTipID);
    sp.ParamByName(QStringLiteral("@ISKDVDAHIL")) = AHeader.IsKDVDahil;
    sp.Open();
    const TDecimal fiyat =
        sp.IsEmpty() ? TDecimal() : sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    sp.Close();
    return fiyat;
}

// The price of the header's price type for the line's stock (0 without one),
// with the line's VAT where the kind's purchase prices include it.
TDecimal TPurchasePriceCheck::FallbackPrice(int ARow, const TPurchasePriceHeader &AHeader) const {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
    sp.Parameters.Refresh();
    SetID(sp, "@FIYATTIPID", AHeader.FiyatTipID);
    sp.ParamByName(QStringLiteral("@STOKID")) =
        fRows.Text(fColumns.StokID, ARow).trimmed().toLongLong();
    sp.Open();
    TDecimal fiyat =
        sp.IsEmpty() ? TDecimal() : sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    sp.Close();
    // With a price of 50 and a VAT rate of 18 this is 50 * 118 / 100 = 59, rounded to 4 places; if
    // the division yields no value the price stays without VAT.
    if (AHeader.IsKDVDahil && fColumns.AddsVatToFallback(AHeader.HareketTipID)) {
        const TDecimal hundred(100);
        const TDecimal kdv = fRows.Number(fColumns.KDV, ARow);
        fiyat = TDecimal::Divide(fiyat * (hundred + kdv), hundred, 4, TRounding::HalfEven)
                    .value_or(fiyat);
    }
    return fiyat;
}

// The VAT column is left out, since the check does not write it.
void TPurchasePriceCheck::Paint(int ARow, const QColor &AColor, bool AOnlyFiyat) {
    if (!OnColor)
        return;
    const TPurchasePriceColumns &c = fColumns;
    if (!AOnlyFiyat) {
        std::vector<int> cols{c.Fiyat, c.MalFazIsk, c.Vade};
        cols.insert(cols.end(), c.Isk.begin(), c.Isk.end());
        for (int col : cols)
            if (col >= 0)
                OnColor(col, ARow, AColor);
    }
    if (c.SatinalmaFiyati >= 0)
        OnColor(c.SatinalmaFiyati, ARow, AColor);
}

bool TPurchasePriceCheck::CheckAll(const TPurchasePriceHeader &AHeader, bool AOnlyFiyat) {
    const int rowCount = fRows.RowCount();
    bool agreed = false;
    if (AHeader.CariID != 0 && AHeader.DepoID != 0) {
        // The progress returns to 0 also when a check fails.
        struct TProgressEnd {
            const std::function<void(int, int)> &Progress;
            int Maximum;
            ~TProgressEnd() {
                if (Progress)
                    Progress(0, Maximum);
            }
        } progressEnd{OnProgress, rowCount};
        {
            // The inner block ends the update bracket before the totals are computed, while
            // progressEnd lives on until after them.
            TLineUpdate update(fRows);
            for (int row = 1; row < fRows.RowCount(); ++row) {
                if (OnProgress)
                    OnProgress(row, rowCount);
                // The compound assignment evaluates Check each time, so later rows are still
                // checked after the first agreement; a short-circuiting || would stop there.
                if (!fRows.IsEmpty(fColumns.StokID, row))
                    agreed |=
                        Check(row, AHeader, false, AOnlyFiyat) == TPurchasePriceResult::Agreed;
            }
        }
        if (OnCalculateTotal)
            OnCalculateTotal();
    } else if (OnProgress) {
        OnProgress(0, rowCount);
    }
    return agreed;
}

bool CheckAllInGrid(TPurchasePriceCheck &ACheck, TDocumentGrid &AGrid,
                    const TPurchasePriceHeader &AHeader, bool AOnlyFiyat) {
    AGrid.BeginUpdate();
    // EndUpdate must pair with the BeginUpdate above on every exit, so it sits in a destructor;
    // the refresh follows once the freeze is lifted.
    struct TRelease {
        TDocumentGrid &Grid;
        ~TRelease() {
            Grid.EndUpdate();
            Grid.RefreshLines();
        }
    } release{AGrid};
    return ACheck.CheckAll(AHeader, AOnlyFiyat);
}
