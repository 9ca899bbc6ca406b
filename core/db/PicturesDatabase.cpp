#include "core/db/PicturesDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RightsDatabase.h"
#include "core/db/Schema.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;

// The file dialog allows longer paths than the link keeps; a longer one is
// refused rather than cut, since a cut path names another file.
constexpr int kResimSize = 255;

using ProcParams::P;

using ProcParams::Required;

const TTableDef &ResimTable() {
    return *TSchema::Company().Table(QStringLiteral("TBL_FORMS_RESIM"));
}

void RegisterPictures(TProcCatalogue &cat) {
    TSchema::Company().AddTable(
        {QStringLiteral("TBL_FORMS_RESIM"),
         {C{QStringLiteral("FORMID"), T::Integer, 0, true},
          C{QStringLiteral("BELGEID"), T::Integer, 0, true},
          C{QStringLiteral("RESIM"), T::Text, kResimSize}},
         {TIndexDef{{QStringLiteral("FORMID"), QStringLiteral("BELGEID")}, true}}});

    cat.Register(TProcDef{
        QStringLiteral("SP_FORMS_RESIM_LIST"),
        {Required("@FORMID", TParamType::Integer), Required("@BELGEID", TParamType::Integer)},
        [](TProcContext &ctx) {
            ctx.Select(
                QStringLiteral("SELECT ID, FORMID, BELGEID, RESIM FROM TBL_FORMS_RESIM "
                               "WHERE FORMID = ? AND BELGEID = ?"),
                {ctx.Param(QStringLiteral("@FORMID")), ctx.Param(QStringLiteral("@BELGEID"))});
        },
        true});

    // One link per document: a second file replaces the first.
    cat.Register(TProcDef{
        QStringLiteral("SP_FORMS_RESIM_INSERT_UPDATE"),
        {Required("@FORMID", TParamType::Integer), Required("@BELGEID", TParamType::Integer),
         Required("@RESIM", TParamType::String)},
        [](TProcContext &ctx) {
            const QString resim = ctx.Str(QStringLiteral("@RESIM")).trimmed();
            if (resim.isEmpty())
                ctx.Raise(QStringLiteral("Resim dosyası belirtilmemiş."));
            if (resim.size() > kResimSize)
                ctx.Raise(QStringLiteral("Resim dosyasının yolu %1 karakterden uzun olamaz.")
                              .arg(kResimSize));
            // Two workstations linking a file to the same document at once:
            // the later link replaces the earlier one, neither fails.
            ctx.SetReturn(TableWriter::Upsert(
                ctx.Conn, ResimTable(), {QStringLiteral("FORMID"), QStringLiteral("BELGEID")},
                {{QStringLiteral("FORMID"), ctx.Param(QStringLiteral("@FORMID"))},
                 {QStringLiteral("BELGEID"), ctx.Param(QStringLiteral("@BELGEID"))},
                 {QStringLiteral("RESIM"), resim}}));
        }});

    cat.Register(TProcDef{
        QStringLiteral("SP_FORMS_RESIM_DELETE"),
        {Required("@FORMID", TParamType::Integer), Required("@BELGEID", TParamType::Integer)},
        [](TProcContext &ctx) {
            ctx.Conn
                .Exec(
                    QStringLiteral("DELETE FROM TBL_FORMS_RESIM WHERE FORMID = ? AND BELGEID = ?"),
                    {ctx.Param(QStringLiteral("@FORMID")), ctx.Param(QStringLiteral("@BELGEID"))})
                .finish();
        }});
}

// Appends a condition with its value unless the caller left the parameter unset.
void AddCondition(TProcContext &ctx, const char *param, const QString &condition, QString &sql,
                  std::vector<QVariant> &binds) {
    const QString name = QLatin1String(param);
    if (ctx.IsUnset(name) || ctx.IsNull(name))
        return;
    sql += QStringLiteral(" AND ") + condition;
    binds.push_back(ctx.Param(name));
}

void RegisterLogBrowse(TProcCatalogue &cat) {
    // The change-log rows of one form, or of all when "@FORMID" is unset, oldest
    // first. The code patterns come with "%" as the wildcard and match without
    // regard to case on both databases.
    cat.Register(TProcDef{
        QStringLiteral("SP_LOG_BROWSE"),
        {P("@FORMID", TParamType::Integer), P("@USERID", TParamType::Integer),
         P("@ILKTARIH", TParamType::DateTime), P("@SONTARIH", TParamType::DateTime),
         P("@ISLEMTIPI", TParamType::String), P("@ONCEKIKOD", TParamType::String),
         P("@YENIKOD", TParamType::String)},
        [](TProcContext &ctx) {
            QString sql = QStringLiteral(
                "SELECT L.ID, L.FORMID, F.ACIKLAMA AS FORM, "
                "CASE L.ISLEMTIPI WHEN 'I' THEN 'Yeni Kayıt' WHEN 'U' THEN 'Düzenleme' "
                "WHEN 'D' THEN 'Silme' ELSE '' END AS ISLEMTIPIACIKLAMA, "
                "L.ISLEMTIPI, L.ONCEKIKOD, L.YENIKOD, L.USERID, U.USERCODE, L.ISLEMTARIHI "
                "FROM TBL_LOG L LEFT JOIN TBL_FORMS F ON F.ID = L.FORMID "
                "LEFT JOIN TBL_USER_MAIN U ON U.ID = L.USERID WHERE 1 = 1");
            std::vector<QVariant> binds;
            AddCondition(ctx, "@FORMID", QStringLiteral("L.FORMID = ?"), sql, binds);
            AddCondition(ctx, "@USERID", QStringLiteral("L.USERID = ?"), sql, binds);
            AddCondition(ctx, "@ILKTARIH", QStringLiteral("L.ISLEMTARIHI >= ?"), sql, binds);
            AddCondition(ctx, "@SONTARIH", QStringLiteral("L.ISLEMTARIHI <= ?"), sql, binds);
            AddCondition(ctx, "@ISLEMTIPI", QStringLiteral("L.ISLEMTIPI = ?"), sql, binds);
            for (const char *code : {"ONCEKIKOD", "YENIKOD"}) {
                const QString param = QLatin1Char('@') + QLatin1String(code);
                if (ctx.IsUnset(param) || ctx.IsNull(param))
                    continue;
                // A backslash is a character of the code, not an escape.
                sql += QStringLiteral(" AND ") +
                       TextMatchSql(
                           ctx.Conn, QStringLiteral("TBL_LOG"), QStringLiteral("L"),
                           QLatin1String(code),
                           ctx.Str(param).replace(QLatin1Char('\\'), QLatin1String("\\\\")), binds);
            }
            ctx.Select(sql + QStringLiteral(" ORDER BY L.ISLEMTARIHI, L.ID"), binds);
        },
        true});
}
} // namespace

void RegisterPicturesDatabase() {
    if (!FirstRegistration(&RegisterPicturesDatabase))
        return;
    // The change log and the form catalogue it joins are declared there.
    RegisterRightsDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterPictures(cat);
    RegisterLogBrowse(cat);
}
