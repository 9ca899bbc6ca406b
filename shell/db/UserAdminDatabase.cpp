/*
 * Builds the database side of user administration: rights per user, stock and account assignments,
 * and default choices. Registration first lets the core and forms units register their procedures,
 * then wraps or replaces some of those bodies and adds new ones to the same company catalogue.
 * Inserting a user, a form or a special right also creates the matching rights rows, which the
 * update procedures then expect to find. The bodies run later, on a call, and take parameters and
 * connection from their context. Joins to other subsystems' tables are composed at that moment,
 * depending on whether the table is declared.
 */
#include "shell/db/UserAdminDatabase.h"
#include "core/db/Connection.h"
#include "core/db/CoreDatabase.h"
#include "core/db/FormsDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RightsDatabase.h"
#include "core/db/Schema.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

// Looks a table up for a running procedure and raises an error naming it when it is not declared.
// The dereference at the end relies on Raise not returning.
const TTableDef &Table(TProcContext &ctx, const QString &name) {
    const TTableDef *t = TSchema::Company().Table(name);
    if (!t)
        ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(name));
    return *t;
}

// Asked while a procedure runs and not while it is registered, so a table that another unit
// declares later still counts.
bool Declared(const QString &table) {
    return TSchema::Company().Table(table) != nullptr;
}

// A code and a name column of a table of another subsystem, or NULLs of the
// same names while that table is not part of the program.
QString Joined(const QString &table, const QString &alias, const QString &code,
               const QString &name) {
    // For TBL_STOK_MAIN with alias O, STOKKODU and STOKADI this gives "O.STOKKODU AS STOKKODU,
    // O.STOKADI AS STOKADI". The result columns have the same names in both branches, so readers
    // of the list need not know which one was taken.
    if (Declared(table))
        return QStringLiteral("%1.%2 AS %2, %1.%3 AS %3").arg(alias, code, name);
    return QStringLiteral("CAST(NULL AS VARCHAR(50)) AS %1, CAST(NULL AS VARCHAR(100)) AS %2")
        .arg(code, name);
}
// The join that belongs to the columns from Joined. Both ask Declared about the same table, so the
// alias is joined exactly when the columns refer to it; use them as a pair with the same table and
// alias. It is a LEFT JOIN so that a row whose key is NULL or finds no partner stays in the list.
QString JoinById(const QString &table, const QString &alias, const QString &key) {
    if (!Declared(table))
        return QString();
    return QStringLiteral(" LEFT JOIN %1 %2 ON %2.ID = %3").arg(table, alias, key);
}

// Reads the first column of the first row as a number. No row and a NULL both give 0, so a caller
// that must tell these from a stored 0 cannot use it. The value is taken before finish, which
// releases the result set.
qint64 Scalar(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    QSqlQuery &q = conn.Exec(sql, binds);
    qint64 v = 0;
    if (q.next() && !q.value(0).isNull())
        v = q.value(0).toLongLong();
    q.finish();
    return v;
}

// For statements whose result nobody reads: the query is finished at once so that it does not stay
// active on the connection.
void Run(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    conn.Exec(sql, binds).finish();
}

// The values of the declared columns the caller set, as the plain procedures
// take them; `skip` leaves columns out.
std::vector<std::pair<QString, QVariant>> Assigned(const TProcContext &ctx, const TTableDef &t,
                                                   const QSet<QString> &skip = {}) {
    // Each column is matched to the parameter of its name in upper case with "@" in front, so
    // PASSWORD takes "@PASSWORD". A parameter the caller left unset adds no pair, which lets an
    // update keep the stored value of that column. Names in `skip` must be in upper case, because
    // they are compared with the upper-cased column name.
    std::vector<std::pair<QString, QVariant>> values;
    for (const TColumnDef &c : t.Columns) {
        const QString p = QLatin1Char('@') + c.Name.toUpper();
        if (!skip.contains(c.Name.toUpper()) && !ctx.IsUnset(p))
            values.emplace_back(c.Name, ctx.Param(p));
    }
    return values;
}

// ---------------------------------------------------------------------------
// Rights rows. The rights forms only change rows that exist, so the database
// makes them: one per form for a new user and one per user for a new form;
// one per special right for a new user and one per user for a new right.
// Administrators start with every form right, everyone else with none.

