#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"

#include <QSqlQuery>

namespace {
using ProcParams::Required;

// The addresses of a region that belong to the accounts assigned to a user,
// in route order.
void UserAdresBody(TProcContext &ctx) {
    ctx.Select(
        QStringLiteral("SELECT A.ID AS ADRESID, C.ID AS CARIID, C.CARIKODU, C.CARIADI, A.ROTANO, "
                       "A.ADRES, C.BAKIYE, C.KREDILIMITI, C.RISKLIMITI, C.VERGIDAIRESI, C.VERGINO, "
                       "A.IL, A.ILCE, A.SUBEADI, B.BOLGE, A.POSTAKODU, C.ODEMEGUNU, A.BOLGEID, "
                       "A.TELEFON, A.ISMERKEZ FROM TBL_CARI_ADRES A "
                       "JOIN TBL_CARI_MAIN C ON C.ID = A.CARIID "
                       "LEFT JOIN TBL_BOLGE B ON B.ID = A.BOLGEID "
                       "WHERE A.BOLGEID = ? AND C.ID IN (SELECT UC.CARIID FROM TBL_USER_CARI UC "
                       "WHERE UC.USERID = ?) ORDER BY A.ROTANO, A.ID"),
        {ctx.Int64(QStringLiteral("@BOLGEID")), ctx.Int64(QStringLiteral("@USERID"))});
}

// The route number alone: the address update of the card writes every column,
// so it would empty what the route leaves out.
void RotaUpdateBody(TProcContext &ctx) {
    QSqlQuery &q =
        ctx.Conn.Exec(QStringLiteral("UPDATE TBL_CARI_ADRES SET ROTANO = ? WHERE ID = ?"),
                      {ctx.Int(QStringLiteral("@ROTANO")), ctx.Int64(QStringLiteral("@ID"))});
    const int n = q.numRowsAffected();
    q.finish();
    if (n != 1)
        ctx.Raise(
            QStringLiteral("Cari adresi bulunamadı: %1").arg(ctx.Int64(QStringLiteral("@ID"))));
    ctx.SetReturn(ctx.Int64(QStringLiteral("@ID")));
}
} // namespace

void RegisterCariRotaDatabase() {
    if (!FirstRegistration(&RegisterCariRotaDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_MAIN_USER_ADRES_BROWSE"),
        {Required("@USERID", TParamType::Integer), Required("@BOLGEID", TParamType::Integer)},
        UserAdresBody,
        true});
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_ADRES_ROTANO_UPDATE"),
                 {Required("@ID", TParamType::Integer), Required("@ROTANO", TParamType::Integer)},
                 RotaUpdateBody});
}
