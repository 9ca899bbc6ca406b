/*
 * Declares the tables for forms, users' rights on forms, special rights and the change log, and
 * registers the procedures that read or write them. RegisterRightsDatabase is the entry point and
 * fills the company schema and catalogue once. The list procedures build a SELECT from fixed text,
 * and AddCondition adds a condition with its bound value for a parameter that was set. The log
 * differs: its table is added without the generated procedures, and its one procedure inserts
 * through the table writer.
 */
#include "core/db/RightsDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QDateTime>

namespace {
using C = TColumnDef;
using T = TColumnType;

// The change log keeps the codes in columns of this width. A longer code is cut
// rather than refused: the log row must never make the save it belongs to fail.
constexpr int kLogCodeSize = 50;

using ProcParams::P;

// Empty rather than NULL, so the log's texts compare and filter alike on both databases.
QString Text(const TProcContext &ctx, const char *param, int size) {
    // A negative size makes left() return the whole text, which is how a caller asks for no cut.
    // With size 50 a code of 60 characters keeps its first 50.
    const QString v = ctx.Str(QLatin1String(param)).left(size);
    return v.isNull() ? QStringLiteral("") : v;
}

using ProcParams::Required;

// The table goes into the schema and its generated procedures into the catalogue in one step. A
// table that must not get them is added to the schema directly instead.
void Declare(const TTableDef &t) {
    TSchema::Company().AddTable(t);
    RegisterCrudProcedures(t, TProcCatalogue::Company());
}

// Appends "AND <condition>" with its value unless the caller left the parameter
// unset. A parameter set to NULL matches nothing, so a missing key never widens
// a rights lookup to every row.
void AddCondition(TProcContext &ctx, const char *param, const QString &condition, QString &sql,
                  std::vector<QVariant> &binds) {
    const QString name = QLatin1String(param);
    if (ctx.IsUnset(name))
        return;
    // Text and value are added together, so the "?" marks and the binds stay in the same order.
    // The condition must therefore hold exactly one "?", and the SQL must already have a WHERE
    // clause.
    sql += QStringLiteral(" AND ") + condition;
    binds.push_back(ctx.Param(name));
}

void RegisterFormCatalogue(TProcCatalogue &cat) {
    Declare({QStringLiteral("TBL_FORMS"),
             {C{QStringLiteral("FORMADI"), T::Text, 100, true},
              C{QStringLiteral("ACIKLAMA"), T::Text, 100},
              C{QStringLiteral("TIP"), T::Integer, 0, false, 0}},
             {TIndexDef{{QStringLiteral("FORMADI")}, true}}});
    cat.Register(TProcDef{QStringLiteral("SP_FORMS_LIST"),
                          {P("@ID", TParamType::Integer), P("@FORMADI", TParamType::String)},
                          [](TProcContext &ctx) {
                              // The condition that is always true lets each optional one start
                              // with AND. With only @FORMADI set the statement ends in "WHERE 1 =
                              // 1 AND FORMADI = ? ORDER BY ID" with one bound value; with nothing
                              // set it lists every form.
                              QString sql = QStringLiteral("SELECT * FROM TBL_FORMS WHERE 1 = 1");
                              std::vector<QVariant> binds;
                              // An @ID of NULL counts here as not given and adds no condition,
                              // while a NULL @FORMADI still reaches AddCondition and matches no
                              // row.
                              if (!ctx.IsNull(QStringLiteral("@ID")))
                                  AddCondition(ctx, "@ID", QStringLiteral("ID = ?"), sql, binds);
                              AddCondition(ctx, "@FORMADI", QStringLiteral("FORMADI = ?"), sql,
                                           binds);
                              ctx.Select(sql + QStringLiteral(" ORDER BY ID"), binds);
                          },
                          true});
}

void RegisterFormRights(TProcCatalogue &cat) {
    Declare({QStringLiteral("TBL_USER_PERMISSION"),
             {C{QStringLiteral("USERID"), T::Integer, 0, true},
              C{QStringLiteral("FORMID"), T::Integer, 0, true},
              C{QStringLiteral("ISBROWSE"), T::Boolean, 0, false, 0},
              C{QStringLiteral("ISINSERT"), T::Boolean, 0, false, 0},
              C{QStringLiteral("ISUPDATE"), T::Boolean, 0, false, 0},
              C{QStringLiteral("ISDELETE"), T::Boolean, 0, false, 0},
              C{QStringLiteral("ISPRINT"), T::Boolean, 0, false, 0}},
             {TIndexDef{{QStringLiteral("USERID"), QStringLiteral("FORMID")}, true}}});
    // A rights row goes with its user and with its form.
    TSchema::Company().AddReference({QStringLiteral("TBL_USER_PERMISSION"),
                                     QStringLiteral("USERID"), QStringLiteral("TBL_USER_MAIN"),
                                     true, QStringLiteral("Kullanıcı Yetkisi")});
    TSchema::Company().AddReference({QStringLiteral("TBL_USER_PERMISSION"),
                                     QStringLiteral("FORMID"), QStringLiteral("TBL_FORMS"), true,
                                     QStringLiteral("Kullanıcı Yetkisi")});
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_PERMISSION_LIST"),
        {Required("@USERID", TParamType::Integer), Required("@FORMID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // Both keys are declared Required, so they are bound directly and no optional
            // condition is needed. The order of the binds follows the two "?" marks: user first,
            // then form.
            ctx.Select(
                QStringLiteral("SELECT * FROM TBL_USER_PERMISSION WHERE USERID = ? AND FORMID = ? "
                               "ORDER BY ID"),
                {ctx.Param(QStringLiteral("@USERID")), ctx.Param(QStringLiteral("@FORMID"))});
        },
        true});
}

