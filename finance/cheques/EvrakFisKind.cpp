/*
 * Describes a cheque or note voucher to the document layer: its header and line fields, its
 * checks, its derived amounts and its ledger posting. The constructor declares the fields once for
 * a family and a movement type. After that the methods only read the kind, and a voucher's own
 * data stays in the TDocument passed in. Calculate turns days and rates into due dates, line
 * amounts and totals, while Validate returns the first broken rule with the field and row to show.
 * Both lean on Counts, so a line without a number adds nothing to totals or to the average due
 * date. Callers get the one shared kind of a movement type from EvrakFisKind.
 */
#include "finance/cheques/EvrakFisKind.h"
#include "core/text/TextRoutines.h"
#include "finance/cheques/VadeOrtalama.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/money/FisLedger.h"

#include <map>
#include <memory>
#include <mutex>

namespace {
const QString kVade = QStringLiteral("VADE");
const QString kVadeTarihi = QStringLiteral("VADETARIHI");
const QString kTutar = QStringLiteral("TUTAR");
} // namespace

TEvrakFisKind::TEvrakFisKind(const TEvrakFamily &AFamily, int AHareketTipID)
    : TDocumentKind(AFamily.MainTable()), fFamily(AFamily), fHareketTipID(AHareketTipID) {
    // The required fields in the order the save checks them.
    Field(QStringLiteral("CARIID"), QStringLiteral("Cari"))
        .Required(QStringLiteral("Cari Seçimi Yapılmamış.!"));
    Field(QStringLiteral("MASRAFMERKEZIID"), QStringLiteral("Masraf Merkezi"))
        .Required(QStringLiteral("Masraf Merkezi Seçimi Yapılmamış.!"));
    Code(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"))
        .Required(QStringLiteral("Belge Kodu Girilmemiş.!"));
    Date(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
    Field(QStringLiteral("HAREKETTIPID"));
    Field(QStringLiteral("VADEORTALAMAGUNU"), QStringLiteral("Vade Ortalaması"));
    Field(QStringLiteral("DOVIZID"), QStringLiteral("Döviz Tipi"));
    Field(QStringLiteral("DOVIZKURU"), QStringLiteral("Döviz Kuru"));
    Field(QStringLiteral("DOVIZTUTARI"), QStringLiteral("Döviz Toplamı"));
    Field(QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Toplam Tutar"));
    Field(QStringLiteral("TOPLAMTUTARYAZI"));
    Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    if (AFamily.IsCek)
        Field(QStringLiteral("ISFIRMACEKI"), QStringLiteral("Firma Çeki"));
    // Display texts that come with the loaded header; what identifies the record is stored through
    // CARIID, DOVIZID and MASRAFMERKEZIID above.
    for (const char *shown : {"CARIKODU", "CARIADI", "DOVIZADI", "MASRAFMERKEZI", "VADEORTALAMASI"})
        Field(QLatin1String(shown)).LoadOnly();

    TDocumentSet &lines = Lines(AFamily.LineTable(), QStringLiteral("BELGEID"));
    lines.ReadBy(AFamily.Procedure("DETAY_LIST"));
    lines.Field(AFamily.NoColumn,
                AFamily.IsCek ? QStringLiteral("Çek No") : QStringLiteral("Senet No"));
    lines.Field(kVadeTarihi, QStringLiteral("Vade Tarihi"));
    // The days are not stored: Calculate derives them from the due date and the voucher's date
    // when a line arrives without them.
    lines.Field(kVade, QStringLiteral("Vade")).LoadOnly();
    if (AFamily.IsCek) {
        lines.Field(QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı"));
        lines.Field(QStringLiteral("HESAPNO"), QStringLiteral("Hesap No"));
    } else {
        lines.Field(QStringLiteral("KEFIL"), QStringLiteral("Kefil Bilgisi"));
    }
    lines.Field(QStringLiteral("DOVIZID"), QStringLiteral("DovizID"));
    lines.Field(QStringLiteral("DOVIZKURU"), QStringLiteral("DovizKuru"));
    lines.Field(QStringLiteral("DOVIZTUTARI"), QStringLiteral("DovizTutari"));
    lines.Field(kTutar, QStringLiteral("Tutar"));
    lines.Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    if (AFamily.IsCek) {
        lines.Field(QStringLiteral("BANKAID"), QStringLiteral("BankaID")).UnsetWhenNull();
        lines.Field(QStringLiteral("RESIM"));
    }
    for (const char *shown : {"ISLEMTIPI", "MAKBUZTUTARI"})
        lines.Field(QLatin1String(shown)).LoadOnly();
    // The two lambdas below keep this pointer for as long as the kind lives, so the object must
    // not be copied or moved to another address. EvrakFisKind holds it by unique_ptr for that
    // reason.
    const TEvrakFisKind *kind = this;
    lines.WithParent()
        .Skip([kind](const TDocumentRow &ALine) { return kind->Skipped(ALine); })
        .WriteFailure([kind](const TDocumentRow &ALine, int ANo) {
            // The note vouchers keep the cheque texts word for word.
            return QStringLiteral("%1 Nolu Satırda %2 Nolu Çekde Hata Oluştu.!\r\nHata : ")
                .arg(ANo)
                .arg(ALine.Text(kind->Family().NoColumn));
        });
    Movement(AHareketTipID);
    SetHeaderFailure(QStringLiteral("Bordro Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
}

bool TEvrakFisKind::IsGiris() const {
    return fHareketTipID == fFamily.Giris;
}

bool TEvrakFisKind::IsFirmaCeki() const {
    return fFamily.IsCek && fHareketTipID == fFamily.Cikis;
}

// A line counts by its number alone, blanks not being a number. The amount is left out of the test
// on purpose: a numbered line with a zero amount has to reach the amount check in Validate.
bool TEvrakFisKind::Counts(const TDocumentRow &ALine) const {
    return !ALine.IsDeleted() && !ALine.Text(fFamily.NoColumn).trimmed().isEmpty();
}

// Deleted lines are never skipped, even when empty, so that they still reach the write. Of the
// others, a missing number or a zero amount is enough to leave the line out.
bool TEvrakFisKind::Skipped(const TDocumentRow &ALine) const {
    if (ALine.IsDeleted())
        return false;
    return ALine.Text(fFamily.NoColumn).trimmed().isEmpty() || ALine.Decimal(kTutar).IsZero();
}

// The amount divided by the rate, to two decimals: 1000 at a rate of 32 gives 31.25. With a zero
// or negative rate, or when the division yields no value, the amount comes back unchanged.
TDecimal TEvrakFisKind::DovizTutari(const TDecimal &ATutar, const TDecimal &AKur) const {
    if (!(AKur > TDecimal()))
        return ATutar;
    const std::optional<TDecimal> q =
        TDecimal::Divide(ATutar, AKur, fFamily.LineScale, TRounding::HalfAwayFromZero);
    return q ? q->Rounded(2) : ATutar;
}

TVadeOrtalama TEvrakFisKind::VadeOrtalama(const TDocument &D) const {
    std::vector<TVadeRow> rows;
    for (const TDocumentRow &line : D.Lines())
        if (Counts(line))
            rows.push_back({line.Decimal(kTutar), line.Date(kVadeTarihi)});
    return CalculateVadeOrtalama(rows, D.Date(QStringLiteral("BELGETARIHI")));
}

TRefusal TEvrakFisKind::Validate(const TDocument &D) const {
    const TDocumentRow *first = nullptr;
    for (const TDocumentRow &line : D.Lines())
        if (!line.IsDeleted()) {
            first = &line;
            break;
        }
    // Only the first line that is not deleted must have a number; later lines without one are
    // passed over. A voucher with no live line is refused here too.
    if (!first || first->Text(fFamily.NoColumn).trimmed().isEmpty())
        return TRefusal::Because(QStringLiteral("Çek Bilgileri Girilmemiş"), fFamily.NoColumn, 0);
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
        // Deleted lines take no row number, but lines without a cheque number do, so the count
        // must come before the Counts test. With lines deleted, empty, numbered, the last is row 2
        // in the message and index 1 in the refusal.
        ++row;
        if (!Counts(line))
            continue;
        if (!(line.Decimal(kTutar) > TDecimal()))
            return TRefusal::Because(
                QStringLiteral("%1 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")
                    .arg(row),
                kTutar, row - 1);
        if (IsFirmaCeki() && line.Id(QStringLiteral("BANKAID")) <= 0)
            return TRefusal::Because(
                QStringLiteral("%1 Nolu Satırda Banka Bilgisi Girilmemiş.!").arg(row),
                QStringLiteral("BANKAADI"), row - 1);
        // The due date follows the days, when there are any.
        if (!line.Date(kVadeTarihi).isValid() && line.IsNull(kVade))
            return TRefusal::Because(
                QStringLiteral("%1 Nolu Satırda Vade Tarihi Düzgün Girilmemiş.!").arg(row),
                kVadeTarihi, row - 1);
    }
    return {};
}

// Works on the document in place and can be run again after any edit. The days lead once they are
// known: a voucher of 1 March with a due date of 31 March gets 30 days, and moving the voucher to
// 5 March moves the due date to 4 April.
void TEvrakFisKind::Calculate(TDocument &D) const {
    D.Set(QStringLiteral("HAREKETTIPID"), fHareketTipID);
    const QDate day = D.Date(QStringLiteral("BELGETARIHI"));
    TDecimal total, doviz;
    for (TDocumentRow &line : D.Lines()) {
        if (line.IsDeleted())
            continue;
        // A line read or made with its due date only takes its days from it.
        if (line.IsNull(kVade) && line.Date(kVadeTarihi).isValid() && day.isValid())
            line.Set(kVade, day.daysTo(line.Date(kVadeTarihi)));
        if (!line.IsNull(kVade) && day.isValid())
            line.Set(kVadeTarihi, QVariant(day.addDays(line.Id(kVade)).startOfDay()));
        // Each line is converted at its own rate, not the header's, and before the Counts test, so
        // a line still without a number shows its currency amount too.
        if (!line.IsNull(kTutar)) {
            TDecimal tutar = line.Decimal(kTutar);
            line.Set(QStringLiteral("DOVIZTUTARI"),
                     DovizTutari(tutar, line.Decimal(QStringLiteral("DOVIZKURU"))));
        }
        if (!Counts(line))
            continue;
        total += line.Decimal(kTutar);
        doviz += line.Decimal(QStringLiteral("DOVIZTUTARI"));
    }
    D.Set(QStringLiteral("TOPLAMTUTAR"), total);
    // This is the sum of the rounded line amounts, which can differ from the total divided by a
    // rate: three lines of 10 at a rate of 3 give 9.99, not 10.
    D.Set(QStringLiteral("DOVIZTUTARI"), doviz);
    D.Set(QStringLiteral("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(total)));
    // Has to follow the loop, since the average reads the due dates set there.
    D.Set(QStringLiteral("VADEORTALAMAGUNU"), VadeOrtalama(D).Gun);
}

void TEvrakFisKind::WritePostings(TConnection &AConn, const TDocument &D) const {
    PostFisLedger(AConn, fFamily.Procedure("FIS_MUHASEBE_INSERT"), D);
}

// Builds a kind on first request and keeps it until the program ends, so the returned reference
// stays valid. The lock covers both lookup and construction, so two threads cannot build the same
// kind twice. A movement type that is not a cheque voucher type is taken as a note voucher,
// without a further check.
const TEvrakFisKind &EvrakFisKind(int AHareketTipID) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TEvrakFisKind>> kinds;
    const std::lock_guard<std::mutex> lock(mutex);
    auto &kind = kinds[AHareketTipID];
    if (!kind) {
        const bool cek = CekFamily().IsVoucherType(AHareketTipID);
        kind = std::make_unique<TEvrakFisKind>(cek ? CekFamily() : SenetFamily(), AHareketTipID);
    }
    return *kind;
}
