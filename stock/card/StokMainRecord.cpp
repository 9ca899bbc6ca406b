/*
 * Carries a stock's column values between screen fields, a database row and the stored procedures
 * that check and write them. FromRow and PutBoundFields fill a record, StokMainRefusal judges it
 * and SaveStokMainRecord writes it inside the shared save transaction. The save does not run the
 * check itself, so a caller has to ask for the refusal first. The check and the write pass the
 * columns through the same helper, and an ID of 0 or less decides for insert instead of update.
 */
#include "stock/card/StokMainRecord.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FormBaseShared.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/NumberEdit.h"
#include "stock/db/StokMainDatabase.h"

namespace {
const QString kSaveFailed = QStringLiteral("Stok Kaydedilemedi.!\r\nHata : ");
const QString kRowVersion = QStringLiteral("ROWVERSION");

bool IsTrimmedText(const QString &AColumn) {
    return AColumn == QLatin1String("STOKKODU") || AColumn == QLatin1String("STOKADI") ||
           AColumn == QLatin1String("KISAADI");
}

// Each column fills the parameter of its own name with @ in front, so GRUPID goes to @GRUPID. The
// parameters must have been refreshed before; a column absent from the record leaves its parameter
// as the refresh set it.
void SetRecordParameters(TStoredProc &ASp, const TStokMainRecord &ARecord) {
    for (auto it = ARecord.Values().cbegin(); it != ARecord.Values().cend(); ++it)
        ASp.ParamByName(QLatin1Char('@') + it.key()) = it.value();
}

qint64 WriteStokMainRecord(TConnection &AConn, const TStokMainRecord &ARecord) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(ARecord.IsNew() ? QStringLiteral("SP_STOK_MAIN_INSERT;1")
                                        : QStringLiteral("SP_STOK_MAIN_UPDATE;1"));
    sp.Parameters.Refresh();
    SetRecordParameters(sp, ARecord);
    // An insert learns the new ID from the procedure's return value. An update also has to send
    // the ID and the loaded row version, and gives back the ID it already had.
    if (ARecord.IsNew()) {
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    FormBase::SetRecordIdentity(sp, QString::number(ARecord.ID), ARecord.RowVersion);
    sp.ExecProc();
    return ARecord.ID;
}

// What both cards ask of a stock beyond the database's own refusal.
QString CardRefusal(const TStokMainRecord &ARecord) {
    if (!ARecord.IsChosen(QStringLiteral("GRUPID")))
        return QStringLiteral("Grup Boş Geçilemez.!");
    if (ARecord.Value(QStringLiteral("KISAADI")).toString().trimmed().isEmpty())
        return QStringLiteral("Kısa Adı Boş Geçilemez.!");
    // The price exactly, to the four decimals the cards have always judged it
    // by (a price that rounds to 0 there is no negative price).
    const TDecimal fiyat =
        TDecimal::FromVariant(ARecord.Value(QStringLiteral("FIYAT"))).value_or(TDecimal());
    // Rounding comes before the sign test: -0.00001 becomes 0 and passes, while -0.0001 stays
    // negative and is refused. A price that yields no decimal counts as 0.
    if (fiyat.Rounded(4).IsNegative())
        return QStringLiteral("Fiyat Sıfırdan Küçük Geçilemez.!");
    if (!ARecord.IsChosen(QStringLiteral("TOPTANKDVID")))
        return QStringLiteral("Toptan KDV Boş Geçilemez.!");
    if (!ARecord.IsChosen(QStringLiteral("PERAKENDEKDVID")))
        return QStringLiteral("Perakende KDV Boş Geçilemez.!");
    if (!ARecord.IsChosen(QStringLiteral("DEPTNO")))
        return QStringLiteral("Departman Boş Geçilemez.!");
    if (!ARecord.IsChosen(QStringLiteral("BIRIMID")))
        return QStringLiteral("1. Birim Boş Geçilemez.!");
    return QString();
}
} // namespace

