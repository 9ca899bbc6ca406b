#include "stock/db/StokOzelKodProcedures.h"
#include "core/db/OzelKodDescriptionDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QMap>

namespace {
using namespace ProcParams;
const QString kKodTable = QStringLiteral("TBL_OZEL_KOD_STOK");
const QString kDetayTable = QStringLiteral("TBL_OZEL_KOD_STOK_DETAY");
const QString kDepoTable = QStringLiteral("TBL_DEPO_MAIN");

// The captions of the stock slots as the first caption row of kind "S" names
// them; a slot without one reads "ÖZEL KOD " and its number.
QStringList StockSlotCaptions(TConnection &AConn) {
    QStringList captions;
    for (int i = 1; i <= 10; ++i)
        captions << QStringLiteral("ÖZEL KOD %1").arg(i);
    TDataSet row = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT * FROM TBL_OZEL_KOD_DESCRIPTION WHERE TIP = ? ORDER BY ID LIMIT 1"),
        {QStringLiteral("S")});
    if (row.IsEmpty())
        return captions;
    for (int i = 1; i <= 10; ++i)
        captions[i - 1] = row.FieldByName(QStringLiteral("OZELKOD%1").arg(i)).AsString();
    return captions;
}

void RegisterKodTable(TProcCatalogue &cat) {
    using C = TColumnDef;
    using T = TColumnType;
    TSchema::Company().AddTable({kKodTable,
                                 {C{QStringLiteral("OZELKODNO"), T::Integer, 0, true, 1},
                                  C{QStringLiteral("OZELKOD"), T::Text, 50, true},
                                  DecimalColumn(QStringLiteral("KARYUZDE"), 5, 2, false, 0.0),
                                  C{QStringLiteral("KACGUNLUKSIPARIS"), T::Integer, 0, false, 0},
                                  C{QStringLiteral("STOKDEVIRGUNU"), T::Integer, 0, false, 0}},
                                 {TIndexDef{{QStringLiteral("OZELKODNO")}, false}}});
    RegisterCrudProcedures(*TSchema::Company().Table(kKodTable), cat);

    // Rows come slot by slot, so the values of one slot stand together under
    // its caption.
    const std::vector<TProcParamDef> listParams{P("@ID", TParamType::Integer),
                                                P("@OZELKODNO", TParamType::Integer)};
    auto listBody = [](TProcContext &ctx) {
        QString sql = QStringLiteral("SELECT * FROM TBL_OZEL_KOD_STOK WHERE 1 = 1");
        std::vector<QVariant> binds;
        if (!ctx.IsNull(QStringLiteral("@ID"))) {
            sql += QStringLiteral(" AND ID = ?");
            binds.push_back(ctx.Param(QStringLiteral("@ID")));
        }
        if (!ctx.IsNull(QStringLiteral("@OZELKODNO"))) {
            sql += QStringLiteral(" AND OZELKODNO = ?");
            binds.push_back(ctx.Int(QStringLiteral("@OZELKODNO")));
        }
        const TDataSet rows =
            QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY OZELKODNO, ID"), binds);
        const QStringList captions = StockSlotCaptions(ctx.Conn);
        QStringList columns = rows.Columns();
        columns << QStringLiteral("ACIKLAMA");
        TDataSet result(columns);
        const int slotColumn = rows.ColumnIndex(QStringLiteral("OZELKODNO"));
        for (int r = 0; r < rows.RecordCount(); ++r) {
            std::vector<QVariant> row = rows.Row(r);
            const int slot = row[size_t(slotColumn)].toInt();
            row.push_back(slot >= 1 && slot <= 10 ? captions[slot - 1] : QString());
            result.AddRow(std::move(row));
        }
        ctx.AddResult(std::move(result));
    };
    cat.Register(TProcDef{QStringLiteral("SP_OZEL_KOD_STOK_LIST"), listParams, listBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_OZEL_KOD_STOK_BROWSE"), listParams, listBody, true});
}

// Whether the warehouses' table is declared: it belongs to the current
// accounts, which a program of the stock folder alone does not carry.
bool HasDepoTable() {
    return TSchema::Company().Table(kDepoTable) != nullptr;
}

void RegisterDetayTable(TProcCatalogue &cat) {
    using C = TColumnDef;
    using T = TColumnType;
    TSchema::Company().AddTable(
        {kDetayTable,
         {C{QStringLiteral("OZELKODID"), T::Integer, 0, true},
          C{QStringLiteral("DEPOID"), T::Integer, 0, true},
          C{QStringLiteral("AY"), T::Integer, 0, true},
          DecimalColumn(QStringLiteral("HEDEFCIRO"), 21, 6, false, 0.0)},
         {TIndexDef{{QStringLiteral("OZELKODID"), QStringLiteral("DEPOID"), QStringLiteral("AY")},
                    true}}});
    // A deleted value or warehouse takes its targets with it; they would name
    // a code or a warehouse that no longer exists.
    TSchema::Company().AddReference({kDetayTable, QStringLiteral("OZELKODID"), kKodTable, true,
                                     QStringLiteral("Özel Kod Hedefi")});
    TSchema::Company().AddReference({kDetayTable, QStringLiteral("DEPOID"), kDepoTable, true,
                                     QStringLiteral("Özel Kod Hedefi")});
    const TTableDef detay = *TSchema::Company().Table(kDetayTable);

    // Every warehouse with its twelve months, the code's amounts where it has
    // them and 0 elsewhere; without a code, every warehouse with nothing set.
    // Targets of warehouses not in the warehouses' table (written before the
    // table held its rows to account) come last, so no stored amount is hidden.
    cat.Register(TProcDef{
        QStringLiteral("SP_OZEL_KOD_STOK_DETAY_LIST"),
        {P("@OZELKODID", TParamType::Integer)},
        [](TProcContext &ctx) {
            QMap<qint64, QMap<int, TDecimal>> amounts;
            QList<qint64> order;
            QHash<qint64, QString> names;
            if (HasDepoTable()) {
                const TDataSet depots = QueryToDataSet(
                    ctx.Conn, QStringLiteral("SELECT ID, DEPOADI FROM TBL_DEPO_MAIN ORDER BY ID"),
                    {});
                for (int r = 0; r < depots.RecordCount(); ++r) {
                    const qint64 id = depots.Value(r, QStringLiteral("ID")).AsLargeInt();
                    order << id;
                    names.insert(id, depots.Value(r, QStringLiteral("DEPOADI")).AsString());
                }
            }
            if (!ctx.IsNull(QStringLiteral("@OZELKODID"))) {
                const TDataSet rows =
                    QueryToDataSet(ctx.Conn,
                                   QStringLiteral("SELECT DEPOID, AY, HEDEFCIRO FROM "
                                                  "TBL_OZEL_KOD_STOK_DETAY WHERE OZELKODID = ? "
                                                  "ORDER BY DEPOID, AY"),
                                   {ctx.Int64(QStringLiteral("@OZELKODID"))});
                for (int r = 0; r < rows.RecordCount(); ++r) {
                    const qint64 depo = rows.Value(r, QStringLiteral("DEPOID")).AsLargeInt();
                    if (!order.contains(depo))
                        order << depo;
                    amounts[depo][rows.Value(r, QStringLiteral("AY")).AsInteger()] =
                        rows.Value(r, QStringLiteral("HEDEFCIRO")).AsDecimal();
                }
            }
            TDataSet result(QStringList{QStringLiteral("DEPOID"), QStringLiteral("DEPOADI"),
                                        QStringLiteral("AY"), QStringLiteral("HEDEFCIRO")});
            for (qint64 depo : order)
                for (int ay = 1; ay <= 12; ++ay)
                    result.AddRow({depo, names.value(depo), ay,
                                   QVariant::fromValue(amounts.value(depo).value(ay, TDecimal()))});
            ctx.AddResult(std::move(result));
        },
        true});

    // One amount per code, warehouse and month: changed where it exists and
    // added otherwise; the unique key keeps two workstations saving the same
    // code from both adding it.
    cat.Register(TProcDef{
        QStringLiteral("SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE"),
        {Required("@OZELKODID", TParamType::Integer), Required("@AY", TParamType::Integer),
         Required("@DEPOID", TParamType::Integer), P("@HEDEFCIRO", TParamType::Decimal, 0.0)},
        [detay](TProcContext &ctx) {
            const qint64 kod = ctx.Int64(QStringLiteral("@OZELKODID"));
            const qint64 depo = ctx.Int64(QStringLiteral("@DEPOID"));
            const int ay = ctx.Int(QStringLiteral("@AY"));
            if (ay < 1 || ay > 12)
                ctx.Raise(QStringLiteral("Geçersiz Ay : %1").arg(ay));
            const QVariant tutar =
                ctx.IsNull(QStringLiteral("@HEDEFCIRO"))
                    ? QVariant(0.0)
                    : QVariant::fromValue(ctx.Decimal(QStringLiteral("@HEDEFCIRO")));
            ctx.SetReturn(TableWriter::Upsert(
                ctx.Conn, detay,
                {QStringLiteral("OZELKODID"), QStringLiteral("DEPOID"), QStringLiteral("AY")},
                {{QStringLiteral("OZELKODID"), kod},
                 {QStringLiteral("DEPOID"), depo},
                 {QStringLiteral("AY"), ay},
                 {QStringLiteral("HEDEFCIRO"), tutar}}));
        }});
}
} // namespace

void RegisterStokOzelKodDatabase() {
    if (!FirstRegistration(&RegisterStokOzelKodDatabase))
        return;
    RegisterOzelKodDescriptionDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterKodTable(cat);
    RegisterDetayTable(cat);
}
