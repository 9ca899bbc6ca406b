/*
 * Holds the cell texts of a sale and keeps three running sums over them. A cell written through
 * SetText may lead to Recount, which swaps the row's old part in the sums for its new one; Forget
 * takes a row's part out when the row is cleared or removed. Every change raises the generation,
 * and the observer hears of it at once or, between BeginUpdate and the last EndUpdate, as one
 * RowsReset. Writers refuse row 0, and only Reset fills it.
 */
#include "pos/sale/SaleRows.h"
#include "core/text/TextRoutines.h"

const std::array<TSaleColumnDef, SaleCol::Count> &SaleColumnDefs() {
    // The position in this list is the column number, so the order must match SaleCol. One entry
    // too many does not compile, but one too few does, and leaves the last columns with empty
    // definitions.
    static const std::array<TSaleColumnDef, SaleCol::Count> defs{{
        {"No", "No", 22, false},
        {"Stok Kodu", "Stok Kodu", 99, true},
        {"ID", "ID", 0, false},
        {"IsDelete", "IsDelete", 0, false},
        {"Stok Adı", "Stok Adı", 191, false},
        {"Miktar", "Miktar", 44, true},
        {"Brm", "Birim", 33, true},
        {"Fiyat", "Fiyat", 48, true},
        {"KDV", "KDV", 0, false},
        {"İsk1", "Isk1", 0, false},
        {"İsk2", "Isk2", 0, false},
        {"İsk3", "Isk3", 0, false},
        {"İsk4", "Isk4", 0, false},
        {"İsk5", "Isk5", 0, false},
        {"İsk6", "Isk6", 0, false},
        {"MalFazİsk", "MalFazIsk", 0, false},
        {"İsk.TL", "IskTutar", 0, false},
        {"HariciİskYuzde", "HariciIskYuzde", 0, false},
        {"HariciIskTutar", "HariciIskTutar", 0, false},
        {"UrunIskTutar", "UrunIskTutar", 0, false},
        {"AltIskTutar", "AltIskTutar", 0, false},
        {"Tutar", "Ara Toplam", 69, true},
        {"KDV Tutar", "KDVTutar", 0, false},
        {"İnd.Tutar", "İndirim Toplamı", 0, false},
        {"Toplam Tutar", "ToplamTutar", 0, false},
        {"Döviz Tutarı", "Döviz Tutarı", 0, false},
        {"Döviz Kuru", "Döviz Kuru", 0, false},
        {"DövizID", "DövizID", 0, false},
        {"M.Fiyatı", "MaliyetFiyati", 0, false},
        {"S.A.Fiyatı", "SatinalmaFiyati", 0, false},
        {"StokID", "StokID", 0, false},
        {"BirimID", "BirimID", 0, false},
        {"BirimCarpan", "BirimCarpan", 0, false},
        {"PlasiyerID", "PlasiyerID", 0, false},
        {"Vade", "Vade", 0, false},
        {"IlkFiyat", "IlkFiyat", 0, false},
        {"HariciIskToplami", "HariciIskToplami", 0, false},
        {"Masraf Tutarı", "MasrafTutari", 0, false},
        {"Açıklama", "Aciklama", 0, false},
        {"Depo Adı", "DepoAdi", 0, false},
        {"DepoID", "DepoID", 0, false},
        {"", "", 0, false},
        {"Künye No", "", 0, false},
        {"", "Tartili", 0, false},
        {"", "Eksi Gramaj", 0, false},
        {"", "Teslim Tarihi", 0, false},
        {"", "Teslim Edildi", 0, false},
        {"", "CreateUserID", 0, false},
        {"", "CreateDate", 0, false},
        {"", "UrunPromosyonTipi", 0, false},
        {"", "UrunPromosyonTutari", 0, false},
        {"", "UrunPromosyonAciklama", 0, false},
        {"", "AraToplamPromosyonTipi", 0, false},
        {"", "AraToplamPromosyonTutari", 0, false},
        {"", "AraToplamPromosyonAciklama", 0, false},
        {"", "ToplamTutarUzun", 0, false},
    }};
    return defs;
}