void TStokMainRecord::Set(const QString &AColumn, const QVariant &AValue) {
    // Keys are kept in capitals, so "GrupID" and "GRUPID" are one entry and a later value replaces
    // the earlier one.
    fValues.insert(AColumn.toUpper(), AValue);
}

void TStokMainRecord::Unset(const QString &AColumn) {
    fValues.remove(AColumn.toUpper());
}

QVariant TStokMainRecord::Value(const QString &AColumn) const {
    return fValues.value(AColumn.toUpper());
}

bool TStokMainRecord::IsChosen(const QString &AColumn) const {
    const QVariant value = Value(AColumn);
    return value.isValid() && !value.isNull();
}

TStokMainRecord TStokMainRecord::FromRow(const TDataSet &ARow) {
    TStokMainRecord record;
    // Without a current row the record stays empty with ID 0, which IsNew reports as a new stock.
    if (ARow.Eof())
        return record;
    record.ID = ARow.FieldByName(QStringLiteral("ID")).AsLargeInt();
    if (ARow.HasField(kRowVersion))
        record.RowVersion = ARow.FieldByName(kRowVersion).Value();
    // A column the row lacks stays unset, whereas one that is NULL in the row is kept as a null
    // value and is sent again on a save.
    for (const QString &column : StokMainSavedColumns())
        if (ARow.HasField(column))
            record.Set(column, ARow.FieldByName(column).Value());
    return record;
}

void PutBoundFields(const TFieldBindings &ABindings, TStokMainRecord &ARecord) {
    for (const TFieldBinding &b : ABindings.Items()) {
        // Here continue moves on to the next binding, while break only leaves the switch and lets
        // the value be stored below. A blank field is either removed, so its parameter is not
        // sent, or kept as an explicit null.
        switch (b.Send()) {
        case TSendMode::Never:
            continue;
        case TSendMode::UnsetWhenBlank:
            if (b.IsBlank()) {
                ARecord.Unset(b.Column());
                continue;
            }
            break;
        case TSendMode::NullWhenBlank:
            if (b.IsBlank()) {
                ARecord.Set(b.Column(), QVariant());
                continue;
            }
            break;
        case TSendMode::Value:
            break;
        }
        QVariant value = b.Value();
        if (value.isNull() && qobject_cast<const TNumberEdit *>(b.Control()))
            value = 0.0;
        else if (IsTrimmedText(b.Column()))
            value = value.toString().trimmed();
        ARecord.Set(b.Column(), value);
    }
}

QString StokMainRefusal(TConnection &AConn, const TStokMainRecord &ARecord) {
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_KONTROL;1"));
        sp.Parameters.Refresh();
        SetRecordParameters(sp, ARecord);
        // Only a stored stock has an ID to name; for a new one @ID is left as the refresh set it.
        if (!ARecord.IsNew())
            sp.ParamByName(QStringLiteral("@ID")) = ARecord.ID;
        sp.Open();
        if (const QString text = sp.FieldByName(QStringLiteral("UYARI")).AsString();
            !text.isEmpty())
            return text;
    } catch (const EDatabaseError &e) {
        // A database error counts as a refusal with its own text, and the card's rules are then
        // not reached.
        return e.Message;
    }
    return CardRefusal(ARecord);
}

qint64 SaveStokMainRecord(TConnection &AConn, const std::function<bool()> &ATakeCode,
                          const std::function<TStokMainRecord()> &ARecord,
                          const std::function<void(qint64)> &AWithRecord,
                          const std::function<bool()> &ALog) {
    qint64 id = 0;
    const bool saved = FormBase::RunSaveTransaction(
        AConn, kSaveFailed, ATakeCode,
        [&] {
            // The record is built only here, inside the transaction, and its ID is noted before
            // AWithRecord needs it.
            id = WriteStokMainRecord(AConn, ARecord());
            if (AWithRecord)
                AWithRecord(id);
        },
        ALog);
    // The ID may already be set when a later step fails and the transaction is rolled back, so it
    // counts only when the whole save succeeded.
    return saved ? id : 0;
}
