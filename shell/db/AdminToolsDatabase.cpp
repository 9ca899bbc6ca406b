/*
 * Registers the procedures for changing a user's password and for maintaining automatic code
 * definitions, plus a company upgrade that seals service passwords still stored as plain settings.
 * The insert and update of a definition share one parameter list and one validation routine, so
 * both accept the same values. Bad input is reported through the context's Raise before the write
 * it concerns. The definitions' table is declared elsewhere, so its procedures look it up by name
 * each time they run.
 */
#include "shell/db/AdminToolsDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/OtomatikKodProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "shell/SettingsEditor.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
using ProcParams::P;
using ProcParams::Required;

const QString kOtomatikKodTable = QStringLiteral("TBL_OTOMATIK_KOD");
// Limits both the digits of a document number and the length it may be padded to. Seventeen digits
// fit a qint64, whose largest value has nineteen, so the toLongLong calls below cannot overflow.
constexpr int kMaxUzunluk = 17;

// Finds a table when a procedure runs and raises a readable error if it is not declared. Raise
// must leave by exception, because the line after it dereferences the pointer.
const TTableDef &DeclaredTable(TProcContext &ctx, const QString &AName) {
    const TTableDef *table = TSchema::Company().Table(AName);
    if (!table)
        ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(AName));
    return *table;
}

void RegisterPasswordChange(TProcCatalogue &cat) {
    // Stores the hash the client made of the new password; the procedure never
    // sees a password in clear. The user changes his own row, so he is also
    // the one who changed it.
    cat.Register(
        TProcDef{QStringLiteral("SP_USER_MAIN_CHANGE_PASSWORD"),
                 {Required("@ID", TParamType::Integer), Required("@PASSWORD", TParamType::String)},
                 [](TProcContext &ctx) {
                     const QString hash = ctx.Str(QStringLiteral("@PASSWORD"));
                     // An empty hash is refused before the update, so the stored one is not
                     // overwritten with nothing.
                     if (hash.isEmpty())
                         ctx.Raise(QStringLiteral("Şifre özeti boş olamaz."));
                     // "@ID" is bound twice: once as the one who made the change and once as the
                     // row to change.
                     QSqlQuery &q = ctx.Conn.Exec(
                         QStringLiteral("UPDATE TBL_USER_MAIN SET PASSWORD = ?, CHANGEDATE = ?, "
                                        "CHANGEUSERID = ? WHERE ID = ?"),
                         {hash, QDateTime::currentDateTime(), ctx.Param(QStringLiteral("@ID")),
                          ctx.Param(QStringLiteral("@ID"))});
                     // Read before finish(), which makes the query inactive. After it Qt reports
                     // -1, and every successful change would be raised as an unknown user.
                     const int n = q.numRowsAffected();
                     q.finish();
                     if (n != 1)
                         ctx.Raise(QStringLiteral("Kullanıcı bulunamadı (ID %1).")
                                       .arg(ctx.Int64(QStringLiteral("@ID"))));
                 }});
}

// The values of a definition as the form sends them; the picker relies on a
// positive whole number and a length it can pad to, so a definition that
// breaks them is refused here as well.
std::vector<std::pair<QString, QVariant>> OtomatikKodValues(TProcContext &ctx) {
    const QString number = ctx.Str(QStringLiteral("@BELGEKODU")).trimmed();
    // Accepts 1 to 17 characters, each an ASCII digit. Signs, separators and the digits of other
    // scripts fail, so "-5" and "1.5" are refused.
    bool digits = !number.isEmpty() && number.size() <= kMaxUzunluk;
    for (const QChar ch : number)
        digits = digits && ch.unicode() >= '0' && ch.unicode() <= '9';
    // The digit test lets "000" through; its value of 0 is caught here.
    if (!digits || number.toLongLong() <= 0)
        ctx.Raise(QStringLiteral("Geçersiz belge numarası: %1").arg(number));
    const int uzunluk = ctx.Int(QStringLiteral("@UZUNLUK"));
    if (uzunluk < 1 || uzunluk > kMaxUzunluk)
        ctx.Raise(QStringLiteral("Geçersiz uzunluk: %1").arg(uzunluk));
    // Trimmed before it is measured, so " AB " counts as two characters. An empty series is
    // allowed.
    const QString seri = ctx.Str(QStringLiteral("@SERI")).trimmed();
    if (seri.size() > 3)
        ctx.Raise(QStringLiteral("Belge serisi en fazla 3 karakter olabilir: %1").arg(seri));
    if (ctx.Int(QStringLiteral("@FORMID")) <= 0)
        ctx.Raise(QStringLiteral("Form bilgisi eksik."));
    // The number is stored without leading zeros: "00042" becomes "42", and UZUNLUK alone carries
    // the length to pad to. USERIDS is stored as it was sent.
    return {{QStringLiteral("FORMID"), ctx.Param(QStringLiteral("@FORMID"))},
            {QStringLiteral("USERIDS"), ctx.Str(QStringLiteral("@USERIDS"))},
            {QStringLiteral("SERI"), seri},
            {QStringLiteral("BELGEKODU"), QString::number(number.toLongLong())},
            {QStringLiteral("UZUNLUK"), uzunluk}};
}

