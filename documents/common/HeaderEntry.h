#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QLineEdit;

class TConnection;
class TDataSet;
class TDocumentGrid;

// What the trade documents' header entry reads the same way on every form.

// The ID of a row's column, empty for none or 0; a column's text, empty
// when the row has no such column.
QString IdText(const TDataSet &ARow, const QString &AField);
QString TextOf(const TDataSet &ARow, const QString &AField);

// The price type of a new header into its ID and text edits (both emptied
// when there is none): the warehouse's own (AWarehouseFiyatTipID) on the
// sales side, else the first valid one of side AAlisSatis ("A" or "S").
void TakeFiyatTip(TConnection &AConn, bool AAlis, const QString &AAlisSatis,
                  const QString &AWarehouseFiyatTipID, QLineEdit &AID, QLineEdit &AText);

// The account's first address into its ID and text edits (both emptied
// when it has none).
void TakeFirstAddress(TConnection &AConn, qint64 ACariID, QLineEdit &AID, QLineEdit &AText);
// The salesman assigned to the account into its ID and name edits (both
// emptied when none is).
void TakeAssignedSalesman(TConnection &AConn, qint64 ACariID, QLineEdit &AID, QLineEdit &AName);
// The whole row ("SP_CARI_MAIN_LIST;1", with the names of its price types)
// of the account a typed code names; nothing when no account has it.
std::optional<TDataSet> CariOfTypedCode(TConnection &AConn, const QString &ACode);
// The account's code and name boxes white, or in the list's e-invoice colour
// for an account that receives e-invoices ("SP_CARI_MAIN_EFATURA_BROWSE;1").
void MarkEInvoiceAccount(TConnection &AConn, const QString &ACariID, QLineEdit &ACode,
                         QLineEdit &AName);

// The warehouse's row of "SP_DEPO_MAIN_LIST;1" by its ID or by its name
// typed (AByName); nothing when there is none.
std::optional<TDataSet> DepoRow(TConnection &AConn, const QString &AValue, bool AByName);
// The warehouse's row into its ID and name edits and its cost centre's; the
// ID of the price type of its branch (empty for none).
QString TakeDepoRow(const TDataSet &ARow, QLineEdit &ADepoID, QLineEdit &ADepoAdi,
                    QLineEdit &AMasrafID, QLineEdit &AMasrafMerkezi);
// The stocks of the grid's lines (column AStokIDCol) pass the branch check of
// warehouse ADepoID for each status kind of AKinds in turn; true without
// lines. A check that cannot run throws.
bool LineStocksPassBranchCheck(TConnection &AConn, const TDocumentGrid &AGrid, int AStokIDCol,
                               const QString &ADepoID, const QStringList &AKinds);
