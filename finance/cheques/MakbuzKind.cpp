/*
 * Describes the receipt document of one cheque or note family and gives its rules. The constructor
 * declares which header and line fields are read, which are written and which rows the save leaves
 * out. Calculate clears the sides the chosen operation does not use, then derives the total, its
 * words and the average due days; Validate returns the first refusal it meets, or an empty one.
 * Both look up the operation through the same family list, so the side rules stay in step.
 * MakbuzAccess wraps the save's access so that the cheque rows are locked before the first write.
 */
#include "finance/cheques/MakbuzKind.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "finance/cheques/VadeOrtalama.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/money/FisLedger.h"

#include <algorithm>

namespace {
const QString kTutar = QStringLiteral("TUTAR");
const QString kVadeTarihi = QStringLiteral("VADETARIHI");
} // namespace

TMakbuzKind::TMakbuzKind(const TEvrakFamily &AFamily)
    : TDocumentKind(AFamily.MakbuzTable()), fFamily(AFamily) {
    // The family fixes the table names, so one constructor serves both kinds, and a column that
    // exists for only one of them must stay behind the IsCek tests below.
    Code(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"))
        .Required(QStringLiteral("Belge Kodu Girilmemiş.!"));
    Field(QStringLiteral("MASRAFMERKEZIID"), QStringLiteral("Masraf Merkezi"))
        .Required(QStringLiteral("Masraf Merkezi Seçimi Yapılmamış.!"));
    Date(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
    Field(QStringLiteral("ISLEMTIPI"), QStringLiteral("İşlem Tipi"));
    // Sent only when the operation uses them.
    for (const char *side : {"CARIID", "KASAID", "BANKAID"})
        Field(QLatin1String(side)).UnsetWhenNull();
    Field(QStringLiteral("VADEORTALAMAGUNU"), QStringLiteral("Vade Ortalaması"));
    Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    Field(QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Toplam Tutar"));
    Field(QStringLiteral("TOPLAMTUTARYAZI"));
    // Shown beside the IDs but not sent back: these are names and codes that belong to other
    // records, or values the database works out.
    for (const char *shown : {"HAREKETTIPID", "VADEORTALAMASI", "CARIKODU", "CARIADI", "KASAKODU",
                              "KASAADI", "BANKAKODU", "BANKAADI", "MASRAFMERKEZI"})
        Field(QLatin1String(shown)).LoadOnly();

    TDocumentSet &lines = Lines(AFamily.MakbuzLineTable(), QStringLiteral("BELGEID"));
    lines.ReadBy(AFamily.Procedure("MAKBUZ_DETAY_LIST"));
    lines
        .Field(AFamily.NoColumn,
               AFamily.IsCek ? QStringLiteral("Çek No") : QStringLiteral("Senet No"))
        .LoadOnly();
    lines.Field(kVadeTarihi, QStringLiteral("Vade Tarihi")).LoadOnly();
    if (AFamily.IsCek) {
        lines.Field(QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı")).LoadOnly();
        lines.Field(QStringLiteral("HESAPNO"), QStringLiteral("Hesap No")).LoadOnly();
    } else {
        lines.Field(QStringLiteral("KEFIL"), QStringLiteral("Kefil Bilgisi")).LoadOnly();
    }
    lines.Field(QStringLiteral("DOVIZID"), QStringLiteral("DovizID")).LoadOnly();
    lines.Field(QStringLiteral("DOVIZKURU"), QStringLiteral("DovizKuru")).LoadOnly();
    lines.Field(QStringLiteral("DOVIZTUTARI"), QStringLiteral("DovizTutari")).LoadOnly();
    // The amount and the cheque's ID further down are the only line fields without LoadOnly; the
    // rest is shown from the cheque itself, so a receipt cannot alter it.
    lines.Field(kTutar, QStringLiteral("Tutar"));
    lines.Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")).LoadOnly();
    if (AFamily.IsCek)
        lines.Field(QStringLiteral("BANKAID"), QStringLiteral("BankaID")).LoadOnly();
    lines.Field(AFamily.IdColumn,
                AFamily.IsCek ? QStringLiteral("CekID") : QStringLiteral("SenetID"));
    // The callbacks keep this raw pointer, so the kind must stay at its address for as long as
    // they can be called. The two static kinds at the end do.
    const TMakbuzKind *kind = this;
    lines.WithParent()
        .Skip([kind](const TDocumentRow &ALine) { return kind->Skipped(ALine); })
        .WriteFailure([kind](const TDocumentRow &ALine, int ANo) {
            // The number and the word go in with one arg call, so a percent sign inside a cheque
            // number is not taken for a placeholder.
            return QStringLiteral("%1 Nolu Satırda %2 Nolu %3 Hata Oluştu.!\r\nHata : ")
                .arg(ANo)
                .arg(ALine.Text(kind->Family().NoColumn),
                     kind->Family().IsCek ? QStringLiteral("Çekde") : QStringLiteral("Senette"));
        });
    for (const TMakbuzIslem &islem : AFamily.Islemler)
        Movement(islem.HareketTipID);
    SetHeaderFailure(QStringLiteral("Makbuz Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
}

const TMakbuzIslem *TMakbuzKind::Islem(const TDocument &D) const {
    return fFamily.Islem(int(D.Id(QStringLiteral("ISLEMTIPI"))));
}

QString TMakbuzKind::FirstRowMissing() const {
    return QStringLiteral("%1 Bilgileri Girilmemiş").arg(fFamily.Word);
}

bool TMakbuzKind::Skipped(const TDocumentRow &ALine) const {
    // A deleted row is not skipped even when its number or amount is empty, otherwise its deletion
    // would not reach the database.
    if (ALine.IsDeleted())
        return false;
    return ALine.Text(fFamily.NoColumn).trimmed().isEmpty() || ALine.Decimal(kTutar).IsZero();
}

QDate TMakbuzKind::DueOf(const TDocumentRow &ALine) {
    // The text is tried only when the field gives no date. Text that does not fit the short format
    // yields an invalid date, which Validate refuses.
    const QDate due = ALine.Date(kVadeTarihi);
    return due.isValid() ? due
                         : QDate::fromString(ALine.Text(kVadeTarihi).trimmed(), ShortDateFormat());
}

TVadeOrtalama TMakbuzKind::VadeOrtalama(const TDocument &D) const {
    // Deleted rows do not weigh. With 100 due 10 days and 300 due 30 days after the receipt's
    // date, the average is (1000 + 9000) / 400 = 25 days.
    std::vector<TVadeRow> rows;
    for (const TDocumentRow &line : D.Lines())
        if (!line.IsDeleted())
            rows.push_back({line.Decimal(kTutar), DueOf(line)});
    return CalculateVadeOrtalama(rows, D.Date(QStringLiteral("BELGETARIHI")));
}

TRefusal TMakbuzKind::Validate(const TDocument &D) const {
    // The first row still alive decides whether anything was entered at all; later rows without a
    // number are passed over instead of refused.
    const TDocumentRow *first = nullptr;
    for (const TDocumentRow &line : D.Lines())
        if (!line.IsDeleted()) {
            first = &line;
            break;
        }
    if (!first || first->Text(fFamily.NoColumn).trimmed().isEmpty())
        return TRefusal::Because(FirstRowMissing(), fFamily.NoColumn, 0);
    // Counts live rows only. With a deleted row, a good one and a bad one, the message names row 2
    // and the refusal carries index 1.
    int row = 0;
    for (const TDocumentRow &line : D.Lines()) {
        if (line.IsDeleted())
            continue;
        ++row;
        if (line.Text(fFamily.NoColumn).trimmed().isEmpty())
            continue;
        if (line.Decimal(kTutar) > TDecimal()) {
            if (!DueOf(line).isValid())
                return TRefusal::Because(
                    QStringLiteral("%1 Nolu Satırda Vade Tarihi Düzgün Girilmemiş.!").arg(row),
                    kVadeTarihi, row - 1);
        } else {
            return TRefusal::Because(
                QStringLiteral("%1 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")
                    .arg(row),
                kTutar, row - 1);
        }
    }
    // Checked after the rows, so a receipt with a bad row and no operation reports the row first.
    // The switch below relies on the operation being found.
    const TMakbuzIslem *islem = Islem(D);
    if (!islem)
        return TRefusal::Because(QStringLiteral("İşlem Tipi Seçimi Yapılmamış.!"),
                                 QStringLiteral("ISLEMTIPI"));
    const bool cari = D.Id(QStringLiteral("CARIID")) > 0;
    const bool kasa = D.Id(QStringLiteral("KASAID")) > 0;
    const bool banka = D.Id(QStringLiteral("BANKAID")) > 0;
    switch (islem->Side) {
    case TMakbuzSide::Cari:
        if (!cari)
            return TRefusal::Because(QStringLiteral("Cari Seçimi Yapılmamış.!"),
                                     QStringLiteral("CARIID"));
        break;
    case TMakbuzSide::Banka:
        if (!banka)
            return TRefusal::Because(QStringLiteral("Banka Seçimi Yapılmamış.!"),
                                     QStringLiteral("BANKAID"));
        break;
    // Exactly one of the two must be chosen: neither is refused at the bank field, both at the
    // cash box field.
    case TMakbuzSide::BankaYadaKasa:
        if (!kasa && !banka)
            return TRefusal::Because(QStringLiteral("Banka yada Kasa Seçimi Yapılmamış.!"),
                                     QStringLiteral("BANKAID"));
        if (kasa && banka)
            return TRefusal::Because(
                QStringLiteral("Banka yada Kasa'dan Yanlızca Biri Seçilmelidir.!"),
                QStringLiteral("KASAID"));
        break;
    case TMakbuzSide::Hicbiri:
        break;
    }
    return {};
}

void TMakbuzKind::Calculate(TDocument &D) const {
    // While no operation is chosen the three IDs stay as entered. Once one is, unused sides become
    // null, and UnsetWhenNull then keeps them out of the save.
    if (const TMakbuzIslem *islem = Islem(D)) {
        const bool cari = islem->Side == TMakbuzSide::Cari;
        const bool banka =
            islem->Side == TMakbuzSide::Banka || islem->Side == TMakbuzSide::BankaYadaKasa;
        const bool kasa = islem->Side == TMakbuzSide::BankaYadaKasa;
        if (!cari)
            D.Set(QStringLiteral("CARIID"), QVariant());
        if (!banka)
            D.Set(QStringLiteral("BANKAID"), QVariant());
        if (!kasa)
            D.Set(QStringLiteral("KASAID"), QVariant());
    }
    TDecimal total;
    for (const TDocumentRow &line : D.Lines())
        if (!line.IsDeleted())
            total += line.Decimal(kTutar);
    D.Set(QStringLiteral("TOPLAMTUTAR"), total);
    D.Set(QStringLiteral("TOPLAMTUTARYAZI"), AmountToWords(FloatToStr(total)));
    D.Set(QStringLiteral("VADEORTALAMAGUNU"), VadeOrtalama(D).Gun);
}

void TMakbuzKind::WritePostings(TConnection &AConn, const TDocument &D) const {
    PostFisLedger(AConn, fFamily.Procedure("FIS_MAKBUZ_MUHASEBE_INSERT"), D);
}

const TMakbuzKind &CekMakbuzKind() {
    // Built on the first call and shared by all callers afterwards, so documents and callbacks may
    // keep references to it.
    static const TMakbuzKind kind(CekFamily());
    return kind;
}

const TMakbuzKind &SenetMakbuzKind() {
    static const TMakbuzKind kind(SenetFamily());
    return kind;
}

TDocumentAccess MakbuzAccess(TDocumentAccess AAccess, const TDocument &ADocument) {
    const auto &kind = static_cast<const TMakbuzKind &>(ADocument.Kind());
    // The callback holds the document's address, not a copy, so the document must outlive the
    // returned access.
    const TDocument *document = &ADocument;
    // A callback already present is kept and runs first, before the locks are taken.
    auto before = AAccess.BeforeWrite;
    AAccess.BeforeWrite = [before, document, &kind](TConnection &AConn) {
        if (before)
            before(AConn);
        const TEvrakFamily &f = kind.Family();
        std::vector<qint64> ids;
        // Deleted rows are included, since taking a row out of a receipt changes its cheque too.
        // Rows with no cheque yet have no positive ID and are left out.
        for (const TDocumentRow &line : document->Lines())
            if (const qint64 id = line.Id(f.IdColumn); id > 0)
                ids.push_back(id);
        // One common order is what prevents the deadlock: rows naming 9, 4 and 9 lock 4 and then
        // 9.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        if (AConn.ForUpdate().isEmpty())
            return; // the file is the database's one lock
        for (const qint64 id : ids)
            QueryToDataSet(AConn,
                           QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(f.LineTable()) +
                               AConn.ForUpdate(),
                           {id});
    };
    return AAccess;
}