void AddFormRightsRow(TConnection &conn, qint64 userId, qint64 formId, bool admin) {
    const int flag = admin ? 1 : 0;
    // An existing row for the pair wins: the conflict clause leaves its flags as they are, so the
    // call can be repeated to fill gaps without resetting rights that were already granted. The
    // clause needs a unique key over USERID and FORMID in the table. One flag value fills all five
    // rights.
    Run(conn,
        QStringLiteral(
            "INSERT INTO TBL_USER_PERMISSION (USERID, FORMID, ISBROWSE, ISINSERT, "
            "ISUPDATE, ISDELETE, ISPRINT, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (USERID, FORMID) DO NOTHING"),
        {userId, formId, flag, flag, flag, flag, flag, QDateTime::currentDateTime(),
         conn.Session().UserID});
}

void AddSpecialRightsRow(TConnection &conn, qint64 userId, qint64 settingsId,
                         const QString &defaultValue) {
    // Reduces the free-form default to the two values that SP_USER_SETTINGS_PERMISSION_UPDATE
    // accepts. " 1 " becomes "1"; an empty text, "0" or "yes" becomes "0", so anything unclear
    // starts as not granted.
    const QString value =
        defaultValue.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    Run(conn,
        QStringLiteral("INSERT INTO TBL_USER_SETTINGS_PERMISSION (USERID, SETTINGSID, VALUE, "
                       "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT (USERID, SETTINGSID) DO NOTHING"),
        {userId, settingsId, value, QDateTime::currentDateTime(), conn.Session().UserID});
}

// Gives one user a row for each form and each special right that exists now, skipping pairs
// already present. `admin` decides the form flags only; special rights start from their own
// default for administrators too. It serves both a new user and the bulk copy of rights, which
// needs the target's rows to be complete.
void AddRowsOfUser(TConnection &conn, qint64 userId, bool admin) {
    const TDataSet forms =
        QueryToDataSet(conn, QStringLiteral("SELECT ID FROM TBL_FORMS ORDER BY ID"), {});
    for (int i = 0; i < forms.RecordCount(); ++i)
        AddFormRightsRow(conn, userId, forms.Value(i, QStringLiteral("ID")).AsLargeInt(), admin);
    const TDataSet rights = QueryToDataSet(
        conn, QStringLiteral("SELECT ID, DEFAULTVALUE FROM TBL_USER_SETTINGS ORDER BY ID"), {});
    for (int i = 0; i < rights.RecordCount(); ++i)
        AddSpecialRightsRow(conn, userId, rights.Value(i, QStringLiteral("ID")).AsLargeInt(),
                            rights.Value(i, QStringLiteral("DEFAULTVALUE")).AsString());
}

// The users to give rows to when a form or a special right is added. ADMIN is read for the form
// rights; the special rights do not use it.
TDataSet Users(TConnection &conn) {
    return QueryToDataSet(conn, QStringLiteral("SELECT ID, ADMIN FROM TBL_USER_MAIN ORDER BY ID"),
                          {});
}

// Replaces the body of a registered procedure by one that is handed the
// original body; both run in the caller's transaction.
void Extend(TProcCatalogue &cat, const QString &name,
            const std::function<void(TProcContext &, const TProcFunction &)> &body) {
    // The procedure must already be registered under this name, because the result is
    // dereferenced. Q_ASSERT checks that only in builds with assertions enabled.
    const TProcDef *old = cat.Find(name);
    Q_ASSERT(old);
    // Copying the whole definition keeps the name, the parameters and the other settings, so
    // callers see no difference. The old body is copied as well, since registering under the same
    // name puts a new definition in its place and `old` must not be needed after that.
    TProcDef def = *old;
    const TProcFunction original = old->Body;
    def.Body = [original, body](TProcContext &ctx) { body(ctx, original); };
    cat.Register(std::move(def));
}

