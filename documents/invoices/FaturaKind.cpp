/*
 * Describes an invoice as a tree of record sets and adds what its save needs beyond plain row
 * writes. The constructor declares the header, its child sets with the procedures that read them,
 * the rows to leave out and the text put before a failed write. Calculate completes the document's
 * derived values, and WritePostings links the received e-invoice and books the ledger entry, both
 * for the movement type that HareketTipOf settles. FaturaKind hands out one shared, constant
 * description per movement type, so a description holds no data of a single invoice.
 */
#include "documents/invoices/FaturaKind.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"
#include "documents/common/TradeHeader.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <map>
#include <memory>
#include <mutex>

namespace {
using namespace FaturaTables;

// The fields of a stock or model line, in the order the save sends them;
// a model line names its model instead of a stock and has no tail.
void LineFields(TDocumentSet &ASet, const char *AItemColumn, const QString &AItemCaption,
                bool AWithTail) {
    // Stock and model lines differ here only in the item column and its caption; a column added
    // below goes to both sets, so both tables and their procedures must know it.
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
    for (const char *column :
         {"DOVIZKURU", "DOVIZTUTARI", "KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI",
          "ARTTIRIMTUTARI", "TOPLAMTUTAR", "MALIYETFIYATI", "SATINALMAFIYATI", "ACIKLAMA"})
        ASet.Field(QLatin1String(column));
    ASet.Field(QStringLiteral("DEPOID"), QStringLiteral("Depo")).UnsetWhenNull();
    for (const char *column :
         {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTO4", "ISKONTO5", "ISKONTO6", "MALFAZISK",
          "ISKONTOTUTAR", "HARICIISKYUZDE", "HARICIISKTUTAR", "URUNISKONTOTUTAR", "ALTISKONTOTUTAR",
          "MASRAFTUTAR"})
        ASet.Field(QLatin1String(column));
    // Model lines end here, so the expiry date, tag number and weight columns below exist for
    // stock lines only.
    if (!AWithTail)
        return;
    ASet.Field(QStringLiteral("SONKULLANMATARIHI"), QStringLiteral("Son Kullanma Tarihi"))
        .UnsetWhenNull();
    // An empty tag number goes as NULL: the line has no tag.
    ASet.Field(QStringLiteral("KUNYENO"), QStringLiteral("Künye No"));
    for (const char *column : {"AGIRLIK", "SEVKMIKTARI", "KESAFETORANI"})
        ASet.Field(QLatin1String(column));
}

void ExpenseFields(TDocumentSet &ASet) {
    for (const char *column : {"MASRAFTIPID", "ISKDVDAHIL", "KDV", "MIKTAR", "FIYAT", "ARATOPLAM",
                               "KDVTUTAR", "TOPLAMTUTAR", "ACIKLAMA"})
        ASet.Field(QLatin1String(column));
    // A row with no expense type is an unfilled one and is left out, whatever amounts it holds.
    // Both the line expenses and the invoice expenses start from this rule.
    ASet.Skip([](const TDocumentRow &ARow) { return ARow.Id(QStringLiteral("MASRAFTIPID")) == 0; });
}

QString RowFailure(int ANumber, const QString &AName, const char *AWhat) {
    // The number fills %1 first, then the name and the text go in together, so a name that itself
    // contains %3 is not expanded. The text brings its own leading space: row 3 with code A10
    // gives "3 Nolu Satırda A10 Kodlu Stokta Hata Oluştu.!".
    return QStringLiteral("%1 Nolu Satırda %2%3\r\nHata : ")
        .arg(ANumber)
        .arg(AName, QString::fromUtf8(AWhat));
}
} // namespace