void RegisterSpecialRights(TProcCatalogue &cat) {
    Declare({QStringLiteral("TBL_USER_SETTINGS"),
             {C{QStringLiteral("NAME"), T::Text, 100, true},
              C{QStringLiteral("DESCRIPTION"), T::Text, 500},
              C{QStringLiteral("DEFAULTVALUE"), T::Text, 100}},
             {TIndexDef{{QStringLiteral("NAME")}, true}}});
    // Unset lists every right; a name, even an empty one, lists only that right,
    // so the authorised-password dialog never shows a right it was not asked for.
    cat.Register(TProcDef{QStringLiteral("SP_USER_SETTINGS_LIST"),
                          {P("@NAME", TParamType::String)},
                          [](TProcContext &ctx) {
                              QString sql =
                                  QStringLiteral("SELECT * FROM TBL_USER_SETTINGS WHERE 1 = 1");
                              std::vector<QVariant> binds;
                              // Both sides are put in capitals, so the case in which the caller
                              // writes the name does not matter to the lookup.
                              AddCondition(ctx, "@NAME", QStringLiteral("UPPER(NAME) = UPPER(?)"),
                                           sql, binds);
                              ctx.Select(sql + QStringLiteral(" ORDER BY NAME"), binds);
                          },
                          true});

    Declare({QStringLiteral("TBL_USER_SETTINGS_PERMISSION"),
             {C{QStringLiteral("USERID"), T::Integer, 0, true},
              C{QStringLiteral("SETTINGSID"), T::Integer, 0, true},
              C{QStringLiteral("VALUE"), T::Text, 100, false, QStringLiteral("0")}},
             {TIndexDef{{QStringLiteral("USERID"), QStringLiteral("SETTINGSID")}, true}}});
    TSchema::Company().AddReference({QStringLiteral("TBL_USER_SETTINGS_PERMISSION"),
                                     QStringLiteral("USERID"), QStringLiteral("TBL_USER_MAIN"),
                                     true, QStringLiteral("Kullanıcı Özel Yetkisi")});
    TSchema::Company().AddReference(
        {QStringLiteral("TBL_USER_SETTINGS_PERMISSION"), QStringLiteral("SETTINGSID"),
         QStringLiteral("TBL_USER_SETTINGS"), true, QStringLiteral("Kullanıcı Özel Yetkisi")});
    // One user's grants, found by the right's name or by its ID.
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_SETTINGS_PERMISSION_LIST"),
        {Required("@USERID", TParamType::Integer), P("@NAME", TParamType::String),
         P("@SETTINGSID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The join brings the right's name, description and default next to the granted VALUE.
            // It starts from the grants, so a right the user has no row for is absent from the
            // result, not returned with its default.
            QString sql = QStringLiteral(
                "SELECT P.ID, P.USERID, P.SETTINGSID, S.NAME, S.DESCRIPTION, S.DEFAULTVALUE, "
                "P.VALUE "
                "FROM TBL_USER_SETTINGS_PERMISSION P "
                "JOIN TBL_USER_SETTINGS S ON S.ID = P.SETTINGSID WHERE P.USERID = ?");
            // The user's ID is bound first because its "?" stands in the base text, before any
            // that AddCondition appends. For user 7 with @NAME set and @SETTINGSID unset, the
            // binds are 7 and then the name.
            std::vector<QVariant> binds{ctx.Param(QStringLiteral("@USERID"))};
            AddCondition(ctx, "@NAME", QStringLiteral("UPPER(S.NAME) = UPPER(?)"), sql, binds);
            // When the caller sets both the name and the ID, a grant must match both, since the
            // conditions are joined with AND.
            AddCondition(ctx, "@SETTINGSID", QStringLiteral("P.SETTINGSID = ?"), sql, binds);
            ctx.Select(sql + QStringLiteral(" ORDER BY P.ID"), binds);
        },
        true});
}