void RegisterUsers(TProcCatalogue &cat) {
    Extend(cat, QStringLiteral("SP_USER_MAIN_INSERT"),
           [](TProcContext &ctx, const TProcFunction &original) {
               // The original body has to come first: it inserts the user and leaves the new ID in
               // ReturnValue, which the rights rows then use as their USERID.
               original(ctx);
               AddRowsOfUser(ctx.Conn, ctx.ReturnValue.toLongLong(),
                             ctx.Bool(QStringLiteral("@ADMIN")));
           });
    // A user is never left without a password: an empty one keeps the stored hash.
    Extend(cat, QStringLiteral("SP_USER_MAIN_UPDATE"),
           [](TProcContext &ctx, const TProcFunction &) {
               // The original body is not called here, because it offers no way to leave the
               // password out. The update is built anew from the parameters that were set.
               const TTableDef &t = Table(ctx, QStringLiteral("TBL_USER_MAIN"));
               QSet<QString> skip;
               if (ctx.Str(QStringLiteral("@PASSWORD")).isEmpty())
                   skip.insert(QStringLiteral("PASSWORD"));
               const qint64 id = ctx.Int64(QStringLiteral("@ID"));
               // An update that touches no row means there is no user with this ID, and that is
               // reported as an error instead of passing as a successful save.
               if (TableWriter::Update(ctx.Conn, t, id, Assigned(ctx, t, skip)) == 0)
                   ctx.Raise(QStringLiteral("Kullanıcı bulunamadı."));
               ctx.SetReturn(id);
           });
    // The user's own rows (rights, defaults, assignments) go with the user by
    // their references, as a form's rights rows go with the form and a special
    // right's rows with the right.

    Extend(cat, QStringLiteral("SP_FORMS_INSERT"),
           [](TProcContext &ctx, const TProcFunction &original) {
               original(ctx);
               // The form's ID is known only after the original insert has run. With three users,
               // one of them an administrator, the loop adds three rows: one with all five flags 1
               // and two with all flags 0.
               const qint64 formId = ctx.ReturnValue.toLongLong();
               const TDataSet users = Users(ctx.Conn);
               for (int i = 0; i < users.RecordCount(); ++i)
                   AddFormRightsRow(ctx.Conn, users.Value(i, QStringLiteral("ID")).AsLargeInt(),
                                    formId, users.Value(i, QStringLiteral("ADMIN")).AsBoolean());
           });
    Extend(cat, QStringLiteral("SP_USER_SETTINGS_INSERT"),
           [](TProcContext &ctx, const TProcFunction &original) {
               original(ctx);
               const qint64 id = ctx.ReturnValue.toLongLong();
               // The default is passed on as the caller gave it; AddSpecialRightsRow turns it into
               // "0" or "1", so each user starts with the same value.
               const QString def = ctx.Str(QStringLiteral("@DEFAULTVALUE"));
               const TDataSet users = Users(ctx.Conn);
               for (int i = 0; i < users.RecordCount(); ++i)
                   AddSpecialRightsRow(ctx.Conn, users.Value(i, QStringLiteral("ID")).AsLargeInt(),
                                       id, def);
           });

    // The row of a user and a form (or a right) exists once the database made
    // it; an insert of the same pair sets that row's values instead.
    struct TPair {
        // Key is the column that identifies a row together with USERID. The two procedures differ
        // only in these names, so one body serves both.
        const char *Proc, *Table, *Key;
    };
    for (const TPair &pair : {TPair{"SP_USER_PERMISSION_INSERT", "TBL_USER_PERMISSION", "FORMID"},
                              TPair{"SP_USER_SETTINGS_PERMISSION_INSERT",
                                    "TBL_USER_SETTINGS_PERMISSION", "SETTINGSID"}}) {
        const QString table = QLatin1String(pair.Table), key = QLatin1String(pair.Key);
        // Safe when two workstations save the same pair at once.
        Extend(cat, QLatin1String(pair.Proc),
               [table, key](TProcContext &ctx, const TProcFunction &) {
                   // The original insert is not called, since the row was usually made together
                   // with the user, the form or the right, and a plain insert would meet the
                   // existing pair. Upsert looks for the pair of USERID and key and writes only
                   // the columns the caller set.
                   const TTableDef &t = Table(ctx, table);
                   ctx.SetReturn(TableWriter::Upsert(ctx.Conn, t, {QStringLiteral("USERID"), key},
                                                     Assigned(ctx, t)));
               });
    }
}

