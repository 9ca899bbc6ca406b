/*
 * Describes an order to the document framework and recalculates it. The TSiparisKind constructor
 * declares the header fields, the sets of rows below them and the procedures that read them, while
 * Calculate refreshes the line amounts and derives the header totals from them. The two field maps
 * link grid positions to line columns, so the same arithmetic can run on document rows without a
 * grid. SiparisKind hands out one shared, constant kind for each movement type.
 */
#include "documents/order/SiparisKind.h"
#include "core/text/TextRoutines.h"
#include "documents/common/LineRows.h"
#include "documents/common/TradeHeader.h"
#include "documents/order/db/SiparisDatabase.h"

#include <map>
#include <memory>
#include <mutex>

namespace {
using namespace SiparisTables;

// The fields of a stock or model line, in the order the save sends them: a
// stock line has its cost prices and source line after the totals, and
// every line its warehouse last.
void StockLineExtras(TDocumentSet &ASet) {
    ASet.Field(QStringLiteral("MALIYETFIYATI"));
    ASet.Field(QStringLiteral("ONCEKIMALIYETFIYATI"));
    ASet.Field(QStringLiteral("SIPARISDETAYID")).UnsetWhenNull();
}

void LineFields(TDocumentSet &ASet, const char *AItemColumn, const QString &AItemCaption,
                bool AStockLine) {
    DeclareTradeLineFields(ASet, AItemColumn, AItemCaption, AStockLine ? StockLineExtras : nullptr);
    ASet.Field(QStringLiteral("DEPOID"), QStringLiteral("Depo")).UnsetWhenNull();
}

// Builds the start of a line's error message: row 3 with code A1 gives "3 Nolu Satırda A1 Kodlu
// Stokta Hata Oluştu.!" and then an open "Hata : ". The code and the wording are filled in by one
// two-argument call, so a percent sign inside a stock code is not taken for a placeholder.
QString RowFailure(int ANumber, const QString &ACode, const char *AWhat) {
    return QStringLiteral("%1 Nolu Satırda %2%3\r\nHata : ")
        .arg(ANumber)
        .arg(ACode, QString::fromUtf8(AWhat));
}

// The keys are column positions of the line arithmetic, so a column moved there must be moved here
// too, or amounts are read from and written to the wrong fields.
QHash<int, QString> FieldsOf(bool AStockLine) {
    QHash<int, QString> f{{0, QStringLiteral("KALEMNO")},
                          {5, QStringLiteral("MIKTAR")},
                          {6, QStringLiteral("SIPBAKIYE")},
                          {11, QStringLiteral("BIRIMFIYATI")},
                          {12, QStringLiteral("KDV")},
                          {19, QStringLiteral("MALFAZISK")},
                          {20, QStringLiteral("ISKONTOTUTAR")},
                          {21, QStringLiteral("HARICIISKYUZDE")},
                          {22, QStringLiteral("HARICIISKTUTAR")},
                          {23, QStringLiteral("URUNISKONTOTUTAR")},
                          {24, QStringLiteral("ALTISKONTOTUTAR")},
                          {25, QStringLiteral("TUTAR")},
                          {26, QStringLiteral("KDVTUTARI")},
                          {27, QStringLiteral("INDIRIMTUTARI")},
                          {28, QStringLiteral("TOPLAMTUTAR")},
                          {29, QStringLiteral("DOVIZTUTARI")},
                          {30, QStringLiteral("DOVIZKURU")},
                          {31, QStringLiteral("DOVIZID")},
                          {32, QStringLiteral("MALIYETFIYATI")},
                          {34, QStringLiteral("BIRIMID")},
                          {35, QStringLiteral("BIRIMCARPAN")},
                          {36, QStringLiteral("PLASIYERID")},
                          {39, QStringLiteral("VADE")},
                          {40, QStringLiteral("ILKFIYAT")},
                          {41, QStringLiteral("HARICIINDIRIMTUTARI")}};
    // Fills the gap left between 12 and 19: k = 0 puts ISKONTO1 at 13 and k = 5 puts ISKONTO6 at
    // 18.
    for (int k = 0; k < 6; ++k)
        f.insert(13 + k, QStringLiteral("ISKONTO%1").arg(k + 1));
    // Position 33 holds the item's ID in both maps, as STOKID or as MODELID; positions 37 and 38
    // exist for stock lines only.
    if (AStockLine) {
        f.insert(33, QStringLiteral("STOKID"));
        f.insert(37, QStringLiteral("ONCEKIMALIYETFIYATI"));
        f.insert(38, QStringLiteral("MALIYETFARKI"));
    } else {
        f.insert(33, QStringLiteral("MODELID"));
    }
    return f;
}
} // namespace

