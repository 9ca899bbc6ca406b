/*
 * Builds the base of the company schema and procedure catalogue: errors, settings, temporary
 * values, user groups, users and their defaults. Tables go through one helper that adds them to
 * the shared schema and registers their CRUD procedures, and the hand-written procedures are
 * registered beside them. The main routine does this once per process and then calls the
 * registration routines of the other core modules. The procedures look up tables and default kinds
 * when they are called, not when they are registered, so a table or kind added later is found too.
 */
#include "core/db/CoreDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/DocumentLockDatabase.h"
#include "core/db/FormsDatabase.h"
#include "core/db/HareketTipDatabase.h"
#include "core/db/OtomatikKodProcedures.h"
#include "core/db/OutsideServicesDatabase.h"
#include "core/db/OzelKodDescriptionDatabase.h"
#include "core/db/PicturesDatabase.h"
#include "core/db/PrintDesignsDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RightsDatabase.h"
#include "core/db/Schema.h"
#include "core/db/SmsSablonDatabase.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;

// Tells how one letter is resolved to a user default: DefaultsColumn is the column of
// TBL_USER_DEFAULTS that holds an ID, Table is where that ID is looked up, and CodeColumn and
// NameColumn are the fields handed back as KOD and AD.
struct TDefaultKind {
    QString DefaultsColumn, Table, CodeColumn, NameColumn;
};
// Created on first use, so a kind can be registered before RegisterCoreDatabase has run. Keys are
// kept in upper case, and the lookup in SP_GET_DEFAULTS raises its letter to upper case to match.
QHash<QString, TDefaultKind> &DefaultKinds() {
    static QHash<QString, TDefaultKind> kinds;
    return kinds;
}

using ProcParams::P;

// Returns the schema's own entry, looked up again by name, because a reference to the parameter
// would dangle once the call ends.
const TTableDef &Declare(TTableDef t) {
    TSchema::Company().AddTable(t);
    RegisterCrudProcedures(t, TProcCatalogue::Company());
    return *TSchema::Company().Table(t.Name);
}

