// The account card's own tables beside the master: their lists with the names
// they join, the rows going with their account, the weekday range of the
// order criteria, the account list's order-day filter reading them, and the
// account's special-code list in rows of one code each.
#include "tests/accounts/CariMainFixture.h"
#include "tests/accounts/DepoTestSupport.h"

namespace {
// Each test starts with one account, C1, and one warehouse, which Kriter puts into every criterion
// it adds.
class CariKartDb : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        cari = NewCari("C1", "BİRİNCİ");
        depo = AddDepo(*conn, {"D1", 0, false, true, "ANA DEPO"});
    }
    // AGun runs from 0, Sunday, to 6, Saturday. AExtra is appended to the three values given here,
    // so it is meant for other parameters, such as a group or a code.
    qint64 Kriter(qint64 ACari, int AGun, const TCariValues &AExtra = {}) {
        TCariValues values{{QStringLiteral("@CARIID"), ACari},
                           {QStringLiteral("@GUN"), AGun},
                           {QStringLiteral("@DEPOID"), depo}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return Exec(QStringLiteral("SP_CARI_SIPARIS_KRITER_INSERT;1"), values);
    }
    qint64 cari = 0, depo = 0;
};

TEST_P(CariKartDb, TheCriteriaListNamesTheDayWarehouseGroupAndStockCodes) {
    const qint64 grup =
        CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "10"}, {"@GRUPADI", "MEYVE"}});
    // A code belongs to a numbered slot: made with @OZELKODNO 3, it is passed as @OZELKODID3 and
    // comes back as OZELKOD3, while OZELKOD1, not filled, reads null.
    const qint64 kod =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "YERLİ"}});
    Kriter(cari, 3, {{QStringLiteral("@GRUPID"), grup}, {QStringLiteral("@OZELKODID3"), kod}});
    // No group and no code here. The row must still be listed, so the names joined in must not be
    // a condition for it.
    Kriter(cari, 6);
    auto list = Open("SP_CARI_SIPARIS_KRITER_LIST;1", {{"@CARIID", cari}});
    ASSERT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(list->FieldByName("GUNADI").AsString(), "ÇARŞAMBA");
    EXPECT_EQ(list->FieldByName("DEPOADI").AsString(), "ANA DEPO");
    EXPECT_EQ(list->FieldByName("GRUPADI").AsString(), "MEYVE");
    EXPECT_EQ(list->FieldByName("OZELKOD3").AsString(), "YERLİ");
    EXPECT_TRUE(list->FieldByName("OZELKOD1").IsNull());
    // Neither count was sent, so 21 and 30 are what a criterion gets by default.
    EXPECT_EQ(list->FieldByName("SIPARISGUNSAYISI").AsInteger(), 21);
    EXPECT_EQ(list->FieldByName("SATISGUNSAYISI").AsInteger(), 30);
    list->Next();
    EXPECT_EQ(list->FieldByName("GUNADI").AsString(), "CUMARTESİ");
}

TEST_P(CariKartDb, ADayOutsideTheWeekIsRefused) {
    // The two values next to the valid range of 0 to 6. An empty text from RefusalOf would mean
    // that the row was accepted, and the count below shows that the refused ones left nothing
    // behind.
    for (int gun : {-1, 7})
        EXPECT_FALSE(RefusalOf([&] { Kriter(cari, gun); }).isEmpty()) << gun;
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_SIPARIS_KRITER"), 0);
}

TEST_P(CariKartDb, TheSubAccountListNamesBothAccountsAndASubAccountInUseStays) {
    const qint64 alt = NewCari("C2", "ALT CARİ");
    Exec("SP_CARI_ALTCARI_INSERT;1", {{"@CARIID", cari}, {"@ALTCARIID", alt}});
    auto list = Open("SP_CARI_ALTCARI_LIST;1", {{"@CARIID", cari}});
    ASSERT_EQ(list->RecordCount(), 1);
    // Just the first seven columns and their order are fixed here; more may follow them.
    EXPECT_EQ(list->Data().Columns().mid(0, 7),
              (QStringList{"ID", "CARIID", "CARIKODU", "CARIADI", "ALTCARIID", "ALTCARIKODU",
                           "ALTCARIADI"}));
    EXPECT_EQ(list->FieldByName("CARIKODU").AsString(), "C1");
    EXPECT_EQ(list->FieldByName("ALTCARIADI").AsString(), "ALT CARİ");
    // The account is named as another's sub-account, so its deletion is refused and the link
    // stays. Deleting the upper account is different: the link then goes with it, as the next test
    // shows.
    EXPECT_FALSE(RefusalOf([&] { Exec("SP_CARI_MAIN_DELETE;1", {{"@ID", alt}}); }).isEmpty());
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_ALTCARI"), 1);
}

TEST_P(CariKartDb, AnAccountsOwnRowsGoWithIt) {
    const qint64 alt = NewCari("C2", "ALT CARİ");
    Exec("SP_CARI_KIMLIK_INSERT;1", {{"@CARIID", cari}, {"@TCKIMLIKNO", "11111111111"}});
    Exec("SP_CARI_KEFIL_INSERT;1", {{"@CARIID", cari}, {"@TCKIMLIKNO", "22222222222"}});
    Exec("SP_CARI_ALTCARI_INSERT;1", {{"@CARIID", cari}, {"@ALTCARIID", alt}});
    Kriter(cari, 1);
    // A criterion of the other account, which has to survive: the deletion takes the rows of one
    // account and does not empty the table.
    Kriter(alt, 2);
    Exec("SP_CARI_MAIN_DELETE;1", {{"@ID", cari}});
    for (const char *table : {"TBL_CARI_KIMLIK", "TBL_CARI_KEFIL", "TBL_CARI_ALTCARI"})
        EXPECT_EQ(CountRows(*conn, table), 0) << table;
    EXPECT_EQ(Column("SELECT CARIID FROM TBL_CARI_SIPARIS_KRITER"),
              QStringList{QString::number(alt)});
}