void RegisterChangeLog(TProcCatalogue &cat) {
    // Written only through SP_LOG_INSERT: the log gets no update or delete procedures.
    TSchema::Company().AddTable(
        {QStringLiteral("TBL_LOG"),
         {C{QStringLiteral("FORMID"), T::Integer, 0, true},
          C{QStringLiteral("ISLEMTIPI"), T::Text, 1, true},
          C{QStringLiteral("ONCEKIKOD"), T::Text, kLogCodeSize},
          C{QStringLiteral("YENIKOD"), T::Text, kLogCodeSize},
          C{QStringLiteral("USERID"), T::Integer}, C{QStringLiteral("ISLEMTARIHI"), T::DateTime}},
         {TIndexDef{{QStringLiteral("FORMID"), QStringLiteral("ISLEMTARIHI")}, false}}});
    // The user and the time come from the session, not from the caller.
    cat.Register(TProcDef{
        QStringLiteral("SP_LOG_INSERT"),
        {Required("@FORMID", TParamType::Integer), Required("@ISLEMTIPI", TParamType::String),
         P("@ONCEKIKOD", TParamType::String, QString()),
         P("@YENIKOD", TParamType::String, QString())},
        [](TProcContext &ctx) {
            // The declaration is looked up at each call and dereferenced without a test. That
            // relies on TBL_LOG having been added by this same function before the procedure was
            // registered.
            const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_LOG"));
            // What the insert returns becomes the procedure's return value. The operation type is
            // passed with size -1, so unlike the two codes it is not shortened to fit its column
            // of one character. A code that is NULL or left unset is written as an empty text. The
            // procedure is not marked read-only, because it writes a row.
            ctx.SetReturn(TableWriter::Insert(
                ctx.Conn, *table,
                {{QStringLiteral("FORMID"), ctx.Param(QStringLiteral("@FORMID"))},
                 {QStringLiteral("ISLEMTIPI"), Text(ctx, "@ISLEMTIPI", -1)},
                 {QStringLiteral("ONCEKIKOD"), Text(ctx, "@ONCEKIKOD", kLogCodeSize)},
                 {QStringLiteral("YENIKOD"), Text(ctx, "@YENIKOD", kLogCodeSize)},
                 {QStringLiteral("USERID"), ctx.Conn.Session().UserID},
                 {QStringLiteral("ISLEMTARIHI"), QDateTime::currentDateTime()}}));
        }});
}
} // namespace

void RegisterRightsDatabase() {
    // The function passes its own address as the key, so a repeated call returns here before it
    // touches the schema or the catalogue. A copy of this pattern must name its own function; with
    // another's address, whichever of the two ran second would register nothing.
    if (!FirstRegistration(&RegisterRightsDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterFormCatalogue(cat);
    RegisterFormRights(cat);
    RegisterSpecialRights(cat);
    RegisterChangeLog(cat);
}