// Answers with one row, the ID to show and the number of records that pass the filter. With IDs 3,
// 5 and 9 and current 5, P gives 3, N gives 9 and C gives 5.
void RegisterFindId() {
    // Record navigation of the definition and document forms. The table must be
    // a declared one and the filter comes as conditions, never as SQL text.
    TProcCatalogue::Company().Register(TProcDef{
        QStringLiteral("SP_FIND_ID"),
        {P("@CURRENTID", TParamType::Integer, 0), P("@TABLENAME", TParamType::String, {}, false),
         P("@NEXTPRIOR", TParamType::String, QStringLiteral("C")),
         P("@FILTER", TParamType::Filter)},
        [](TProcContext &ctx) {
            const QString name = ctx.Str(QStringLiteral("@TABLENAME")).trimmed();
            const TTableDef *table = TSchema::Company().Table(name);
            // The lookup in the schema is what allows the table name into the SQL text, since an
            // identifier cannot be bound. The code below dereferences the table, so it relies on
            // Raise not returning.
            if (!table)
                ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(name));
            // Filled by FilterSql with the values for the placeholders in the condition, in their
            // order; each query built on this condition must pass them first.
            std::vector<QVariant> binds;
            const QString where = FilterSql(*table, ctx.Filter(QStringLiteral("@FILTER")), binds);
            // The parentheses keep an OR inside the filter from taking apart the ID condition that
            // is appended after it.
            const QString cond =
                where.isEmpty() ? QString() : QStringLiteral(" AND (") + where + QLatin1Char(')');
            const QString from =
                QStringLiteral(" FROM ") + table->Name + QStringLiteral(" WHERE 1 = 1") + cond;
            const qint64 current = ctx.Int64(QStringLiteral("@CURRENTID"));
            const QString dir = ctx.Str(QStringLiteral("@NEXTPRIOR")).trimmed().toUpper();

            // Gives 0 both for no row and for NULL, which MIN and MAX return when nothing matches.
            // The code below therefore reads 0 as "no record found".
            auto scalar = [&](const QString &sql, std::vector<QVariant> values) -> qint64 {
                QSqlQuery &q = ctx.Conn.Exec(sql, values);
                qint64 v = 0;
                if (q.next() && !q.value(0).isNull())
                    v = q.value(0).toLongLong();
                // The query is a cached statement owned by the connection, so it is released here,
                // after the value has been copied out, and does not stay open on its rows.
                q.finish();
                return v;
            };
            // Works on a copy, because the plain list is needed again for the count. The current
            // ID goes last, as its placeholder stands after those of the filter.
            auto withCurrent = [&]() {
                std::vector<QVariant> v = binds;
                v.push_back(current);
                return v;
            };
            // Both ends are read whatever the direction, since they also serve as the fallback for
            // P, N and C further down.
            const qint64 first = scalar(QStringLiteral("SELECT MIN(ID)") + from, binds);
            const qint64 last = scalar(QStringLiteral("SELECT MAX(ID)") + from, binds);
            qint64 id = 0;
            if (dir == QLatin1String("F"))
                id = first;
            else if (dir == QLatin1String("L"))
                id = last;
            else if (dir == QLatin1String("P"))
                // Before the first record the form stays on the first one.
                id = current > 0 ? scalar(QStringLiteral("SELECT MAX(ID)") + from +
                                              QStringLiteral(" AND ID < ?"),
                                          withCurrent())
                                 : 0;
            else if (dir == QLatin1String("N"))
                id = current > 0 ? scalar(QStringLiteral("SELECT MIN(ID)") + from +
                                              QStringLiteral(" AND ID > ?"),
                                          withCurrent())
                                 : 0;
            else if (dir == QLatin1String("C"))
                id =
                    current > 0
                        ? scalar(QStringLiteral("SELECT ID") + from + QStringLiteral(" AND ID = ?"),
                                 withCurrent())
                        : 0;
            else
                ctx.Raise(QStringLiteral("Geçersiz yön: %1").arg(dir));
            // Going back from the first record finds nothing: with IDs 3, 5 and 9, P from 3 yields
            // 0 and becomes 3. A current ID of 0 ends on the first record as well.
            if (id == 0 && dir == QLatin1String("P"))
                id = first;
            // N from the last record stays there. C lands on the last record when the current one
            // is gone, is filtered out or was given as 0. When nothing passes the filter, the last
            // ID is itself 0, so the answer is ID 0 with a count of 0.
            if (id == 0 && (dir == QLatin1String("N") || dir == QLatin1String("C")))
                id = last;
            const qint64 count = scalar(QStringLiteral("SELECT COUNT(*)") + from, binds);
            TDataSet set({QStringLiteral("ID"), QStringLiteral("RECORDCOUNT")});
            set.AddRow({id, count});
            ctx.AddResult(std::move(set));
        },
        true});
}
} // namespace

// Makes a letter known to SP_GET_DEFAULTS. Registering the same letter again, in either case,
// replaces the earlier kind.
void RegisterDefaultKind(const QString &letter, const QString &defaultsColumn, const QString &table,
                         const QString &codeColumn, const QString &nameColumn) {
    // These names are put into the SQL text of SP_GET_DEFAULTS, so they must be plain identifiers.
    // Q_ASSERT checks this only in builds where assertions are on.
    Q_ASSERT(IsPlainIdentifier(defaultsColumn) && IsPlainIdentifier(table) &&
             IsPlainIdentifier(codeColumn) && IsPlainIdentifier(nameColumn));
    DefaultKinds().insert(letter.toUpper(),
                          TDefaultKind{defaultsColumn, table, codeColumn, nameColumn});
}

