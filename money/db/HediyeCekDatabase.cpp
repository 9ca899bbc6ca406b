/*
 * Declares the gift voucher table with its branch references and registers the procedures that
 * write and list it. The table enters the company schema first, since the insert and update
 * handlers look it up there when they run. Both list procedures share one body, which returns a
 * single voucher or all of them.
 */
#include "money/db/HediyeCekDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kTable = QStringLiteral("TBL_HEDIYE_CEK");

// Both branches by their codes, and who wrote the voucher; "@ID" only when given.
void ListBody(TProcContext &ctx) {
    // TBL_SUBE_MAIN is joined twice because the branch that issued a voucher and the one that took
    // it can differ. The left joins keep a voucher in the list while its KULLANILANSUBEID is still
    // NULL.
    QString sql = QStringLiteral(
        "SELECT X.*, S.SUBEKODU, K.SUBEKODU AS KULLANILANSUBEKODU, X.CREATEDATE AS BELGESAATI, "
        "U.USERCODE AS CREATEUSERCODE FROM TBL_HEDIYE_CEK X"
        " LEFT JOIN TBL_SUBE_MAIN S ON S.ID = X.SUBEID"
        " LEFT JOIN TBL_SUBE_MAIN K ON K.ID = X.KULLANILANSUBEID"
        " LEFT JOIN TBL_USER_MAIN U ON U.ID = X.CREATEUSERID");
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral(" WHERE X.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
}
} // namespace

void RegisterHediyeCekDatabase() {
    // A repeated call ends here, so the table and its procedures are registered once.
    if (!FirstRegistration(&RegisterHediyeCekDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();

    // One number is one voucher: a number given twice could be redeemed twice.
    const TTableDef table{kTable,
                          {C{QStringLiteral("CEKNO"), T::Text, 20, true},
                           C{QStringLiteral("SUBEID"), T::Integer, 0, true},
                           C{QStringLiteral("VERILDIGITARIH"), T::DateTime},
                           C{QStringLiteral("KULLANILANSUBEID"), T::Integer},
                           C{QStringLiteral("KULLANILDIGITARIH"), T::DateTime},
                           C{QStringLiteral("FISFATURANO"), T::Text, 20},
                           C{QStringLiteral("ACIKLAMA"), T::Text, 200}},
                          {TIndexDef{{QStringLiteral("CEKNO")}, true},
                           TIndexDef{{QStringLiteral("SUBEID")}, false},
                           TIndexDef{{QStringLiteral("KULLANILANSUBEID")}, false}}};
    schema.AddTable(table);
    // A branch is named in two roles, and each needs its own reference. With false the vouchers do
    // not go with a deleted branch; the last text is what a refusal calls them.
    for (const char *column : {"SUBEID", "KULLANILANSUBEID"})
        schema.AddReference({kTable, QLatin1String(column), QStringLiteral("TBL_SUBE_MAIN"), false,
                             QStringLiteral("Hediye Çeki")});
    RegisterCrudProcedures(table, cat);

    const QStringList required{QStringLiteral("CEKNO"), QStringLiteral("SUBEID")};
    cat.Register(TProcDef{QStringLiteral("SP_HEDIYE_CEK_INSERT"),
                          RecordParams(table, false, required), [](TProcContext &ctx) {
                              // The definition is fetched by name on each call, because the local
                              // table above no longer exists when the handler runs.
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
    // The form leaves out the use fields of an open voucher and the date of
    // issue it does not show: the update empties what it is not given.
    cat.Register(TProcDef{QStringLiteral("SP_HEDIYE_CEK_UPDATE"),
                          RecordParams(table, true, required), [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
    cat.Register(TProcDef{
        QStringLiteral("SP_HEDIYE_CEK_LIST"), {P("@ID", TParamType::Integer)}, ListBody, true});
    cat.Register(TProcDef{
        QStringLiteral("SP_HEDIYE_CEK_BROWSE"), {P("@ID", TParamType::Integer)}, ListBody, true});
}
