/*
 * Describes the cash and bank vouchers to the document engine, so that one class serves both
 * families and both directions. A family supplies the table, column and procedure names, which the
 * TFisKind constructor turns into header fields, a line set and messages. FisKind hands out one
 * shared object per movement type, built on first request. Calculate fills in amounts and totals,
 * Validate returns the first refusal it meets, Skipped marks the lines not to be written, and
 * WritePostings runs the ledger procedure.
 */
#include "finance/money/FisKind.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"

#include <map>
#include <memory>
#include <mutex>

// The initialiser is positional and its first six members are all strings, so a swapped pair would
// still compile: keep the order of TFisFamily. The object is static because each TFisKind of the
// family holds a reference to it.
const TFisFamily &KasaFisFamily() {
    static const TFisFamily family{QStringLiteral("KASA_FIS"),
                                   QStringLiteral("KASAID"),
                                   QStringLiteral("KASAKODU"),
                                   QStringLiteral("KASAADI"),
                                   QStringLiteral("Kasa"),
                                   QStringLiteral("Kasa Seçimi Yapılmamış.!"),
                                   11,
                                   12,
                                   false};
    return family;
}

const TFisFamily &BankaFisFamily() {
    static const TFisFamily family{QStringLiteral("BANKA_FIS"),
                                   QStringLiteral("BANKAID"),
                                   QStringLiteral("BANKAKODU"),
                                   QStringLiteral("BANKAADI"),
                                   QStringLiteral("Banka"),
                                   QStringLiteral("Banka Seçimi Yapılmamış.!"),
                                   13,
                                   14,
                                   true};
    return family;
}

