#include "core/db/DbDates.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"

namespace {
// Both texts take the moment (NULL: the database's local clock) and the number
// of months as bound values.
QString FirstDayOfMonthSql(TProvider AProvider) {
    if (AProvider == TProvider::PostgreSQL)
        return QStringLiteral(
            "SELECT CAST(date_trunc('month', COALESCE(CAST(? AS TIMESTAMP), LOCALTIMESTAMP)) - "
            "CAST(? AS INTEGER) * INTERVAL '1 month' AS DATE) AS TARIH");
    return QStringLiteral(
        "SELECT date(COALESCE(?, datetime('now', 'localtime')), 'start of month', ?) AS TARIH");
}

QDate DateOf(const QVariant &AValue) {
    if (AValue.typeId() == QMetaType::QDate)
        return AValue.toDate();
    return TField(AValue).AsDateTime().date();
}

QDate FirstDayOfMonth(TConnection &AConn, int AMonthsBack, const QVariant &AAt) {
    std::vector<QVariant> binds{AAt};
    if (AConn.Provider() == TProvider::PostgreSQL)
        binds.emplace_back(AMonthsBack);
    else
        // SQLite's modifier: "-3 months", "2 months".
        binds.emplace_back(QStringLiteral("%1 months").arg(-qint64(AMonthsBack)));
    const TDataSet row = QueryToDataSet(AConn, FirstDayOfMonthSql(AConn.Provider()), binds);
    const QDate date = row.IsEmpty() ? QDate() : DateOf(row.Row(0).at(0));
    if (!date.isValid())
        throw EDatabaseError(QStringLiteral("Veri tabanı tarihi okunamadı."));
    return date;
}
} // namespace

QDate FirstDayOfMonthBefore(TConnection &AConn, int AMonthsBack) {
    return FirstDayOfMonth(AConn, AMonthsBack, QVariant());
}

QDate FirstDayOfMonthBefore(TConnection &AConn, int AMonthsBack, const QDateTime &AAt) {
    // Written out, so that SQLite reads it as a time string and PostgreSQL as
    // a timestamp without a zone, as the database's own clock is read.
    return FirstDayOfMonth(AConn, AMonthsBack, AAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