TSaleRows::TSaleRows() {
    Reset(1);
}

bool TSaleRows::Valid(int ACol, int ARow) const {
    return ACol >= 0 && ACol < SaleCol::Count && ARow >= 0 && ARow < RowCount();
}

// Outside the grid the answer is an empty text, so Number gives 0 and IsFilled gives false there
// without checks of their own.
QString TSaleRows::Text(int ACol, int ARow) const {
    return Valid(ACol, ARow) ? fRows[size_t(ARow)].Cells[size_t(ACol)] : QString();
}

void TSaleRows::SetText(int ACol, int ARow, const QString &AText) {
    if (!Valid(ACol, ARow) || ARow == 0)
        return;
    QString &cell = fRows[size_t(ARow)].Cells[size_t(ACol)];
    if (cell == AText)
        return;
    cell = AText;
    // These are the columns that Recount reads, directly or through TakesShare and CountsInTotals.
    // If one of those starts to read another column, it must be added here or the sums go stale.
    switch (ACol) {
    case SaleCol::Tutar:
    case SaleCol::IsDelete:
    case SaleCol::Isk1:
    case SaleCol::StokID:
    case SaleCol::Miktar:
    case SaleCol::IndTutar:
    case SaleCol::ToplamTutarUzun:
        Recount(ARow);
        break;
    default:
        break;
    }
    Changed(ARow);
}

TDecimal TSaleRows::Number(int ACol, int ARow) const {
    return TextToDecimalDef(Text(ACol, ARow), TDecimal());
}

// The caller shares the list itself: changing it through this pointer raises no generation and
// tells no observer, which SetOzellik does.
std::shared_ptr<TStokOzellikList> TSaleRows::Ozellik(int ARow) const {
    return ARow > 0 && ARow < RowCount() ? fRows[size_t(ARow)].Ozellik : nullptr;
}

void TSaleRows::SetOzellik(int ARow, std::shared_ptr<TStokOzellikList> AList) {
    if (ARow <= 0 || ARow >= RowCount())
        return;
    fRows[size_t(ARow)].Ozellik = std::move(AList);
    Changed(ARow);
}

bool TSaleRows::IsDeleted(int ARow) const {
    return Text(SaleCol::IsDelete, ARow).trimmed() == QLatin1String("1");
}

bool TSaleRows::IsComplimentary(int ARow) const {
    return Number(SaleCol::Isk1, ARow) == TDecimal(100);
}

bool TSaleRows::TakesShare(int ARow) const {
    return !IsDeleted(ARow) && !IsComplimentary(ARow);
}

bool TSaleRows::CountsInTotals(int ARow) const {
    // Any text in IsDelete other than blanks keeps the row out, while TakesShare looks for "1"
    // alone. A quantity of 0 or below also keeps it out.
    return IsFilled(ARow) && IsEmpty(SaleCol::IsDelete, ARow) &&
           TDecimal() < Number(SaleCol::Miktar, ARow);
}

// Works from the amounts remembered in the row, not from its cells, so it must run before the row
// is overwritten or erased. It leaves those amounts in place: the caller has to replace them, or
// the next call would subtract them twice.
void TSaleRows::Forget(const TRow &ARow) {
    fShareBase = fShareBase - ARow.Share;
    fIndTotal = fIndTotal - ARow.Ind;
    fNetTotal = fNetTotal - ARow.Net;
}

