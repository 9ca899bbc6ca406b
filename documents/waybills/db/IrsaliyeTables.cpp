// The waybill tables as declared: columns in the order the save sends their
// parameters, references, indexes.
#include "core/db/Schema.h"
#include "documents/db/TradeLineDatabase.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

// The column name is plain ASCII, but AUsedBy holds Turkish letters and must be read as UTF-8.
void Refer(const QString &ATable, const char *AColumn, const QString &ATarget, bool ACascade,
           const char *AUsedBy) {
    TSchema::Company().AddReference(
        {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
}

} // namespace

// Declares the tables first and the references between them afterwards. The header, its stock or
// model lines, and the rows below those lines form a tree that hangs together by BELGEID and
// DETAYID.
void DeclareIrsaliyeTables() {
    using namespace IrsaliyeTables;
    TSchema &schema = TSchema::Company();
    // HAREKETTIPID leads two of the indexes, so the waybills of one type can be found by code or
    // by date. None of the four is unique: a code repeated within a type is not stopped by these
    // indexes.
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
          // A new waybill is sent without a status and is stored open.
          C{QStringLiteral("DURUMU"), T::Text, 1, true, IrsaliyeDurumu::Acik},
          C{QStringLiteral("ACIKLAMA"), T::Memo}, TradeAmount("ISKONTO1"), TradeAmount("ISKONTO2"),
          TradeAmount("ISKONTO3"), TradeAmount("ISKONTOTUTAR"),
          DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1), TradeAmount("DOVIZTUTARI"),
          TradeAmount("KDVTUTARI"), TradeAmount("INDIRIMTUTARI"), TradeAmount("ARTTIRIMTUTARI"),
          TradeAmount("ARATOPLAM"), TradeAmount("TOPLAMTUTAR"),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("ISBOZUK"), T::Boolean, 0, false, 0},
          C{QStringLiteral("ARACPLAKANO"), T::Text, 20},
          C{QStringLiteral("AKARYAKITFISNO"), T::Text, 50}},
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEKODU")}, false},
          TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("HAREKETTIPID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}, false},
          TIndexDef{{QStringLiteral("DEPOID"), QStringLiteral("DURUMU")}, false}}});
    // The column set is shared with other trade lines and differs in the name of the item column
    // alone. The BELGEID index serves reading one waybill's lines, the STOKID index a search by
    // stock such as the one the waybill report makes.
    schema.AddTable({Detay,
                     TradeLineColumns("STOKID"),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // Serial numbers hang on a line, not on the waybill. The SERINO index is not unique, so the
    // same number may stand on several lines, for example once coming in and once going out.
    schema.AddTable(
        {Serino,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer}, C{QStringLiteral("SERINO"), T::Text, 50, true},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("SERINO")}, false}}});
    // Model lines have the shape of the stock lines with MODELID in the item's place, which is why
    // the references below can treat both tables in one loop.
    schema.AddTable({ModelDetay,
                     TradeLineColumns("MODELID"),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("MODELID")}, false}}});
    // Splits a model line into the stocks it stands for, with a quantity for each; DETAYID here
    // points to the model lines, not to the stock lines.
    schema.AddTable(
        {ModelStok,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer, 0, true}, TradeAmount("MIKTAR", true)},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // The unique index begins with BELGEID and so does not help a search by request; TALEPID
    // therefore has an index of its own.
    schema.AddTable({TalepDonusum,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("TALEPID"), T::Integer, 0, true},
                      C{QStringLiteral("IRSTYPE"), T::Integer, 0, false, 0}},
                     // One link per waybill, request and kind, however often
                     // the waybill is saved again.
                     {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("TALEPID"),
                                 QStringLiteral("IRSTYPE")},
                                true},
                      TIndexDef{{QStringLiteral("TALEPID")}, false}}});

    // What the waybill names stays: a stock, an account or a warehouse in use
    // cannot be deleted. Everything below the waybill goes with it.
    const char *irsaliye = "İrsaliye";
    // Stock lines and model lines get separate labels, so that a reference tells which kind of
    // line holds the record.
    const char *kalem = "İrsaliye Kalemi";
    const char *model = "İrsaliye Model Kalemi";
    // The fourth argument is false for master data, which must not take waybills with it when
    // deleted, and true where a row belongs to the waybill.
    Refer(Main, "CARIID", QStringLiteral("TBL_CARI_MAIN"), false, irsaliye);
    Refer(Main, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, irsaliye);
    Refer(Main, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, irsaliye);
    Refer(Main, "FIYATTIPID", QStringLiteral("TBL_FIYAT_TIP"), false, irsaliye);
    Refer(Main, "MASRAFMERKEZIID", QStringLiteral("TBL_MASRAF_MERKEZI"), false, irsaliye);
    Refer(Main, "PLASIYERID", QStringLiteral("TBL_PLASIYER_MAIN"), false, irsaliye);
    // Both line tables share these four references; the label is chosen by comparing the table
    // name.
    for (const QString &lines : {Detay, ModelDetay}) {
        const char *usedBy = lines == Detay ? kalem : model;
        // This cascade starts the chain: deleting a waybill deletes its lines, and the DETAYID
        // references below carry the deletion on to their serial numbers and model stocks.
        Refer(lines, "BELGEID", Main, true, usedBy);
        Refer(lines, "BIRIMID", QStringLiteral("TBL_BIRIM"), false, usedBy);
        Refer(lines, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, usedBy);
        Refer(lines, "PLASIYERID", QStringLiteral("TBL_PLASIYER_MAIN"), false, usedBy);
    }
    // The item references stay outside the loop because the column and its target differ between
    // the two tables.
    Refer(Detay, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, kalem);
    Refer(ModelDetay, "MODELID", QStringLiteral("TBL_MODEL_MAIN"), false, model);
    // Without the cascade here a line with serial numbers could not go with its waybill, as these
    // rows would still refer to it.
    Refer(Serino, "DETAYID", Detay, true, "İrsaliye Seri Numarası");
    Refer(Serino, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, "İrsaliye Seri Numarası");
    Refer(ModelStok, "DETAYID", ModelDetay, true, model);
    Refer(ModelStok, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, model);
    // Deleting a waybill removes its links to requests, not the requests themselves.
    Refer(TalepDonusum, "BELGEID", Main, true, irsaliye);
}
