/*
 * Works out expense rows in two steps: CalculateMasrafSatiri writes a row's net, VAT and gross
 * amounts back into its cells, and the two total functions add up those stored amounts without
 * recalculating them. A row must therefore be calculated before it is totalled.
 */
#include "documents/invoices/FaturaMasraf.h"
#include "documents/common/LineArithmetic.h"

namespace C = MasrafColumn;

namespace {
const QString kYes = QStringLiteral("1");

bool HasType(const TLineRows &ARows, int ARow) {
    return !ARows.Number(C::MasrafTipID, ARow).IsZero();
}

bool IsDeleted(const TLineRows &ARows, int ARow) {
    return ARows.Text(C::IsDelete, ARow).trimmed() == kYes;
}
} // namespace

bool MasrafKDVDahil(const QString &AKDVDahil) {
    const QString text = AKDVDahil.trimmed();
    return text.isEmpty() || text.startsWith(QLatin1Char('E'), Qt::CaseInsensitive);
}

void CalculateMasrafSatiri(TLineRows &ARows, int ARow) {
    const TDecimal V = ARows.Number(C::KDV, ARow);
    // Quantity times price is the gross amount when the price includes VAT, otherwise the net
    // amount.
    TDecimal A = ARows.Number(C::Miktar, ARow) * ARows.Number(C::Fiyat, ARow);
    TDecimal vat;
    TDecimal gross;
    if (MasrafKDVDahil(ARows.Text(C::KDVDahil, ARow))) {
        gross = A;
        // The VAT is taken out of the gross: 118 at 18 percent gives 118 / 1.18 = 100, so the VAT
        // is 18 and the net 100.
        vat = gross - TLineArithmetic::Quotient(gross, TLineArithmetic::Quotient(V, TDecimal(100)) +
                                                           TDecimal(1));
        A = gross - vat;
    } else {
        // The VAT is put on top: 100 at 18 percent gives 18 and a gross of 118.
        vat = TLineArithmetic::Quotient(V, TDecimal(100)) * A;
        gross = A + vat;
    }
    ARows.SetNumber(C::AraToplam, ARow, A, TCellFormat::Amount);
    ARows.SetNumber(C::KDVTutar, ARow, vat, TCellFormat::Plain);
    ARows.SetNumber(C::ToplamTutar, ARow, gross, TCellFormat::Plain);
}

TMasrafToplamlari MasrafToplamlari(const TLineRows &ARows,
                                   const std::function<bool(int ARow)> &AShown) {
    TMasrafToplamlari t;
    // Row 0 is the heading. An empty AShown counts every row.
    for (int r = 1; r < ARows.RowCount(); ++r) {
        if (AShown && !AShown(r))
            continue;
        t.AraToplam += ARows.Number(C::AraToplam, r);
        t.KDVTutari += ARows.Number(C::KDVTutar, r);
        t.ToplamTutar += ARows.Number(C::ToplamTutar, r);
        if (HasType(ARows, r) && !IsDeleted(ARows, r) &&
            ARows.Text(C::IsMaliyet, r).trimmed() == kYes)
            t.MaliyetTutar += ARows.Number(C::ToplamTutar, r);
    }
    return t;
}

TDecimal FaturaMasrafTutari(const TLineRows &AHeaderRows,
                            const std::vector<const TMasrafDetayList *> &ALineLists) {
    TDecimal sum;
    for (int r = 1; r < AHeaderRows.RowCount(); ++r)
        if (HasType(AHeaderRows, r) && !IsDeleted(AHeaderRows, r) &&
            AHeaderRows.Text(C::IsToplam, r).trimmed() == kYes)
            sum += AHeaderRows.Number(C::ToplamTutar, r);
    for (const TMasrafDetayList *list : ALineLists) {
        if (!list)
            continue;
        // These entries carry their own flags and are not asked for a type, unlike the header
        // rows.
        for (const auto &e : list->All())
            if (e->fIsDelete != kYes && e->fIsToplam == kYes)
                sum += e->fToplamTutar;
    }
    return sum;
}
