/*
 * Registers the salesmen and their assignments to products and customers: tables, references and
 * the procedures that list, save and delete them. RegisterPlasiyerDatabase declares the salesman
 * table first, then calls RegisterAssignment twice, because both assignment tables have the same
 * shape and differ in the second column, its target and the list body. The list bodies run later,
 * once per call, and share TFilters to turn the given parameters into a WHERE clause.
 */
#include "money/db/PlasiyerDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kMain = QStringLiteral("TBL_PLASIYER_MAIN");
const QString kStok = QStringLiteral("TBL_PLASIYER_STOK");
const QString kCari = QStringLiteral("TBL_PLASIYER_CARI");

// "WHERE A = ? AND B = ?" of the filters that are given.
struct TFilters {
    // Where and Binds grow together in Add, one placeholder with one value. Changing one of them
    // alone would shift the values against the text.
    QString Where;
    std::vector<QVariant> Binds;
    // A parameter left null adds nothing, and with none given Where stays empty and the query
    // returns every row. "@PLASIYERID" 3 without "@STOKID" gives WHERE X.PLASIYERID = ? and the
    // bind 3; when both are given the second follows with AND.
    void Add(const TProcContext &ctx, const char *AParam, const char *AColumn) {
        const QString param = QLatin1String(AParam);
        if (ctx.IsNull(param))
            return;
        Where += (Where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                 QLatin1String(AColumn) + QStringLiteral(" = ?");
        Binds.push_back(ctx.Int64(param));
    }
};

// One salesman by ID (0 matches none) or all, with the linked account.
void MainListBody(TProcContext &ctx) {
    TFilters f;
    f.Add(ctx, "@ID", "X.ID");
    // The column is offered under the quoted name "LIMIT" besides its own, which X.* already
    // brings. The LEFT JOIN keeps a salesman who has no linked account.
    ctx.Select(QStringLiteral("SELECT X.*, X.LIMITTUTARI AS \"LIMIT\", C.CARIKODU, C.CARIADI "
                              "FROM TBL_PLASIYER_MAIN X "
                              "LEFT JOIN TBL_CARI_MAIN C ON C.ID = X.CARIID") +
                   f.Where + QStringLiteral(" ORDER BY X.ID"),
               f.Binds);
}

void StokListBody(TProcContext &ctx) {
    TFilters f;
    f.Add(ctx, "@PLASIYERID", "X.PLASIYERID");
    f.Add(ctx, "@STOKID", "X.STOKID");
    // The inner joins lose no assignment, since both of its columns are required and the row goes
    // when either target goes. The user is joined with LEFT, so a row whose creator is not found
    // is still listed.
    ctx.Select(QStringLiteral("SELECT X.*, P.PLASIYERKODU, P.PLASIYERADI, S.STOKKODU, S.STOKADI, "
                              "X.CREATEUSERID AS USERID, U.USERCODE FROM TBL_PLASIYER_STOK X "
                              "JOIN TBL_PLASIYER_MAIN P ON P.ID = X.PLASIYERID "
                              "JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                              "LEFT JOIN TBL_USER_MAIN U ON U.ID = X.CREATEUSERID") +
                   f.Where + QStringLiteral(" ORDER BY X.ID"),
               f.Binds);
}

// By customer the first assignment comes first: the salesman documents
// propose.
void CariListBody(TProcContext &ctx) {
    TFilters f;
    f.Add(ctx, "@PLASIYERID", "X.PLASIYERID");
    f.Add(ctx, "@CARIID", "X.CARIID");
    // Ordering by the assignment's own ID is what puts the earliest one first, so a caller that
    // takes the first row for a customer depends on it.
    ctx.Select(QStringLiteral("SELECT X.*, P.PLASIYERKODU, P.PLASIYERADI, C.CARIKODU, C.CARIADI "
                              "FROM TBL_PLASIYER_CARI X "
                              "JOIN TBL_PLASIYER_MAIN P ON P.ID = X.PLASIYERID "
                              "JOIN TBL_CARI_MAIN C ON C.ID = X.CARIID") +
                   f.Where + QStringLiteral(" ORDER BY X.ID"),
               f.Binds);
}

// An assignment made twice (two workstations adding the same product) is
// one row; its ID either way.
void RegisterAssignment(const QString &ATable, const QString &AStem, const char *AColumn,
                        const QString &ATarget, const QString &AUsedBy, TProcFunction AList) {
    TSchema &schema = TSchema::Company();
    const QString column = QLatin1String(AColumn);
    // The pair index is led by PLASIYERID and does not help a search by product or customer alone,
    // hence the second index. The pair is also what the insert procedure matches on.
    schema.AddTable(
        {ATable,
         {C{QStringLiteral("PLASIYERID"), T::Integer, 0, true}, C{column, T::Integer, 0, true}},
         {TIndexDef{{QStringLiteral("PLASIYERID"), column}, true}, TIndexDef{{column}, false}}});
    // An assignment goes with its salesman, its product or its customer.
    schema.AddReference({ATable, QStringLiteral("PLASIYERID"), kMain, true, AUsedBy});
    schema.AddReference({ATable, column, ATarget, true, AUsedBy});
    TProcCatalogue &cat = TProcCatalogue::Company();
    const QString param = QStringLiteral("@") + column;
    // The stem gives the three procedure names: PLASIYER_STOK makes SP_PLASIYER_STOK_LIST,
    // SP_PLASIYER_STOK_INSERT and SP_PLASIYER_STOK_DELETE. In the list both parameters may be left
    // out.
    cat.Register(TProcDef{QStringLiteral("SP_%1_LIST").arg(AStem),
                          {P("@PLASIYERID", TParamType::Integer), P(param, TParamType::Integer)},
                          std::move(AList),
                          true});
    // The body runs long after this function has returned, so it captures the names by value.
    cat.Register(TProcDef{
        QStringLiteral("SP_%1_INSERT").arg(AStem),
        {ProcParams::Required("@PLASIYERID", TParamType::Integer),
         ProcParams::Required(param, TParamType::Integer)},
        [ATable, column, param](TProcContext &ctx) {
            // Matches on the two columns and writes the same two, so saving an existing pair again
            // changes neither and returns the ID of its row.
            ctx.SetReturn(TableWriter::Upsert(
                ctx.Conn, *TSchema::Company().Table(ATable), {QStringLiteral("PLASIYERID"), column},
                {{QStringLiteral("PLASIYERID"), ctx.Int64(QStringLiteral("@PLASIYERID"))},
                 {column, ctx.Int64(param)}}));
        }});
    // Takes the ID of the assignment row, as the list or the insert returned it, not the pair.
    cat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(AStem),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          [ATable](TProcContext &ctx) {
                              TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(ATable),
                                                        ctx.Int64(QStringLiteral("@ID")));
                          }});
}
} // namespace

