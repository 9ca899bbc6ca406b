/*
 * Turns the optional parameters of a browse procedure into a WHERE clause, its bound values and
 * the order of the rows. The adders append conditions with question marks to a TBrowseWhere and
 * the values to its Binds, so text and values have to grow in the same order. The adders come
 * first, then Sql(), then OrderAndLimit, whose LIMIT value has to be the last bind. A parameter
 * that is not given adds nothing.
 */
#include "documents/db/DocumentBrowse.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/text/Regional.h"

#include <QDate>

namespace {
// A date the list sends as text in the short date format (a date value is
// taken as it is); anything else is refused, naming the parameter.
QDate TextDate(const TProcContext &ACtx, const QString &AName) {
    const QVariant v = ACtx.Param(AName);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString text = v.toString().trimmed();
    QDate d = QDate::fromString(text, ShortDateFormat());
    if (!d.isValid())
        d = TField(text).AsDateTime().date();
    if (!d.isValid())
        ACtx.Raise(QStringLiteral("%1 Tarih Bilgisi Geçersiz: %2").arg(AName.mid(1), text));
    return d;
}
} // namespace

void TBrowseWhere::Add(const QString &ACondition, std::initializer_list<QVariant> ABinds) {
    Conditions << ACondition;
    Binds.insert(Binds.end(), ABinds.begin(), ABinds.end());
}

QString TBrowseWhere::Sql() const {
    // The conditions are joined by AND alone, so one that holds an OR has to bring its own
    // brackets, as the one for the next page does.
    return Conditions.isEmpty()
               ? QString()
               : QStringLiteral(" WHERE ") + Conditions.join(QStringLiteral(" AND "));
}

namespace DocumentBrowse {

bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
}

bool AddSearches(TBrowseWhere &AWhere, TProcContext &ACtx, const QString &ATable,
                 const QString &AAlias) {
    const bool byCode = Given(ACtx, QStringLiteral("@BELGEKODU"));
    if (byCode)
        AWhere.Conditions << TextMatchSql(ACtx.Conn, ATable, AAlias, QStringLiteral("BELGEKODU"),
                                          ACtx.Str(QStringLiteral("@BELGEKODU")) + QLatin1Char('%'),
                                          AWhere.Binds);
    // Both columns are searched under the fixed alias C, so the caller's statement has to join
    // TBL_CARI_MAIN as C when either is given.
    for (const char *column : {"CARIKODU", "CARIADI"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (Given(ACtx, param))
            AWhere.Conditions << TextMatchSql(ACtx.Conn, QStringLiteral("TBL_CARI_MAIN"),
                                              QStringLiteral("C"), QLatin1String(column),
                                              ACtx.Str(param) + QLatin1Char('%'), AWhere.Binds);
    }
    return byCode;
}

void AddDays(TBrowseWhere &AWhere, const TProcContext &ACtx, const QString &AAlias) {
    // The range takes whole days: the last one up to its end.
    if (Given(ACtx, QStringLiteral("@ILKTARIH")))
        AWhere.Add(QStringLiteral("%1.BELGETARIHI >= ?").arg(AAlias),
                   {TextDate(ACtx, QStringLiteral("@ILKTARIH")).startOfDay()});
    // The upper end is the start of the following day, excluded: 31 December becomes "before 1
    // January 00:00", so a document of 31 December at 23:59 is still in.
    if (Given(ACtx, QStringLiteral("@SONTARIH")))
        AWhere.Add(QStringLiteral("%1.BELGETARIHI < ?").arg(AAlias),
                   {TextDate(ACtx, QStringLiteral("@SONTARIH")).addDays(1).startOfDay()});
}

void AddNextPage(TBrowseWhere &AWhere, const TProcContext &ACtx, const QString &AAlias) {
    // Without a last ID, or with 0 or less, this is the first page and no condition is added.
    if (ACtx.IsNull(QStringLiteral("@SONID")) || ACtx.Int64(QStringLiteral("@SONID")) <= 0)
        return;
    const QDateTime last = TField(ACtx.Param(QStringLiteral("@SONBELGETARIHI"))).AsDateTime();
    if (!last.isValid())
        ACtx.Raise(QStringLiteral("SONBELGETARIHI Tarih Bilgisi Geçersiz."));
    // The ID decides between documents of the same moment: after one of 10:00 with ID 7 come those
    // before 10:00 and those of 10:00 with an ID below 7. This has to match the ORDER BY of
    // OrderAndLimit, or pages would repeat or skip rows.
    AWhere.Add(
        QStringLiteral("(%1.BELGETARIHI < ? OR (%1.BELGETARIHI = ? AND %1.ID < ?))").arg(AAlias),
        {last, last, ACtx.Int64(QStringLiteral("@SONID"))});
}

QString OrderAndLimit(TProcContext &ACtx, const QString &AAlias, bool AByCode,
                      std::vector<QVariant> &ABinds) {
    // "+" takes the index away from the order.
    QString sql = AByCode && ACtx.Conn.Provider() == TProvider::SQLite
                      ? QStringLiteral(" ORDER BY +%1.BELGETARIHI DESC, +%1.ID DESC").arg(AAlias)
                      : QStringLiteral(" ORDER BY %1.BELGETARIHI DESC, %1.ID DESC").arg(AAlias);
    if (!ACtx.IsNull(QStringLiteral("@RECORDCOUNT")) &&
        ACtx.Int(QStringLiteral("@RECORDCOUNT")) > 0) {
        sql += QStringLiteral(" LIMIT ?");
        ABinds.push_back(ACtx.Int(QStringLiteral("@RECORDCOUNT")));
    }
    return sql;
}
} // namespace DocumentBrowse