// ---------------------------------------------------------------------------
// The rights forms.

void RegisterRightsForms(TProcCatalogue &cat) {
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_PERMISSION_BROWSE"),
        {P("@USERID", TParamType::Integer), P("@ID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // Without a user the list is empty rather than everybody's.
            QString sql = QStringLiteral(
                "SELECT P.ID, P.USERID, U.USERCODE, P.FORMID, F.FORMADI AS FORM, F.ACIKLAMA, "
                "P.ISBROWSE, P.ISINSERT, P.ISUPDATE, P.ISDELETE, P.ISPRINT, P.CREATEDATE, "
                "P.CREATEUSERID, P.CHANGEDATE, P.CHANGEUSERID "
                "FROM TBL_USER_PERMISSION P JOIN TBL_FORMS F ON F.ID = P.FORMID "
                "LEFT JOIN TBL_USER_MAIN U ON U.ID = P.USERID WHERE P.USERID = ?");
            // A missing user is bound as NULL, and in SQL a comparison with NULL is true for no
            // row; that is what makes the list empty.
            std::vector<QVariant> binds{ctx.Param(QStringLiteral("@USERID"))};
            if (!ctx.IsNull(QStringLiteral("@ID"))) {
                sql += QStringLiteral(" AND P.ID = ?");
                // Binds are matched to the question marks by position, so each added condition
                // must append its value in the same order: the user first, then the row ID.
                binds.push_back(ctx.Param(QStringLiteral("@ID")));
            }
            ctx.Select(sql + QStringLiteral(" ORDER BY P.ID"), binds);
        },
        true});
    // Only the flags change: the row keeps its user and its form.
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_PERMISSION_UPDATE"),
        {Required("@ID", TParamType::Integer), Required("@USERID", TParamType::Integer),
         Required("@FORMID", TParamType::Integer), P("@ISBROWSE", TParamType::Boolean, false),
         P("@ISINSERT", TParamType::Boolean, false), P("@ISUPDATE", TParamType::Boolean, false),
         P("@ISDELETE", TParamType::Boolean, false), P("@ISPRINT", TParamType::Boolean, false)},
        [](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            // All three IDs must belong to one row. If row 12 belongs to user 3 and the call names
            // user 4, the count is 0 and the call fails, so a mismatched form cannot change
            // another user's rights.
            if (Scalar(ctx.Conn,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_USER_PERMISSION WHERE ID = ? AND "
                                      "USERID = ? AND FORMID = ?"),
                       {id, ctx.Param(QStringLiteral("@USERID")),
                        ctx.Param(QStringLiteral("@FORMID"))}) == 0)
                ctx.Raise(QStringLiteral("Kullanıcı yetki kaydı bulunamadı."));
            std::vector<std::pair<QString, QVariant>> values;
            // All five flags are written on each call, and one that was not passed counts as
            // false. A call that passes only @ISBROWSE as true therefore stores 1, 0, 0, 0, 0, so
            // callers must send the complete set.
            for (const char *flag : {"ISBROWSE", "ISINSERT", "ISUPDATE", "ISDELETE", "ISPRINT"})
                values.emplace_back(QLatin1String(flag),
                                    ctx.Bool(QLatin1Char('@') + QLatin1String(flag)) ? 1 : 0);
            TableWriter::Update(ctx.Conn, Table(ctx, QStringLiteral("TBL_USER_PERMISSION")), id,
                                values);
            ctx.SetReturn(id);
        }});

    cat.Register(
        TProcDef{QStringLiteral("SP_USER_SETTINGS_PERMISSION_BROWSE"),
                 {P("@USERID", TParamType::Integer), P("@ID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     QString sql = QStringLiteral(
                         "SELECT P.ID, P.USERID, U.USERCODE, P.SETTINGSID, S.NAME, S.DESCRIPTION, "
                         "S.DEFAULTVALUE, P.VALUE, P.CREATEDATE, P.CREATEUSERID, P.CHANGEDATE, "
                         "P.CHANGEUSERID FROM TBL_USER_SETTINGS_PERMISSION P "
                         "JOIN TBL_USER_SETTINGS S ON S.ID = P.SETTINGSID "
                         "LEFT JOIN TBL_USER_MAIN U ON U.ID = P.USERID WHERE P.USERID = ?");
                     // Works like the form rights list: a NULL user matches no row, and @ID
                     // narrows the result to one row. The list shows the right's DEFAULTVALUE
                     // beside the VALUE this user has.
                     std::vector<QVariant> binds{ctx.Param(QStringLiteral("@USERID"))};
                     if (!ctx.IsNull(QStringLiteral("@ID"))) {
                         sql += QStringLiteral(" AND P.ID = ?");
                         binds.push_back(ctx.Param(QStringLiteral("@ID")));
                     }
                     ctx.Select(sql + QStringLiteral(" ORDER BY P.ID"), binds);
                 },
                 true});
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_SETTINGS_PERMISSION_UPDATE"),
        {Required("@ID", TParamType::Integer), Required("@USERID", TParamType::Integer),
         Required("@SETTINGSID", TParamType::Integer), Required("@VALUE", TParamType::String)},
        [](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            const QString value = ctx.Str(QStringLiteral("@VALUE"));
            // The text is compared exactly, without trimming, so " 1" or an empty text is refused.
            // Checking before the update keeps the stored column to the two values.
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                ctx.Raise(QStringLiteral("Geçersiz yetki değeri: %1").arg(value));
            // The row must belong to the given user and the given right, as for the form rights;
            // otherwise nothing is written.
            if (Scalar(ctx.Conn,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_USER_SETTINGS_PERMISSION WHERE "
                                      "ID = ? AND USERID = ? AND SETTINGSID = ?"),
                       {id, ctx.Param(QStringLiteral("@USERID")),
                        ctx.Param(QStringLiteral("@SETTINGSID"))}) == 0)
                ctx.Raise(QStringLiteral("Kullanıcı özel yetki kaydı bulunamadı."));
            TableWriter::Update(ctx.Conn,
                                Table(ctx, QStringLiteral("TBL_USER_SETTINGS_PERMISSION")), id,
                                {{QStringLiteral("VALUE"), value}});
            ctx.SetReturn(id);
        }});

    // The target user's form rights and special rights become the source's.
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_PERMISSION_SETTINGS_TOPLU_UPDATE"),
        {Required("@SOURCEUSERID", TParamType::Integer),
         Required("@TARGETUSERID", TParamType::Integer)},
        [](TProcContext &ctx) {
            const qint64 source = ctx.Int64(QStringLiteral("@SOURCEUSERID"));
            const qint64 target = ctx.Int64(QStringLiteral("@TARGETUSERID"));
            // Tested before the users are read, because equal IDs would find one row below and be
            // reported as a missing user.
            if (source == target)
                ctx.Raise(QStringLiteral("İki Kullanıcı Aynı Olamaz."));
            const TDataSet both = QueryToDataSet(
                ctx.Conn, QStringLiteral("SELECT ID, ADMIN FROM TBL_USER_MAIN WHERE ID IN (?, ?)"),
                {source, target});
            // The two IDs differ at this point, so fewer than two rows means that at least one of
            // the users does not exist.
            if (both.RecordCount() != 2)
                ctx.Raise(QStringLiteral("Kullanıcı bulunamadı."));
            // The query has no ORDER BY, so the target is picked by its ID and not by its
            // position.
            bool admin = false;
            for (int i = 0; i < both.RecordCount(); ++i)
                if (both.Value(i, QStringLiteral("ID")).AsLargeInt() == target)
                    admin = both.Value(i, QStringLiteral("ADMIN")).AsBoolean();
            // The copy below only updates rows, so the target first gets those it lacks. For a
            // form where the source has no row either, the target's row is not updated and keeps
            // its flags.
            AddRowsOfUser(ctx.Conn, target, admin);
            const TTableDef &perm = Table(ctx, QStringLiteral("TBL_USER_PERMISSION"));
            // S is the source's row and T the target's row for the same form; TARGETID is the row
            // to be written. The target is bound first because its question mark stands in the
            // JOIN, ahead of the source's in the WHERE clause.
            const TDataSet rights = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT S.FORMID, S.ISBROWSE, S.ISINSERT, S.ISUPDATE, S.ISDELETE, "
                               "S.ISPRINT, T.ID AS TARGETID FROM TBL_USER_PERMISSION S "
                               "JOIN TBL_USER_PERMISSION T ON T.FORMID = S.FORMID AND "
                               "T.USERID = ? WHERE S.USERID = ? ORDER BY S.ID"),
                {target, source});
            for (int i = 0; i < rights.RecordCount(); ++i) {
                std::vector<std::pair<QString, QVariant>> values;
                for (const char *flag : {"ISBROWSE", "ISINSERT", "ISUPDATE", "ISDELETE", "ISPRINT"})
                    values.emplace_back(QLatin1String(flag),
                                        rights.Value(i, QLatin1String(flag)).AsBoolean() ? 1 : 0);
                TableWriter::Update(ctx.Conn, perm,
                                    rights.Value(i, QStringLiteral("TARGETID")).AsLargeInt(),
                                    values);
            }
            // The special rights are paired in the same way, by SETTINGSID. Only VALUE is taken
            // over, so the target's rows keep their own IDs and users.
            const TTableDef &special = Table(ctx, QStringLiteral("TBL_USER_SETTINGS_PERMISSION"));
            const TDataSet grants = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT S.VALUE, T.ID AS TARGETID FROM "
                               "TBL_USER_SETTINGS_PERMISSION S JOIN TBL_USER_SETTINGS_PERMISSION "
                               "T ON T.SETTINGSID = S.SETTINGSID AND T.USERID = ? "
                               "WHERE S.USERID = ? ORDER BY S.ID"),
                {target, source});
            for (int i = 0; i < grants.RecordCount(); ++i)
                TableWriter::Update(ctx.Conn, special,
                                    grants.Value(i, QStringLiteral("TARGETID")).AsLargeInt(),
                                    {{QStringLiteral("VALUE"),
                                      grants.Value(i, QStringLiteral("VALUE")).AsString()}});
        }});
}