void RegisterPlasiyerDatabase() {
    if (!FirstRegistration(&RegisterPlasiyerDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TTableDef table{
        kMain,
        {C{QStringLiteral("PLASIYERKODU"), T::Text, 20, true},
         C{QStringLiteral("PLASIYERADI"), T::Text, 50, true},
         C{QStringLiteral("ADRES"), T::Text, 150}, C{QStringLiteral("IL"), T::Text, 20},
         C{QStringLiteral("ILCE"), T::Text, 20}, C{QStringLiteral("TELEFON"), T::Text, 20},
         DecimalColumn(QStringLiteral("PRIMYUZDE"), 5, 2, false, 0),
         C{QStringLiteral("ACIKLAMA"), T::Text, 100},
         // The salesman's limit ("LIMIT" is a word of SQL itself).
         DecimalColumn(QStringLiteral("LIMITTUTARI"), 21, 6, false, 0),
         C{QStringLiteral("CARIID"), T::Integer}},
        {TIndexDef{{QStringLiteral("PLASIYERKODU")}, false}}};
    schema.AddTable(table);
    // The linked account is held back from deletion here, whereas an assignment in
    // TBL_PLASIYER_CARI goes away with its customer. The same customer can be named in both ways,
    // and then this reference decides.
    schema.AddReference({kMain, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"), false,
                         QStringLiteral("Plasiyer")});
    RegisterCrudProcedures(table, cat);
    // Comes after RegisterCrudProcedures, which puts the save procedures these checks belong to
    // into the catalogue.
    RequireOnSave(cat, QStringLiteral("PLASIYER_MAIN"),
                  {{"@PLASIYERKODU", "Plasiyer Kodu Boş Geçilemez.!"},
                   {"@PLASIYERADI", "Plasiyer Adı Boş Geçilemez.!"}});
    cat.Register(TProcDef{QStringLiteral("SP_PLASIYER_MAIN_LIST"),
                          {P("@ID", TParamType::Integer)},
                          MainListBody,
                          true});
    // Both assignment tables refer to TBL_PLASIYER_MAIN, which has been declared above by now. The
    // column name passed here also names the procedure parameter, so it has to match the "@STOKID"
    // or "@CARIID" that the list body reads.
    RegisterAssignment(kStok, QStringLiteral("PLASIYER_STOK"), "STOKID",
                       QStringLiteral("TBL_STOK_MAIN"), QStringLiteral("Plasiyer Stoğu"),
                       StokListBody);
    RegisterAssignment(kCari, QStringLiteral("PLASIYER_CARI"), "CARIID",
                       QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("Plasiyer Carisi"),
                       CariListBody);
}
