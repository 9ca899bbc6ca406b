/*
 * Keeps the model rows of a trade document: fills a row from the database, checks typed cells,
 * holds the size of each variant's quantity, and turns the rows into stock lines or document rows.
 * Three column maps let the same code serve grids with different layouts. Money arithmetic is
 * handed to TLineArithmetic over a row adapter built for each call, so the grid itself is the
 * working state. A row's variant quantities live in a TModelDetayList attached to its quantity
 * cell; the cell's text is just their sum. Show loads the document into the grid, Expand makes
 * stock lines from it, and Take writes it back.
 */
#include "documents/common/ModelLines.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/ListChoice.h"
#include "core/forms/Tanim.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "documents/DocumentListValues.h"
#include "documents/common/GridLineRows.h"
#include "textile/ModelStokMiktar.h"
#include "textile/TextileLists.h"

#include <QPalette>
#include <QProgressBar>
#include <algorithm>

namespace {
const QString kYes = QStringLiteral("1");

// Falls back to zero for text that can't be read, so blank cells can go into the arithmetic
// without a check at each call.
TDecimal Num(const QString &AText) {
    return TextToDecimalDef(AText, TDecimal(0));
}
QString Text(const TDecimal &AValue) {
    return FloatToStr(AValue);
}
// For figures that are shown: the mask limits the decimals. Values that later arithmetic reads
// back, such as a price, are mostly written with Text instead.
QString Amount(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.#0"), AValue);
}
QString Cost(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.###0"), AValue);
}
QString FieldText(TStoredProc &ASp, const char *AName) {
    return ASp.FieldByName(QLatin1String(AName)).AsString();
}

// The grid without its deletion filter while a step works on every row, and
// as it was afterwards, also when the step fails.
class TFilterOff {
public:
    // AAfter is the state left behind, not the state found. Callers that must restore pass
    // FilterActive(), which is evaluated before this body switches the filter off; callers that
    // pass true leave the filter on whatever it was before.
    explicit TFilterOff(TDocumentGrid &AGrid, bool AAfter) : fGrid(AGrid), fAfter(AAfter) {
        fGrid.SetFilterActive(false);
    }
    ~TFilterOff() { fGrid.SetFilterActive(fAfter); }
    TFilterOff(const TFilterOff &) = delete;
    TFilterOff &operator=(const TFilterOff &) = delete;

private:
    TDocumentGrid &fGrid;
    bool fAfter;
};

// Pairs BeginUpdate with EndUpdate through the destructor, so an early return or an exception from
// a callback can't leave the grid in its update state.
class TGridUpdate {
public:
    explicit TGridUpdate(TDocumentGrid &AGrid) : fGrid(AGrid) { fGrid.BeginUpdate(); }
    ~TGridUpdate() { fGrid.EndUpdate(); }
    TGridUpdate(const TGridUpdate &) = delete;
    TGridUpdate &operator=(const TGridUpdate &) = delete;

private:
    TDocumentGrid &fGrid;
};

// Both ends are included and the columns in AExcept are left out: Range(6, 40, {30}) gives 34
// columns, 6 to 29 and 31 to 40.
std::vector<int> Range(int AFrom, int ATo, std::initializer_list<int> AExcept) {
    std::vector<int> cols;
    for (int c = AFrom; c <= ATo; ++c)
        if (std::find(AExcept.begin(), AExcept.end(), c) == AExcept.end())
            cols.push_back(c);
    return cols;
}
} // namespace

// ---------------------------------------------------------------------------
// The three kinds' model grids

const TModelColumns &TModelColumns::Invoice() {
    // The lambda runs once, on the first call. Later calls return the same object, so a reference
    // to it can be kept for as long as the program runs.
    static const TModelColumns columns = [] {
        TModelColumns c;
        c.Arithmetic = &TLineColumns::InvoiceModel();
        c.Birim = 6;
        c.DovizID = 27;
        c.BirimID = 31;
        c.PlasiyerID = 33;
        c.Vade = 34;
        c.IlkFiyat = 35;
        // Cells that Fill resets to "0", so that no discount or amount of the model that stood in
        // the row before survives.
        c.Zeros = {10, 11, 12, 13, 14, 15, 17, 18, 19, 37, 20};
        // From the unit to the line's warehouse.
        c.Copied = Range(6, 40, {30});
        // One past the last column: 41 means columns 0 to 40. Show ignores field columns at or
        // beyond this number, and SetUpModelGrid loops up to it, so it must grow with any column
        // added.
        c.ColCount = 41;
        return c;
    }();
    return columns;
}