// The stem names everything in the database: KASA_FIS gives the tables TBL_KASA_FIS_MAIN and
// TBL_KASA_FIS_DETAY and the line reader SP_KASA_FIS_DETAY_LIST;1.
TFisKind::TFisKind(const TFisFamily &AFamily, int AHareketTipID)
    : TDocumentKind(AFamily.MainTable()), fFamily(AFamily), fHareketTipID(AHareketTipID) {
    // The required fields in the order the save checks them.
    Field(AFamily.HolderColumn, AFamily.HolderCaption).Required(AFamily.MissingHolder);
    Code(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"))
        .Required(QStringLiteral("Belge Kodu Girilmemiş.!"));
    Date(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
    Field(QStringLiteral("HAREKETTIPID"));
    Field(QStringLiteral("DOVIZID"), QStringLiteral("Döviz Tipi"));
    Field(QStringLiteral("DOVIZKURU"), QStringLiteral("Döviz Kuru"));
    Field(QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"));
    Field(QStringLiteral("TOPLAMTUTARYAZI"));
    Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    for (const QString &shown :
         {AFamily.HolderCode, AFamily.HolderName, QStringLiteral("DOVIZADI")})
        Field(shown).LoadOnly();
    TDocumentSet &lines = Lines(AFamily.LineTable(), QStringLiteral("BELGEID"));
    lines.ReadBy(AFamily.Procedure("DETAY_LIST"));
    lines.Field(QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")).LoadOnly();
    lines.Field(QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")).LoadOnly();
    lines.Field(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
    lines.Field(QStringLiteral("MASRAFMERKEZI"), QStringLiteral("Masraf Merkezi")).LoadOnly();
    lines.Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    lines.Field(QStringLiteral("MASRAFMERKEZIID"), QStringLiteral("MasrafMerkeziID"));
    lines.Field(QStringLiteral("DOVIZID"), QStringLiteral("DovizID"));
    lines.Field(QStringLiteral("DOVIZKURU"), QStringLiteral("DovizKuru"));
    lines.Field(QStringLiteral("DOVIZTUTARI"), QStringLiteral("DovizTutari"));
    lines.Field(QStringLiteral("CARIID"), QStringLiteral("CariID"));
    lines.Field(QStringLiteral("FATURAKODU"), QStringLiteral("Fatura Kodu")).LoadOnly();
    // Sent only when the line settles an invoice.
    lines.Field(QStringLiteral("FATURAID"), QStringLiteral("FaturaID")).UnsetWhenNull();
    // A bank line's commission is never the form's: its insert takes the
    // procedure's 0 and its update keeps what another writer stored.
    lines.WithParent()
        .Skip(&TFisKind::Skipped)
        .WriteFailure([](const TDocumentRow &ALine, int ANo) {
            // The number goes in before the account name, so a percent sign in the name cannot be
            // taken for a placeholder.
            return QStringLiteral("%1 Nolu Satırda %2 İsimli Caride Hata Oluştu.!\r\nHata : ")
                .arg(ANo)
                .arg(ALine.Text(QStringLiteral("CARIADI")));
        });
    Movement(AHareketTipID);
    SetHeaderFailure(QStringLiteral("Fiş Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
}

bool TFisKind::Skipped(const TDocumentRow &ALine) {
    // Marked deleted comes first: a stored line set to 0 and then deleted
    // goes with its postings instead of staying behind out of the total.
    if (ALine.IsDeleted())
        return false;
    return ALine.IsNull(QStringLiteral("CARIID")) ||
           ALine.Decimal(QStringLiteral("TUTAR")).IsZero();
}

TDecimal TFisKind::DovizTutari(const TDecimal &ATutar, const TDecimal &AKur) {
    // 100 at a rate of 32.5 is 3.0769 and becomes 3.08. Testing the rate first keeps zero and
    // negative rates out of the division; should the division yield no value, the amount itself is
    // returned.
    if (AKur > TDecimal())
        return TDecimal::Divide(ATutar, AKur, 2, TRounding::HalfAwayFromZero).value_or(ATutar);
    return ATutar.Rounded(2);
}

TRefusal TFisKind::Validate(const TDocument &D) const {
    const TDocumentRow *first = nullptr;
    for (const TDocumentRow &line : D.Lines())
        if (!line.IsDeleted()) {
            first = &line;
            break;
        }
    // Only the first undeleted line has to carry an account; later ones without it pass here and
    // Skipped drops them. A voucher with no lines, or with deleted ones only, is refused by the
    // same test.
    if (!first || first->IsNull(QStringLiteral("CARIID")))
        return TRefusal::Because(QStringLiteral("Kalem Bilgileri Girilmemiş"),
                                 QStringLiteral("CARIKODU"), 0);
    if (D.Id(QStringLiteral("DOVIZID")) <= 0)
        return TRefusal::Because(QStringLiteral("Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"),
                                 QStringLiteral("DOVIZID"));
    if (!(D.Decimal(QStringLiteral("DOVIZKURU")) > TDecimal()))
        return TRefusal::Because(QStringLiteral("Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!"),
                                 QStringLiteral("DOVIZKURU"));
    int row = 0;
    for (const TDocumentRow &line : D.Lines()) {
        if (line.IsDeleted())
            continue;
        // Counts the undeleted lines from 1, while the refusal carries the index from 0: with a
        // deleted line, a good one and one of amount 0, the message names row 2 and the refusal
        // points at 1.
        ++row;
        if (line.IsNull(QStringLiteral("CARIID")))
            continue;
        if (!(line.Decimal(QStringLiteral("TUTAR")) > TDecimal()))
            return TRefusal::Because(
                QStringLiteral("%1 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")
                    .arg(row),
                QStringLiteral("CARIKODU"), row - 1);
        if (line.Id(QStringLiteral("MASRAFMERKEZIID")) <= 0)
            return TRefusal::Because(
                QStringLiteral("%1 Nolu Satırda Masraf Merkezi Bilgisi Girilmemiş.!").arg(row),
                QStringLiteral("CARIKODU"), row - 1);
    }
    return {};
}

void TFisKind::Calculate(TDocument &D) const {
    // Taken from the kind and not from the caller, so the stored movement type matches the object
    // that does the saving.
    D.Set(QStringLiteral("HAREKETTIPID"), fHareketTipID);
    TDecimal total;
    for (TDocumentRow &line : D.Lines()) {
        if (line.IsDeleted())
            continue;
        const TDecimal tutar = line.Decimal(QStringLiteral("TUTAR"));
        // A line without an entered amount keeps its currency amount as it is. The rate used is
        // the line's own, not the header's.
        if (!line.IsNull(QStringLiteral("TUTAR")))
            line.Set(QStringLiteral("DOVIZTUTARI"),
                     DovizTutari(tutar, line.Decimal(QStringLiteral("DOVIZKURU"))));
        total += tutar;
    }
    // The total adds the local amounts, so lines at different rates can be summed; the words are
    // made from the same figure and agree with it.
    D.Set(QStringLiteral("TOPLAMTUTAR"), total);
    D.Set(QStringLiteral("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(total)));
}

void TFisKind::WritePostings(TConnection &AConn, const TDocument &D) const {
    if (GetSetting(AConn, QStringLiteral("MUHASEBE")) != QLatin1String("1"))
        return;
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(fFamily.Procedure("MUHASEBE_INSERT"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEID")) = D.ID();
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ") +
                             e.Message);
    }
}

const TFisKind &FisKind(int AHareketTipID) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TFisKind>> kinds;
    const std::lock_guard<std::mutex> lock(mutex);
    // A new type gets an empty slot, filled below under the same lock. Entries are not removed and
    // own their object by pointer, so the returned reference stays valid while the map grows.
    auto &kind = kinds[AHareketTipID];
    if (!kind) {
        // Only 13 and 14 select the bank; any other number falls to the cash family.
        const bool banka =
            AHareketTipID == BankaFisFamily().Odeme || AHareketTipID == BankaFisFamily().Tahsilat;
        kind =
            std::make_unique<TFisKind>(banka ? BankaFisFamily() : KasaFisFamily(), AHareketTipID);
    }
    return *kind;
}
