#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

class TConnection;
class TDataSet;
class TFieldBindings;

// The stock record as the stock card and the quick stock card save it: the
// values of TBL_STOK_MAIN's columns by name, the stock's ID and the row
// version the card loaded. A column without a value is not sent, and the
// procedure writes its default (NULL for most).
struct TStokMainRecord {
    qint64 ID = 0;       // 0 for a new stock
    QVariant RowVersion; // as loaded: a save of a stock changed since then is refused

    bool IsNew() const { return ID <= 0; }
    void Set(const QString &AColumn, const QVariant &AValue);
    void Unset(const QString &AColumn);
    // Null for a column without a value.
    QVariant Value(const QString &AColumn) const;
    // A value other than NULL: a chosen unit, group, VAT rate ...
    bool IsChosen(const QString &AColumn) const;
    const QHash<QString, QVariant> &Values() const { return fValues; }

    // The stored record as a row of "SP_STOK_MAIN_LIST;1" gives it: its ID,
    // its version and every column a save writes.
    static TStokMainRecord FromRow(const TDataSet &ARow);

private:
    QHash<QString, QVariant> fValues; // by column in capitals
};

// Puts a card's bound fields into the record, each as its send mode says;
// the code and the names go without the blanks around them and an empty
// number as 0, as both cards always sent them.
void PutBoundFields(const TFieldBindings &ABindings, TStokMainRecord &ARecord);

// Why the record may not be saved, in the order in which both cards have
// always checked: first the database's own refusal ("SP_STOK_MAIN_KONTROL;1":
// a blank code or name, or the database's error when it cannot be asked),
// then what the cards ask of a stock: its group, a short name, a price not
// below 0, both VAT rates, the POS department and the first unit. Empty when
// it may be saved.
QString StokMainRefusal(TConnection &AConn, const TStokMainRecord &ARecord);

// The save of the record after the card's checks and questions, in one
// transaction: ATakeCode takes a new stock's automatic code (false: refused,
// shown and rolled back already); ARecord is asked for after it, so that it
// carries the code taken; the record is inserted or updated; AWithRecord
// saves what the card keeps with it, given the stock's ID; ALog writes the
// change-log row (false: shown and rolled back already); then the commit. A
// database error rolls back and shows "Stok Kaydedilemedi.!\r\nHata : " and
// its text, a save of a stock changed since it was loaded among them. The
// stock's ID; 0 when nothing was saved.
qint64 SaveStokMainRecord(TConnection &AConn, const std::function<bool()> &ATakeCode,
                          const std::function<TStokMainRecord()> &ARecord,
                          const std::function<void(qint64)> &AWithRecord,
                          const std::function<bool()> &ALog);
