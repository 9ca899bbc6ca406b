// The line-entry steps the trade document forms share (see LineEntry.h).
#include "documents/common/LineEntry.h"

#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QApplication>
#include <QProgressBar>

namespace {
// The list's filters for the scope, reset to nothing however the list ends.
class TScopeFilters {
public:
    // The filters are shared values outside this class, so an instance is declared before the list
    // it serves: they are set before the list is built and reset after it is gone.
    explicit TScopeFilters(const TStockListScope &AScope) {
        LookupCariID = AScope.CariID;
        LookupDepoID = AScope.DepoID;
        LookupIsSiparis = AScope.IsSiparis;
    }
    // Resets to nothing, not to the values found at the start, so a scope opened inside another
    // would leave the outer one without its filters.
    ~TScopeFilters() {
        LookupCariID = 0;
        LookupDepoID = 0;
        LookupIsSiparis = false;
    }
    TScopeFilters(const TScopeFilters &) = delete;
    TScopeFilters &operator=(const TScopeFilters &) = delete;
};

// The grid's update bracket and the progress bar, closed and reset also when
// a step of the loop fails.
class TProgressRun {
public:
    TProgressRun(TDocumentGrid &AGrid, QProgressBar &ABar, int AMaximum)
        : fGrid(AGrid), fBar(ABar) {
        fBar.setMaximum(AMaximum);
        fBar.setValue(0);
        fGrid.BeginUpdate();
    }
    ~TProgressRun() {
        fGrid.EndUpdate();
        fBar.setValue(0);
    }
    // A copy would run the destructor twice and call EndUpdate once more than BeginUpdate.
    TProgressRun(const TProgressRun &) = delete;
    TProgressRun &operator=(const TProgressRun &) = delete;

private:
    TDocumentGrid &fGrid;
    QProgressBar &fBar;
};
} // namespace

bool SearchStock(QWidget *AParent, TConnection &AConn, const TStockListScope &AScope,
                 const QString &ASearchField, const QString &ATextField, QString &AValue,
                 const QString &AOwnStokID, const std::function<void(const QString &)> &AFill) {
    const TScopeFilters filters(AScope);
    TfrmlstStok list(false, QStringLiteral("ID"), ASearchField, AValue.trimmed(), AParent, &AConn);
    // The list is created but not shown here, so that its first row can be read. If that row is
    // the line's own stock, the function returns true without touching AValue or calling AFill. An
    // empty list counts as ID 0, which matches nothing, and goes on to the choice.
    if (!AOwnStokID.trimmed().isEmpty()) {
        list.EnsureCreated();
        const qint64 first = list.spList->IsEmpty()
                                 ? 0
                                 : list.spList->FieldByName(QStringLiteral("ID")).AsLargeInt();
        if (first != 0 && QString::number(first) == AOwnStokID.trimmed())
            return true;
    }
    const std::optional<TLookupChoice> chosen = ChooseFromList(list, ATextField);
    if (!chosen) {
        AValue.clear();
        return false;
    }
    // AValue is replaced before AFill runs, so a callback that reads the caller's variable finds
    // the chosen text there.
    AValue = chosen->Text;
    AFill(chosen->ID);
    return true;
}

QStringList ChooseStocks(QWidget *AParent, TConnection &AConn, const TStockListScope &AScope) {
    const TScopeFilters filters(AScope);
    TfrmlstStok list(true, QStringLiteral("ID"), QString(), QString(), AParent, &AConn);
    list.SetParameters(nullptr, QString(), nullptr, QString());
    if (RunModal(list) != QDialog::Accepted)
        return {};
    TDataSet &chosen = list.csSubList();
    // The IDs are copied out as text while the list is still alive, since its data set is reached
    // through it by reference.
    QStringList ids;
    for (int i = 0; i < chosen.RecordCount(); ++i)
        ids << chosen.Value(i, QStringLiteral("ID")).AsString();
    return ids;
}

void FillStocks(TDocumentGrid &AGrid, QProgressBar &ABar, const QStringList &AStokIDs,
                const std::function<bool(const QString &AStokID)> &AFill,
                const std::function<void()> &AMoveOn) {
    TProgressRun progress(AGrid, ABar, int(AStokIDs.size()));
    for (int i = 0; i < AStokIDs.size(); ++i) {
        // Counting from 1 lets the bar reach its maximum on the last stock: three stocks show 1,
        // 2, 3, and the end of the run sets 0.
        ABar.setValue(i + 1);
        QApplication::processEvents();
        // A false from AFill leaves the cursor where it is; the loop still goes on to the next
        // stock.
        if (AFill(AStokIDs.at(i)))
            AMoveOn();
    }
}

void FillUnitChoices(TConnection &AConn, TDocumentGrid &AGrid, int ACol, const QString &AStokID,
                     const QString &AAlisSatis, bool AModel) {
    // Emptied before the stock is looked at, so a row without one does not go on offering the
    // units of the row before.
    AGrid.ClearComboItems(ACol);
    if (AStokID.trimmed().isEmpty())
        return;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AModel ? QStringLiteral("SP_MODEL_BIRIM_LIST;1")
                               : QStringLiteral("SP_STOK_BIRIM_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(AModel ? QStringLiteral("@MODELID") : QStringLiteral("@STOKID")) =
        AStokID.trimmed().toLongLong();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = AAlisSatis;
    sp.Open();
    // Each choice carries its TBirim as a shared pointer inside the QVariant. TakeUnitChoice asks
    // for exactly this type, so both places must change together.
    for (; !sp.Eof(); sp.Next())
        AGrid.AddComboItem(ACol, sp.FieldByName(QStringLiteral("BIRIM")).AsString(),
                           QVariant::fromValue(std::make_shared<TBirim>(
                               sp.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                               sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(),
                               sp.FieldByName(QStringLiteral("BIRIM")).AsString(),
                               sp.FieldByName(QStringLiteral("BIRIMFIYAT")).AsDecimal())));
}

bool TakeUnitChoice(TDocumentGrid &AGrid, int ACol, int ARow, int AIndex,
                    const TUnitColumns &AColumns) {
    // A choice holding no TBirim comes back as a null pointer; the row is then left untouched.
    const auto birim = AGrid.ComboObject(ACol, AIndex).value<std::shared_ptr<TBirim>>();
    if (!birim)
        return false;
    AGrid.SetCells(AColumns.Birim, ARow, birim->Birim());
    AGrid.SetCells(AColumns.BirimID, ARow, QString::number(birim->ID()));
    AGrid.SetCells(AColumns.BirimCarpan, ARow, FloatToStr(birim->BirimCarpan()));
    // IlkFiyat is read and not written. With a base price of 2.50 and a multiplier of 12, a unit
    // without its own price gets 30; one priced at 28 gets 28. Text that is no number counts as 0.
    // The line's amounts are not recomputed here, which is left to the caller.
    const TDecimal ilkFiyat = TextToDecimalDef(AGrid.Cells(AColumns.IlkFiyat, ARow), TDecimal(0));
    AGrid.SetCells(AColumns.Fiyat, ARow,
                   FloatToStr(birim->BirimFiyat().IsZero() ? ilkFiyat * birim->BirimCarpan()
                                                           : birim->BirimFiyat()));
    return true;
}
