/*
 * Adds the company tables for scales, colours and assortments to the schema and registers the
 * procedures that read and write them. Each helper puts its tables into TSchema::Company() first
 * and then fills the catalogue, because the generated procedures take their table from the schema.
 * One routine serves both scales and builds its names from a stem. Assortment rows point at rows
 * of the size scale, so the assortment queries join the BEDEN tables. The public function runs the
 * helpers once and then ties the stock table to colours, sizes and dimensions.
 */
#include "textile/db/TextileCodesDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace ProcParams;

// The assortment queries below spell their table names out in the SQL, so renaming a table means
// changing the constant and those texts together.
const QString kRenkTable = QStringLiteral("TBL_RENK_TIP");
const QString kAsortiTable = QStringLiteral("TBL_ASORTI_MAIN");
const QString kAsortiDetayTable = QStringLiteral("TBL_ASORTI_DETAY");

// Stem BEDEN gives TBL_BEDEN_MAIN. The scales and the references to them both take the name from
// here.
QString MainTable(const QString &AStem) {
    return QStringLiteral("TBL_%1_MAIN").arg(AStem);
}
QString DetayTable(const QString &AStem) {
    return QStringLiteral("TBL_%1_DETAY").arg(AStem);
}

// A scale (sizes "BEDEN", dimensions "KAVALA"): the scale with its code and
// description, and its rows of numbers. The rows come in the order they were
// entered, which is also the order the detail page moves through them.
void RegisterScale(TProcCatalogue &cat, const QString &AStem) {
    // For BEDEN these are TBL_BEDEN_MAIN, TBL_BEDEN_DETAY and BEDENID. The last names the key
    // column in the rows and, with an @ in front, the list procedure's parameter.
    const QString main = MainTable(AStem);
    const QString detay = DetayTable(AStem);
    const QString parent = AStem + QStringLiteral("ID");
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {main,
         {C{QStringLiteral("KOD"), T::Text, 10, true}, C{QStringLiteral("ACIKLAMA"), T::Memo}},
         {TIndexDef{{QStringLiteral("KOD")}, false}}});
    // The index on parent and ID matches the list procedure, which filters on the parent and sorts
    // by ID.
    schema.AddTable(
        {detay,
         {C{parent, T::Integer, 0, true}, C{QStringLiteral("NUMARASI"), T::Text, 20, true}},
         {TIndexDef{{parent, QStringLiteral("ID")}, false}}});
    // The rows go with their scale; a row that something names keeps both.
    schema.AddReference({detay, parent, main, true, QString()});
    // The results of Table() are dereferenced, so both tables must have been added by now.
    RegisterCrudProcedures(*schema.Table(main), cat);
    RegisterCrudProcedures(*schema.Table(detay), cat);

    // Common start of both queries. The three-argument arg() fills both uses of %1 and leaves no
    // placeholder behind, so each procedure can append its own ending. The inner join gives a row
    // only together with its scale.
    const QString select =
        QStringLiteral("SELECT D.ID, D.%1, M.KOD, M.ACIKLAMA, D.NUMARASI, D.CREATEDATE, "
                       "D.CREATEUSERID, D.CHANGEDATE, D.CHANGEUSERID FROM %2 D JOIN %3 M ON M.ID "
                       "= D.%1")
            .arg(parent, detay, main);
    const QString param = QStringLiteral("@") + parent;
    // The rows of one scale; none for 0 (no scale chosen).
    cat.Register(TProcDef{
        QStringLiteral("SP_%1_DETAY_LIST").arg(AStem),
        {P(param, TParamType::Integer, 0)},
        [select, parent, param](TProcContext &ctx) {
            // Here arg() applies to the WHERE text alone, as the call binds before the plus. The
            // scale's id goes in as a bound value. The lambda holds copies of its strings because
            // it runs after RegisterScale has returned.
            ctx.Select(select + QStringLiteral(" WHERE D.%1 = ? ORDER BY D.ID").arg(parent),
                       {ctx.Int64(param)});
        },
        true});
    // Every row with its scale, for the stock card's pickers.
    cat.Register(TProcDef{QStringLiteral("SP_%1_DETAY_BROWSE").arg(AStem),
                          {},
                          [select, parent](TProcContext &ctx) {
                              // M.ID stands between code and row so that two scales with the same
                              // code do not get their rows mixed.
                              ctx.Select(select + QStringLiteral(" ORDER BY M.KOD, M.ID, D.ID"));
                          },
                          true});
}

void RegisterRenk(TProcCatalogue &cat) {
    TSchema::Company().AddTable(
        {kRenkTable,
         {C{QStringLiteral("KOD"), T::Text, 10, true}, C{QStringLiteral("ACIKLAMA"), T::Memo},
          C{QStringLiteral("RENK"), T::Text, 50}},
         {TIndexDef{{QStringLiteral("KOD")}, false}}});
    RegisterCrudProcedures(*TSchema::Company().Table(kRenkTable), cat);
}

