/*
 * Sets up the label type and label file tables and the procedures that read them, then offers
 * three functions that call those procedures for the printing side. A label file is found by its
 * pair of barcode type and label type, and a stock by its barcode. The registration has to run
 * before the functions, since they reach their procedures by name.
 */
#include "devices/db/BarkodEtiketDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kEtiketTable = QStringLiteral("TBL_STOK_BARKOD_ETIKET");
const QString kDosyaTable = QStringLiteral("TBL_STOK_BARKOD_DOSYA");
} // namespace

void RegisterBarkodEtiketDatabase() {
    // A repeated call ends here, so the tables, references and procedures are added once.
    if (!FirstRegistration(&RegisterBarkodEtiketDatabase))
        return;
    TSchema &schema = TSchema::Company();
    schema.AddTable({kEtiketTable, {C{QStringLiteral("ETIKETADI"), T::Text, 10, true}}, {}});
    schema.AddTable(
        {kDosyaTable,
         {C{QStringLiteral("BARKODTIPID"), T::Integer, 0, true},
          C{QStringLiteral("BARKODETIKETID"), T::Integer, 0, true},
          C{QStringLiteral("DOSYADI"), T::Text, 150, true}},
         {TIndexDef{{QStringLiteral("BARKODTIPID"), QStringLiteral("BARKODETIKETID")}, false}}});
    // A type or a label still named by a file row cannot be deleted.
    schema.AddReference({kDosyaTable, QStringLiteral("BARKODTIPID"),
                         QStringLiteral("TBL_STOK_BARKOD_TIP"), false,
                         QStringLiteral("Barkod Dosya Tanımı")});
    schema.AddReference({kDosyaTable, QStringLiteral("BARKODETIKETID"), kEtiketTable, false,
                         QStringLiteral("Barkod Dosya Tanımı")});

    TProcCatalogue &cat = TProcCatalogue::Company();
    // Both tables must already be in the schema, because the pointer returned by Table is
    // dereferenced at once.
    RegisterCrudProcedures(*schema.Table(kEtiketTable), cat);
    RegisterCrudProcedures(*schema.Table(kDosyaTable), cat);

    // Unset parameters list every row (the definition form); with the pair set
    // the printing takes the first row returned.
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_BARKOD_DOSYA_LIST"),
        {ProcParams::P("@ID", TParamType::Integer),
         ProcParams::P("@BARKODTIPID", TParamType::Integer),
         ProcParams::P("@BARKODETIKETID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The left joins keep a file row in the list even when its type or label name cannot
            // be found.
            QString sql = QStringLiteral(
                "SELECT X.*, BT.TIPADI, BE.ETIKETADI FROM TBL_STOK_BARKOD_DOSYA X "
                "LEFT JOIN TBL_STOK_BARKOD_TIP BT ON BT.ID = X.BARKODTIPID "
                "LEFT JOIN TBL_STOK_BARKOD_ETIKET BE ON BE.ID = X.BARKODETIKETID WHERE 1 = 1");
            std::vector<QVariant> binds;
            // Each set parameter adds its condition and its value in the same pass, which keeps
            // them in step. Type 3 with label 2 gives "AND X.BARKODTIPID = ? AND X.BARKODETIKETID
            // = ?" and the values 3, 2. Only the fixed column names enter the text.
            for (const auto &[param, column] :
                 {std::pair{"@ID", "X.ID"}, std::pair{"@BARKODTIPID", "X.BARKODTIPID"},
                  std::pair{"@BARKODETIKETID", "X.BARKODETIKETID"}}) {
                const QString name = QLatin1String(param);
                if (ctx.IsNull(name))
                    continue;
                sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
                binds.push_back(ctx.Param(name));
            }
            // The order by ID settles which file is used when a pair has several: the one entered
            // with the lowest ID.
            ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
        },
        true});

    // The stock of a barcode for one label row: its price in the price type
    // (the stock's own without one) and the multiplier of the barcode's unit.
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_MAIN_ETIKET_LIST"),
        {ProcParams::Required("@BARKOD", TParamType::String),
         ProcParams::P("@FIYATTIPID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // A price type of 0 or below counts as none, the same as an unset one.
            const bool typed = !ctx.IsNull(QStringLiteral("@FIYATTIPID")) &&
                               ctx.Int64(QStringLiteral("@FIYATTIPID")) > 0;
            std::vector<QVariant> binds;
            QString fiyat = QStringLiteral("M.FIYAT");
            if (typed) {
                // With a price type given, a stock without a price in it yields 0; its own M.FIYAT
                // is not used instead.
                fiyat = QStringLiteral("COALESCE((SELECT F.FIYAT FROM TBL_STOK_FIYAT F WHERE "
                                       "F.STOKID = M.ID AND F.FIYATTIPID = ? ORDER BY F.ID LIMIT "
                                       "1), 0)");
                binds.push_back(ctx.Int64(QStringLiteral("@FIYATTIPID")));
            }
            // The barcode is pushed last because its mark stands in the WHERE, after the price
            // subquery of the select list.
            binds.push_back(ctx.Str(QStringLiteral("@BARKOD")).trimmed());
            // A barcode without a quantity multiplies by 1, and an unknown barcode returns no row.
            ctx.Select(QStringLiteral("SELECT M.ID, M.STOKADI, ") + fiyat +
                           QStringLiteral(" AS FIYAT, COALESCE(B.BARKODMIKTAR, 1) AS BIRIMCARPAN, "
                                          "B.BARKODTIPID FROM TBL_STOK_BARKOD B JOIN "
                                          "TBL_STOK_MAIN M ON M.ID = B.STOKID WHERE B.BARKOD = ?"),
                       binds);
        },
        true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_BARKOD_LIST"),
                          {ProcParams::Required("@BARKOD", TParamType::String)},
                          [](TProcContext &ctx) {
                              ctx.Select(QStringLiteral(
                                             "SELECT M.*, B.BARKOD, B.BARKODTIPID, B.BARKODMIKTAR "
                                             "FROM TBL_STOK_BARKOD B JOIN TBL_STOK_MAIN M ON "
                                             "M.ID = B.STOKID WHERE B.BARKOD = ?"),
                                         {ctx.Str(QStringLiteral("@BARKOD")).trimmed()});
                          },
                          true});
}

