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
    schema.AddTable(
        {Main,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("CARIADRESID"), T::Integer},
          C{QStringLiteral("CARIYETKILIID"), T::Integer},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("VADETARIHI"), T::DateTime},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("DEPOID"), T::Integer, 0, true},
          C{QStringLiteral("DOVIZID"), T::Integer}, C{QStringLiteral("FIYATTIPID"), T::Integer},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("PLASIYERID"), T::Integer},
          // True when the prices do NOT include VAT (the choice's position).
          C{QStringLiteral("ISKDVDAHIL"), T::Boolean, 0, false, 0},
          C{QStringLiteral("ISVADELI"), T::Boolean, 0, false, 0},
          C{QStringLiteral("SATISTIPI"), T::Text, 1, false, QStringLiteral("T")},
          C{QStringLiteral("DURUMU"), T::Text, 1, true, QStringLiteral("A")},
          C{QStringLiteral("TESLIMTARIHI"), T::DateTime}, C{QStringLiteral("ACIKLAMA"), T::Memo},
          TradeAmount("ISKONTO1"), TradeAmount("ISKONTO2"), TradeAmount("ISKONTO3"),
          TradeAmount("ISKONTOTUTAR"), DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
          TradeAmount("DOVIZTUTARI"), TradeAmount("KDVTUTARI"), TradeAmount("INDIRIMTUTARI"),
          TradeAmount("ARTTIRIMTUTARI"), TradeAmount("ARATOPLAM"), TradeAmount("TOPLAMTUTAR"),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("ISOTOMATIK"), T::Boolean, 0, false, 0}},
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
    schema.AddTable(
        {ModelStok,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer, 0, true}, TradeAmount("MIKTAR", true)},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    schema.AddTable({TalepDonusum,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("TALEPID"), T::Integer, 0, true},
                      C{QStringLiteral("SIPTYPE"), T::Integer, 0, false, 0}},
                     // One link per order, request and kind, however often
                     // the order is saved again.
                     {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("TALEPID"),
                                 QStringLiteral("SIPTYPE")},
                                true},
                      TIndexDef{{QStringLiteral("TALEPID")}, false}}});

    // What the order names stays: a stock, an account or a warehouse in use
    // cannot be deleted. Everything below the order goes with it.
    const char *siparis = "Sipariş";
    const char *kalem = "Sipariş Kalemi";
    const char *model = "Sipariş Model Kalemi";
    Refer(Main, "CARIID", QStringLiteral("TBL_CARI_MAIN"), false, siparis);
    Refer(Main, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, siparis);
    Refer(Main, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, siparis);
    Refer(Main, "FIYATTIPID", QStringLiteral("TBL_FIYAT_TIP"), false, siparis);
    Refer(Main, "MASRAFMERKEZIID", QStringLiteral("TBL_MASRAF_MERKEZI"), false, siparis);
    Refer(Main, "PLASIYERID", Plasiyer, false, siparis);
    for (const QString &lines : {Detay, ModelDetay}) {
        const char *usedBy = lines == Detay ? kalem : model;
        Refer(lines, "BELGEID", Main, true, usedBy);
        Refer(lines, "BIRIMID", QStringLiteral("TBL_BIRIM"), false, usedBy);
        Refer(lines, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, usedBy);
        Refer(lines, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, usedBy);
        Refer(lines, "PLASIYERID", Plasiyer, false, usedBy);
    }
    Refer(Detay, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, kalem);
    Refer(ModelDetay, "MODELID", QStringLiteral("TBL_MODEL_MAIN"), false, model);
    Refer(DetayFark, "DETAYID", Detay, true, kalem);
    Refer(DetayFark, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, kalem);
    Refer(ModelStok, "DETAYID", ModelDetay, true, model);
    Refer(ModelStok, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, model);
    Refer(TalepDonusum, "BELGEID", Main, true, siparis);
}
