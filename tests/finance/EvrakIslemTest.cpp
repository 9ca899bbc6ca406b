// The receipt operations of both families as the system's tables give them:
// each code's movement type, the cheques it takes, the account filter, the
// header it needs and what each row moves.
#include "finance/cheques/db/EvrakFamily.h"

#include <gtest/gtest.h>

namespace {
// One expected row of a family's operation table. Both tests fill it by position, so field order
// matters: swapping the neighbouring ints Tip and Origin would still compile.
struct TExpected {
    int Code;
    const char *Caption;
    int Tip;
    // The voucher side the cheque must come from, AF.Giris or AF.Cikis; 0 accepts both.
    int Origin;
    // Status codes joined by commas without spaces. The list is also compared as text, so its
    // order counts.
    const char *Statuses;
    bool AccountOnly;
    TMakbuzSide Side;
    TMakbuzTutar Tutar;
};
using S = TMakbuzSide;
using U = TMakbuzTutar;

// Equal sizes plus a lookup of each listed code leave no room for an unexpected extra operation.
void ExpectTable(const TEvrakFamily &AF, const std::vector<TExpected> &ARows) {
    ASSERT_EQ(AF.Islemler.size(), ARows.size());
    for (const TExpected &e : ARows) {
        SCOPED_TRACE(e.Code);
        const TMakbuzIslem *i = AF.Islem(e.Code);
        // Stops here on a missing code, because the lines below dereference the pointer.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->Caption, QString::fromUtf8(e.Caption));
        EXPECT_EQ(i->HareketTipID, e.Tip);
        // Compares addresses: the lookup by movement type must reach the same entry as the lookup
        // by code, so two operations of a family cannot share a type.
        EXPECT_EQ(AF.IslemOfType(e.Tip), i);
        EXPECT_EQ(i->Origin, e.Origin);
        EXPECT_EQ(i->Statuses, QLatin1String(e.Statuses));
        EXPECT_EQ(i->AccountOnly, e.AccountOnly);
        EXPECT_EQ(i->Side, e.Side);
        EXPECT_EQ(i->Tutar, e.Tutar);
        // Takes exactly its origins and statuses.
        for (int origin : {AF.Giris, AF.Cikis})
            for (int status = 0; status <= 11; ++status) {
                // Split into whole codes, since a plain text search would find 1 inside "0,11".
                const bool listed = QString::fromLatin1(e.Statuses)
                                        .split(QLatin1Char(','))
                                        .contains(QString::number(status));
                // For the cheques' code 10 (origin 21, statuses "0,2,3,4,10"), status 10 is taken
                // from 21 but refused from 22. Code 2 has origin 0, so status 0 is taken from
                // both.
                EXPECT_EQ(i->Takes(origin, status), listed && (e.Origin == 0 || e.Origin == origin))
                    << origin << "/" << status;
            }
    }
    // The codes just outside 1 to 11 give null rather than a neighbouring operation.
    EXPECT_EQ(AF.Islem(0), nullptr);
    EXPECT_EQ(AF.Islem(12), nullptr);
}

TEST(EvrakIslem, ChequeReceiptOperations) {
    ExpectTable(
        CekFamily(),
        {{1, "Ciro", 38, 21, "0,2,3", false, S::Cari, U::Sifir},
         {2, "İade", 39, 0, "0", true, S::Cari, U::Sifir},
         {3, "Cirodan İade", 40, 21, "1", false, S::Cari, U::Sifir},
         {4, "Bankaya Tahsile Gönder", 41, 21, "0,2,3", false, S::Banka, U::Sifir},
         {5, "Bankaya Teminata Gönder", 42, 21, "0,2,3", false, S::Banka, U::Sifir},
         {6, "Tahsil Edildi", 43, 21, "0,2,3,4", false, S::BankaYadaKasa, U::Kalan},
         {7, "Ödendi", 44, 22, "0", false, S::BankaYadaKasa, U::Kalan},
         {8, "Karşılıksız", 45, 22, "1,2,3,4", false, S::Hicbiri, U::Sifir},
         {9, "İptal", 46, 0, "0,2,3", true, S::Cari, U::Sifir},
         {10, "Parçalı Tahsilat", 55, 21, "0,2,3,4,10", false, S::BankaYadaKasa, U::Girilen},
         {11, "Parçalı Ödeme", 56, 22, "0,11", false, S::BankaYadaKasa, U::Girilen}});
}

// Not the cheque table with other numbers: codes 6 and 10 leave out status 4 here, and code 9
// takes only origin 61 with statuses 0 and 2.
TEST(EvrakIslem, NoteReceiptOperations) {
    ExpectTable(SenetFamily(),
                {{1, "Ciro", 62, 60, "0,2,3", false, S::Cari, U::Sifir},
                 {2, "İade", 63, 0, "0", true, S::Cari, U::Sifir},
                 {3, "Cirodan İade", 64, 60, "1", false, S::Cari, U::Sifir},
                 {4, "Bankaya Tahsile Gönder", 65, 60, "0,2,3", false, S::Banka, U::Sifir},
                 {5, "Bankaya Teminata Gönder", 66, 60, "0,2,3", false, S::Banka, U::Sifir},
                 {6, "Tahsil Edildi", 67, 60, "0,2,3", false, S::BankaYadaKasa, U::Kalan},
                 {7, "Ödendi", 68, 61, "0", false, S::BankaYadaKasa, U::Kalan},
                 {8, "Karşılıksız", 69, 61, "1,2,3,4", false, S::Hicbiri, U::Sifir},
                 {9, "İptal", 70, 61, "0,2", true, S::Cari, U::Sifir},
                 {10, "Parçalı Tahsilat", 71, 60, "0,2,3,10", false, S::BankaYadaKasa, U::Girilen},
                 {11, "Parçalı Ödeme", 72, 61, "0,11", false, S::BankaYadaKasa, U::Girilen}});
}

TEST(EvrakIslem, StatusTextsAndPositions) {
    EXPECT_EQ(EvrakDurumText(0), QStringLiteral("PORTFÖYDE"));
    EXPECT_EQ(EvrakDurumText(11), QStringLiteral("PARÇALI ÖDEME"));
    const QStringList items = EvrakPozisyonItems();
    // Twelve statuses, 0 to 11, after the leading TÜMÜ entry, so a status sits at its code plus
    // one: 11 is at index 12.
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items[0], QStringLiteral("TÜMÜ"));
    for (int code = 0; code <= 11; ++code)
        EXPECT_EQ(items[code + 1], EvrakDurumText(code));
    // The family is found from a receipt's movement type (56) as well as from a voucher's (61); a
    // type of neither family gives null.
    EXPECT_EQ(EvrakFamilyOfType(56), &CekFamily());
    EXPECT_EQ(EvrakFamilyOfType(61), &SenetFamily());
    EXPECT_EQ(EvrakFamilyOfType(15), nullptr);
}
} // namespace