TKDVDahil SiparisKDVDahil(bool AStoredIsKDVDahil) {
    // The stored flag is the choice's position: "Evet" 0, "Hayır" 1.
    return WaybillKDVDahil(AStoredIsKDVDahil ? 1 : 0);
}

// A stored false is position 0, "Evet", so the answer is true. This is the opposite of the stored
// flag, and passing the raw column instead would turn the VAT treatment round.
bool SiparisPricesIncludeVat(bool AStoredIsKDVDahil) {
    return !AStoredIsKDVDahil;
}

const QHash<int, QString> &SiparisLineFields() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. A caller that needs more columns, as the checks before saving do, extends its own
    // copy.
    static const QHash<int, QString> fields = FieldsOf(true);
    return fields;
}

const QHash<int, QString> &SiparisModelFields() {
    static const QHash<int, QString> fields = FieldsOf(false);
    return fields;
}

// The order of the declarations matters: lines, request link and models take the positions 0, 1
// and 2 that THeaderSet names, and the rows are reached by those numbers. A set inserted between
// them would shift the later ones, so the enum must change with it.
TSiparisKind::TSiparisKind(int AHareketTipID) : TDocumentKind(Main), fHareketTipID(AHareketTipID) {
    DeclareTradeHeader(*this);
    // A new order is stored open whatever it says; the update takes the
    // chosen state.
    Field(QStringLiteral("DURUMU"), QStringLiteral("Durumu"));
    Field(QStringLiteral("TESLIMTARIHI"), QStringLiteral("Teslim Tarihi"));
    Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    for (const char *column : {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTOTUTAR", "DOVIZKURU",
                               "DOVIZTUTARI", "KDVTUTARI", "INDIRIMTUTARI", "ARTTIRIMTUTARI",
                               "ARATOPLAM", "TOPLAMTUTAR", "TOPLAMTUTARYAZI"})
        Field(QLatin1String(column));
    // Made by an automatic order batch: written by the insert only.
    Field(QStringLiteral("ISOTOMATIK"), QStringLiteral("Otomatik"));

    TDocumentSet &lines = Lines(Detay, QStringLiteral("BELGEID"));
    lines.ReadBy(QStringLiteral("SP_SIPARIS_DETAY_LIST;1")).WithParent();
    LineFields(lines, "STOKID", QStringLiteral("Stok"), true);
    lines.WriteFailure([](const TDocumentRow &ALine, int ANumber) {
        return RowFailure(ANumber, ALine.Text(QStringLiteral("STOKKODU")),
                          " Kodlu Stokta Hata Oluştu.!");
    });
    // The head-office warehouse's approved quantity of the line, written
    // once the line has its ID.
    TDocumentSet &fark = lines.Children(DetayFark, QStringLiteral("DETAYID"));
    fark.ReadBy(QStringLiteral("SP_SIPARIS_DETAY_FARK_LIST;1")).WithParent();
    fark.Field(QStringLiteral("STOKID"));
    fark.Field(QStringLiteral("MIKTAR"));

    // One request link, sent again at every save; its insert stores it once.
    TDocumentSet &talep = Children(TalepDonusum, QStringLiteral("BELGEID"));
    talep.ReadBy(QStringLiteral("SP_SIPARIS_TALEP_DONUSUM_LIST;1"))
        .ReplacedWhole(false)
        .WithParent();
    talep.Field(QStringLiteral("TALEPID"));
    talep.Field(QStringLiteral("SIPTYPE"));
    // A link row whose request ID is 0 names no request and is not sent.
    talep.Skip([](const TDocumentRow &ARow) { return ARow.Id(QStringLiteral("TALEPID")) == 0; });
    talep.WriteFailure([](const TDocumentRow &, int) {
        return QStringLiteral("Talep Kaydı Sırasında Hata Oluştu.!\r\nHata : ");
    });

    TDocumentSet &models = Children(ModelDetay, QStringLiteral("BELGEID"));
    models.ReadBy(QStringLiteral("SP_SIPARIS_MODEL_DETAY_LIST;1")).WithParent();
    LineFields(models, "MODELID", QStringLiteral("Model"), false);
    models.WriteFailure([](const TDocumentRow &ALine, int ANumber) {
        return RowFailure(ANumber, ALine.Text(QStringLiteral("MODELKODU")),
                          " Kodlu Modelde Hata Oluştu.!");
    });
    // The model line's update removes its stored variant rows; they are
    // written again after it, so that they are exactly the line's list.
    TDocumentSet &variants = models.Children(ModelStok, QStringLiteral("DETAYID"));
    variants.ReadBy(QStringLiteral("SP_SIPARIS_MODEL_DETAY_STOK_LIST;1"))
        .ReplacedWhole(false)
        .WithParent();
    variants.Field(QStringLiteral("STOKID"));
    variants.Field(QStringLiteral("MIKTAR"));

    Movement(AHareketTipID);
}