// The order layout has its unit, currency and first price in other columns than the invoice, so a
// column number must be taken from the map in use and not written into shared code.
const TModelColumns &TModelColumns::Order() {
    static const TModelColumns columns = [] {
        TModelColumns c;
        c.Arithmetic = &TLineColumns::OrderModel();
        c.Birim = 10;
        c.DovizID = 31;
        c.BirimID = 34;
        c.PlasiyerID = 36;
        c.Vade = 39;
        c.IlkFiyat = 40;
        c.Zeros = {14, 15, 16, 17, 18, 19, 21, 22, 23, 24};
        // From the unit on: the line keeps the balances and the reference
        // cost its own fill read (a model row has none to give).
        c.Copied = Range(10, 41, {33, 37, 38});
        c.ColCount = 42;
        return c;
    }();
    return columns;
}

// The copied range 6 to 35 without 29 ends at the last column, as ColCount is 36. A new column at
// the end needs both numbers changed if its value is to reach the stock lines.
const TModelColumns &TModelColumns::Waybill() {
    static const TModelColumns columns = [] {
        TModelColumns c;
        c.Arithmetic = &TLineColumns::Waybill();
        c.Birim = 6;
        c.DovizID = 27;
        c.BirimID = 30;
        c.PlasiyerID = 32;
        c.Vade = 33;
        c.IlkFiyat = 34;
        c.Zeros = {10, 11, 12, 13, 14, 15, 17, 18, 19, 20};
        c.Copied = Range(6, 35, {29});
        c.ColCount = 36;
        return c;
    }();
    return columns;
}

// ---------------------------------------------------------------------------

TModelLines::TModelLines(TDocumentGrid &AGrid, const TModelColumns &AColumns, TConnection &AConn,
                         QWidget *AParent)
    : fGrid(AGrid), fColumns(AColumns), fConn(AConn), fParent(AParent) {}

// Row 0 holds the titles, and a caller without a current row may pass 0 or less; both are ignored.
// The adapter and the arithmetic are made afresh here and keep nothing between calls.
void TModelLines::CalculateRow(int ARow, const TDocumentValues &AValues) {
    if (ARow < 1)
        return;
    TGridLineRows rows(fGrid);
    TLineArithmetic(rows, fColumns.A()).CalculateRow(ARow, AValues);
}

TDocumentTotals TModelLines::CalculateTotal(const TDocumentValues &AValues) const {
    TGridLineRows rows(fGrid);
    return TLineArithmetic(rows, fColumns.A()).CalculateTotal(AValues);
}

TDocumentTotals TModelLines::ReCalculateAll(const TDocumentValues &AValues) {
    TGridLineRows rows(fGrid);
    return TLineArithmetic(rows, fColumns.A()).ReCalculateAllRow(AValues);
}

// Sums the attached variant list and not the cell's text, so the answer doesn't depend on what was
// typed or formatted there. A row without a list counts as zero.
TDecimal TModelLines::Miktar(int ARow) const {
    const auto list = CellObject<TModelDetayList>(fGrid.Objects(fColumns.Miktar(), ARow));
    return list ? list->Miktar() : TDecimal(0);
}