void RegisterCoreDatabase() {
    // A repeated call stops here, before it would declare the tables and register the procedures a
    // second time.
    if (!FirstRegistration(&RegisterCoreDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();

    Declare(
        {QStringLiteral("TBL_ERRORS"),
         {C{QStringLiteral("Tarih"), T::DateTime}, C{QStringLiteral("ErrorNumber"), T::Integer},
          C{QStringLiteral("ErrorLine"), T::Integer},
          C{QStringLiteral("ErrorMessage"), T::Text, 4000},
          C{QStringLiteral("ErrorProcedure"), T::Text, 126},
          C{QStringLiteral("ErrorSeverity"), T::Integer},
          C{QStringLiteral("ErrorState"), T::Integer}, C{QStringLiteral("UserName"), T::Text, 150}},
         {}});

    Declare({QStringLiteral("TBL_SETTINGS"),
             {C{QStringLiteral("NAME"), T::Text, 100, true},
              C{QStringLiteral("DESCRIPTION"), T::Text, 500},
              C{QStringLiteral("VALUE"), T::Text, 4000}},
             {TIndexDef{{QStringLiteral("NAME")}, true}}});
    cat.Register(TProcDef{
        QStringLiteral("SP_SETTINGS_LIST"),
        {P("@NAME", TParamType::String)},
        [](TProcContext &ctx) {
            // A missing or empty name lists all settings. Otherwise the name is compared without
            // regard to case, and an unknown one gives an empty result, not an error.
            if (ctx.IsNull(QStringLiteral("@NAME")) || ctx.Str(QStringLiteral("@NAME")).isEmpty())
                ctx.Select(QStringLiteral("SELECT * FROM TBL_SETTINGS ORDER BY NAME"));
            else
                ctx.Select(
                    QStringLiteral("SELECT * FROM TBL_SETTINGS WHERE UPPER(NAME) = UPPER(?)"),
                    {ctx.Str(QStringLiteral("@NAME"))});
        },
        true});

    Declare({QStringLiteral("TBL_TEMP_VALUE"),
             {C{QStringLiteral("TIP"), T::Text, 100, true}, C{QStringLiteral("VALUE"), T::Integer}},
             {TIndexDef{{QStringLiteral("TIP")}, true}}});
    cat.Register(TProcDef{
        QStringLiteral("SP_TEMP_VALUE_INSERT_UPDATE"),
        {P("@TIP", TParamType::String, {}, false), P("@VALUE", TParamType::Integer, {}, false)},
        [](TProcContext &ctx) {
            // TIP is the key, so there is one value per TIP: storing 5 and then 7 under the same
            // TIP leaves a single row with 7.
            TableWriter::Upsert(ctx.Conn,
                                *TSchema::Company().Table(QStringLiteral("TBL_TEMP_VALUE")),
                                {QStringLiteral("TIP")},
                                {{QStringLiteral("TIP"), ctx.Str(QStringLiteral("@TIP"))},
                                 {QStringLiteral("VALUE"), ctx.Param(QStringLiteral("@VALUE"))}});
        }});

    // The groups the users belong to; the stock and account assignments
    // offer them as well as the group card.
    Declare(
        {QStringLiteral("TBL_USER_GRUP"), {C{QStringLiteral("GRUPADI"), T::Text, 20, true}}, {}});

    Declare(
        {QStringLiteral("TBL_USER_MAIN"),
         {C{QStringLiteral("USERCODE"), T::Text, 50, true},
          C{QStringLiteral("DESCRIPTION"), T::Text, 30},
          C{QStringLiteral("PASSWORD"), T::Text, 255},
          C{QStringLiteral("AKTIF"), T::Boolean, 0, false, 1},
          C{QStringLiteral("ADMIN"), T::Boolean, 0, false, 0},
          C{QStringLiteral("GRUPID"), T::Integer},
          C{QStringLiteral("ISPROGRAMUPDATE"), T::Boolean, 0, false, 0},
          C{QStringLiteral("TELEFON"), T::Text, 50}, C{QStringLiteral("SUBEIDS"), T::Text, 4000},
          C{QStringLiteral("KASAIDS"), T::Text, 4000}, C{QStringLiteral("BANKAIDS"), T::Text, 4000},
          C{QStringLiteral("IPNO"), T::Text, 50}, C{QStringLiteral("PCNAME"), T::Text, 50}},
         {TIndexDef{{QStringLiteral("USERCODE")}, true}}});
    // Passes false where the link from the defaults to their user below passes true: users are not
    // rows that go with their group.
    TSchema::Company().AddReference({QStringLiteral("TBL_USER_MAIN"), QStringLiteral("GRUPID"),
                                     QStringLiteral("TBL_USER_GRUP"), false,
                                     QStringLiteral("Kullanıcı")});

    Declare(
        {QStringLiteral("TBL_USER_DEFAULTS"),
         {C{QStringLiteral("USERID"), T::Integer, 0, true}, C{QStringLiteral("DEPOID"), T::Integer},
          C{QStringLiteral("DOVIZID"), T::Integer}, C{QStringLiteral("KASAID"), T::Integer},
          C{QStringLiteral("BANKAID"), T::Integer}, C{QStringLiteral("CARIID"), T::Integer},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer}},
         {TIndexDef{{QStringLiteral("USERID")}, false}}});
    // The defaults go with their user. The user form writes 0 for a warehouse,
    // currency, cash box or bank left empty, so those stay numbers; an empty
    // account is NULL.
    TSchema::Company().AddReference({QStringLiteral("TBL_USER_DEFAULTS"), QStringLiteral("USERID"),
                                     QStringLiteral("TBL_USER_MAIN"), true,
                                     QStringLiteral("Kullanıcı Varsayılanı")});
    TSchema::Company().AddReference({QStringLiteral("TBL_USER_DEFAULTS"), QStringLiteral("CARIID"),
                                     QStringLiteral("TBL_CARI_MAIN"), false,
                                     QStringLiteral("Kullanıcı Varsayılanı")});
    // Goes from the letter to a column, from the column to an ID, and from the ID to the record.
    // If a letter stands for KASAID and the session user's row holds 4, the record with ID 4 of
    // that kind's table is returned.
    cat.Register(TProcDef{
        QStringLiteral("SP_GET_DEFAULTS"),
        {P("@TIP", TParamType::String, {}, false)},
        [](TProcContext &ctx) {
            // Filled with one row at most and returned in every case, so a caller finds the same
            // three columns even when there is no default.
            TDataSet set({QStringLiteral("ID"), QStringLiteral("KOD"), QStringLiteral("AD")});
            const auto kind =
                DefaultKinds().constFind(ctx.Str(QStringLiteral("@TIP")).trimmed().toUpper());
            // A letter that is not registered, or whose table is not in the schema, gives the
            // empty set without running any SQL.
            if (kind != DefaultKinds().constEnd() && TSchema::Company().Table(kind->Table)) {
                // The index on USERID is declared with false, unlike those on NAME, TIP and
                // USERCODE, so the query does not count on a single row: ordered by ID, the row
                // with the lowest ID decides.
                TDataSet d = QueryToDataSet(
                    ctx.Conn,
                    QStringLiteral("SELECT %1 FROM TBL_USER_DEFAULTS WHERE USERID = ? ORDER BY ID")
                        .arg(kind->DefaultsColumn),
                    {ctx.Conn.Session().UserID});
                const qint64 id =
                    d.IsEmpty() ? 0 : d.FieldByName(kind->DefaultsColumn).AsLargeInt();
                // Skips the second query when the user has no defaults row or the column holds the
                // 0 that the user form writes for an empty choice.
                if (id > 0) {
                    TDataSet e =
                        QueryToDataSet(ctx.Conn,
                                       QStringLiteral("SELECT ID, %1, %2 FROM %3 WHERE ID = ?")
                                           .arg(kind->CodeColumn, kind->NameColumn, kind->Table),
                                       {id});
                    // The record a default points to may no longer exist; the result then stays
                    // empty.
                    if (!e.IsEmpty())
                        set.AddRow({e.Row(0)[0], e.Row(0)[1], e.Row(0)[2]});
                }
            }
            ctx.AddResult(std::move(set));
        },
        true});

    // Long procedures talk to the client while they run.
    cat.Register(
        TProcDef{QStringLiteral("SP_OUTPUT_MESSAGE"),
                 {P("@MESSAGE", TParamType::String, QString())},
                 [](TProcContext &ctx) { ctx.Message(ctx.Str(QStringLiteral("@MESSAGE"))); },
                 true});

    // The tables declared above are in the schema by now, so the registrations from here on can
    // refer to them.
    RegisterFindId();
    RegisterRightsDatabase();
    RegisterFormsDatabase();
    RegisterOtomatikKodProcedures();
    RegisterPicturesDatabase();
    RegisterPrintDesignsDatabase();
    RegisterOutsideServicesDatabase();
    RegisterSmsSablonDatabase();
    RegisterHareketTipDatabase();
    RegisterDocumentLockDatabase();
    RegisterOzelKodDescriptionDatabase();
}