// ---------------------------------------------------------------------------
// Groups, stock and account assignments, defaults.

void DeclareWithCrud(TProcCatalogue &cat, const TTableDef &t) {
    TSchema::Company().AddTable(t);
    RegisterCrudProcedures(t, cat);
}

// The names from which one kind of assignment is built. The stem USER_STOK leads to the table
// TBL_USER_STOK and the procedures SP_USER_STOK_LIST and SP_USER_STOK_INSERT.
struct TAssignment {
    const char *Stem;   // "USER_STOK"
    const char *Key;    // "STOKID"
    const char *Other;  // "TBL_STOK_MAIN"
    const char *Code;   // "STOKKODU"
    const char *Name;   // "STOKADI"
    const char *Letter; // "S": the kind of the bulk copy
};
// One entry is enough for a new kind: the loop below declares its table, references and
// procedures, and the bulk copy finds it by its letter. Letters must be distinct, because the last
// match is taken, and in upper case, because the caller's value is upper-cased before the
// comparison.
const TAssignment kAssignments[] = {
    {"USER_STOK", "STOKID", "TBL_STOK_MAIN", "STOKKODU", "STOKADI", "S"},
    {"USER_CARI", "CARIID", "TBL_CARI_MAIN", "CARIKODU", "CARIADI", "C"},
};

