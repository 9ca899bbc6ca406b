#include "shell/db/LoginDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QStringList>

namespace {
using C = TColumnDef;
using T = TColumnType;

using ProcParams::P;
using ProcParams::Required;

const QString kLoginRowTable = QStringLiteral("TBL_USER_AKTIF");
// The user groups are declared by the group definitions; until they are, a
// user's group has no name.
const QString kGroupTable = QStringLiteral("TBL_USER_GRUP");

void RegisterLoginRow(TProcCatalogue &cat) {
    // One row per logged-in user: the unique key makes a second row of the same
    // user fail instead of leaving two computers that both count as "the" row.
    // TOKEN tells the program instance that wrote the row from any other one,
    // even on the same computer.
    TSchema::Company().AddTable(
        {kLoginRowTable,
         {C{QStringLiteral("USERID"), T::Integer, 0, true}, C{QStringLiteral("IPNO"), T::Text, 50},
          C{QStringLiteral("PCNAME"), T::Text, 50}, C{QStringLiteral("TOKEN"), T::Text, 64}},
         {TIndexDef{{QStringLiteral("USERID")}, true}}});

    cat.Register(
        TProcDef{QStringLiteral("SP_USER_AKTIF_LIST"),
                 {Required("@USERID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     ctx.Select(QStringLiteral("SELECT ID, USERID, IPNO, PCNAME, TOKEN, CREATEDATE "
                                               "FROM TBL_USER_AKTIF WHERE USERID = ? ORDER BY ID"),
                                {ctx.Param(QStringLiteral("@USERID"))});
                 },
                 true});

    cat.Register(TProcDef{QStringLiteral("SP_USER_AKTIF_INSERT"),
                          {Required("@USERID", TParamType::Integer), P("@IPNO", TParamType::String),
                           P("@PCNAME", TParamType::String), P("@TOKEN", TParamType::String)},
                          [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kLoginRowTable);
                              ctx.SetReturn(TableWriter::Insert(
                                  ctx.Conn, t,
                                  {{QStringLiteral("USERID"), ctx.Param(QStringLiteral("@USERID"))},
                                   {QStringLiteral("IPNO"), ctx.Str(QStringLiteral("@IPNO"))},
                                   {QStringLiteral("PCNAME"), ctx.Str(QStringLiteral("@PCNAME"))},
                                   {QStringLiteral("TOKEN"), ctx.Str(QStringLiteral("@TOKEN"))}}));
                          }});

    // Without "@IPNO" every row of the user goes; with it (the main window at
    // exit) only a row of that address, so leaving the program on one computer
    // does not log the user off a later login elsewhere.
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_AKTIF_DELETE"),
        {Required("@USERID", TParamType::Integer), P("@IPNO", TParamType::String)},
        [](TProcContext &ctx) {
            if (ctx.IsNull(QStringLiteral("@IPNO")))
                ctx.Conn
                    .Exec(QStringLiteral("DELETE FROM TBL_USER_AKTIF WHERE USERID = ?"),
                          {ctx.Param(QStringLiteral("@USERID"))})
                    .finish();
            else
                ctx.Conn
                    .Exec(
                        QStringLiteral("DELETE FROM TBL_USER_AKTIF WHERE USERID = ? AND IPNO = ?"),
                        {ctx.Param(QStringLiteral("@USERID")), ctx.Str(QStringLiteral("@IPNO"))})
                    .finish();
        }});
}

void RegisterUserList(TProcCatalogue &cat) {
    // The users with the address and computer of their login row. Every
    // condition is optional: "@ID", "@USERCODE" (exact) and "@AKTIF". The
    // password hashes stay in the table: every list and grid reads this set.
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_MAIN_LIST"),
        {P("@ID", TParamType::Integer), P("@USERCODE", TParamType::String),
         P("@AKTIF", TParamType::Boolean)},
        [](TProcContext &ctx) {
            const bool groups = TSchema::Company().Table(kGroupTable) != nullptr;
            QString sql =
                QStringLiteral(
                    "SELECT U.ID, U.AKTIF, U.USERCODE, U.DESCRIPTION, U.ADMIN, "
                    "A.IPNO, A.PCNAME, U.TELEFON, U.GRUPID, %1 AS GRUPADI, U.ISPROGRAMUPDATE, "
                    "U.SUBEIDS, U.KASAIDS, U.BANKAIDS, U.CREATEDATE, U.CREATEUSERID, "
                    "C.USERCODE AS CREATEUSERCODE, U.CHANGEDATE, U.CHANGEUSERID "
                    "FROM TBL_USER_MAIN U "
                    "LEFT JOIN TBL_USER_AKTIF A ON A.USERID = U.ID "
                    "LEFT JOIN TBL_USER_MAIN C ON C.ID = U.CREATEUSERID ")
                    .arg(groups ? QStringLiteral("G.GRUPADI") : QStringLiteral("NULL"));
            if (groups)
                sql += QStringLiteral("LEFT JOIN TBL_USER_GRUP G ON G.ID = U.GRUPID ");
            QStringList where;
            std::vector<QVariant> binds;
            if (!ctx.IsNull(QStringLiteral("@ID"))) {
                where << QStringLiteral("U.ID = ?");
                binds.push_back(ctx.Param(QStringLiteral("@ID")));
            }
            if (!ctx.IsNull(QStringLiteral("@USERCODE"))) {
                where << QStringLiteral("U.USERCODE = ?");
                binds.push_back(ctx.Str(QStringLiteral("@USERCODE")));
            }
            if (!ctx.IsNull(QStringLiteral("@AKTIF"))) {
                where << QStringLiteral("U.AKTIF = ?");
                binds.push_back(ctx.Bool(QStringLiteral("@AKTIF")) ? 1 : 0);
            }
            if (!where.isEmpty())
                sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) +
                       QLatin1Char(' ');
            sql += QStringLiteral("ORDER BY U.ID");
            ctx.Select(sql, binds);
        },
        true});
}
} // namespace

void RegisterLoginDatabase() {
    if (!FirstRegistration(&RegisterLoginDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterLoginRow(cat);
    RegisterUserList(cat);
}