// One parameter list for insert and update; the update only adds "@ID" in front. The names must
// match those OtomatikKodValues reads, so a new field has to be added in both.
std::vector<TProcParamDef> OtomatikKodParams(bool AWithId) {
    std::vector<TProcParamDef> params;
    if (AWithId)
        params.push_back(Required("@ID", TParamType::Integer));
    params.push_back(Required("@FORMID", TParamType::Integer));
    params.push_back(P("@USERIDS", TParamType::String, QString()));
    params.push_back(P("@SERI", TParamType::String, QString()));
    params.push_back(Required("@BELGEKODU", TParamType::String));
    params.push_back(Required("@UZUNLUK", TParamType::Integer));
    return params;
}

void RegisterOtomatikKod(TProcCatalogue &cat) {
    // Every definition with the name of its form; "@ID" narrows it to one.
    cat.Register(TProcDef{
        QStringLiteral("SP_OTOMATIK_KOD_LIST"),
        {P("@ID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The left join keeps a definition whose form is not in TBL_FORMS; its FORM is then
            // null.
            QString sql = QStringLiteral(
                "SELECT K.ID, K.FORMID, F.ACIKLAMA AS FORM, K.USERIDS, K.SERI, K.BELGEKODU, "
                "K.UZUNLUK, K.CREATEDATE, K.CREATEUSERID, K.CHANGEDATE, K.CHANGEUSERID "
                "FROM TBL_OTOMATIK_KOD K LEFT JOIN TBL_FORMS F ON F.ID = K.FORMID ");
            std::vector<QVariant> binds;
            // The condition and its bind value are added together, so the number of placeholders
            // matches the binds in both cases. Each SQL piece ends with a space so that ORDER BY
            // can follow either one.
            if (!ctx.IsNull(QStringLiteral("@ID"))) {
                sql += QStringLiteral("WHERE K.ID = ? ");
                binds.push_back(ctx.Param(QStringLiteral("@ID")));
            }
            ctx.Select(sql + QStringLiteral("ORDER BY K.ID"), binds);
        },
        true});
    cat.Register(TProcDef{
        QStringLiteral("SP_OTOMATIK_KOD_INSERT"), OtomatikKodParams(false), [](TProcContext &ctx) {
            const TTableDef &t = DeclaredTable(ctx, kOtomatikKodTable);
            // The values are checked while the arguments are built, so a refused definition never
            // reaches the insert.
            ctx.SetReturn(TableWriter::Insert(ctx.Conn, t, OtomatikKodValues(ctx)));
        }});
    cat.Register(TProcDef{
        QStringLiteral("SP_OTOMATIK_KOD_UPDATE"), OtomatikKodParams(true), [](TProcContext &ctx) {
            const TTableDef &t = DeclaredTable(ctx, kOtomatikKodTable);
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            // Invalid values raise before the update starts. A result other than one row means
            // there is no definition with this ID.
            if (TableWriter::Update(ctx.Conn, t, id, OtomatikKodValues(ctx)) != 1)
                ctx.Raise(QStringLiteral("Otomatik kod tanımı bulunamadı (ID %1).").arg(id));
            ctx.SetReturn(id);
        }});
    cat.Register(TProcDef{QStringLiteral("SP_OTOMATIK_KOD_DELETE"),
                          {Required("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              const TTableDef &t = DeclaredTable(ctx, kOtomatikKodTable);
                              TableWriter::DeleteRecord(ctx.Conn, t,
                                                        ctx.Int64(QStringLiteral("@ID")));
                          }});
}
// A company made before the services' passwords were kept sealed has them
// sealed by its upgrade.
void SealSettingSecrets(TConnection &AConn) {
    // All settings are read into a data set first, so the updates below do not run against an open
    // result set.
    const TDataSet rows =
        QueryToDataSet(AConn, QStringLiteral("SELECT ID, NAME, VALUE FROM TBL_SETTINGS"), {});
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString value = rows.Value(r, QStringLiteral("VALUE")).AsString();
        // Skips empty values, values already sealed and settings that are not secret. Because
        // sealed values are passed over, running this again does not seal them a second time.
        if (value.isEmpty() || IsSealedSecret(value) ||
            !IsSecretSetting(rows.Value(r, QStringLiteral("NAME")).AsString()))
            continue;
        // A failure to seal is passed on as a database error with the same message. It ends the
        // loop, so the rows after it are not reached.
        try {
            AConn
                .Exec(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE ID = ?"),
                      {SealSecret(value), rows.Value(r, QStringLiteral("ID")).AsLargeInt()})
                .finish();
        } catch (const ESecretError &e) {
            throw EDatabaseError(e.Message);
        }
    }
}
} // namespace

// Runs its body once; later calls return at the guard. The picker's registration comes before the
// definitions' procedures because it brings the table they work on.
void RegisterAdminToolsDatabase() {
    if (!FirstRegistration(&RegisterAdminToolsDatabase))
        return;
    TSchema::Company().AddUpgrade({3, QStringLiteral("Ayarlardaki şifreler"),
                                   [](TConnection &AConn) { SealSettingSecrets(AConn); }});
    // The definitions' table comes with the picker's procedures.
    RegisterOtomatikKodProcedures();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterPasswordChange(cat);
    RegisterOtomatikKod(cat);
}