void RegisterAssignments(TProcCatalogue &cat) {
    for (const TAssignment &a : kAssignments) {
        const QString table = QStringLiteral("TBL_") + QLatin1String(a.Stem);
        const QString key = QLatin1String(a.Key);
        DeclareWithCrud(
            cat, {table,
                  {C{QStringLiteral("USERID"), T::Integer, 0, true}, C{key, T::Integer, 0, true}},
                  {TIndexDef{{QStringLiteral("USERID"), key}, true}}});
        // An assignment goes with its user; the stock or account assigned
        // stays while a user has it.
        TSchema::Company().AddReference({table, QStringLiteral("USERID"),
                                         QStringLiteral("TBL_USER_MAIN"), true,
                                         QStringLiteral("Kullanıcı Ataması")});
        TSchema::Company().AddReference(
            {table, key, QLatin1String(a.Other), false, QStringLiteral("Kullanıcı Ataması")});
        // The procedure body runs long after this loop has ended, so it captures these strings by
        // value.
        const QString other = QLatin1String(a.Other), code = QLatin1String(a.Code),
                      name = QLatin1String(a.Name);
        cat.Register(TProcDef{
            QStringLiteral("SP_%1_LIST").arg(QLatin1String(a.Stem)),
            {Required("@USERID", TParamType::Integer)},
            [table, key, other, code, name](TProcContext &ctx) {
                // For stocks this selects A.STOKID with O.STOKKODU and O.STOKADI from
                // TBL_USER_STOK A and joins TBL_STOK_MAIN O on O.ID = A.STOKID. The three texts go
                // into a single arg call, which replaces all markers in one pass, so inserted text
                // is not searched for markers again.
                ctx.Select(
                    QStringLiteral("SELECT A.ID, A.USERID, U.USERCODE, A.%1, %2, "
                                   "A.CREATEDATE, A.CREATEUSERID, A.CHANGEDATE, "
                                   "A.CHANGEUSERID FROM %3 A "
                                   "LEFT JOIN TBL_USER_MAIN U ON U.ID = A.USERID")
                            .arg(key, Joined(other, QStringLiteral("O"), code, name), table) +
                        JoinById(other, QStringLiteral("O"), QStringLiteral("A.") + key) +
                        QStringLiteral(" WHERE A.USERID = ? ORDER BY A.ID"),
                    {ctx.Param(QStringLiteral("@USERID"))});
            },
            true});
        // Assigning what is assigned already changes nothing.
        cat.Register(TProcDef{
            QStringLiteral("SP_%1_INSERT").arg(QLatin1String(a.Stem)),
            {Required("@USERID", TParamType::Integer),
             Required(QLatin1Char('@') + key, TParamType::Integer)},
            [table, key](TProcContext &ctx) {
                const std::vector<QVariant> pair{ctx.Param(QStringLiteral("@USERID")),
                                                 ctx.Param(QLatin1Char('@') + key)};
                qint64 id = TableWriter::InsertIfMissing(
                    ctx.Conn, Table(ctx, table), {QStringLiteral("USERID"), key},
                    {{QStringLiteral("USERID"), pair[0]}, {key, pair[1]}});
                // An ID of 0 means the pair was already there. The ID of the existing row is then
                // read, so the caller gets a usable ID in both cases.
                if (id == 0)
                    id = Scalar(ctx.Conn,
                                QStringLiteral("SELECT ID FROM %1 WHERE USERID = ? AND %2 = ?")
                                    .arg(table, key),
                                pair);
                ctx.SetReturn(id);
            }});
    }

    // The target user's stocks ("S") or accounts ("C") become the source's.
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_STOK_CARI_TOPLU_UPDATE"),
        {Required("@TIP", TParamType::String), Required("@SOURCEUSERID", TParamType::Integer),
         Required("@TARGETUSERID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // Spaces and case do not matter: " s " becomes "S" and selects the stock assignments.
            // A letter that no entry has ends in an error before any row is touched.
            const QString tip = ctx.Str(QStringLiteral("@TIP")).trimmed().toUpper();
            const TAssignment *kind = nullptr;
            for (const TAssignment &a : kAssignments)
                if (tip == QLatin1String(a.Letter))
                    kind = &a;
            if (!kind)
                ctx.Raise(QStringLiteral("Geçersiz tip: %1").arg(tip));
            const qint64 source = ctx.Int64(QStringLiteral("@SOURCEUSERID"));
            const qint64 target = ctx.Int64(QStringLiteral("@TARGETUSERID"));
            // This check must come before the delete: with equal IDs the delete would remove the
            // very rows that are to be copied.
            if (source == target)
                ctx.Raise(QStringLiteral("İki Kullanıcı Aynı Olamaz."));
            const QString table = QStringLiteral("TBL_") + QLatin1String(kind->Stem);
            const QString key = QLatin1String(kind->Key);
            // Clearing the target first makes the result equal to the source's set and not the
            // union of both. With source stocks 3 and 5 and target stocks 5 and 9, the target ends
            // up with 3 and 5. A source without rows leaves the target with none.
            Run(ctx.Conn, QStringLiteral("DELETE FROM %1 WHERE USERID = ?").arg(table), {target});
            const TDataSet rows = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT %1 FROM %2 WHERE USERID = ? ORDER BY ID").arg(key, table),
                {source});
            const TTableDef &t = Table(ctx, table);
            for (int i = 0; i < rows.RecordCount(); ++i)
                TableWriter::InsertIfMissing(
                    ctx.Conn, t, {QStringLiteral("USERID"), key},
                    {{QStringLiteral("USERID"), target}, {key, rows.Value(i, key).Value()}});
        }});
}

