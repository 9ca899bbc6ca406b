/*
 * Holds the fixed rules of the two document families, cheques and notes, as one operation table
 * each, and answers lookups on them. A movement type leads through EvrakFamilyOfType to its
 * family, and from there to an operation row, which decides by origin and current status whether a
 * document may undergo it. The families are built once and shared read-only, so the row pointers
 * handed out stay valid for the rest of the program. Operation codes, row positions and status
 * texts share one numbering from 1 to 11, with 0 for a document still in the portfolio, so a
 * change to one must be carried to the others.
 */
#include "finance/cheques/db/EvrakFamily.h"
#include "core/db/HareketTip.h"

#include <QStringList>

namespace {
using S = TMakbuzSide;
using U = TMakbuzTutar;
using C = TMakbuzCari;
using P = TMakbuzPara;

// One row of a family's operation table. The account, cash and bank effects
// are the system's own choice: an endorsement debits the endorsee, a return
// and a cancellation take the voucher's posting back, an endorsed cheque that
// comes back credits the endorsee again, collections and payments move the
// row's amount through the cash box or the bank, and hand-overs to a bank and
// bounces move no money.
TMakbuzIslem Islem(int ACode, const char *ACaption, int AType, int AOrigin, const char *AStatuses,
                   bool AAccountOnly, S ASide, U ATutar, C ACari, P APara) {
    // The initialiser is positional, so its order must follow the field order of TMakbuzIslem.
    // Captions carry Turkish letters and need UTF-8 decoding, while the status list is plain
    // digits and commas, for which Latin-1 is enough.
    return TMakbuzIslem{ACode,
                        QString::fromUtf8(ACaption),
                        AType,
                        AOrigin,
                        QLatin1String(AStatuses),
                        AAccountOnly,
                        ASide,
                        ATutar,
                        ACari,
                        APara};
}

QString U8(const char *AText) {
    return QString::fromUtf8(AText);
}
} // namespace

// Both the origin and the status must fit, and an Origin of 0 accepts any voucher type. With the
// cheque row 6 (origin 21, statuses "0,2,3,4"), Takes(21, 4) is true, while Takes(22, 4) fails on
// the origin and Takes(21, 1) on the status.
bool TMakbuzIslem::Takes(int AOrigin, int AStatus) const {
    if (Origin != 0 && AOrigin != Origin)
        return false;
    // The list is split and compared as numbers because a text search for 1 would also hit "10" or
    // "11". A piece that is no number, even an empty one, reads as 0 and would match the portfolio
    // status, so the lists must stay free of stray commas.
    for (const QString &s : Statuses.split(QLatin1Char(',')))
        if (s.toInt() == AStatus)
            return true;
    return false;
}

// Stem "CEK" with "X" gives "SP_CEK_X;1".
QString TEvrakFamily::Procedure(const char *AWhat) const {
    return QStringLiteral("SP_%1_%2;1").arg(Stem, QLatin1String(AWhat));
}

// The cheque list's name has no ";1" suffix, so it can't be built through Procedure.
QString TEvrakFamily::ListProcedure() const {
    return IsCek ? QStringLiteral("SP_CEK_LIST") : QStringLiteral("SP_SENET_LIST;1");
}

// The code is used as a 1-based position, not searched for, so each row must sit at its own code:
// code 3 reads index 2. Codes outside the table give null.
const TMakbuzIslem *TEvrakFamily::Islem(int ACode) const {
    if (ACode < 1 || ACode > int(Islemler.size()))
        return nullptr;
    return &Islemler[size_t(ACode - 1)];
}

// Searches by movement type, which is unique within each table; null means that the type is no
// operation of this family.
const TMakbuzIslem *TEvrakFamily::IslemOfType(int AHareketTipID) const {
    for (const TMakbuzIslem &i : Islemler)
        if (i.HareketTipID == AHareketTipID)
            return &i;
    return nullptr;
}

// Any type other than Giris gets the outgoing caption, so the caller must already know that the
// type is one of this family's vouchers.
QString TEvrakFamily::VoucherCaption(int AHareketTipID) const {
    if (IsCek)
        return AHareketTipID == Giris ? U8("Müşteri Çek Bordroları (Giriş)")
                                      : U8("Çek Bordroları (Çıkış)");
    return AHareketTipID == Giris ? U8("Senet Girişleri") : U8("Senet Çıkışları");
}