// Collects what the arithmetic needs from the header: ISKONTO1 to ISKONTO3 go to FatIsk 0 to 2,
// and the VAT flag goes through SiparisKDVDahil because it is stored inverted.
TDocumentValues TSiparisKind::DocumentValues(const TDocument &ADocument) {
    TDocumentValues values;
    for (int k = 0; k < 3; ++k)
        values.FatIsk[size_t(k)] = ADocument.Decimal(QStringLiteral("ISKONTO%1").arg(k + 1));
    values.FatIskTL = ADocument.Decimal(QStringLiteral("ISKONTOTUTAR"));
    values.KDVDahil = SiparisKDVDahil(ADocument.Bool(QStringLiteral("ISKDVDAHIL")));
    values.DovizKuru = ADocument.Decimal(QStringLiteral("DOVIZKURU"));
    return values;
}

void TSiparisKind::Calculate(TDocument &ADocument) const {
    // The type comes from the kind, not from the form, so a document cannot be saved under another
    // movement type than its kind's. The header's warehouse then overwrites that of each stock
    // line not marked as deleted.
    ADocument.Set(QStringLiteral("HAREKETTIPID"), fHareketTipID);
    const QVariant depo = ADocument.Value(QStringLiteral("DEPOID"));
    for (TDocumentRow &line : ADocument.Lines())
        if (!line.IsDeleted())
            line.Set(QStringLiteral("DEPOID"), depo);

    // Read once for both passes; none of the header fields used here is changed further down.
    const TDocumentValues values = DocumentValues(ADocument);
    // The model lines are repriced for their own amounts only and their totals are dropped. Adding
    // them to the header would count the goods twice, as the stock lines already contain them.
    TDocumentLineRows models(ADocument, SiparisModelFields(), {}, hsModel);
    TLineArithmetic(models, TLineColumns::OrderModel()).ReCalculateAllRow(values);
    // The stock lines (those the models were spread into among them) make
    // the order's totals.
    TDocumentLineRows rows(ADocument, SiparisLineFields());
    const TDocumentTotals totals =
        TLineArithmetic(rows, TLineColumns::Order()).ReCalculateAllRow(values);
    // The foreign currency total is summed by hand from the lines, so it has to come after the
    // arithmetic has refreshed DOVIZTUTARI. Deleted lines are left out: lines of 10 and 20 with
    // the second deleted give 10.
    TDecimal doviz;
    for (const TDocumentRow &line : ADocument.Lines())
        if (!line.IsDeleted())
            doviz += line.Decimal(QStringLiteral("DOVIZTUTARI"));
    ADocument.Set(QStringLiteral("ARATOPLAM"), totals.AraToplam);
    ADocument.Set(QStringLiteral("INDIRIMTUTARI"), totals.IndTutar);
    ADocument.Set(QStringLiteral("KDVTUTARI"), totals.KDVTutar);
    ADocument.Set(QStringLiteral("TOPLAMTUTAR"), totals.ToplamTutar);
    ADocument.Set(QStringLiteral("DOVIZTUTARI"), doviz);
    ADocument.Set(QStringLiteral("ARTTIRIMTUTARI"), TDecimal());
    // The amount in words is made from the same total that was just stored, so the two agree.
    ADocument.Set(QStringLiteral("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(totals.ToplamTutar)));
}

const TSiparisKind &SiparisKind(int AHareketTipID) {
    // The lock covers both lookup and creation, so two threads asking for a new type get the same
    // object. Indexing the map inserts an empty pointer for an unknown type, which is then filled;
    // entries are not removed, so the returned reference lasts.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TSiparisKind>> kinds;
    const std::lock_guard<std::mutex> lock(mutex);
    auto &kind = kinds[AHareketTipID];
    if (!kind)
        kind = std::make_unique<TSiparisKind>(AHareketTipID);
    return *kind;
}