void RegisterDefaults(TProcCatalogue &cat) {
    // The user's default rows with the code and the name of each choice.
    cat.Register(TProcDef{QStringLiteral("SP_USER_DEFAULTS_LIST"),
                          {P("@USERID", TParamType::Integer), P("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              struct TRef {
                                  const char *Key, *Table, *Alias, *Code, *Name;
                              };
                              // All five tables are joined in one statement, so each needs its own
                              // alias, and none may be D, which stands for the defaults table.
                              const TRef refs[] = {
                                  {"DEPOID", "TBL_DEPO_MAIN", "DP", "DEPOKODU", "DEPOADI"},
                                  {"DOVIZID", "TBL_DOVIZ_MAIN", "DV", "DOVIZKODU", "DOVIZADI"},
                                  {"KASAID", "TBL_KASA_MAIN", "KS", "KASAKODU", "KASAADI"},
                                  {"BANKAID", "TBL_BANKA_MAIN", "BN", "BANKAKODU", "BANKAADI"},
                                  {"CARIID", "TBL_CARI_MAIN", "CR", "CARIKODU", "CARIADI"},
                              };
                              QString columns = QStringLiteral("D.ID, D.USERID");
                              QString joins;
                              // Each choice adds its key and two display columns, and a join if
                              // the table is declared. DEPOID gives "D.DEPOID, DP.DEPOKODU AS
                              // DEPOKODU, DP.DEPOADI AS DEPOADI" and a join of TBL_DEPO_MAIN DP on
                              // DP.ID = D.DEPOID. If that table is not declared, the key still
                              // appears and the other two columns are NULL.
                              for (const TRef &r : refs) {
                                  columns += QStringLiteral(", D.") + QLatin1String(r.Key) +
                                             QStringLiteral(", ") +
                                             Joined(QLatin1String(r.Table), QLatin1String(r.Alias),
                                                    QLatin1String(r.Code), QLatin1String(r.Name));
                                  joins += JoinById(QLatin1String(r.Table), QLatin1String(r.Alias),
                                                    QStringLiteral("D.") + QLatin1String(r.Key));
                              }
                              QString sql =
                                  QStringLiteral("SELECT ") + columns +
                                  QStringLiteral(", D.CREATEDATE, D.CREATEUSERID, D.CHANGEDATE, "
                                                 "D.CHANGEUSERID FROM TBL_USER_DEFAULTS D") +
                                  joins + QStringLiteral(" WHERE D.USERID = ?");
                              // As in the rights lists, a NULL user matches no row, and the
                              // optional row ID must be bound after the user.
                              std::vector<QVariant> binds{ctx.Param(QStringLiteral("@USERID"))};
                              if (!ctx.IsNull(QStringLiteral("@ID"))) {
                                  sql += QStringLiteral(" AND D.ID = ?");
                                  binds.push_back(ctx.Param(QStringLiteral("@ID")));
                              }
                              ctx.Select(sql + QStringLiteral(" ORDER BY D.ID"), binds);
                          },
                          true});
}
} // namespace

void RegisterUserAdminDatabase() {
    // A second pass would wrap the already extended bodies again, so the work is done once only.
    if (!FirstRegistration(&RegisterUserAdminDatabase))
        return;
    // The procedures extended here must exist first.
    RegisterCoreDatabase();
    // Both calls have to stay ahead of RegisterUsers, because Extend looks up the existing
    // definitions at registration time and not when a procedure is called.
    RegisterFormsDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();

    // The user groups are the core's, beside the users they group.
    RegisterUsers(cat);
    RegisterRightsForms(cat);
    RegisterAssignments(cat);
    RegisterDefaults(cat);
}