// Sets declared on the kind itself hang on the invoice through BELGEID, those declared on a line
// set hang on that line through DETAYID. A movement type of 0 is accepted and means that each
// document names its own.
TFaturaKind::TFaturaKind(int AHareketTipID) : TDocumentKind(Main), fHareketTipID(AHareketTipID) {
    DeclareTradeHeader(*this);
    Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    for (const char *column :
         {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTOTUTAR", "DOVIZKURU", "DOVIZTUTARI",
          "KDVTUTARI", "KDVTEVKIFATI", "INDIRIMTUTARI", "ARTTIRIMTUTARI", "MASRAFTUTARI",
          "YUVARLAMATUTARI", "ARATOPLAM", "TOPLAMTUTAR", "TOPLAMTUTARYAZI", "ARACPLAKANO"})
        Field(QLatin1String(column));
    // The received e-invoice the invoice books and the account's tax number
    // it is found by: read with the header, written by their own procedure.
    Field(QStringLiteral("EFATURAKODU"), QStringLiteral("EFatura Kodu")).LoadOnly();
    // The address set below declares a VERGINO of its own without this restriction; the two are
    // separate fields.
    Field(QStringLiteral("VERGINO"), QStringLiteral("Vergi No")).LoadOnly();

    TDocumentSet &adres = Children(Adres, QStringLiteral("BELGEID"));
    adres.ReadBy(QStringLiteral("SP_FATURA_ADRES_LIST;1"))
        .WithParent()
        .WriteFailure([](const TDocumentRow &, int) {
            return QStringLiteral("Fatura Adres Bilgisi Kaydedilemedi.!\r\nHata : ");
        });
    for (const char *column : {"CARIADI", "ADRES", "IL", "ILCE", "POSTAKODU", "TELEFON", "FAX",
                               "VERGIDAIRESI", "VERGINO", "ACIKLAMA"})
        adres.Field(QLatin1String(column));

    TDocumentSet &lines = Lines(Detay, QStringLiteral("BELGEID"));
    lines.ReadBy(QStringLiteral("SP_FATURA_DETAY_LIST;1")).WithParent();
    LineFields(lines, "STOKID", QStringLiteral("Stok"), true);
    // Both parts are needed for a line to count: stock 57 with quantity 0 is skipped just like a
    // quantity without a stock.
    lines.Skip([](const TDocumentRow &ALine) {
        return ALine.Id(QStringLiteral("STOKID")) == 0 ||
               ALine.Decimal(QStringLiteral("MIKTAR")) == TDecimal();
    });
    // STOKKODU is not among the fields declared for the line; it is taken from the row only to
    // name the stock in the message.
    lines.WriteFailure([](const TDocumentRow &ALine, int ANumber) {
        return RowFailure(ANumber, ALine.Text(QStringLiteral("STOKKODU")),
                          " Kodlu Stokta Hata Oluştu.!");
    });
    TDocumentSet &seri = lines.Children(Serino, QStringLiteral("DETAYID"));
    seri.ReadBy(QStringLiteral("SP_FATURA_DETAY_SERINO_LIST;1")).ReplacedWhole().WithParent();
    for (const char *column : {"STOKID", "SERINO", "ACIKLAMA"})
        seri.Field(QLatin1String(column));
    TDocumentSet &lineExpenses = lines.Children(DetayMasraf, QStringLiteral("DETAYID"));
    lineExpenses.ReadBy(QStringLiteral("SP_FATURA_DETAY_MASRAF_LIST;1")).WithParent();
    // Only the missing expense type drops a row here, so a line expense with a total of 0 is kept,
    // unlike the invoice expenses further down.
    ExpenseFields(lineExpenses);
    TDocumentSet &kunye = lines.Children(Kunye, QStringLiteral("DETAYID"));
    kunye.ReadBy(QStringLiteral("SP_FATURA_DETAY_KUNYE_LIST;1")).ReplacedWhole().WithParent();
    for (const char *column :
         {"KUNYENO", "URETICIADI", "URETIMYERI", "URETIMSEKLI", "URUNCINSI", "URETIMTARIHI"})
        kunye.Field(QLatin1String(column));
    // The number is trimmed first, so one made of spaces counts as missing and its producer
    // details are not saved either.
    kunye.Skip([](const TDocumentRow &ARow) {
        return ARow.Text(QStringLiteral("KUNYENO")).trimmed().isEmpty();
    });

    TDocumentSet &expenses = Children(MainMasraf, QStringLiteral("BELGEID"));
    expenses.ReadBy(QStringLiteral("SP_FATURA_MAIN_MASRAF_LIST;1")).WithParent();
    ExpenseFields(expenses);
    // Repeats the expense type test and adds the total: type 4 with a total of 0 is left out at
    // invoice level.
    expenses.Skip([](const TDocumentRow &ARow) {
        return ARow.Id(QStringLiteral("MASRAFTIPID")) == 0 ||
               ARow.Decimal(QStringLiteral("TOPLAMTUTAR")) == TDecimal();
    });
    expenses.WriteFailure([](const TDocumentRow &ARow, int ANumber) {
        return RowFailure(ANumber, ARow.Text(QStringLiteral("MASRAFADI")),
                          " İsimli Masrafta Hata Oluştu.!");
    });

    TDocumentSet &models = Children(ModelDetay, QStringLiteral("BELGEID"));
    models.ReadBy(QStringLiteral("SP_FATURA_MODEL_DETAY_LIST;1")).WithParent();
    LineFields(models, "MODELID", QStringLiteral("Model"), false);
    // The same rule as for stock lines, with the model in the stock's place.
    models.Skip([](const TDocumentRow &ALine) {
        return ALine.Id(QStringLiteral("MODELID")) == 0 ||
               ALine.Decimal(QStringLiteral("MIKTAR")) == TDecimal();
    });
    models.WriteFailure([](const TDocumentRow &ALine, int ANumber) {
        return RowFailure(ANumber, ALine.Text(QStringLiteral("MODELKODU")),
                          " Kodlu Modelde Hata Oluştu.!");
    });
    // The model line's update removes its stored variant rows.
    TDocumentSet &variants = models.Children(ModelStok, QStringLiteral("DETAYID"));
    // These rows sit under a model line, so their DETAYID refers to that line and not to a stock
    // line.
    variants.ReadBy(QStringLiteral("SP_FATURA_MODEL_DETAY_STOK_LIST;1"))
        .ReplacedWhole(false)
        .WithParent();
    variants.Field(QStringLiteral("STOKID"));
    variants.Field(QStringLiteral("MIKTAR"));

    // One request link; its insert replaces the stored one.
    TDocumentSet &talep = Children(TalepDonusum, QStringLiteral("BELGEID"));
    talep.ReadBy(QStringLiteral("SP_FATURA_TALEP_DONUSUM_LIST;1"))
        .ReplacedWhole(false)
        .WithParent();
    talep.Field(QStringLiteral("TALEPID"));
    talep.Field(QStringLiteral("FATTYPE"));
    talep.WriteFailure([](const TDocumentRow &, int) {
        return QStringLiteral("Talep Kaydı Sırasında Hata Oluştu.!\r\nHata : ");
    });

    // Without a fixed type no movement is declared, and HareketTipOf falls back on the document.
    if (AHareketTipID != 0)
        Movement(AHareketTipID);
    ConvertsFrom({QStringLiteral("SF"), QStringLiteral("IF")});
}

