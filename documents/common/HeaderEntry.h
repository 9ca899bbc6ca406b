#pragma once
#include <QString>
#include <optional>

class QLineEdit;
class TConnection;
class TDataSet;

// What the trade documents' header entry reads the same way on every form.

// The ID of a row's column, empty for none or 0; a column's text, empty
// when the row has no such column.
QString IdText(const TDataSet &ARow, const QString &AField);
QString TextOf(const TDataSet &ARow, const QString &AField);

// The account's first address into its ID and text edits (both emptied
// when it has none).
void TakeFirstAddress(TConnection &AConn, qint64 ACariID, QLineEdit &AID, QLineEdit &AText);
// The salesman assigned to the account into its ID and name edits (both
// emptied when none is).
void TakeAssignedSalesman(TConnection &AConn, qint64 ACariID, QLineEdit &AID, QLineEdit &AName);
// The whole row ("SP_CARI_MAIN_LIST;1", with the names of its price types)
// of the account a typed code names; nothing when no account has it.
std::optional<TDataSet> CariOfTypedCode(TConnection &AConn, const QString &ACode);
