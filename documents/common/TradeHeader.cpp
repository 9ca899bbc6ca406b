/*
 * Holds what trade documents have in common: the declaration of their header, the SQL pieces that
 * read the names behind the header's IDs, and the declaration of their line fields. The
 * declarations only describe columns on the kind or set passed in. The two SQL pieces belong in
 * one statement, since the columns use table aliases that the joins define. The ID columns in the
 * joins are also declared in the header, so a renamed column has to change in both places.
 */
#include "documents/common/TradeHeader.h"
#include "core/db/OptionalJoin.h"
#include "core/document/Document.h"

void DeclareTradeHeader(TDocumentKind &AKind) {
    AKind.SetHeaderFailure(QStringLiteral("Fatura Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
    AKind.Code(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    AKind.Field(QStringLiteral("CARIID"), QStringLiteral("Cari"));
    AKind.Field(QStringLiteral("CARIADRESID"), QStringLiteral("Cari Adres")).UnsetWhenNull();
    AKind.Field(QStringLiteral("CARIYETKILIID"), QStringLiteral("Cari Yetkili")).UnsetWhenNull();
    AKind.Date(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
    AKind.Field(QStringLiteral("VADETARIHI"), QStringLiteral("Vade Tarihi"));
    AKind.Field(QStringLiteral("HAREKETTIPID"));
    AKind.Field(QStringLiteral("DEPOID"), QStringLiteral("Depo Adı"));
    AKind.Field(QStringLiteral("DOVIZID"), QStringLiteral("Döviz Tipi"));
    AKind.Field(QStringLiteral("FIYATTIPID"), QStringLiteral("Fiyat Tipi"));
    AKind.Field(QStringLiteral("MASRAFMERKEZIID"), QStringLiteral("Masraf Mrk."));
    AKind.Field(QStringLiteral("PLASIYERID"), QStringLiteral("Plasiyer")).UnsetWhenNull();
    AKind.Field(QStringLiteral("ISKDVDAHIL"), QStringLiteral("KDV Dahil"));
    AKind.Field(QStringLiteral("ISVADELI"), QStringLiteral("Ödeme Türü"));
    AKind.Field(QStringLiteral("SATISTIPI"), QStringLiteral("Satış Tipi"));
}

// The text has no comma at either end, so the caller puts one between its own columns and these.
// The aliases C, A, Y, FT, D, MM, DV and P come from TradeHeaderNameJoins. ACIKLAMA is read from
// two tables and therefore renamed, to FIYATTIPI and MASRAFMERKEZI.
QString TradeHeaderNameColumns() {
    // The salesmen's table may not be there: its name is then NULL.
    return QStringLiteral("C.CARIKODU, C.CARIADI, C.VERGIDAIRESI, C.VERGINO, A.ADRES, "
                          "Y.ADISOYADI AS YETKILIADISOYADI, FT.ACIKLAMA AS FIYATTIPI, D.DEPOADI, "
                          "MM.ACIKLAMA AS MASRAFMERKEZI, DV.DOVIZADI, ") +
           OptionalJoin::ColumnOf(QStringLiteral("TBL_PLASIYER_MAIN"), QStringLiteral("P"),
                                  QStringLiteral("PLASIYERADI"), QStringLiteral("PLASIYERADI"),
                                  QStringLiteral("VARCHAR(100)"));
}

// One arg call replaces each %1, so an AAlias of "F" gives "C.ID = F.CARIID" and so on. AAlias
// must differ from the aliases joined here, or the statement becomes ambiguous. The leading space
// lets the text follow a table name directly.
QString TradeHeaderNameJoins(const QString &AAlias) {
    return QStringLiteral(" LEFT JOIN TBL_CARI_MAIN C ON C.ID = %1.CARIID"
                          " LEFT JOIN TBL_CARI_ADRES A ON A.ID = %1.CARIADRESID"
                          " LEFT JOIN TBL_CARI_YETKILI Y ON Y.ID = %1.CARIYETKILIID"
                          " LEFT JOIN TBL_FIYAT_TIP FT ON FT.ID = %1.FIYATTIPID"
                          " LEFT JOIN TBL_DEPO_MAIN D ON D.ID = %1.DEPOID"
                          " LEFT JOIN TBL_MASRAF_MERKEZI MM ON MM.ID = %1.MASRAFMERKEZIID"
                          " LEFT JOIN TBL_DOVIZ_MAIN DV ON DV.ID = %1.DOVIZID ")
               .arg(AAlias) +
           OptionalJoin::JoinById(QStringLiteral("TBL_PLASIYER_MAIN"), QStringLiteral("P"),
                                  AAlias + QStringLiteral(".PLASIYERID"));
}

// The order of the calls is the order of the fields, so a new field has to go where the save
// expects it, not simply at the end.
void DeclareTradeLineFields(TDocumentSet &ASet, const char *AItemColumn,
                            const QString &AItemCaption, void (*AAfterTotals)(TDocumentSet &)) {
    ASet.Field(QLatin1String(AItemColumn), AItemCaption);
    ASet.Field(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"));
    ASet.Field(QStringLiteral("BIRIMID"), QStringLiteral("Birim"));
    ASet.Field(QStringLiteral("BIRIMCARPAN"), QStringLiteral("Birim Çarpanı"));
    ASet.Field(QStringLiteral("BIRIMFIYATI"), QStringLiteral("Fiyat"));
    ASet.Field(QStringLiteral("KDV"), QStringLiteral("KDV"));
    ASet.Field(QStringLiteral("VADE"), QStringLiteral("Vade"));
    ASet.Field(QStringLiteral("KALEMNO"), QStringLiteral("No"));
    ASet.Field(QStringLiteral("PLASIYERID"), QStringLiteral("Plasiyer")).UnsetWhenNull();
    ASet.Field(QStringLiteral("DOVIZID"), QStringLiteral("Döviz"));
    // These amounts are declared without a caption, unlike the fields above.
    for (const char *column : {"DOVIZKURU", "DOVIZTUTARI", "KDVTUTARI", "HARICIINDIRIMTUTARI",
                               "INDIRIMTUTARI", "ARTTIRIMTUTARI", "TOPLAMTUTAR"})
        ASet.Field(QLatin1String(column));
    // The hook runs between TOPLAMTUTAR and ISKONTO1, so a document's own fields land there. With
    // the default null nothing is inserted and the discounts follow the total directly.
    if (AAfterTotals)
        AAfterTotals(ASet);
    for (const char *column : {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTO4", "ISKONTO5",
                               "ISKONTO6", "MALFAZISK", "ISKONTOTUTAR", "HARICIISKYUZDE",
                               "HARICIISKTUTAR", "URUNISKONTOTUTAR", "ALTISKONTOTUTAR"})
        ASet.Field(QLatin1String(column));
    // The name is copied and captured by value, so the test does not depend on the AItemColumn
    // pointer once this function has returned.
    const QString item = QLatin1String(AItemColumn);
    ASet.Skip([item](const TDocumentRow &ALine) {
        // Only a quantity equal to zero makes the row skipped; a negative one passes this test and
        // stays a line. An item ID of 0 counts as no item whatever the quantity.
        return ALine.Id(item) == 0 || ALine.Decimal(QStringLiteral("MIKTAR")) == TDecimal();
    });
}