// Adjusts the sums by one row without visiting the others. With a share base of 100, a row whose
// Tutar goes from 10 to 25 first takes it to 90, then to 115.
void TSaleRows::Recount(int ARow) {
    TRow &row = fRows[size_t(ARow)];
    Forget(row);
    row.Share = TakesShare(ARow) ? Number(SaleCol::Tutar, ARow) : TDecimal();
    const bool counts = CountsInTotals(ARow);
    row.Ind = counts ? Number(SaleCol::IndTutar, ARow) : TDecimal();
    row.Net = counts ? Number(SaleCol::ToplamTutarUzun, ARow) : TDecimal();
    fShareBase += row.Share;
    fIndTotal += row.Ind;
    fNetTotal += row.Net;
}

void TSaleRows::Changed(int ARow) {
    ++fGeneration;
    if (!fObserver)
        return;
    if (fUpdating > 0)
        fChangedWhileUpdating = true;
    else
        fObserver->RowChanged(ARow);
}

void TSaleRows::EndUpdate() {
    // A call without a matching BeginUpdate is ignored, and in nested runs only the outermost end
    // goes on.
    if (fUpdating == 0 || --fUpdating > 0)
        return;
    if (fChangedWhileUpdating && fObserver) {
        fChangedWhileUpdating = false;
        fObserver->RowsReset();
    }
    // Also clears the mark when the observer was taken away during the run, so that it does not
    // carry over into the next one.
    fChangedWhileUpdating = false;
}

void TSaleRows::InsertRows(int ARow, int ACount) {
    if (ACount <= 0)
        return;
    // With 4 rows, 0 becomes 1 and 9 becomes 4, which appends. The observer is given the corrected
    // number. New rows are empty and add nothing, so the sums stay right.
    ARow = qBound(1, ARow, RowCount());
    fRows.insert(fRows.begin() + ARow, size_t(ACount), TRow{});
    ++fGeneration;
    if (fObserver && fUpdating == 0)
        fObserver->RowsInserted(ARow, ACount);
    else if (fObserver)
        fChangedWhileUpdating = true;
}

void TSaleRows::RemoveRow(int ARow) {
    if (ARow <= 0 || ARow >= RowCount())
        return;
    Forget(fRows[size_t(ARow)]);
    fRows.erase(fRows.begin() + ARow);
    ++fGeneration;
    if (fObserver && fUpdating == 0)
        fObserver->RowsRemoved(ARow, 1);
    else if (fObserver)
        fChangedWhileUpdating = true;
}

int TSaleRows::AddRow() {
    const int row = RowCount();
    InsertRows(row, 1);
    return row;
}

void TSaleRows::ClearRow(int ARow) {
    if (ARow <= 0 || ARow >= RowCount())
        return;
    TRow &row = fRows[size_t(ARow)];
    Forget(row);
    row = TRow{};
    Changed(ARow);
}

void TSaleRows::Reset(int ARowCount) {
    fRows.assign(size_t(qMax(ARowCount, 1)), TRow{});
    const auto &defs = SaleColumnDefs();
    for (int c = 0; c < SaleCol::Count; ++c)
        fRows[0].Cells[size_t(c)] = QString::fromUtf8(defs[size_t(c)].Header);
    // The old rows are gone together with their parts, so the sums start again from zero.
    fShareBase = fIndTotal = fNetTotal = TDecimal();
    ++fGeneration;
    if (fObserver && fUpdating == 0)
        fObserver->RowsReset();
    else if (fObserver)
        fChangedWhileUpdating = true;
}

// 0 can stand for "none" because row 0 is the header. Rows marked as deleted still hold their
// stock and are passed over.
int TSaleRows::FirstWithoutStock() const {
    for (int r = 1; r < RowCount(); ++r)
        if (!IsFilled(r))
            return r;
    return 0;
}

int TSaleRows::FirstEmptyCode() const {
    for (int r = 1; r < RowCount(); ++r)
        if (IsEmpty(SaleCol::StokKodu, r))
            return r;
    return 0;
}

int TSaleRows::LastWithStock() const {
    for (int r = RowCount() - 1; r > 0; --r)
        if (IsFilled(r))
            return r;
    return 0;
}
