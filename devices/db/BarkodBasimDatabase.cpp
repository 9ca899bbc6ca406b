/*
 * Registers the bulk label list and the produce tag procedure in the company catalogue. BasimList
 * answers the list with a single SELECT put together from its parameters: the list type picks the
 * price source and the date filter, the group type picks the group column and its joins. The SQL
 * text and the bind values grow side by side and must stay in the same order.
 */
#include "devices/db/BarkodBasimDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"

namespace {
using P = TParamType;

void BasimList(TProcContext &ctx) {
    const int listType = ctx.Int(QStringLiteral("@LISTTYPE"));
    // The list types without rows still return the full set of columns, so a caller can read them
    // by name; a column added to the SELECT belongs here too.
    if (listType == 3 || listType == 4 || listType < 0 || listType > 5) {
        ctx.AddResult(TDataSet({QStringLiteral("STOKID"), QStringLiteral("BARKOD"),
                                QStringLiteral("BARKODTIPID"), QStringLiteral("STOKADI"),
                                QStringLiteral("GRUPADI"), QStringLiteral("ESKIFIYAT"),
                                QStringLiteral("YENIFIYAT"), QStringLiteral("ISBARKOD"),
                                QStringLiteral("LOGID"), QStringLiteral("ISINSERT")}));
        return;
    }
    const QVariant fiyatTip = ctx.Param(QStringLiteral("@FIYATTIPID"));
    const int grupTipi =
        ctx.IsNull(QStringLiteral("@GRUPTIPI")) ? 0 : ctx.Int(QStringLiteral("@GRUPTIPI"));
    // Group types 1 to 10 pick a special code, so 3 reads OK.OZELKODID3; any other number falls
    // back to the stock group.
    const bool slot = grupTipi >= 1 && grupTipi <= 10;
    // The slot's column is named by its number, never by text from outside.
    const QString grupColumn =
        slot ? QStringLiteral("OK.OZELKODID%1").arg(grupTipi) : QStringLiteral("M.GRUPID");
    const bool changes = listType == 1 || listType == 5;

    // One value per question mark, pushed in the order the marks appear in the finished text.
    std::vector<QVariant> binds;
    QString sql = QStringLiteral("SELECT M.ID AS STOKID, B.BARKOD, B.BARKODTIPID, M.STOKADI, ");
    sql += slot ? QStringLiteral("G.OZELKOD AS GRUPADI, ") : QStringLiteral("G.GRUPADI, ");
    if (changes) {
        sql += QStringLiteral("COALESCE(L.ESKIFIYAT, 0) AS ESKIFIYAT, L.YENIFIYAT, L.ISBARKOD, "
                              "L.ID AS LOGID, ");
    } else {
        // The price row with the lowest ID counts, and a stock without a price in this type is
        // listed at 0.
        sql += QStringLiteral("0 AS ESKIFIYAT, COALESCE((SELECT F.FIYAT FROM TBL_STOK_FIYAT F "
                              "WHERE F.STOKID = M.ID AND F.FIYATTIPID = ? ORDER BY F.ID LIMIT 1), "
                              "0) AS YENIFIYAT, 0 AS ISBARKOD, NULL AS LOGID, ");
        binds.push_back(fiyatTip);
    }
    // The inner join on the lowest barcode ID keeps a stock with several barcodes to one row and
    // leaves out a stock with none.
    sql += QStringLiteral("0 AS ISINSERT FROM TBL_STOK_MAIN M JOIN TBL_STOK_BARKOD B ON B.ID = "
                          "(SELECT MIN(B2.ID) FROM TBL_STOK_BARKOD B2 WHERE B2.STOKID = M.ID)");
    if (changes) {
        // The dates are tested inside the subquery, so the latest change within them is found: of
        // log rows 5, 8 and 12 with 12 after the end date, 8 is joined. A stock without such a row
        // drops out.
        sql += QStringLiteral(" JOIN TBL_STOK_FIYAT_LOG L ON L.ID = (SELECT MAX(L2.ID) FROM "
                              "TBL_STOK_FIYAT_LOG L2 WHERE L2.STOKID = M.ID AND L2.FIYATTIPID = ? "
                              "AND L2.CREATEDATE >= ? AND L2.CREATEDATE <= ?)");
        binds.push_back(fiyatTip);
        binds.push_back(ctx.Param(QStringLiteral("@ILKTARIH")));
        binds.push_back(ctx.Param(QStringLiteral("@SONTARIH")));
    }
    // The alias OK exists only in this branch, under the same condition that lets grupColumn name
    // it. The left joins keep stocks that have no group.
    if (slot)
        sql += QStringLiteral(" LEFT JOIN TBL_STOK_OZEL_KOD OK ON OK.STOKID = M.ID LEFT JOIN "
                              "TBL_OZEL_KOD_STOK G ON G.ID = ") +
               grupColumn;
    else
        sql += QStringLiteral(" LEFT JOIN TBL_STOK_GRUP G ON G.ID = M.GRUPID");
    sql += QStringLiteral(" WHERE 1 = 1");
    if (listType == 2) {
        sql += QStringLiteral(" AND M.CREATEDATE >= ? AND M.CREATEDATE <= ?");
        binds.push_back(ctx.Param(QStringLiteral("@ILKTARIH")));
        binds.push_back(ctx.Param(QStringLiteral("@SONTARIH")));
    }
    // The alias L is joined for this type as well. A change from 10 to 8 stays, one from 8 to 10
    // goes, and a missing old price is left out even though type 1 shows it as 0.
    if (listType == 5)
        sql += QStringLiteral(" AND L.ESKIFIYAT IS NOT NULL AND L.YENIFIYAT < L.ESKIFIYAT");
    if (!ctx.IsNull(QStringLiteral("@GRUPID"))) {
        sql += QStringLiteral(" AND ") + grupColumn + QStringLiteral(" = ?");
        binds.push_back(ctx.Param(QStringLiteral("@GRUPID")));
    }
    ctx.Select(sql + QStringLiteral(" ORDER BY M.ID"), binds);
}
} // namespace

void RegisterBarkodBasimDatabase() {
    if (!FirstRegistration(&RegisterBarkodBasimDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_BARKOD_BASIM_LIST"),
        {ProcParams::P("@ILKTARIH", P::DateTime), ProcParams::P("@SONTARIH", P::DateTime),
         ProcParams::Required("@FIYATTIPID", P::Integer), ProcParams::P("@LISTTYPE", P::Integer, 0),
         ProcParams::P("@GRUPTIPI", P::Integer, 0), ProcParams::P("@GRUPID", P::Integer)},
        BasimList,
        true});
    cat.Register(
        TProcDef{QStringLiteral("SP_MERKEZ_STOK_KUNYE_UPDATE"), {}, [](TProcContext &) {}});
}
