/*
 * Declares the currency, rate and SMS tables in the company schema and registers the procedures
 * that read and write them. Registration runs once and only describes; the SQL runs later, when a
 * procedure body is called with its context and connection. Each body checks its parameters, binds
 * values in the order of their placeholders and hands back a result set or a return value. Rates
 * hang on currencies and recipients on messages, so in both pairs the parent table is declared
 * first and the insert of a child row looks its parent up before it writes.
 */
#include "core/db/OutsideServicesDatabase.h"
#include "core/db/Connection.h"
#include "core/db/CoreDatabase.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QDate>
#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;

using ProcParams::P;

using ProcParams::Required;

// The pointer is dereferenced unchecked, so the name has to be one of the tables declared below.
// The procedure bodies call this when they run, by which time registration has put the table in
// the schema.
const TTableDef &Table(const char *name) {
    return *TSchema::Company().Table(QLatin1String(name));
}

// Currencies come before rates because the rate table's reference and the rate procedures' joins
// name the currency table. The default row goes in through the insert procedure, so that
// procedure's name and parameters must stay in step with the columns declared here.
void RegisterCurrencies(TProcCatalogue &cat) {
    const TTableDef doviz{QStringLiteral("TBL_DOVIZ_MAIN"),
                          {C{QStringLiteral("DOVIZKODU"), T::Text, 10, true},
                           C{QStringLiteral("DOVIZADI"), T::Text, 50}},
                          {TIndexDef{{QStringLiteral("DOVIZKODU")}, true}}};
    TSchema::Company().AddTable(doviz);
    RegisterCrudProcedures(doviz, cat);
    // The local currency: every card that takes a currency starts in it.
    AddCompanyDefaultRows([](TConnection &AConn) {
        InsertDefaultRow(AConn, QStringLiteral("SP_DOVIZ_MAIN_INSERT;1"),
                         {{QStringLiteral("@DOVIZKODU"), QStringLiteral("TL")},
                          {QStringLiteral("@DOVIZADI"), QStringLiteral("TÜRK LİRASI")}});
    });
    // Every currency, one by its ID, or one by its code (the stock card's
    // default currency "TL").
    cat.Register(TProcDef{QStringLiteral("SP_DOVIZ_MAIN_LIST"),
                          {P("@ID", TParamType::Integer), P("@DOVIZKODU", TParamType::String)},
                          [](TProcContext &ctx) {
                              // "WHERE 1 = 1" lets each filter add itself with AND, whichever of
                              // them is given. Text and binds must grow together, as the
                              // placeholders are filled by position. With both an ID and a code, a
                              // currency has to match both; with neither, the whole table comes
                              // back.
                              QString sql =
                                  QStringLiteral("SELECT * FROM TBL_DOVIZ_MAIN WHERE 1 = 1");
                              std::vector<QVariant> binds;
                              if (!ctx.IsNull(QStringLiteral("@ID"))) {
                                  sql += QStringLiteral(" AND ID = ?");
                                  binds.push_back(ctx.Param(QStringLiteral("@ID")));
                              }
                              if (!ctx.IsNull(QStringLiteral("@DOVIZKODU"))) {
                                  sql += QStringLiteral(" AND DOVIZKODU = ?");
                                  binds.push_back(ctx.Str(QStringLiteral("@DOVIZKODU")));
                              }
                              ctx.Select(sql + QStringLiteral(" ORDER BY ID"), binds);
                          },
                          true});

    // The unique index over currency and date is what limits a currency to one row a day. It
    // compares the full date and time, so it holds per day only because the insert procedure below
    // cuts the time off.
    const TTableDef kur{QStringLiteral("TBL_DOVIZ_KUR"),
                        {C{QStringLiteral("TARIH"), T::DateTime, 0, true},
                         C{QStringLiteral("DOVIZID"), T::Integer, 0, true},
                         // Exact, as the documents' rates: a conversion is the same on
                         // every database.
                         DecimalColumn(QStringLiteral("DOVIZALIS"), 21, 6, false, 0),
                         DecimalColumn(QStringLiteral("DOVIZSATIS"), 21, 6, false, 0),
                         DecimalColumn(QStringLiteral("EFEKTIFALIS"), 21, 6, false, 0),
                         DecimalColumn(QStringLiteral("EFEKTIFSATIS"), 21, 6, false, 0)},
                        {TIndexDef{{QStringLiteral("DOVIZID"), QStringLiteral("TARIH")}, true}}};
    TSchema::Company().AddTable(kur);
    TSchema::Company().AddReference(
        {kur.Name, QStringLiteral("DOVIZID"), doviz.Name, false, QStringLiteral("Döviz Kuru")});
    RegisterCrudProcedures(kur, cat);
    // The rates of one currency (the rate form's list) with its name, newest first.
    cat.Register(TProcDef{QStringLiteral("SP_DOVIZ_KUR_LIST"),
                          {P("@ID", TParamType::Integer), P("@DOVIZID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              QString sql = QStringLiteral(
                                  "SELECT K.*, D.DOVIZKODU, D.DOVIZADI FROM TBL_DOVIZ_KUR K "
                                  "JOIN TBL_DOVIZ_MAIN D ON D.ID = K.DOVIZID WHERE 1 = 1");
                              std::vector<QVariant> binds;
                              // One list gives both the parameter and the column: "DOVIZID" is
                              // read from "@DOVIZID" and becomes " AND K.DOVIZID = ?". The K
                              // prefix is needed for ID, which both joined tables have. Only these
                              // literals enter the SQL text; the values are bound.
                              for (const char *column : {"ID", "DOVIZID"}) {
                                  const QString param = QStringLiteral("@") + QLatin1String(column);
                                  if (ctx.IsNull(param))
                                      continue;
                                  sql += QStringLiteral(" AND K.%1 = ?").arg(QLatin1String(column));
                                  binds.push_back(ctx.Int64(param));
                              }
                              ctx.Select(sql + QStringLiteral(" ORDER BY K.TARIH, K.ID"), binds);
                          },
                          true});
    // One rate row per currency and day: a second update of the same day
    // replaces the first day's rates.
    cat.Register(TProcDef{
        QStringLiteral("SP_DOVIZ_KUR_INSERT"),
        {Required("@TARIH", TParamType::DateTime), Required("@DOVIZID", TParamType::Integer),
         ProcParams::Decimal("@DOVIZALIS", 21, 6, 0), ProcParams::Decimal("@DOVIZSATIS", 21, 6, 0),
         ProcParams::Decimal("@EFEKTIFALIS", 21, 6, 0),
         ProcParams::Decimal("@EFEKTIFSATIS", 21, 6, 0)},
        [](TProcContext &ctx) {
            // The time of day is dropped so that two updates of one day meet on the same key:
            // 09:15 and 16:40 on 5 March both become 5 March 00:00. With the time kept, the second
            // would add another row instead of replacing the first.
            const QDateTime day =
                ctx.Param(QStringLiteral("@TARIH")).toDateTime().date().startOfDay();
            const qint64 dovizId = ctx.Int64(QStringLiteral("@DOVIZID"));
            // An unknown currency is refused with a readable message before anything is written.
            // The answer is kept in a bool so that the query can be finished before the raise or
            // the next statement.
            QSqlQuery &found = ctx.Conn.Exec(
                QStringLiteral("SELECT ID FROM TBL_DOVIZ_MAIN WHERE ID = ?"), {dovizId});
            const bool known = found.next();
            found.finish();
            if (!known)
                ctx.Raise(QStringLiteral("Döviz bulunamadı: %1").arg(dovizId));
            std::vector<std::pair<QString, QVariant>> values;
            // The four rates are written together, so an update of a day sets buying and selling,
            // cash rates included, and not just the one that changed. The list's names serve as
            // column and, with "@" in front, as parameter.
            for (const char *rate : {"DOVIZALIS", "DOVIZSATIS", "EFEKTIFALIS", "EFEKTIFSATIS"})
                values.emplace_back(
                    QLatin1String(rate),
                    QVariant::fromValue(ctx.Decimal(QStringLiteral("@") + QLatin1String(rate))));
            // Workstations fetching the day's rates at once write one row.
            values.emplace_back(QStringLiteral("TARIH"), day);
            values.emplace_back(QStringLiteral("DOVIZID"), dovizId);
            // The key columns are those of the table's unique index; change one and the other has
            // to follow, or the replacement of a day's row no longer matches what the database
            // enforces.
            ctx.SetReturn(TableWriter::Upsert(ctx.Conn, Table("TBL_DOVIZ_KUR"),
                                              {QStringLiteral("DOVIZID"), QStringLiteral("TARIH")},
                                              values));
        }});
    // The currencies with their latest rate of one side ("A" buying, "S"
    // selling) dated today or before (a rate entered ahead for a later day
    // waits for it): the lira at 1, a currency that has no rate yet at 0,
    // which the forms that take a rate treat as none.
    cat.Register(TProcDef{
        QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST"),
        {P("@ALISSATIS", TParamType::String, QStringLiteral("S")),
         P("@DOVIZID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // Trimmed and upper-cased first, so " a " passes as "A"; an empty side is refused like
            // any other letter.
            const QString side = ctx.Str(QStringLiteral("@ALISSATIS")).trimmed().toUpper();
            if (side != QLatin1String("A") && side != QLatin1String("S"))
                ctx.Raise(QStringLiteral("Alış/Satış 'A' ya da 'S' olmalıdır: %1").arg(side));
            // The column name goes into the SQL as text, since a placeholder can stand only for a
            // value. It is picked from two literals and the caller's own text is never used.
            const QString rate = side == QLatin1String("A") ? QStringLiteral("DOVIZALIS")
                                                            : QStringLiteral("DOVIZSATIS");
            // The subquery runs per currency and takes the newest row under the date limit. As a
            // subquery in the select list, it leaves a currency without rates in the result with a
            // NULL, where an inner join would drop it.
            QString sql = QStringLiteral("SELECT D.ID, D.DOVIZKODU, D.DOVIZADI, (SELECT K.%1 FROM "
                                         "TBL_DOVIZ_KUR K WHERE K.DOVIZID = D.ID AND K.TARIH < ? "
                                         "ORDER BY K.TARIH DESC LIMIT 1) AS KUR FROM "
                                         "TBL_DOVIZ_MAIN D")
                              .arg(rate);
            // The limit is the start of tomorrow, compared with "<", so the whole of today counts.
            // On 5 March it is 6 March 00:00: a rate of 5 March at any hour is taken, one of 6
            // March is not. This bind comes first because its placeholder stands in the subquery,
            // ahead of the currency filter.
            std::vector<QVariant> binds{QDate::currentDate().addDays(1).startOfDay()};
            if (!ctx.IsNull(QStringLiteral("@DOVIZID"))) {
                sql += QStringLiteral(" WHERE D.ID = ?");
                binds.push_back(ctx.Int64(QStringLiteral("@DOVIZID")));
            }
            QSqlQuery &q = ctx.Conn.Exec(sql + QStringLiteral(" ORDER BY D.ID"), binds);
            TDataSet set({QStringLiteral("DOVIZID"), QStringLiteral("DOVIZADI"),
                          QStringLiteral("DOVIZKURU")});
            while (q.next()) {
                // The lira is known by its code, "TL" or "TRY" in any case, and gets 1 even if a
                // rate row exists for it. For the others a NULL from the subquery turns into 0.
                const QString code = q.value(1).toString().trimmed().toUpper();
                const bool lira = code == QLatin1String("TL") || code == QLatin1String("TRY");
                set.AddRow(
                    {q.value(0).toLongLong(), q.value(2),
                     QVariant::fromValue(lira ? TDecimal(1) : TField(q.value(3)).AsDecimal())});
            }
            q.finish();
            ctx.AddResult(std::move(set));
        },
        true});
    RegisterDefaultKind(QStringLiteral("V"), QStringLiteral("DOVIZID"), doviz.Name,
                        QStringLiteral("DOVIZKODU"), QStringLiteral("DOVIZADI"));
}

// Messages and recipients are two tables tied by SMSID. A caller inserts the message first, then
// one recipient row per call with the message's ID.
void RegisterSms(TProcCatalogue &cat) {
    // The company's SMS password is never kept with a message.
    const TTableDef main{QStringLiteral("TBL_SMS_MAIN"),
                         {C{QStringLiteral("MESAJ"), T::Memo},
                          C{QStringLiteral("MESAJID"), T::Text, 50},
                          C{QStringLiteral("TELEFONADEDI"), T::Integer, 0, false, 0},
                          C{QStringLiteral("KONTORSAYISI"), T::Integer, 0, false, 0},
                          C{QStringLiteral("SMSBASLIK"), T::Text, 50},
                          C{QStringLiteral("ONAY"), T::Boolean, 0, false, 0}},
                         {}};
    TSchema::Company().AddTable(main);
    cat.Register(
        TProcDef{QStringLiteral("SP_SMS_MAIN_LIST"),
                 {P("@ID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     if (ctx.IsNull(QStringLiteral("@ID")))
                         ctx.Select(QStringLiteral("SELECT * FROM TBL_SMS_MAIN ORDER BY ID"));
                     else
                         ctx.Select(QStringLiteral("SELECT * FROM TBL_SMS_MAIN WHERE ID = ?"),
                                    {ctx.Param(QStringLiteral("@ID"))});
                 },
                 true});
    cat.Register(TProcDef{
        QStringLiteral("SP_SMS_MAIN_INSERT"),
        {P("@MESAJ", TParamType::String, QString()), P("@MESAJID", TParamType::String, QString()),
         P("@TELEFONADEDI", TParamType::Integer, 0), P("@KONTORSAYISI", TParamType::Integer, 0),
         P("@SMSBASLIK", TParamType::String, QString()),
         P("@SMSSIFRE", TParamType::String, QString())},
        [](TProcContext &ctx) {
            // "@SMSSIFRE" is accepted as a parameter but not read here, which keeps it out of the
            // row while callers may still pass it. ONAY is no parameter: a new message starts at 0
            // whatever the caller sends.
            ctx.SetReturn(TableWriter::Insert(
                ctx.Conn, Table("TBL_SMS_MAIN"),
                {{QStringLiteral("MESAJ"), ctx.Str(QStringLiteral("@MESAJ"))},
                 {QStringLiteral("MESAJID"), ctx.Str(QStringLiteral("@MESAJID"))},
                 {QStringLiteral("TELEFONADEDI"), ctx.Int(QStringLiteral("@TELEFONADEDI"))},
                 {QStringLiteral("KONTORSAYISI"), ctx.Int(QStringLiteral("@KONTORSAYISI"))},
                 {QStringLiteral("SMSBASLIK"), ctx.Str(QStringLiteral("@SMSBASLIK"))},
                 {QStringLiteral("ONAY"), 0}}));
        }});

    const TTableDef detay{QStringLiteral("TBL_SMS_DETAY"),
                          {C{QStringLiteral("SMSID"), T::Integer, 0, true},
                           C{QStringLiteral("UNVAN"), T::Text, 200},
                           C{QStringLiteral("TELEFONNUMARASI"), T::Text, 20},
                           C{QStringLiteral("KONTOR"), T::Integer, 0, false, 0}},
                          {TIndexDef{{QStringLiteral("SMSID")}, false}}};
    TSchema::Company().AddTable(detay);
    TSchema::Company().AddReference(
        {detay.Name, QStringLiteral("SMSID"), main.Name, false, QStringLiteral("SMS Alıcısı")});
    cat.Register(TProcDef{
        QStringLiteral("SP_SMS_DETAY_INSERT"),
        {Required("@SMSID", TParamType::Integer), P("@UNVAN", TParamType::String, QString()),
         P("@TELEFONNUMARASI", TParamType::String, QString()),
         P("@KONTOR", TParamType::Integer, 0)},
        [](TProcContext &ctx) {
            // The message must exist already, otherwise the recipient is refused by name of the
            // missing ID and nothing is inserted.
            const qint64 smsId = ctx.Int64(QStringLiteral("@SMSID"));
            QSqlQuery &q =
                ctx.Conn.Exec(QStringLiteral("SELECT ID FROM TBL_SMS_MAIN WHERE ID = ?"), {smsId});
            const bool known = q.next();
            q.finish();
            if (!known)
                ctx.Raise(QStringLiteral("Sms kaydı bulunamadı: %1").arg(smsId));
            ctx.SetReturn(TableWriter::Insert(
                ctx.Conn, Table("TBL_SMS_DETAY"),
                {{QStringLiteral("SMSID"), smsId},
                 {QStringLiteral("UNVAN"), ctx.Str(QStringLiteral("@UNVAN"))},
                 {QStringLiteral("TELEFONNUMARASI"), ctx.Str(QStringLiteral("@TELEFONNUMARASI"))},
                 {QStringLiteral("KONTOR"), ctx.Int(QStringLiteral("@KONTOR"))}}));
        }});
}
} // namespace

// The guard makes repeated calls harmless: a second one returns before it could declare the tables
// or add the default currency row again.
void RegisterOutsideServicesDatabase() {
    if (!FirstRegistration(&RegisterOutsideServicesDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCurrencies(cat);
    RegisterSms(cat);
}