// A row counts as a model by its model ID, not by its code text, and one such row is enough. Blank
// entry rows therefore don't make the document a model document.
bool TModelLines::HasModels() const {
    for (int r = 1; r < fGrid.RowCount(); ++r)
        if (!fGrid.Cells(fColumns.ModelID(), r).trimmed().isEmpty())
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Filling a row

bool TModelLines::Fill(int ARow, const QString &AModelID, const TModelFill &AFill) {
    // Nothing is written to the row until the procedure has returned the model. When it isn't
    // found, the user is told, the row stays as it was and false comes back.
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = AModelID.trimmed().toLongLong();
    // A price type of zero or less means none was chosen; the parameter is then not set here and
    // the procedure works with what it has.
    if (AFill.FiyatTipID > 0)
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) = AFill.FiyatTipID;
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(QStringLiteral("Seçilen Model Sistemde Kayıtlı Değil.!"), mtWarning);
        return false;
    }
    const TLineColumns &a = fColumns.A();
    TDocumentGrid &g = fGrid;
    g.SetCells(fColumns.Kodu, ARow, FieldText(sp, "MODELKODU"));
    g.SetCells(fColumns.Adi, ARow, FieldText(sp, "MODELADI"));
    g.SetCells(a.Miktar, ARow, QStringLiteral("0"));
    // A new, empty list replaces the one of the model that stood here before. Without it the old
    // variants would stay behind the "0" just written and come back in Miktar and Expand.
    g.SetObjects(a.Miktar, ARow, QVariant::fromValue(std::make_shared<TModelDetayList>()));
    // A given unit brings its own multiplier; otherwise the model's unit is used with multiplier
    // 1. This has to come before the price, which reads the multiplier back from the cell.
    if (AFill.Birim) {
        g.SetCells(fColumns.Birim, ARow, AFill.Birim->Birim());
        g.SetCells(fColumns.BirimID, ARow, QString::number(AFill.Birim->ID()));
        g.SetCells(a.BirimCarpan, ARow, Text(AFill.Birim->BirimCarpan()));
    } else {
        g.SetCells(fColumns.Birim, ARow, FieldText(sp, "BIRIM"));
        g.SetCells(fColumns.BirimID, ARow, FieldText(sp, "BIRIMID"));
        g.SetCells(a.BirimCarpan, ARow, QStringLiteral("1"));
    }
    g.SetCells(a.DovizKuru, ARow, Text(AFill.Kur));
    // The caller's Price function takes the place of the FIYAT field when it is set. The result is
    // still without exchange rate and unit multiplier; both are applied below.
    const TDecimal p =
        AFill.Price ? AFill.Price(sp) : sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    // With rate 30, price 2 and multiplier 12 the price cell gets 720, while the first price
    // further down gets 60, as it leaves the multiplier out. KeepPrice protects the price cell
    // alone: the first price is written either way.
    if (!AFill.KeepPrice)
        g.SetCells(a.Fiyat, ARow, Text(AFill.Kur * p * Num(g.Cells(a.BirimCarpan, ARow))));
    g.SetCells(a.KDV, ARow, Text(sp.FieldByName(QStringLiteral("KDV")).AsDecimal()));
    g.SetCells(a.Isk[0], ARow, Text(AFill.Isk1 ? AFill.Isk1(sp) : TDecimal(0)));
    for (int c : fColumns.Zeros)
        g.SetCells(c, ARow, QStringLiteral("0"));
    g.SetCells(a.IskTutar, ARow, Amount(TDecimal(0)));
    g.SetCells(a.StokID, ARow, FieldText(sp, "ID"));
    g.SetCells(fColumns.DovizID, ARow, AFill.DovizID);
    g.SetCells(fColumns.IlkFiyat, ARow, Text(AFill.Kur * p));
    g.SetCells(fColumns.Vade, ARow, QStringLiteral("0"));
    g.SetCells(fColumns.PlasiyerID, ARow, AFill.PlasiyerID);
    // Runs after the common cells are written, so a form can overwrite them as well as fill its
    // own columns, with the procedure's row still open to read from.
    if (AFill.Extra)
        AFill.Extra(ARow, sp);
    // Each successful fill appends a numbered row, which leaves a place for the next model. The
    // selection is then set to the filled row, and to column 1 at the least, so that it doesn't
    // stand on column 0.
    const int added = g.AddRow();
    g.SelectCell(qMax(1, g.Col()), ARow);
    g.SetCells(a.No, added, QString::number(added));
    return true;
}

// ---------------------------------------------------------------------------
// Typed cells