// The function-local static is built on the first call, so the HareketTip values and Qt strings
// are not needed during program start-up. New rows go at the end with the next code, since
// Islem(int) finds them by position.
const TEvrakFamily &CekFamily() {
    static const TEvrakFamily family{
        QStringLiteral("CEK"),
        QStringLiteral("CEKNO"),
        QStringLiteral("CEKID"),
        QStringLiteral("CEKFISID"),
        HareketTip::MusteriCeki,
        HareketTip::KendiCekimiz,
        true,
        U8("Çek"),
        U8("Çekin"),
        U8("Çekler"),
        6,
        {Islem(1, "Ciro", 38, 21, "0,2,3", false, S::Cari, U::Sifir, C::BorcAlan, P::Yok),
         Islem(2, "İade", 39, 0, "0", true, S::Cari, U::Sifir, C::BordroTersi, P::Yok),
         Islem(3, "Cirodan İade", 40, 21, "1", false, S::Cari, U::Sifir, C::AlacakAlan, P::Yok),
         Islem(4, "Bankaya Tahsile Gönder", 41, 21, "0,2,3", false, S::Banka, U::Sifir, C::Yok,
               P::Yok),
         Islem(5, "Bankaya Teminata Gönder", 42, 21, "0,2,3", false, S::Banka, U::Sifir, C::Yok,
               P::Yok),
         Islem(6, "Tahsil Edildi", 43, 21, "0,2,3,4", false, S::BankaYadaKasa, U::Kalan, C::Yok,
               P::Giris),
         Islem(7, "Ödendi", 44, 22, "0", false, S::BankaYadaKasa, U::Kalan, C::Yok, P::Cikis),
         Islem(8, "Karşılıksız", 45, 22, "1,2,3,4", false, S::Hicbiri, U::Sifir, C::Yok, P::Yok),
         Islem(9, "İptal", 46, 0, "0,2,3", true, S::Cari, U::Sifir, C::BordroTersi, P::Yok),
         Islem(10, "Parçalı Tahsilat", 55, 21, "0,2,3,4,10", false, S::BankaYadaKasa, U::Girilen,
               C::Yok, P::Giris),
         Islem(11, "Parçalı Ödeme", 56, 22, "0,11", false, S::BankaYadaKasa, U::Girilen, C::Yok,
               P::Cikis)}};
    return family;
}

// Same row order and codes as the cheques, but with its own movement types, and the status lists
// are not copies: row 10 takes 0, 2, 3 and 10 here, and also 4 for cheques. Check both tables when
// a rule changes.
const TEvrakFamily &SenetFamily() {
    static const TEvrakFamily family{
        QStringLiteral("SENET"),
        QStringLiteral("SENETNO"),
        QStringLiteral("SENETID"),
        QStringLiteral("SENETFISID"),
        HareketTip::SenetGirisi,
        HareketTip::SenetCikisi,
        false,
        U8("Senet"),
        U8("Senedin"),
        U8("Senetler"),
        4,
        {Islem(1, "Ciro", 62, 60, "0,2,3", false, S::Cari, U::Sifir, C::BorcAlan, P::Yok),
         Islem(2, "İade", 63, 0, "0", true, S::Cari, U::Sifir, C::BordroTersi, P::Yok),
         Islem(3, "Cirodan İade", 64, 60, "1", false, S::Cari, U::Sifir, C::AlacakAlan, P::Yok),
         Islem(4, "Bankaya Tahsile Gönder", 65, 60, "0,2,3", false, S::Banka, U::Sifir, C::Yok,
               P::Yok),
         Islem(5, "Bankaya Teminata Gönder", 66, 60, "0,2,3", false, S::Banka, U::Sifir, C::Yok,
               P::Yok),
         Islem(6, "Tahsil Edildi", 67, 60, "0,2,3", false, S::BankaYadaKasa, U::Kalan, C::Yok,
               P::Giris),
         Islem(7, "Ödendi", 68, 61, "0", false, S::BankaYadaKasa, U::Kalan, C::Yok, P::Cikis),
         Islem(8, "Karşılıksız", 69, 61, "1,2,3,4", false, S::Hicbiri, U::Sifir, C::Yok, P::Yok),
         Islem(9, "İptal", 70, 61, "0,2", true, S::Cari, U::Sifir, C::BordroTersi, P::Yok),
         Islem(10, "Parçalı Tahsilat", 71, 60, "0,2,3,10", false, S::BankaYadaKasa, U::Girilen,
               C::Yok, P::Giris),
         Islem(11, "Parçalı Ödeme", 72, 61, "0,11", false, S::BankaYadaKasa, U::Girilen, C::Yok,
               P::Cikis)}};
    return family;
}

// Accepts voucher types as well as operation types. The operation types of the two tables don't
// overlap, so asking the cheques first hides no note operation: 64 matches no cheque row but is
// row 3 of the notes. Callers must handle null for a type of neither family.
const TEvrakFamily *EvrakFamilyOfType(int AHareketTipID) {
    for (const TEvrakFamily *f : {&CekFamily(), &SenetFamily()})
        if (f->IsVoucherType(AHareketTipID) || f->IslemOfType(AHareketTipID))
            return f;
    return nullptr;
}

QString EvrakDurumText(int AIslemTipi) {
    static const char *const texts[] = {"PORTFÖYDE",
                                        "CİRO",
                                        "İADE",
                                        "CİRODAN İADE",
                                        "BANKAYA TAHSİLE GÖNDER",
                                        "BANKAYA TEMİNATA GÖNDER",
                                        "TAHSİL EDİLDİ",
                                        "ÖDENDİ",
                                        "KARŞILIKSIZ",
                                        "İPTAL",
                                        "PARÇALI TAHSİLAT",
                                        "PARÇALI ÖDEME"};
    // The bound must move together with the array: twelve texts, last index 11. An unknown status
    // gives a null string rather than reading past the end.
    if (AIslemTipi < 0 || AIslemTipi > 11)
        return QString();
    return QString::fromUtf8(texts[AIslemTipi]);
}

// The entry for all documents comes first, so a status sits at its code plus one: status 6 is item
// 7, and item 0 stands for no single status.
QStringList EvrakPozisyonItems() {
    QStringList items{QStringLiteral("TÜMÜ")};
    for (int code = 0; code <= 11; ++code)
        items << EvrakDurumText(code);
    return items;
}