TEST_P(CariKartDb, TheAccountListsOrderDayReadsTheCriteria) {
    const qint64 other = NewCari("C2", "İKİNCİ");
    NewCari("C3", "ÜÇÜNCÜ");
    Kriter(cari, 1); // Monday
    Kriter(other, 1);
    Kriter(other, 5); // Friday
    const struct {
        int SiparisGunu; // the list's combo: 0 every day, 1 Sunday ... 7 Saturday
        QStringList Codes;
    } cases[] = {{0, {"C1", "C2", "C3"}}, {2, {"C1", "C2"}}, {6, {"C2"}}, {1, {}}};
    // The combo is one above the stored day, as its 0 means no filter: 2 finds Monday, stored as
    // 1, and 6 finds Friday, stored as 5. No criterion has day 0, so 1 finds nothing. C3 has no
    // criteria and shows under 0 alone, and C2 with two of them still shows once.
    for (const auto &c : cases) {
        auto browse = Open("SP_CARI_MAIN_BROWSE;1", {{"@SIPARISGUNU", c.SiparisGunu}});
        QStringList codes;
        for (; !browse->Eof(); browse->Next())
            codes << browse->FieldByName("CARIKODU").AsString();
        codes.sort();
        EXPECT_EQ(codes, c.Codes) << c.SiparisGunu;
    }
}

// The staff card fills the workplace and the registry number of the same
// row; an update that leaves them out keeps them, one that sends them sets them.
TEST_P(CariKartDb, AnIdentityUpdateKeepsTheColumnsItLeavesOut) {
    const qint64 row = Exec("SP_CARI_KIMLIK_INSERT;1", {{"@CARIID", cari},
                                                        {"@TCKIMLIKNO", "11111111111"},
                                                        {"@ISYERIADI", "MERKEZ MAĞAZA"},
                                                        {"@SSKSICILNO", "SGK-123"}});
    // A parameter left out must not be written as null: ISYERIADI and SSKSICILNO are absent here
    // and are read back below with the values of the insert.
    Exec("SP_CARI_KIMLIK_UPDATE;1",
         {{"@ID", row}, {"@CARIID", cari}, {"@TCKIMLIKNO", "22222222222"}, {"@ADI", "AYŞE"}});
    auto list = Open("SP_CARI_KIMLIK_LIST;1", {{"@CARIID", cari}});
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName("TCKIMLIKNO").AsString(), "22222222222");
    EXPECT_EQ(list->FieldByName("ADI").AsString(), "AYŞE");
    EXPECT_EQ(list->FieldByName("ISYERIADI").AsString(), "MERKEZ MAĞAZA");
    EXPECT_EQ(list->FieldByName("SSKSICILNO").AsString(), "SGK-123");
    Exec("SP_CARI_KIMLIK_UPDATE;1", {{"@ID", row}, {"@SSKSICILNO", ""}});
    EXPECT_EQ(Column("SELECT SSKSICILNO FROM TBL_CARI_KIMLIK"), QStringList{""});
}

TEST_P(CariKartDb, TheSpecialCodeListGivesOneRowPerFilledSlotOfTheAccountsRow) {
    const qint64 k2 =
        Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "TOPTANCI"}});
    const qint64 k7 =
        Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 7}, {"@OZELKOD", "İSTANBUL"}});
    const qint64 row = Exec("SP_CARI_OZEL_KOD_INSERT;1",
                            {{"@CARIID", cari}, {"@OZELKODID2", k2}, {"@OZELKODID7", k7}});
    const qint64 other = NewCari("C2", "İKİNCİ");
    // Shares code k2 with the first account, so a list that did not filter by account would give a
    // third row.
    Exec("SP_CARI_OZEL_KOD_INSERT;1", {{"@CARIID", other}, {"@OZELKODID2", k2}});

    auto perSlot = Open("SP_CARI_OZEL_KOD_LIST;1", {{"@CARIID", cari}, {"@KODLAR", true}});
    ASSERT_EQ(perSlot->RecordCount(), 2);
    for (const auto &[no, id, text] :
         {std::tuple{2, k2, "TOPTANCI"}, std::tuple{7, k7, "İSTANBUL"}}) {
        // Both rows carry the id of the one stored row; OZELKODNO tells the slots apart.
        EXPECT_EQ(perSlot->FieldByName("ID").AsLargeInt(), row);
        EXPECT_EQ(perSlot->FieldByName("OZELKODNO").AsInteger(), no);
        EXPECT_EQ(perSlot->FieldByName("OZELKODID").AsLargeInt(), id);
        EXPECT_EQ(perSlot->FieldByName("OZELKOD").AsString(), QString::fromUtf8(text));
        // The list is walked in step with the expected values, so it must come in slot order, 2
        // before 7.
        perSlot->Next();
    }
    // The card's reading keeps its one row with the ten pairs.
    auto card = Open("SP_CARI_OZEL_KOD_LIST;1", {{"@CARIID", cari}});
    // Without @KODLAR the same procedure does not split the slots into rows, and the slot number
    // is part of the column name instead.
    ASSERT_EQ(card->RecordCount(), 1);
    EXPECT_EQ(card->FieldByName("OZELKOD7").AsString(), "İSTANBUL");
}

CARI_MAIN_BACKENDS(CariKartDb);
} // namespace