TModelEntry TModelLines::Validate(int ACol, int ARow, QString &AValue, const TDecimal &AKur,
                                  const QString &ADovizID, bool AConvert,
                                  const std::function<void(const QString &)> &AModelID) {
    // AValue goes both ways: on return it holds the text meant for the cell. Calculate means the
    // value is already in the grid and the row must be worked out again; Taken returns before that
    // write; Refused turns the entry down.
    TDocumentGrid &g = fGrid;
    const TLineColumns &a = fColumns.A();
    // Blank text passes this check and later counts as zero; text that isn't a number is refused
    // here, before Num could quietly turn it into zero.
    if (g.ColumnEditor(ACol) == TGridEditor::Number && !AValue.trimmed().isEmpty() &&
        !TextToDecimal(AValue)) {
        ShowMessageForm(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(AValue.trimmed()),
            mtWarning);
        return TModelEntry::Refused;
    }
    if (ACol == fColumns.Kodu) {
        if (AValue.trimmed().isEmpty())
            return TModelEntry::Taken;
        TStoredProc sp(&fConn);
        sp.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MODELKODU")) = AValue.trimmed();
        sp.Open();
        // The typed code is replaced by the spelling stored in the database, or emptied when no
        // model has it. AModelID is called for a found model alone, and it is there that the
        // caller can fill the row.
        AValue = sp.IsEmpty() ? QString() : FieldText(sp, "MODELKODU");
        if (!sp.IsEmpty())
            AModelID(FieldText(sp, "ID"));
        return TModelEntry::Taken;
    }
    if (ACol == fColumns.Adi) {
        if (AValue.trimmed().isEmpty())
            return TModelEntry::Taken;
        // ListDepoID is shared beyond this method, so it is set back to 0 on every way out of this
        // branch, exceptions included. Being declared before the list, the reset happens after the
        // list is destroyed.
        struct TReset {
            ~TReset() { ListDepoID = 0; }
        } reset;
        TfrmlstModel list(fParent, &fConn, false, QStringLiteral("MODELADI"), AValue.trimmed());
        list.EnsureCreated();
        // When the first match is the model already in the row, the name was merely confirmed: the
        // choice is skipped and the row isn't filled again, which would have thrown its quantities
        // away.
        const QString first = list.spList->IsEmpty()
                                  ? QString()
                                  : list.spList->FieldByName(QStringLiteral("ID")).AsString();
        if (!first.isEmpty() && first == g.Cells(a.StokID, ARow).trimmed())
            return TModelEntry::Taken;
        const std::optional<TLookupChoice> chosen =
            ChooseFromList(list, QStringLiteral("MODELADI"));
        if (!chosen) {
            AValue.clear();
            return TModelEntry::Refused;
        }
        AValue = chosen->Text;
        AModelID(chosen->ID);
        return TModelEntry::Taken;
    }
    if (ACol == a.Miktar) {
        // The quantity is the variants' sum: it is entered in the matrix.
        AValue = Text(Miktar(ARow));
        return TModelEntry::Taken;
    }
    // With AConvert the typed figure is in the document's currency and is multiplied by the rate;
    // otherwise the factor is 1 and takeRate leaves the row's currency and rate alone.
    const TDecimal kur = AConvert ? AKur : TDecimal(1);
    const auto takeRate = [&] {
        if (!AConvert)
            return;
        g.SetCells(fColumns.DovizID, ARow, ADovizID);
        g.SetCells(a.DovizKuru, ARow, Text(AKur));
    };
    // Brings a price back to a single base unit: 60 with multiplier 12 gives 5. A zero or blank
    // multiplier gives "0" and avoids the division.
    const auto perUnit = [&](const TDecimal &AFiyat, bool AFormatted) {
        const TDecimal carpan = Num(g.Cells(a.BirimCarpan, ARow));
        if (carpan.IsZero())
            return QStringLiteral("0");
        const TDecimal birim = TLineArithmetic::Quotient(AFiyat, carpan);
        return AFormatted ? Cost(birim) : Text(birim);
    };
    // Typing 2 at rate 30 stores 60, and the row takes the currency and rate with it, so that
    // price and rate in the row belong together.
    if (ACol == a.Fiyat) {
        const TDecimal fiyat = kur * Num(AValue);
        AValue = Text(fiyat);
        takeRate();
        g.SetCells(fColumns.IlkFiyat, ARow, perUnit(fiyat, false));
    } else if (ACol == a.IskTutar) {
        AValue = Amount(Num(AValue));
    } else if (ACol == a.AraToplam) {
        // A typed line total is turned back into a price. For quantity 4, a total of 10 at rate 30
        // becomes 300 and the price 75; with multiplier 3 the first price is 25. Without a
        // positive quantity there is nothing to divide by, so price and total both become zero.
        const TDecimal miktar = Num(g.Cells(a.Miktar, ARow));
        if (miktar > TDecimal(0)) {
            const TDecimal tutar = kur * Num(AValue);
            takeRate();
            const TDecimal fiyat = TLineArithmetic::Quotient(tutar, miktar);
            g.SetCells(a.Fiyat, ARow, Text(fiyat));
            g.SetCells(fColumns.IlkFiyat, ARow, perUnit(fiyat, true));
            AValue = Amount(tutar);
        } else {
            g.SetCells(a.Fiyat, ARow, Cost(TDecimal(0)));
            g.SetCells(fColumns.IlkFiyat, ARow, Cost(TDecimal(0)));
            AValue = Amount(TDecimal(0));
        }
    }
    // Written here and not left to the caller, because the calculation that follows reads its
    // figures from the grid.
    g.SetCells(ACol, ARow, AValue);
    return TModelEntry::Calculate;
}

// True means the matrix was accepted and the quantity cell shows the new sum. The row's amounts
// aren't worked out here; that is left to the caller. A row without a model has no variants to ask
// for, so it gives false.
bool TModelLines::EditQuantities(int ARow) {
    if (ARow < 1)
        return false;
    const int col = fColumns.Miktar();
    const QString modelId = fGrid.Cells(fColumns.ModelID(), ARow).trimmed();
    if (modelId.isEmpty())
        return false;
    auto list = CellObject<TModelDetayList>(fGrid.Objects(col, ARow));
    // The list is attached to the cell before the matrix opens, as the matrix gets a bare pointer
    // to it and the entered quantities have to stay with the row afterwards.
    if (!list) {
        list = std::make_shared<TModelDetayList>();
        fGrid.SetObjects(col, ARow, QVariant::fromValue(list));
    }
    TfrmModelStokMiktar matrix(modelId, list.get(), fParent, &fConn);
    if (RunModal(matrix) != QDialog::Accepted)
        return false;
    fGrid.SetCells(col, ARow, Text(list->Miktar()));
    return true;
}

