/*
 * Declares the table that ties a stock to another stock with a ratio and a flag, and registers the
 * procedures that work on it. The create, update and delete side is derived from the table
 * definition, while the list and check procedures have handwritten bodies. Those bodies run only
 * when their procedure is called, taking parameters from the context and answering through its
 * Select.
 */
#include "documents/vouchers/db/StokFireDatabase.h"
#include "core/db/Connection.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

// The two bodies spell this table name out in their SQL, so a rename must change them too.
const QString kTable = QStringLiteral("TBL_STOK_FIRE");

void ListBody(TProcContext &ctx) {
    QString sql = QStringLiteral(
        "SELECT X.*, S.STOKKODU, S.STOKADI, A.STOKKODU AS ALTSTOKKODU, A.STOKADI AS ALTSTOKADI "
        "FROM TBL_STOK_FIRE X JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
        "JOIN TBL_STOK_MAIN A ON A.ID = X.ALTSTOKID");
    std::vector<QVariant> binds;
    // @ID wins over @STOKID: with @ID 7 and @STOKID 12 only X.ID = 7 is applied. With neither,
    // every definition is listed.
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral(" WHERE X.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    } else if (!ctx.IsNull(QStringLiteral("@STOKID"))) {
        sql += QStringLiteral(" WHERE X.STOKID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@STOKID")));
    }
    ctx.Select(sql + QStringLiteral(" ORDER BY S.STOKADI, X.ID"), binds);
}

void KontrolBody(TProcContext &ctx) {
    const std::vector<QVariant> ids =
        IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS"));
    // An empty IN () is not portable SQL, so an empty list runs a query that matches nothing yet
    // still returns the STOKID column.
    if (ids.empty()) {
        ctx.Select(QStringLiteral("SELECT STOKID FROM TBL_STOK_FIRE WHERE 1 = 0"));
        return;
    }
    // Returns which of the given stocks have definitions, each once however many rows it has. Only
    // markers enter the text; three ids give three markers, bound in list order.
    ctx.Select(QStringLiteral("SELECT DISTINCT STOKID FROM TBL_STOK_FIRE WHERE STOKID IN (%1) "
                              "ORDER BY STOKID")
                   .arg(Placeholders(ids.size())),
               ids);
}
} // namespace

void RegisterStokFireDatabase() {
    // A repeated call stops here, before the table and procedures would be added twice.
    if (!FirstRegistration(&RegisterStokFireDatabase))
        return;
    TSchema &schema = TSchema::Company();
    const TTableDef table{kTable,
                          {C{QStringLiteral("STOKID"), T::Integer, 0, true},
                           C{QStringLiteral("ALTSTOKID"), T::Integer, 0, true},
                           DecimalColumn(QStringLiteral("ORAN"), 21, 2, true, 0),
                           C{QStringLiteral("ISFIRE"), T::Boolean, 0, true, false}},
                          {TIndexDef{{QStringLiteral("STOKID")}, false},
                           TIndexDef{{QStringLiteral("ALTSTOKID")}, false}}};
    schema.AddTable(table);
    // A stock's definitions go with it; a stock that is another's part is
    // refused while it is one.
    schema.AddReference({kTable, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), true,
                         QStringLiteral("Stok Fire Tanımı")});
    schema.AddReference({kTable, QStringLiteral("ALTSTOKID"), QStringLiteral("TBL_STOK_MAIN"),
                         false, QStringLiteral("Stok Fire Tanımı")});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIRE_LIST"),
                          {P("@ID", TParamType::Integer), P("@STOKID", TParamType::Integer)},
                          ListBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIRE_KONTROL"),
                          {Required(QStringLiteral("@STOKIDS"), TParamType::String)},
                          KontrolBody,
                          true});
}