// The type given at construction wins over the document's. With 0 the document's text is read: "
// 14 " gives 14, while empty or non-numeric text gives 0, which matches none of the ledger types.
int TFaturaKind::HareketTipOf(const TDocument &ADocument) const {
    return fHareketTipID != 0 ? fHareketTipID
                              : ADocument.Text(QStringLiteral("HAREKETTIPID")).trimmed().toInt();
}

void TFaturaKind::Calculate(TDocument &ADocument) const {
    // Writes the settled type back, so that a kind with a fixed type overrides whatever the
    // document carried.
    ADocument.Set(QStringLiteral("HAREKETTIPID"), HareketTipOf(ADocument));
    // Every save writes the address copy, empty when the panel was never
    // filled, so that a loaded invoice always has one to update.
    if (ADocument.Children(hsAdres).empty())
        ADocument.AddChild(hsAdres);
    // Derived from the total on each call, so the total has to be final by now; a wording already
    // in the document is overwritten.
    ADocument.Set(QStringLiteral("TOPLAMTUTARYAZI"),
                  AmountToWords(FloatToStr(ADocument.Decimal(QStringLiteral("TOPLAMTUTAR")))));
}

// Decides by type alone whether an invoice gets a ledger entry; a type not listed, 0 included,
// gets none. WritePostings also asks the company setting.
bool FaturaPostsToLedger(int AHareketTipID) {
    switch (AHareketTipID) {
    case HareketTip::AlisFaturasi:
    case HareketTip::SatisFaturasi:
    case HareketTip::AlisIadeFaturasi:
    case HareketTip::SatisIadeFaturasi:
    case HareketTip::TaksitliSatisFaturasi:
        return true;
    default:
        return false;
    }
}

// The stock and account movements are written by the procedures with the
// rows; the delete procedure removes them with the header.
void TFaturaKind::WritePostings(TConnection &AConn, const TDocument &ADocument) const {
    // The document's ID is passed to both procedures, so the header must have its ID before this
    // runs.
    const int hareketTipID = HareketTipOf(ADocument);
    // The link procedure runs for these two types even when the e-invoice code is blank; it then
    // receives an empty string.
    if (hareketTipID == HareketTip::AlisFaturasi || hareketTipID == HareketTip::SatisIadeFaturasi)
        try {
            TStoredProc sp(&AConn);
            sp.SetProcedureName(QStringLiteral("SP_EFATURA_RECEIVE_BAGLA;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@BELGEID")) = ADocument.ID();
            sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = hareketTipID;
            sp.ParamByName(QStringLiteral("@EFATURAKODU")) =
                ADocument.Text(QStringLiteral("EFATURAKODU")).trimmed();
            sp.ParamByName(QStringLiteral("@VERGINO")) = ADocument.Text(QStringLiteral("VERGINO"));
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            // Thrown again as the same exception type with the failed step named in front. It
            // leaves the method, so no ledger entry is attempted after a failed link.
            throw EDatabaseError(
                QStringLiteral("EFatura Kodunun Güncellenmesi Sırasında Hata.!\r\nHata : ") +
                e.Message);
        }
    // The type is tested first, so the setting is not read for invoices that never post. Only the
    // exact text "1" turns posting on.
    if (!FaturaPostsToLedger(hareketTipID) ||
        GetSetting(AConn, QStringLiteral("MUHASEBE")) != QLatin1String("1"))
        return;
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_FATURA_MUHASEBE_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEID")) = ADocument.ID();
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ") +
                             e.Message);
    }
}

// Builds the description on first request and returns the same object afterwards. The lock covers
// lookup and construction, so two threads asking for one type cannot build it twice. If
// construction throws, the entry stays null and the next call tries again.
const TFaturaKind &FaturaKind(int AHareketTipID) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TFaturaKind>> kinds;
    const std::lock_guard<std::mutex> lock(mutex);
    auto &kind = kinds[AHareketTipID];
    if (!kind)
        kind = std::make_unique<TFaturaKind>(AHareketTipID);
    // The reference outlives the lock: entries are never removed, and the object stays in place
    // when the map grows.
    return *kind;
}