// ATake gets one chosen ID at a time and is expected to put it in the row AActiveRow stands on.
// AActiveRow is the caller's own variable and moves during the loop, so ATake must read it at each
// call and not keep a copy.
void TModelLines::ChooseModels(QProgressBar &ABar, int &AActiveRow, bool AMerge,
                               const std::function<void(const QString &)> &ATake) {
    TfrmlstModel list(fParent, &fConn, true);
    list.SetParameters(nullptr, QString(), nullptr, QString());
    if (RunModal(list) != QDialog::Accepted)
        return;
    TDataSet &chosen = list.csSubList();
    const int count = chosen.RecordCount();
    ABar.setMaximum(count);
    ABar.setValue(0);
    const TGridUpdate update(fGrid);
    // Puts the progress bar back to zero even when ATake throws halfway through the models.
    struct TEnd {
        QProgressBar &Bar;
        ~TEnd() { Bar.setValue(0); }
    } end{ABar};
    for (int i = 0; i < count; ++i) {
        ABar.setValue(i + 1);
        ATake(chosen.Value(i, QStringLiteral("ID")).AsString());
        // A single model without merging leaves the current row on it. Otherwise the row moves on
        // after each model, the last included: three models from row 2 go into rows 2, 3 and 4,
        // and the current row ends on 5.
        if (count == 1 && !AMerge)
            continue;
        // The next model goes into the row after this one.
        if (AActiveRow + 1 >= fGrid.RowCount())
            fGrid.AddRow();
        ++AActiveRow;
        fGrid.SelectCell(fColumns.Kodu, AActiveRow);
    }
}

void TModelLines::FillUnits(int ARow, const QString &AAlisSatis) {
    FillUnitChoices(fConn, fGrid, fColumns.Birim, fGrid.Cells(fColumns.ModelID(), ARow), AAlisSatis,
                    true);
}

bool TModelLines::TakeUnit(int ARow, int AIndex) {
    // The chosen unit's ID, multiplier and price, as a stock line takes them:
    // the unit's text alone would save the row with the unit it had before.
    const TLineColumns &a = fColumns.A();
    return TakeUnitChoice(
        fGrid, fColumns.Birim, ARow, AIndex,
        {fColumns.Birim, fColumns.BirimID, a.BirimCarpan, a.Fiyat, fColumns.IlkFiyat});
}

TIskontoPanel TModelLines::LoadIskonto(int ARow, const TDocumentValues &AValues) const {
    TGridLineRows rows(fGrid);
    return TLineArithmetic(rows, fColumns.A()).LoadIskonto(ARow, AValues);
}

// The panel is passed to be changed, so the figures can be worked out in it before WriteIskonto,
// which takes it as read-only, carries them to the row.
void TModelLines::CalculateIsk(int ARow, TIskontoPanel &APanel, const TDocumentValues &AValues) {
    TGridLineRows rows(fGrid);
    TLineArithmetic(rows, fColumns.A()).CalculateIsk(ARow, APanel, AValues);
}

void TModelLines::WriteIskonto(int ARow, const TIskontoPanel &APanel) {
    TGridLineRows rows(fGrid);
    TLineArithmetic(rows, fColumns.A()).WriteIskonto(ARow, APanel);
}

