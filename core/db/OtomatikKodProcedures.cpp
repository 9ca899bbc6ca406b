#include "core/db/OtomatikKodProcedures.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <limits>

namespace {
using C = TColumnDef;
using T = TColumnType;

using ProcParams::P;

// The user list of a definition holds whole IDs separated by ","; "1" must not
// match "11" or "21".
bool ListsUser(const QString &userIds, int userId) {
    const QString id = QString::number(userId);
    const QStringList parts = userIds.split(QLatin1Char(','));
    for (const QString &part : parts)
        if (part.trimmed() == id)
            return true;
    return false;
}

// A number as the definition keeps it: digits only, no sign, no decimals.
bool ParseNumber(const QString &text, qint64 &value) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > 127)
            return false;
    bool ok = false;
    value = t.toLongLong(&ok);
    return ok;
}

void RegisterBrowse(TProcCatalogue &cat) {
    // The first definition of the form, in the order they were made, that lists
    // the user; no row when none does.
    cat.Register(TProcDef{
        QStringLiteral("SP_OTOMATIK_KOD_BROWSE"),
        {P("@FORMID", TParamType::Integer, {}, false),
         P("@USERID", TParamType::Integer, {}, false)},
        [](TProcContext &ctx) {
            const TDataSet rows = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT ID, USERIDS, SERI, BELGEKODU, UZUNLUK FROM TBL_OTOMATIK_KOD "
                               "WHERE FORMID = ? ORDER BY ID"),
                {ctx.Param(QStringLiteral("@FORMID"))});
            TDataSet set({QStringLiteral("ID"), QStringLiteral("BELGESERI"),
                          QStringLiteral("BELGEKODU"), QStringLiteral("UZUNLUK")});
            const int user = ctx.Int(QStringLiteral("@USERID"));
            for (int i = 0; i < rows.RecordCount(); ++i) {
                if (!ListsUser(rows.Value(i, QStringLiteral("USERIDS")).AsString(), user))
                    continue;
                set.AddRow({rows.Value(i, QStringLiteral("ID")).AsLargeInt(),
                            rows.Value(i, QStringLiteral("SERI")).AsString(),
                            rows.Value(i, QStringLiteral("BELGEKODU")).AsString(),
                            rows.Value(i, QStringLiteral("UZUNLUK")).AsInteger()});
                break;
            }
            ctx.AddResult(std::move(set));
        },
        true});
}

void RegisterInsertUpdate(TProcCatalogue &cat) {
    // Records the number a code used. With "@ID" the definition's next number
    // becomes the one after it, under a lock of the row, and never goes back:
    // a number typed lower than where the series stands would otherwise hand
    // out codes that were given already. The definition's series, length and
    // users stay as they are (they are its own, the picker only shows them).
    // Without "@ID" a definition is made for the form and the user.
    // Returns the next number.
    cat.Register(TProcDef{
        QStringLiteral("SP_OTOMATIK_KOD_INSERT_UPDATE"),
        {P("@ID", TParamType::Integer), P("@FORMID", TParamType::Integer, {}, false),
         P("@USERIDS", TParamType::String, QString()), P("@SERI", TParamType::String, QString()),
         P("@BELGEKODU", TParamType::String, {}, false),
         P("@UZUNLUK", TParamType::Integer, {}, false)},
        [](TProcContext &ctx) {
            qint64 used = 0;
            if (!ParseNumber(ctx.Str(QStringLiteral("@BELGEKODU")), used) || used <= 0)
                ctx.Raise(QStringLiteral("Geçersiz belge numarası: %1")
                              .arg(ctx.Str(QStringLiteral("@BELGEKODU"))));
            if (used == std::numeric_limits<qint64>::max())
                ctx.Raise(QStringLiteral("Belge numarası arttırılamıyor: %1").arg(used));
            const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_OTOMATIK_KOD"));
            if (ctx.IsUnset(QStringLiteral("@ID")) || ctx.IsNull(QStringLiteral("@ID"))) {
                ctx.SetReturn(used + 1);
                TableWriter::Insert(
                    ctx.Conn, *table,
                    {{QStringLiteral("FORMID"), ctx.Param(QStringLiteral("@FORMID"))},
                     {QStringLiteral("USERIDS"), ctx.Str(QStringLiteral("@USERIDS"))},
                     {QStringLiteral("SERI"), ctx.Str(QStringLiteral("@SERI")).trimmed().left(3)},
                     {QStringLiteral("BELGEKODU"), QString::number(used + 1)},
                     {QStringLiteral("UZUNLUK"), ctx.Param(QStringLiteral("@UZUNLUK"))}});
                return;
            }
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            QSqlQuery &q = ctx.Conn.Exec(
                QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE ID = ?") +
                    ctx.Conn.ForUpdate(),
                {id});
            const bool found = q.next();
            const QString stored = found ? q.value(0).toString() : QString();
            q.finish();
            if (!found)
                ctx.Raise(QStringLiteral("Otomatik kod tanımı bulunamadı (ID %1).").arg(id));
            qint64 next = used + 1;
            qint64 current = 0;
            if (ParseNumber(stored, current) && current > next)
                next = current;
            TableWriter::Update(ctx.Conn, *table, id,
                                {{QStringLiteral("BELGEKODU"), QString::number(next)}});
            ctx.SetReturn(next);
        }});
}
} // namespace

void RegisterOtomatikKodProcedures() {
    if (!FirstRegistration(&RegisterOtomatikKodProcedures))
        return;
    TSchema::Company().AddTable(
        {QStringLiteral("TBL_OTOMATIK_KOD"),
         {C{QStringLiteral("FORMID"), T::Integer, 0, true}, C{QStringLiteral("USERIDS"), T::Memo},
          C{QStringLiteral("SERI"), T::Text, 3}, C{QStringLiteral("BELGEKODU"), T::Text, 20},
          C{QStringLiteral("UZUNLUK"), T::Integer}},
         {TIndexDef{{QStringLiteral("FORMID")}, false}}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterBrowse(cat);
    RegisterInsertUpdate(cat);
}