QString BarkodDosyasi(TConnection &AConn, int ABarkodTipID, int ABarkodEtiketID) {
    // @ID stays unset, so the search goes by the pair alone.
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_DOSYA_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BARKODTIPID")) = ABarkodTipID;
    sp.ParamByName(QStringLiteral("@BARKODETIKETID")) = ABarkodEtiketID;
    sp.Open();
    return sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("DOSYADI")).AsString();
}

TDataSet BarkodluStok(TConnection &AConn, const QString &ABarkod) {
    TStoredProc stock(&AConn);
    stock.SetProcedureName(QStringLiteral("SP_STOK_MAIN_BARKOD_LIST;1"));
    stock.Parameters.Refresh();
    stock.ParamByName(QStringLiteral("@BARKOD")) = ABarkod;
    stock.Open();
    // The result is held in an object of its own because the procedure object ends with this
    // function; the record position is then set to match the opened one.
    TDataSet row = stock.Data();
    row.SetRecNo(stock.Data().RecNo());
    return row;
}

std::vector<TLookupChoice> EtiketTipleri(TConnection &AConn) {
    TStoredProc sp(&AConn);
    // This list procedure comes from the CRUD registration of the label type table. No parameter
    // is set, so none are refreshed.
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_ETIKET_LIST;1"));
    sp.Open();
    std::vector<TLookupChoice> out;
    // ID and name fill the first two parts of a choice; the third is left empty.
    for (; !sp.Eof(); sp.Next())
        out.push_back({sp.FieldByName(QStringLiteral("ID")).AsString(),
                       sp.FieldByName(QStringLiteral("ETIKETADI")).AsString(), QString()});
    return out;
}
