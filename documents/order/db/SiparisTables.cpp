// The order tables as declared: columns in the order the save sends their
// parameters, references, indexes.
#include "core/db/Schema.h"
#include "documents/db/TradeLineDatabase.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/order/db/SiparisDeclarations.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

void Refer(const QString &ATable, const char *AColumn, const QString &ATarget, bool ACascade,
           const char *AUsedBy) {
    TSchema::Company().AddReference(
        {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
}

// The values of a stock or model line in the save's order; a model line
// names its model and has no cost price, previous cost or source line. The
// warehouse the line is ordered for (the order's) comes last.
std::vector<TColumnDef> LineColumns(const char *AItemColumn, bool AStockLine) {
    std::vector<TColumnDef> extra;
    if (AStockLine)
        extra = {TradeAmount("MALIYETFIYATI"), TradeAmount("ONCEKIMALIYETFIYATI"),
                 // The head-office or branch order line this line was made from.
                 C{QStringLiteral("SIPARISDETAYID"), T::Integer}};
    std::vector<TColumnDef> columns = TradeLineColumns(AItemColumn, extra);
    columns.push_back(C{QStringLiteral("DEPOID"), T::Integer});
    return columns;
}
} // namespace

void DeclareSiparisTables() {
    using namespace SiparisTables;
    TSchema &schema = TSchema::Company();
    std::vector<TColumnDef> header = TradeHeaderColumns();
    header.insert(
        header.end(),
        {C{QStringLiteral("TESLIMTARIHI"), T::DateTime}, C{QStringLiteral("ACIKLAMA"), T::Memo},
         TradeAmount("ISKONTO1"), TradeAmount("ISKONTO2"), TradeAmount("ISKONTO3"),
         TradeAmount("ISKONTOTUTAR"), DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
         TradeAmount("DOVIZTUTARI"), TradeAmount("KDVTUTARI"), TradeAmount("INDIRIMTUTARI"),
         TradeAmount("ARTTIRIMTUTARI"), TradeAmount("ARATOPLAM"), TradeAmount("TOPLAMTUTAR"),
         C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
         C{QStringLiteral("ISOTOMATIK"), T::Boolean, 0, false, 0}});
    schema.AddTable(
        {Main,
         header,
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEKODU")}, false},
          TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("HAREKETTIPID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}, false},
          TIndexDef{{QStringLiteral("DEPOID"), QStringLiteral("DURUMU")}, false}}});
    schema.AddTable({Detay,
                     LineColumns("STOKID", true),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("STOKID"), QStringLiteral("DEPOID")}, false},
                      TIndexDef{{QStringLiteral("SIPARISDETAYID")}, false}}});
    // The approved head-office quantity of a line filled from the head-office
    // warehouse order report.
    schema.AddTable(
        {DetayFark,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer, 0, true}, TradeAmount("MIKTAR", true)},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    schema.AddTable({ModelDetay,
                     LineColumns("MODELID", false),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("MODELID")}, false}}});
    DeclareTradeDocumentTables({Main, Detay, ModelDetay, ModelStok, TalepDonusum, "SIPTYPE",
                                "Sipariş", "Sipariş Kalemi", "Sipariş Model Kalemi"});
    // A line is ordered for a warehouse (the order's).
    Refer(Detay, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, "Sipariş Kalemi");
    Refer(ModelDetay, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, "Sipariş Model Kalemi");
    Refer(DetayFark, "DETAYID", Detay, true, "Sipariş Kalemi");
    Refer(DetayFark, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, "Sipariş Kalemi");
}
