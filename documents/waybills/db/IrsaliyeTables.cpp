// The waybill tables as declared: columns in the order the save sends their
// parameters, references, indexes.
#include "core/db/Schema.h"
#include "documents/db/TradeLineDatabase.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

void Refer(const QString &ATable, const char *AColumn, const QString &ATarget, bool ACascade,
           const char *AUsedBy) {
    TSchema::Company().AddReference(
        {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
}

} // namespace

void DeclareIrsaliyeTables() {
    using namespace IrsaliyeTables;
    TSchema &schema = TSchema::Company();
    // The header's status ("A" open by default: a new waybill is sent
    // without one), then the waybill's own columns.
    std::vector<TColumnDef> header = TradeHeaderColumns();
    header.insert(header.end(),
                  {C{QStringLiteral("ACIKLAMA"), T::Memo}, TradeAmount("ISKONTO1"),
                   TradeAmount("ISKONTO2"), TradeAmount("ISKONTO3"), TradeAmount("ISKONTOTUTAR"),
                   DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
                   TradeAmount("DOVIZTUTARI"), TradeAmount("KDVTUTARI"),
                   TradeAmount("INDIRIMTUTARI"), TradeAmount("ARTTIRIMTUTARI"),
                   TradeAmount("ARATOPLAM"), TradeAmount("TOPLAMTUTAR"),
                   C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
                   C{QStringLiteral("ISBOZUK"), T::Boolean, 0, false, 0},
                   C{QStringLiteral("ARACPLAKANO"), T::Text, 20},
                   C{QStringLiteral("AKARYAKITFISNO"), T::Text, 50}});
    schema.AddTable(
        {Main,
         header,
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEKODU")}, false},
          TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("HAREKETTIPID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}, false},
          TIndexDef{{QStringLiteral("DEPOID"), QStringLiteral("DURUMU")}, false}}});
    schema.AddTable({Detay,
                     TradeLineColumns("STOKID"),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("STOKID")}, false}}});
    schema.AddTable(
        {Serino,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer}, C{QStringLiteral("SERINO"), T::Text, 50, true},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("SERINO")}, false}}});
    schema.AddTable({ModelDetay,
                     TradeLineColumns("MODELID"),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("MODELID")}, false}}});
    DeclareTradeDocumentTables({Main, Detay, ModelDetay, ModelStok, TalepDonusum, "IRSTYPE",
                                "İrsaliye", "İrsaliye Kalemi", "İrsaliye Model Kalemi"});
    Refer(Serino, "DETAYID", Detay, true, "İrsaliye Seri Numarası");
    Refer(Serino, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, "İrsaliye Seri Numarası");
}