// The right to browse is checked before the form is opened. Without a row or a model ID the card
// still opens, but isn't moved to a model; the cast gives null when no card form came back.
void TModelLines::OpenCard(int ARow) {
    const QString form = QStringLiteral("frmModelTanim");
    if (!CanBrowseForm(form)) {
        ShowMessageForm(QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    const QString modelId = ARow > 0 ? fGrid.Cells(fColumns.ModelID(), ARow).trimmed() : QString();
    if (auto *card = qobject_cast<TfrmTanim *>(FormRegistry().OpenForm(form));
        card && !modelId.isEmpty())
        card->FindID(modelId);
}

// Works out the figures that follow from stored quantity, price and discounts, without running the
// full row calculation. It takes the rows through TLineRows, so it isn't tied to the model grid.
// Rows without an ID in the StokID column are passed over.
void ShowStoredLineAmounts(TLineRows &ARows, const TLineColumns &AColumns, int AIlkFiyat) {
    const TLineColumns &c = AColumns;
    for (int r = 1; r < ARows.RowCount(); ++r) {
        if (ARows.IsEmpty(c.StokID, r))
            continue;
        const TDecimal miktar = ARows.Number(c.Miktar, r);
        const TDecimal fiyat = ARows.Number(c.Fiyat, r);
        const TDecimal tutar = miktar * fiyat;
        ARows.SetNumber(c.AraToplam, r, tutar, TCellFormat::Amount);
        // The cost is what is left of the amount per unit of quantity. Quantity 10, price 5,
        // HariciIskToplami 4 and MalFazIsk 2 give (50 - 4 - 5 * 2) / 10 = 3.6. A zero quantity
        // gets a zero cost, as it can't be divided by.
        if (miktar.IsZero())
            ARows.SetNumber(c.MaliyetFiyati, r, TDecimal(), TCellFormat::Cost);
        else
            ARows.SetNumber(c.MaliyetFiyati, r,
                            TLineArithmetic::Quotient(tutar - ARows.Number(c.HariciIskToplami, r) -
                                                          fiyat * ARows.Number(c.MalFazIsk, r),
                                                      miktar),
                            TCellFormat::Plain);
        ARows.SetNumber(AIlkFiyat, r,
                        TLineArithmetic::Quotient(fiyat, ARows.Number(c.BirimCarpan, r)),
                        TCellFormat::Plain);
    }
}

void TModelLines::ShowStoredAmounts() {
    TGridLineRows rows(fGrid);
    ShowStoredLineAmounts(rows, fColumns.A(), fColumns.IlkFiyat);
}

void SetUpModelGrid(TDocumentGrid &AModels, const TDocumentGrid &ALines,
                    const TModelColumns &AColumns, bool AKDVChoice) {
    // The stock lines' editors and read-only marks come first, and the model grid's own editors
    // after the loop; in the other order the loop would overwrite them. The lines grid must
    // therefore be set up before this is called.
    for (int c = 0; c < AColumns.ColCount; ++c) {
        AModels.SetColumnEditor(c, ALines.ColumnEditor(c));
        AModels.SetColumnReadOnly(c, ALines.IsColumnReadOnly(c));
    }
    AModels.SetCells(AColumns.Kodu, 0, QStringLiteral("Model Kodu"));
    AModels.SetCells(AColumns.Adi, 0, QStringLiteral("Model Adı"));
    AModels.SetColumnEditor(AColumns.Kodu, TGridEditor::Text);
    AModels.SetColumnEditor(AColumns.Adi, TGridEditor::Text);
    AModels.SetColumnEditor(AColumns.Miktar(), TGridEditor::Button);
    AModels.SetColumnEditor(AColumns.Birim, TGridEditor::DropDown);
    if (AKDVChoice)
        AModels.SetColumnEditor(AColumns.A().KDV, TGridEditor::DropDown);
}

QColor TModelLines::MalFazlasiColor() {
    return QColor(0xDD, 0xFF, 0xBB);
}

// The order of the tests decides: a row with a free-goods discount is coloured across its whole
// width, column 0 included, before the striping of odd and even rows is considered. QColor() is an
// invalid colour and means that none is given.
QColor TModelLines::CellColor(int ACol, int ARow) const {
    if (ARow < 1)
        return QColor();
    const TLineColumns &a = fColumns.A();
    if (!Num(fGrid.Cells(a.UrunIskTutar, ARow)).IsZero() ||
        !Num(fGrid.Cells(a.MalFazIsk, ARow)).IsZero())
        return MalFazlasiColor();
    if (ACol == 0)
        return QColor();
    return ARow % 2 == 1 ? fGrid.palette().color(QPalette::ToolTipBase) : QColor(236, 242, 249);
}

// ---------------------------------------------------------------------------
// The expansion into stock lines

TModelExpansionResult TModelLines::Expand(const TModelExpansion &AExpansion) {
    // The result has two parts. Ran is false when no model row has a variant list, and the stock
    // lines are then kept; Failure holds the message when lines were begun and taken back. A
    // caller has to look at both.
    TDocumentGrid &g = *AExpansion.Lines;
    TDocumentGrid &m = fGrid;
    const int miktarCol = fColumns.Miktar();
    TModelExpansionResult result;
    {
        // A list is enough to count, even with no quantity in it. Rows whose quantities are all
        // zero therefore still clear the old stock lines below, though they make no new ones.
        const TFilterOff modelsOff(m, m.FilterActive());
        for (int r = 1; r < m.RowCount() && !result.Ran; ++r)
            result.Ran = m.Cells(fColumns.IsDelete, r) != kYes &&
                         CellObject<TModelDetayList>(m.Objects(miktarCol, r));
    }
    if (!result.Ran) {
        g.SetFilterActive(true);
        return result;
    }

    // Every line typed or made before goes: a stored one marked deleted for
    // the save to delete, a new one with its row.
    {
        const TFilterOff filterOff(g, true);
        const TGridUpdate update(g);
        // From the bottom up, because removing a row shifts the ones beneath it. Rows without a
        // stock code are blank entry rows and are left for the new lines to use.
        for (int r = g.RowCount() - 1; r >= 1; --r) {
            if (g.Cells(AExpansion.LineKodu, r).trimmed().isEmpty())
                continue;
            if (g.Cells(AExpansion.LineID, r).trimmed().isEmpty())
                g.RemoveRows(r, 1);
            else
                g.SetCells(AExpansion.LineIsDelete, r, kYes);
        }
        for (int k = 0; k < 11; ++k)
            g.AddRow();
    }

    const TFilterOff modelsOff(m, m.FilterActive());
    std::vector<int> made; // the rows of the lines made here
    int row = 0;
    // Moves to the next visible row, so that a line marked deleted, hidden by the filter, isn't
    // overwritten before the save deals with it. Past the last row a new one is added.
    const auto nextRow = [&g, &row] {
        do {
            ++row;
        } while (row < g.RowCount() && g.IsRowHidden(row));
        if (row >= g.RowCount())
            row = g.AddRow();
        return row;
    };
    const TGridUpdate update(g);
    // The loop ends at the first failure, since everything made so far is going to be removed.
    // Deleted models and those without a positive quantity are passed over.
    for (int mr = 1; mr < m.RowCount() && result.Failure.isEmpty(); ++mr) {
        const auto list = CellObject<TModelDetayList>(m.Objects(miktarCol, mr));
        if (m.Cells(fColumns.IsDelete, mr) == kYes || !list || !(list->Miktar() > TDecimal(0)))
            continue;
        const auto fail = [&](const QString &AReason) {
            result.Failure = QStringLiteral("%1 Nolu Satırda %2 Kodlu Modelin Stok Kalemleri "
                                            "Oluşturulamadı.!")
                                 .arg(mr)
                                 .arg(m.Cells(fColumns.Kodu, mr));
            if (!AReason.isEmpty())
                result.Failure += QStringLiteral("\r\nHata : ") + AReason;
        };
        // Collects what the lines really hold after their fill, to be compared with the list's
        // total once the model's variants are through.
        TDecimal sum;
        try {
            for (const auto &variant : list->All()) {
                const int r = nextRow();
                made.push_back(r);
                // The quantity is in place before the fill, and the stock ID is compared after it:
                // a different ID in the line shows that the stock wasn't taken.
                g.SetCells(AExpansion.LineMiktar, r, Text(variant->Miktar()));
                AExpansion.FillLine(r, variant->StokID());
                if (g.Cells(AExpansion.LineStokID, r).trimmed() != variant->StokID().trimmed()) {
                    // The fill has said why (the stock is gone).
                    fail(QString());
                    break;
                }
                // Copied after the fill, so the model row's unit, prices and discounts win over
                // those of the stock card. The same column number is used in both grids, so their
                // layouts must agree in these columns. The lines' quantity column must stay out of
                // Copied, or the model row's cell would replace the variant's own quantity.
                for (int c : fColumns.Copied)
                    g.SetCells(c, r, m.Cells(c, mr));
                sum += Num(g.Cells(AExpansion.LineMiktar, r));
            }
        } catch (const std::exception &e) {
            fail(QString::fromStdString(e.what()));
        }
        // A line that took another quantity would save the model but not its
        // variants' quantities.
        if (result.Failure.isEmpty() && !(sum == list->Miktar()))
            fail(QString());
    }
    if (!result.Failure.isEmpty()) {
        // Nothing half made stays: the lines made here go again, the
        // replaced ones stay marked until the expansion goes through.
        std::sort(made.begin(), made.end());
        made.erase(std::unique(made.begin(), made.end()), made.end());
        // Highest row first, so that the row numbers still to be removed stay right.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            g.RemoveRows(*it, 1);
    }
    g.SetFilterActive(true);
    return result;
}

// ---------------------------------------------------------------------------
// Into the document and back

QString GridCellText(const QVariant &AValue) {
    // Decimals and booleans are handled before the general conversion: QVariant would write a
    // boolean as "true" or "false", while the grid's flags are compared with "1".
    if (AValue.isNull() || !AValue.isValid())
        return QString();
    if (AValue.metaType() == QMetaType::fromType<TDecimal>())
        return FloatToStr(AValue.value<TDecimal>());
    if (AValue.metaType().id() == QMetaType::Bool)
        return AValue.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return AValue.toString();
}

// Rows without a positive ID were never stored. They are dropped before the grid is taken again,
// otherwise a second Take would add the same new rows twice.
void DropNewRows(std::vector<TDocumentRow> &ARows) {
    std::erase_if(ARows, [](const TDocumentRow &r) { return r.ID() <= 0; });
}

// Null means there is nothing to write: the ID isn't in this document, or the row is deleted. A
// blank ID reads as 0 and so asks for a new row. A stored row that was marked deleted by an
// earlier take is restored when its grid row is live again. The pointer leads into the parent's
// vector, so use it before another row is added to the same set.
TDocumentRow *StoredOrNewRow(TDocumentRow &AParent, int ASet, const QString &AID, bool ADeleted) {
    std::vector<TDocumentRow> &rows = AParent.Children(ASet);
    if (const qint64 id = AID.trimmed().toLongLong(); id > 0) {
        const auto stored = std::find_if(rows.begin(), rows.end(),
                                         [id](const TDocumentRow &r) { return r.ID() == id; });
        if (stored == rows.end())
            return nullptr; // not this document's row
        if (ADeleted) {
            stored->MarkDeleted();
            return nullptr;
        }
        if (stored->IsDeleted())
            stored->Restore();
        return &*stored;
    }
    return ADeleted ? nullptr : &AParent.AddChild(ASet);
}

// Clearing the IDs makes Take add each row as new instead of looking for a stored one. Rows marked
// deleted belong to the old document and are removed; the filter is off so that they are reached.
// The variant lists stay attached and go into the copy.
void TModelLines::CopyAsNew() {
    const TFilterOff filterOff(fGrid, true);
    for (int r = fGrid.RowCount() - 1; r >= 1; --r) {
        if (fGrid.Cells(fColumns.IsDelete, r) == kYes)
            fGrid.RemoveRows(r, 1);
        else
            fGrid.SetCells(fColumns.ID, r, QString());
    }
}

// Writes the grid into the document's rows. A stored row is deleted by its mark in the grid alone:
// if its grid row is simply missing, the document row stays unchanged. This is why stored rows are
// marked and not removed while the user works.
void TModelLines::Take(TDocumentRow &ADocument, int ASet, int AVariantSet,
                       const QHash<int, QString> &AFields, const TCellSetter &ASetCell) {
    const TCellSetter set =
        ASetCell ? ASetCell : [](TDocumentRow &ARow, const QString &AColumn, const QString &AText) {
            ARow.Set(AColumn, AText);
        };
    DropNewRows(ADocument.Children(ASet));
    const TFilterOff filterOff(fGrid, fGrid.FilterActive());
    const int modelId = fColumns.ModelID();
    for (int r = 1; r < fGrid.RowCount(); ++r) {
        if (fGrid.Cells(modelId, r).trimmed().isEmpty())
            continue;
        TDocumentRow *row = StoredOrNewRow(ADocument, ASet, fGrid.Cells(fColumns.ID, r),
                                           fGrid.Cells(fColumns.IsDelete, r) == kYes);
        if (!row)
            continue;
        try {
            row->Set(QStringLiteral("MODELKODU"), fGrid.Cells(fColumns.Kodu, r));
            set(*row, QStringLiteral("MODELID"), fGrid.Cells(modelId, r));
            set(*row, QStringLiteral("KALEMNO"), fGrid.Cells(fColumns.A().No, r));
            // The model ID and the line number were written above under fixed names, so their
            // columns are skipped here even when AFields lists them.
            for (auto it = AFields.cbegin(); it != AFields.cend(); ++it)
                if (it.key() != modelId && it.key() != fColumns.A().No)
                    set(*row, it.value(), fGrid.Cells(it.key(), r));
        } catch (const EConvertError &e) {
            // The conversion error is thrown again with the row number and model code added, so
            // that the user can find the cell. The document may by then hold part of the rows.
            throw EConvertError(
                QStringLiteral("%1 Nolu Satırda %2 Kodlu Modelde Hata Oluştu.!\r\nHata : %3")
                    .arg(r)
                    .arg(fGrid.Cells(fColumns.Kodu, r), QString::fromStdString(e.what())));
        }
        // The variants are replaced as a whole and not matched one by one: the old ones are
        // cleared and the list's entries added as new rows. A row without a list ends with no
        // variants.
        std::vector<TDocumentRow> &variants = row->Children(AVariantSet);
        variants.clear();
        if (const auto list = CellObject<TModelDetayList>(fGrid.Objects(fColumns.Miktar(), r)))
            for (const auto &v : list->All()) {
                TDocumentRow &variant = row->AddChild(AVariantSet);
                variant.Set(QStringLiteral("STOKID"), v->StokID());
                variant.Set(QStringLiteral("MIKTAR"), v->Miktar());
            }
    }
}

void TModelLines::Show(const TDocumentRow &ADocument, int ASet, int AVariantSet,
                       const QHash<int, QString> &AFields) {
    const std::vector<TDocumentRow> &models = ADocument.Children(ASet);
    const TGridUpdate update(fGrid);
    const TFilterOff filterOff(fGrid, true);
    fGrid.ClearRows();
    // Room for the title row, the models and one blank row to type in: three models give five
    // rows, 0 to 4. An empty document gets ten blank rows under the titles.
    fGrid.SetRowCount(models.empty() ? 11 : int(models.size()) + 2);
    int n = 0;
    for (const TDocumentRow &m : models) {
        ++n;
        for (auto it = AFields.cbegin(); it != AFields.cend(); ++it)
            if (it.key() < fColumns.ColCount)
                fGrid.SetCells(it.key(), n, GridCellText(m.Value(it.value())));
        // The fixed cells come after the mapped fields and win over them. The number is counted
        // afresh from 1, so gaps left by deleted rows don't show.
        fGrid.SetCells(fColumns.A().No, n, QString::number(n));
        fGrid.SetCells(fColumns.Kodu, n, m.Text(QStringLiteral("MODELKODU")));
        fGrid.SetCells(fColumns.ID, n, QString::number(m.ID()));
        fGrid.SetCells(fColumns.IsDelete, n, QString());
        fGrid.SetCells(fColumns.Adi, n, m.Text(QStringLiteral("MODELADI")));
        fGrid.SetCells(fColumns.ModelID(), n, m.Text(QStringLiteral("MODELID")));
        // A model without stored variants gets no list, so Miktar gives zero for it and Expand
        // makes no lines from it until EditQuantities attaches one.
        if (const auto &variants = m.Children(AVariantSet); !variants.empty()) {
            auto list = std::make_shared<TModelDetayList>();
            for (const TDocumentRow &v : variants)
                list->AddModelDetay(
                    std::make_unique<TModelDetay>(QString(), v.Text(QStringLiteral("STOKID")),
                                                  v.Decimal(QStringLiteral("MIKTAR"))));
            fGrid.SetObjects(fColumns.Miktar(), n, QVariant::fromValue(list));
        }
    }
}
