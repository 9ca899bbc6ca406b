/*
 * Describes two document kinds as data: the header table with its columns, the line table with the
 * procedure that reads it, and the texts for failed writes. The constructors declare this, and
 * Validate then checks a filled document, returning the first refusal it meets or an empty
 * TRefusal when all is in order. One constant object of each kind serves every caller, so the
 * kinds and their lambdas must keep no state of a particular document. Forms bind to these column
 * names, so a renamed column has to be changed there too.
 */
#include "chemical/KimyaBelgeleri.h"

namespace {
// Decoding as UTF-8 keeps the Turkish letters of captions and messages intact; plain ASCII column
// names pass through unchanged.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

// Latin-1 is enough here because the column names passed in are plain ASCII.
bool Blank(const TDocument &ADocument, const char *AColumn) {
    return ADocument.IsNull(QLatin1String(AColumn));
}

// Three levels deep: the header, its lines tied by BELGEID, and each line's process type tied to
// the line by DETAYID.
class TKimyaUrunTakipKind : public TDocumentKind {
public:
    TKimyaUrunTakipKind() : TDocumentKind(S("TBL_KIMYA_URUN_TAKIP_MAIN")) {
        Code(S("BELGEKODU"), S("Belge Kodu"));
        Date(S("BELGETARIHI"), S("Belge Tarihi"));
        Field(S("STOKID"));
        Field(S("CARIID"));
        Field(S("MIKTAR"), S("Miktar"));
        Field(S("ACIKLAMA"), S("Açıklama"));
        // Validate demands neither of these two persons, so both may be null when the header is
        // written; UnsetWhenNull covers that case.
        Field(S("URUNSORUMLUID")).UnsetWhenNull();
        Field(S("SEVKSORUMLUID")).UnsetWhenNull();
        // As the lines are replaced as a whole, don't hold on to a line's ID across a save.
        TDocumentSet &lines = Lines(S("TBL_KIMYA_URUN_TAKIP_DETAY"), S("BELGEID"))
                                  .ReplacedWhole()
                                  .ReadBy(S("SP_KIMYA_URUN_TAKIP_DETAY_LIST;1"))
                                  .DeleteFailure(S("Detaylar Silinemedi.!\r\nHata : "))
                                  // The grid's row and the type's cell name a line.
                                  .WriteFailure([](const TDocumentRow &ALine, int) {
                                      // With SATIR 3 and ISLEMTIPI "Boyama" the text begins "3
                                      // Nolu Satırda Boyama İşlemde Hata Oluştu.!". Neither column
                                      // is among the line fields declared below, so the code that
                                      // builds the lines has to supply both.
                                      return ALine.Text(S("SATIR")) + S(" Nolu Satırda ") +
                                             ALine.Text(S("ISLEMTIPI")) +
                                             S(" İşlemde Hata Oluştu.!\r\nHata : ");
                                  });
        lines.Field(S("ISLEMGRUPID"));
        lines.Field(S("SORUMLUID")).UnsetWhenNull();
        lines.Children(S("TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY"), S("DETAYID"))
            .ReplacedWhole()
            .ReadBy(S("SP_KIMYA_URUN_TAKIP_ISLEM_DETAY_LIST;1"))
            .Field(S("ISLEMTIPID"));
        SetHeaderFailure(S("Üst Bilgi Kaydedilemedi.!\r\nHata : "));
    }

protected:
    // The order of the checks decides which message the user sees when several things are missing.
    // Each refusal also names the column concerned.
    TRefusal Validate(const TDocument &D) const override {
        if (Blank(D, "STOKID"))
            return TRefusal::Because(S("Stok Seçimi Yapılmamış.!"), S("STOKKODU"));
        if (Blank(D, "CARIID"))
            return TRefusal::Because(S("Cari Seçimi Yapılmamış.!"), S("CARIADI"));
        if (D.Text(S("BELGEKODU")).trimmed().isEmpty())
            return TRefusal::Because(S("Belge Kodu Girilmemiş.!"), S("BELGEKODU"));
        // Null, zero and negative quantities are all refused: 0 and -2 fail, 0.5 passes.
        if (Blank(D, "MIKTAR") || D.Decimal(S("MIKTAR")) <= TDecimal())
            return TRefusal::Because(S("Miktar Bilgisi Girilmemiş.!"), S("MIKTAR"));
        // No header column belongs to this refusal, so the column name is left empty.
        if (D.Lines().empty())
            return TRefusal::Because(S("İşlem Tipi Seçilmemiş.!"), QString(), 0);
        return {};
    }
};

// A flat document: the lines have no children, and the group and type are plain columns of the
// line.
class TKimyaRefakatciKind : public TDocumentKind {
public:
    TKimyaRefakatciKind() : TDocumentKind(S("TBL_KIMYA_REFAKATCI_MAIN")) {
        Code(S("BELGEKODU"), S("Belge Kodu"));
        Date(S("BELGETARIHI"), S("Belge Tarihi"));
        for (const char *column : {"TAKIPID", "CARIID", "STOKID", "SORUMLUID"})
            Field(S(column));
        Field(S("MIKTAR"), S("Ürün Miktarı"));
        Field(S("KUMASINYAPISI"), S("Kumaşın Yapısı"));
        Field(S("PARTINO"), S("Parti Numarası"));
        Field(S("DAHILISIPARISNO"), S("Dahili Sipariş No"));
        Field(S("KORVANECASNO"), S("Korvane Cas No"));
        Field(S("MAKINANO"), S("Makina Numarası"));
        Field(S("ACIKLAMA"), S("Açıklama"));
        TDocumentSet &lines =
            Lines(S("TBL_KIMYA_REFAKATCI_DETAY"), S("BELGEID"))
                .ReadBy(S("SP_KIMYA_REFAKATCI_DETAY_LIST;1"))
                // A line without a stock is no line: nothing of it is written.
                .Skip([](const TDocumentRow &ALine) { return ALine.IsNull(S("STOKID")); })
                // A kept line needs a quantity and a whole duration, so that
                // no change the user made stays silently unwritten.
                .Check([](const TDocumentRow &ALine) {
                    if (ALine.Decimal(S("MIKTAR")).IsZero())
                        return S("Miktar Girişi Yapılmamış.!");
                    if (ALine.IsNull(S("SURE")))
                        return S("Süre(dk) Bilgisi Tam Sayı Olmalıdır.!");
                    return QString();
                })
                .WriteFailure([](const TDocumentRow &ALine, int ANumber) {
                    return QString::number(ANumber) + S(" Nolu Satırda ") +
                           ALine.Text(S("STOKADI")) + S(" İsimli Stokta Hata Oluştu.!\r\nHata : ");
                });
        // The LoadOnly names are there for display; what is stored of the group, type and stock
        // are the ID columns further down.
        lines.Field(S("GRUPADI"), S("İşlem Grubu")).LoadOnly();
        lines.Field(S("ISLEMTIPI"), S("İşlem Tipi")).LoadOnly();
        lines.Field(S("STOKADI"), S("Ürün Adı")).LoadOnly();
        lines.Field(S("URUNACIKLAMA"), S("Ürün Açıklaması"));
        lines.Field(S("MIKTAR"), S("Miktar"));
        lines.Field(S("BIRIM"), S("Birim")).LoadOnly();
        lines.Field(S("MIKTARACIKLAMA"), S("GR/LT Miktar"));
        lines.Field(S("SURE"), S("Süre(dk)"));
        lines.Field(S("ISI"), S("Isı"));
        lines.Field(S("ACIKLAMA"), S("Açıklama"));
        lines.Field(S("STOKID"), S("StokID"));
        lines.Field(S("ISLEMGRUPID"), S("IslemGrupID"));
        lines.Field(S("ISLEMTIPID"), S("BirimCarpan"));
        SetHeaderFailure(S("Üst Bilgi Kaydedilemedi.!\r\nHata : "));
    }

protected:
    // The account and stock of the header aren't tested here. The form fills both from the
    // tracking document, whose ID is the first thing demanded.
    TRefusal Validate(const TDocument &D) const override {
        if (Blank(D, "TAKIPID"))
            return TRefusal::Because(S("Takip Kodu Seçimi Yapılmamış.!"), S("TAKIPKODU"));
        if (Blank(D, "SORUMLUID"))
            return TRefusal::Because(S("Sorumlu Seçimi Yapılmamış.!"), S("SORUMLUADI"));
        if (Blank(D, "MIKTAR") || D.Decimal(S("MIKTAR")) <= TDecimal())
            return TRefusal::Because(S("Miktar Girişi Yapılmamış.!"), S("MIKTAR"));
        if (D.Text(S("BELGEKODU")).trimmed().isEmpty())
            return TRefusal::Because(S("Belge Kodu Girilmemiş.!"), S("BELGEKODU"));
        if (D.Lines().empty() || D.Lines().front().IsNull(S("STOKID")))
            return TRefusal::Because(S("Ürün Bilgisi Girilmemiş"), QString(), 0);
        return {};
    }
};
} // namespace

const TDocumentKind &KimyaUrunTakipBelgesi() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // The language makes this first construction happen once even with several threads.
    static const TKimyaUrunTakipKind kind;
    return kind;
}

const TDocumentKind &KimyaRefakatciBelgesi() {
    static const TKimyaRefakatciKind kind;
    return kind;
}
