#pragma once
#include "core/hooks/Hook.h"
#include "core/session/Records.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QWidget;
class TConnection;
class TDocumentGrid;

// The object of type T on a cell; null when it holds none (or another).
template <typename T> std::shared_ptr<T> CellObject(const QVariant &AHeld) {
    return AHeld.canConvert<std::shared_ptr<T>>() ? AHeld.value<std::shared_ptr<T>>() : nullptr;
}

// A line's serial numbers ride on its first cell.
Q_DECLARE_METATYPE(std::shared_ptr<TSeriList>)

// A unit offered by the unit drop-down of a line.
Q_DECLARE_METATYPE(std::shared_ptr<TBirim>)

// The line-entry steps every trade document form takes the same way: the
// stock list over the header's account and warehouse, the several stocks of
// F10 filled line by line, and the unit drop-down of a line.

// What the stock list shows stocks for: the account (0: every stock), the
// warehouse, and whether an order picks them.
struct TStockListScope {
    int CariID = 0;
    int DepoID = 0;
    bool IsSiparis = false;
};

// The stock list searched on ASearchField with the text typed (AValue), for
// single choice: on OK AValue becomes the chosen stock's ATextField and
// AFill gets its ID; on cancel AValue is emptied and false returned. With
// AOwnStokID a list whose first stock is that one is not shown and the text
// stands.
bool SearchStock(QWidget *AParent, TConnection &AConn, const TStockListScope &AScope,
                 const QString &ASearchField, const QString &ATextField, QString &AValue,
                 const QString &AOwnStokID, const std::function<void(const QString &)> &AFill);

// F10: the stock list for multiple choice; the chosen stocks' IDs in their
// order, none on cancel.
QStringList ChooseStocks(QWidget *AParent, TConnection &AConn, const TStockListScope &AScope);

// Each stock of AStokIDs filled into a line by AFill, with the grid's painting
// suspended and ABar counting (both restored however it ends); AFill tells
// whether the cursor is to move on to the next row, which AMoveOn does.
void FillStocks(TDocumentGrid &AGrid, QProgressBar &ABar, const QStringList &AStokIDs,
                const std::function<bool(const QString &AStokID)> &AFill,
                const std::function<void()> &AMoveOn);

// The unit drop-down of column ACol: emptied, then one choice per unit of the
// stock (AModel: of the model) on the side AAlisSatis ("A" or "S"); nothing
// for a row without one.
void FillUnitChoices(TConnection &AConn, TDocumentGrid &AGrid, int ACol, const QString &AStokID,
                     const QString &AAlisSatis, bool AModel = false);

// The places of a line that a chosen unit fills.
struct TUnitColumns {
    int Birim, BirimID, BirimCarpan, Fiyat, IlkFiyat;
};

// The unit of choice AIndex of column ACol into row ARow: its name, ID and
// multiplier, and as the price its own unit price, or the base-unit price
// (AColumns.IlkFiyat) times the multiplier when it has none. False for a
// choice without a unit.
bool TakeUnitChoice(TDocumentGrid &AGrid, int ACol, int ARow, int AIndex,
                    const TUnitColumns &AColumns);