void RegisterAsorti(TProcCatalogue &cat) {
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {kAsortiTable,
         {C{QStringLiteral("KOD"), T::Text, 10, true}, C{QStringLiteral("ACIKLAMA"), T::Memo},
          C{QStringLiteral("BEDENID"), T::Integer, 0, true}},
         {TIndexDef{{QStringLiteral("KOD")}, false}}});
    schema.AddTable({kAsortiDetayTable,
                     {C{QStringLiteral("ASORTIID"), T::Integer, 0, true},
                      C{QStringLiteral("BEDENDETAYID"), T::Integer, 0, true},
                      DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, true, 0)},
                     {TIndexDef{{QStringLiteral("ASORTIID"), QStringLiteral("ID")}, false}}});
    // Only the reference from the rows to their assortment passes true, so the rows go with it as
    // a scale's rows do. The two references to the size tables pass false: a size scale or size
    // row stays while an assortment names it.
    schema.AddReference({kAsortiTable, QStringLiteral("BEDENID"),
                         MainTable(QStringLiteral("BEDEN")), false,
                         QStringLiteral("Asorti Tanımı")});
    schema.AddReference(
        {kAsortiDetayTable, QStringLiteral("ASORTIID"), kAsortiTable, true, QString()});
    schema.AddReference({kAsortiDetayTable, QStringLiteral("BEDENDETAYID"),
                         DetayTable(QStringLiteral("BEDEN")), false,
                         QStringLiteral("Asorti Tanımı")});
    // Only the main table gets the generated set; the rows have their own list, delete and insert
    // below.
    RegisterCrudProcedures(*schema.Table(kAsortiTable), cat);

    cat.Register(
        TProcDef{QStringLiteral("SP_ASORTI_MAIN_LIST"),
                 {P("@ID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     // The scale's description is renamed because X.* already brings an ACIKLAMA.
                     // The left join keeps an assortment in the list even where no scale matches.
                     const QString select = QStringLiteral(
                         "SELECT X.*, B.ACIKLAMA AS BEDENACIKLAMA FROM TBL_ASORTI_MAIN X LEFT JOIN "
                         "TBL_BEDEN_MAIN B ON B.ID = X.BEDENID");
                     // A null @ID lists all assortments; a given id yields that one, or no row if
                     // it does not exist.
                     if (ctx.IsNull(QStringLiteral("@ID")))
                         ctx.Select(select + QStringLiteral(" ORDER BY X.ID"));
                     else
                         ctx.Select(select + QStringLiteral(" WHERE X.ID = ? ORDER BY X.ID"),
                                    {ctx.Int64(QStringLiteral("@ID"))});
                 },
                 true});
    cat.Register(
        TProcDef{QStringLiteral("SP_ASORTI_DETAY_LIST"),
                 {Required("@ASORTIID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     // The size text is read from TBL_BEDEN_DETAY and not stored with the
                     // assortment, so a changed size shows up here at once.
                     ctx.Select(QStringLiteral(
                                    "SELECT A.ID, A.ASORTIID, A.BEDENDETAYID, D.NUMARASI, A.MIKTAR "
                                    "FROM TBL_ASORTI_DETAY A JOIN TBL_BEDEN_DETAY D ON D.ID = "
                                    "A.BEDENDETAYID WHERE A.ASORTIID = ? ORDER BY A.ID"),
                                {ctx.Int64(QStringLiteral("@ASORTIID"))});
                 },
                 true});
    // Every row of the assortment: the save writes its rows anew.
    cat.Register(TProcDef{
        QStringLiteral("SP_ASORTI_DETAY_DELETE"),
        {Required("@ASORTIID", TParamType::Integer)},
        [](TProcContext &ctx) {
            const TTableDef &t = *TSchema::Company().Table(kAsortiDetayTable);
            // The ids are collected first, then each row is deleted on its own through
            // TableWriter. An assortment without rows leaves the loop nothing to do.
            const TDataSet rows = QueryToDataSet(
                ctx.Conn, QStringLiteral("SELECT ID FROM TBL_ASORTI_DETAY WHERE ASORTIID = ?"),
                {ctx.Int64(QStringLiteral("@ASORTIID"))});
            for (int r = 0; r < rows.RecordCount(); ++r)
                TableWriter::Delete(ctx.Conn, t, rows.Value(r, QStringLiteral("ID")).AsLargeInt());
        }});
    cat.Register(
        TProcDef{QStringLiteral("SP_ASORTI_DETAY_INSERT"),
                 {Required("@ASORTIID", TParamType::Integer),
                  Required("@BEDENDETAYID", TParamType::Integer), Decimal("@MIKTAR", 21, 6, 0)},
                 [](TProcContext &ctx) {
                     // Adds one row per call, so an assortment of five sizes takes five calls. The
                     // 21, 6 and 0 of @MIKTAR repeat the column's definition and must change with
                     // it.
                     const TTableDef &t = *TSchema::Company().Table(kAsortiDetayTable);
                     InsertRecord(ctx, t, RecordValues(t, ctx, false));
                 }});
}
} // namespace

void RegisterTextileCodesDatabase() {
    // Lets the body run on the first call only, so tables, references and procedures are not added
    // twice.
    if (!FirstRegistration(&RegisterTextileCodesDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterScale(cat, QStringLiteral("BEDEN"));
    RegisterScale(cat, QStringLiteral("KAVALA"));
    RegisterRenk(cat);
    RegisterAsorti(cat);
    // A stock's colour, size and dimension stay while a stock names them.
    for (const auto &[column, target] :
         {std::pair{"RENKID", kRenkTable}, std::pair{"BEDENDETAYID", DetayTable("BEDEN")},
          std::pair{"KAVALADETAYID", DetayTable("KAVALA")}})
        TSchema::Company().AddReference({QStringLiteral("TBL_STOK_MAIN"), QLatin1String(column),
                                         target, false, QStringLiteral("Stok Kartı")});
}
