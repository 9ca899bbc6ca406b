/*
 * Declares the table that ties a main stock to the stocks it is made of and registers the
 * procedures over its rows. The public function does everything in one call: schema first, then
 * the ordinary row procedures through the shared helper, then two reads written out by hand that
 * only select. In those two reads alias A is the main stock and S the related one.
 */
#include "stock/db/StokKartIliskiDatabase.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "stock/db/StokRowProcedures.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;
using namespace StokRowProcedures;

// The SELECT texts below spell this name out again, so a rename has to reach them too.
const QString kTable = QStringLiteral("TBL_STOK_ILISKI");

// "@STOKIDS" is a comma list of stock IDs; what is not a number names no stock.
std::vector<QVariant> IdList(const QString &text) {
    return IdValues(SplitIdList(text, QString()));
}
} // namespace

void RegisterStokKartIliskiDatabase() {
    if (!FirstRegistration(&RegisterStokKartIliskiDatabase))
        return;
    // Neither index is unique, so the same pair of stocks can be stored more than once. There is
    // one for each side because the check below searches by either column.
    TSchema::Company().AddTable({kTable,
                                 {C{QStringLiteral("STOKID"), T::Integer, 0, true},
                                  C{QStringLiteral("ILISKILISTOKID"), T::Integer, 0, true},
                                  DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, true, 0),
                                  DecimalColumn(QStringLiteral("ANAMALFIYATI"), 21, 6, true, 0),
                                  DecimalColumn(QStringLiteral("FIYAT"), 21, 6, true, 0)},
                                 {TIndexDef{{QStringLiteral("STOKID")}, false},
                                  TIndexDef{{QStringLiteral("ILISKILISTOKID")}, false}}});
    // A relation goes with either of its stocks.
    for (const char *column : {"STOKID", "ILISKILISTOKID"})
        TSchema::Company().AddReference({kTable, QLatin1String(column),
                                         QStringLiteral("TBL_STOK_MAIN"), true,
                                         QStringLiteral("İlişkili Stok")});
    // STOKID is not among the fields because the helper handles the owning stock itself. Amounts
    // left unset are written as 0, while the related stock has no such default.
    RegisterStokRowProcedures(
        QStringLiteral("STOK_ILISKI"), kTable,
        {{"ILISKILISTOKID", TParamType::Integer},
         {"MIKTAR", TParamType::Decimal, 0.0},
         {"ANAMALFIYATI", TParamType::Decimal, 0.0},
         {"FIYAT", TParamType::Decimal, 0.0}},
        QStringLiteral(
            "SELECT X.*, S.STOKKODU AS ILISKILISTOKKODU, S.STOKADI AS ILISKILISTOKADI "
            "FROM TBL_STOK_ILISKI X LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.ILISKILISTOKID"));

    // The relations of the given stocks either way, one row each: the shares of a
    // main price that a change of either price may upset.
    TProcCatalogue::Company().Register(TProcDef{
        QStringLiteral("SP_STOK_ILISKI_KONTROL"),
        {ProcParams::P("@STOKIDS", TParamType::String, QString())},
        [](TProcContext &ctx) {
            std::vector<QVariant> ids = IdList(ctx.Str(QStringLiteral("@STOKIDS")));
            // The text stops at WHERE, so both branches below must add a condition.
            QString sql = QStringLiteral(
                "SELECT X.ID, X.STOKID AS ANASTOKID, A.STOKKODU AS ANASTOKKODU, "
                "A.STOKADI AS ANASTOKADI, X.ILISKILISTOKID, S.STOKKODU AS ILISKILISTOKKODU, "
                "S.STOKADI AS ILISKILISTOKADI, X.MIKTAR, X.ANAMALFIYATI, X.FIYAT "
                "FROM TBL_STOK_ILISKI X JOIN TBL_STOK_MAIN A ON A.ID = X.STOKID "
                "JOIN TBL_STOK_MAIN S ON S.ID = X.ILISKILISTOKID WHERE ");
            // An empty IN list is not valid in PostgreSQL; a condition that is never true gives an
            // empty result with the same columns.
            if (ids.empty())
                sql += QStringLiteral("1 = 0");
            else {
                const QString marks =
                    QStringList(qsizetype(ids.size()), QStringLiteral("?")).join(QLatin1Char(','));
                // Both %1 marks are filled by the one arg call, so the statement holds two
                // placeholders per ID. For the IDs 5 and 8 it reads IN (?,?) OR IN (?,?) and needs
                // the values 5, 8, 5, 8.
                sql += QStringLiteral("X.ILISKILISTOKID IN (%1) OR X.STOKID IN (%1)").arg(marks);
                // The copy is needed: inserting a vector's own range into itself is undefined, as
                // growing it invalidates the iterators.
                const std::vector<QVariant> once = ids;
                ids.insert(ids.end(), once.begin(), once.end());
            }
            ctx.Select(sql + QStringLiteral(" ORDER BY X.STOKID, X.ID"), ids);
        },
        true});

    // Every relation between a main stock and a stock it is made of, with both
    // prices and the related stock's balance.
    TProcCatalogue::Company().Register(TProcDef{
        QStringLiteral("SP_STOK_MAIN_ILISKI_BROWSE"),
        {},
        [](TProcContext &ctx) {
            // The balance is a subquery per relation, so a stock's many movements do not multiply
            // the rows. Movements in of 10 and out of 3 and 2 give 5, over all depots; a stock
            // without movements gives 0.
            ctx.Select(QStringLiteral(
                "SELECT X.ID, X.STOKID, A.STOKKODU, A.STOKADI, A.FIYAT AS STOKFIYATI, "
                "X.ILISKILISTOKID, S.STOKKODU AS ILISKILISTOKKODU, S.STOKADI AS ILISKILISTOKADI, "
                "X.FIYAT AS ILISKILISTOKFIYATI, X.MIKTAR, "
                "(SELECT COALESCE(SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)), 0) FROM "
                "TBL_STOK_HAREKET H "
                "WHERE H.STOKID = X.ILISKILISTOKID) AS ILISKILISTOKBAKIYE "
                "FROM TBL_STOK_ILISKI X JOIN TBL_STOK_MAIN A ON A.ID = X.STOKID "
                "JOIN TBL_STOK_MAIN S ON S.ID = X.ILISKILISTOKID ORDER BY A.STOKKODU, X.ID"));
        },
        true});
}
