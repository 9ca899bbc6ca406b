/*
 * Drives the account procedures on each backend that TestBackends() gives and compares what is
 * read back with what was sent. The fixture's SetUp first makes one type, group and currency and
 * two price types, because NewCari puts their IDs into each account it inserts. The tests then
 * change accounts through Exec and read them through a new Open, so an expectation looks at stored
 * data and not at an earlier result set. Refusals are caught by RefusalOf, whose empty string
 * means that the call went through.
 */
#include "accounts/db/CariMainDatabase.h"
#include "core/db/Schema.h"
#include "tests/accounts/CariMainFixture.h"

namespace {
using CariMainDatabase = CariMainDb;

const QString kInsert = QStringLiteral("SP_CARI_MAIN_INSERT;1");
const QString kUpdate = QStringLiteral("SP_CARI_MAIN_UPDATE;1");
const QString kList = QStringLiteral("SP_CARI_MAIN_LIST;1");

TEST_P(CariMainDatabase, AnAccountIsReadBackWithTheNamesOfItsCodesAndItsFirstAddress) {
    // The fixture logs in as user 1. Changing the session to 3 before the insert lets the
    // CREATEUSERID check below show that the creator comes from the session, as no parameter
    // carries it.
    conn->Session().UserID = 3;
    const qint64 bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "EGE"}});
    const qint64 id = NewCari("C001", "Yılmaz Gıda Ltd.",
                              {{"@AKTIF", false},
                               {"@VERGIDAIRESI", "KARŞIYAKA"},
                               {"@VERGINO", "1234567890"},
                               {"@KREDILIMITI", "150000.25"},
                               {"@INDIRIM", "12.5"},
                               {"@ODEMEGUNU", 15},
                               {"@TAKSITSAYISI", 3},
                               {"@EMAIL", "bilgi@yilmaz.example"},
                               {"@PASSWORD", "gizli"},
                               {"@MUHASEBEKODU", "120.01.001"},
                               {"@SUBEADI", "MERKEZ"},
                               {"@ADRES", "Atatürk Cad. No:5"},
                               {"@IL", "İZMİR"},
                               {"@ILCE", "KARŞIYAKA"},
                               {"@POSTAKODU", "35500"},
                               {"@TELEFON", "532 000 00 00 - 232 000 00 00"},
                               {"@FAX", "232 000 00 01"},
                               {"@BOLGEID", bolge},
                               {"@ROTANO", 4}});
    auto row = Open(kList, {{"@ID", id}});
    // An assertion and not an expectation, since the field reads below need a current row.
    ASSERT_EQ(row->RecordCount(), 1);
    // TIPADI, GRUPADI, DOVIZADI and the two price type names are not sent by this test. They are
    // the texts SetUp stored, reached through the IDs NewCari adds, so a wrong join in the list
    // shows up here.
    const struct {
        const char *Column;
        QString Value;
    } expected[] = {
        {"CARIKODU", "C001"},
        {"CARIADI", QString::fromUtf8("Yılmaz Gıda Ltd.")},
        {"VERGIDAIRESI", QString::fromUtf8("KARŞIYAKA")},
        {"VERGINO", "1234567890"},
        {"TIPADI", "ALICI SATICI"},
        {"GRUPADI", "GENEL"},
        {"DOVIZADI", QString::fromUtf8("TÜRK LİRASI")},
        {"ALISFIYATTIPI", QString::fromUtf8("ALIŞ")},
        {"SATISFIYATTIPI", "PERAKENDE"},
        {"MUHASEBEKODU", "120.01.001"},
        {"SUBEADI", "MERKEZ"},
        {"ADRES", QString::fromUtf8("Atatürk Cad. No:5")},
        {"IL", QString::fromUtf8("İZMİR")},
        {"POSTAKODU", "35500"},
        {"TELEFON", "532 000 00 00 - 232 000 00 00"},
        {"FAX", "232 000 00 01"},
        {"BOLGE", "EGE"},
        {"CREATEUSERID", "3"},
    };
    // One line checks all the columns, so the column name is streamed to tell which one failed.
    for (const auto &e : expected)
        EXPECT_EQ(row->FieldByName(QLatin1String(e.Column)).AsString(), e.Value) << e.Column;
    EXPECT_FALSE(row->FieldByName("AKTIF").AsBoolean());
    // Decimals are compared as text to keep binary rounding out of the check. The text has no
    // padding zeros: 150000.25 comes back as such, though the column holds six decimals.
    EXPECT_EQ(row->FieldByName("KREDILIMITI").AsDecimal().ToString(), "150000.25");
    EXPECT_EQ(row->FieldByName("INDIRIM").AsDecimal().ToString(), "12.5");
    EXPECT_EQ(row->FieldByName("ODEMEGUNU").AsInteger(), 15);
    EXPECT_EQ(row->FieldByName("ROTANO").AsInteger(), 4);
    EXPECT_EQ(row->FieldByName("BOLGEID").AsLargeInt(), bolge);
    // No balance was sent, so a new account has to start at zero and not at NULL or a leftover
    // value.
    EXPECT_TRUE(row->FieldByName("BAKIYE").AsDecimal().IsZero());
    // The list must give the ID of the address row the insert made. value(0) yields an empty
    // string, and so 0, when the query finds no row, where at(0) would be out of range.
    EXPECT_EQ(row->FieldByName("ADRESID").AsLargeInt(),
              Column("SELECT ID FROM TBL_CARI_ADRES WHERE CARIID = ?", {id}).value(0).toLongLong());
    EXPECT_FALSE(row->FieldByName("CREATEDATE").IsNull());
}

TEST_P(CariMainDatabase, WhatACallLeavesUnsetKeepsItsColumn) {
    const qint64 id = NewCari("C002", "Eski Ad", {{"@VERGINO", "111"}, {"@ADRES", "Sokak 1"}});
    auto fresh = Open(kList, {{"@ID", id}});
    // An insert leaves the declared defaults.
    EXPECT_TRUE(fresh->FieldByName("AKTIF").AsBoolean());
    EXPECT_TRUE(fresh->FieldByName("KREDILIMITI").AsDecimal().IsZero());
    EXPECT_EQ(fresh->FieldByName("ODEMEGUNU").AsInteger(), 0);
    EXPECT_EQ(fresh->FieldByName("ROTANO").AsInteger(), 1);

    // The quick card sends its own fields only.
    Exec(kUpdate, {{"@ID", id}, {"@CARIADI", "Yeni Ad"}});
    // Only the name was sent. Code, tax number, type and address must stand, which proves that a
    // parameter left unset is told apart from one set to NULL.
    auto row = Open(kList, {{"@ID", id}});
    EXPECT_EQ(row->FieldByName("CARIADI").AsString(), "Yeni Ad");
    EXPECT_EQ(row->FieldByName("CARIKODU").AsString(), "C002");
    EXPECT_EQ(row->FieldByName("VERGINO").AsString(), "111");
    EXPECT_EQ(row->FieldByName("TIPID").AsLargeInt(), tipId);
    EXPECT_EQ(row->FieldByName("ADRES").AsString(), "Sokak 1");

    // A value set, NULL included, is written.
    Exec(kUpdate, {{"@ID", id}, {"@VERGINO", QVariant()}, {"@IL", "ANKARA"}});
    // The empty QVariant clears VERGINO because it was set. The city came without an @ADRESID and
    // still lands in the account's existing first address, whose street stays since @ADRES was
    // left out.
    row = Open(kList, {{"@ID", id}});
    EXPECT_TRUE(row->FieldByName("VERGINO").IsNull());
    EXPECT_EQ(row->FieldByName("IL").AsString(), "ANKARA");
    EXPECT_EQ(row->FieldByName("ADRES").AsString(), "Sokak 1");
}

TEST_P(CariMainDatabase, AnInsertMakesTheFirstAddressOnlyForAnAddressOrAPhone) {
    // Each case says whether the insert should make an address row. The last one holds only
    // spaces, which count as empty just as "" does.
    const struct {
        const char *Adres;
        const char *Telefon;
        const char *Il;
        bool Made;
    } cases[] = {
        {"Cumhuriyet Mah. 3", "", "", true},
        {"", "0532 111 22 33", "", true},
        {"", "", "BURSA", false}, // a city alone says where nothing is
        {"   ", "  ", "", false},
    };
    // Numbers the codes A1 to A4, because a repeated code would be refused before the address rule
    // is reached.
    int n = 0;
    for (const auto &c : cases) {
        const qint64 id = NewCari(QStringLiteral("A%1").arg(++n), "Adresli",
                                  {{"@ADRES", c.Adres}, {"@TELEFON", c.Telefon}, {"@IL", c.Il}});
        // The rule is checked twice: by the rows in the address table and by the ADRESID of the
        // list, which must be NULL exactly when no row was made.
        const QStringList rows = Column("SELECT ADRES FROM TBL_CARI_ADRES WHERE CARIID = ?", {id});
        EXPECT_EQ(rows.size(), c.Made ? 1 : 0) << c.Adres << "/" << c.Telefon;
        auto row = Open(kList, {{"@ID", id}});
        EXPECT_EQ(row->FieldByName("ADRESID").IsNull(), !c.Made);
    }
}

TEST_P(CariMainDatabase, AnUpdateWritesTheAddressItNamesOrMakesTheFirstOne) {
    const qint64 id = NewCari("C003", "Adressiz");
    // No first address yet: the card sends no @ADRESID and an address makes one.
    Exec(kUpdate, {{"@ID", id}, {"@ADRES", "Yeni Sokak 9"}, {"@ROTANO", 2}});
    auto row = Open(kList, {{"@ID", id}});
    const qint64 first = row->FieldByName("ADRESID").AsLargeInt();
    // The ID is sent back as @ADRESID below, so going on without a real one would make the later
    // checks meaningless.
    ASSERT_GT(first, 0);
    EXPECT_EQ(row->FieldByName("ROTANO").AsInteger(), 2);

    // A second address from the address page is not the first one.
    const qint64 second = CallProc(*conn, "SP_CARI_ADRES_INSERT;1",
                                   {{"@CARIID", id}, {"@ADRES", "Depo"}, {"@ISMERKEZ", true}});
    // @ADRESID picks the row to write. In ID order the first address now has the new street, while
    // "Depo" is untouched even though it was inserted with @ISMERKEZ set.
    Exec(kUpdate, {{"@ID", id}, {"@ADRESID", first}, {"@ADRES", "Değişen Sokak 9"}});
    EXPECT_EQ(Column("SELECT ADRES FROM TBL_CARI_ADRES WHERE CARIID = ? ORDER BY ID", {id}),
              (QStringList{QString::fromUtf8("Değişen Sokak 9"), "Depo"}));

    // Another account's address is not written through this one.
    const qint64 other = NewCari("C004", "Başka", {{"@ADRES", "Onun Sokağı"}});
    const qint64 othersAddress = Open(kList, {{"@ID", other}})->FieldByName("ADRESID").AsLargeInt();
    // Only the fact of a refusal is checked here, not its wording: any EDatabaseError with a
    // message satisfies it.
    EXPECT_FALSE(RefusalOf([&] {
                     Exec(kUpdate, {{"@ID", id}, {"@ADRESID", othersAddress}, {"@ADRES", "X"}});
                 }).isEmpty());
    // A refusal alone is not enough. The stored street is read again to show that nothing was
    // written before the call failed.
    EXPECT_EQ(Column("SELECT ADRES FROM TBL_CARI_ADRES WHERE ID = ?", {othersAddress}),
              QStringList{QString::fromUtf8("Onun Sokağı")});
    EXPECT_EQ(Column("SELECT ADRES FROM TBL_CARI_ADRES WHERE ID = ?", {second}),
              QStringList{"Depo"});
}

TEST_P(CariMainDatabase, ABlankLedgerCodeKeepsTheStoredOne) {
    const qint64 id = NewCari("C005", "Muhasebeli", {{"@MUHASEBEKODU", "320.01"}});
    // Two spaces are a set value, yet the ledger code differs from VERGINO above: blank text does
    // not overwrite it, so 320.01 remains. A real code such as 320.02 does replace it.
    Exec(kUpdate, {{"@ID", id}, {"@MUHASEBEKODU", "  "}});
    EXPECT_EQ(Open(kList, {{"@ID", id}})->FieldByName("MUHASEBEKODU").AsString(), "320.01");
    Exec(kUpdate, {{"@ID", id}, {"@MUHASEBEKODU", "320.02"}});
    EXPECT_EQ(Open(kList, {{"@ID", id}})->FieldByName("MUHASEBEKODU").AsString(), "320.02");
    // With no stored code to keep, a blank one on insert ends as NULL and not as an empty string.
    const qint64 none = NewCari("C006", "Muhasebesiz", {{"@MUHASEBEKODU", ""}});
    EXPECT_TRUE(Open(kList, {{"@ID", none}})->FieldByName("MUHASEBEKODU").IsNull());
}

TEST_P(CariMainDatabase, AnAccountWithoutCodeOrNameOrWithATakenCodeIsRefused) {
    const qint64 first = NewCari("C100", "Birinci");
    const qint64 second = NewCari("C101", "İkinci");
    const QString taken = QString::fromUtf8("Bu Cari Kodu Başka Bir Kayıtta Kullanılıyor.!");
    // Insert and update have to give the same text for a taken code, so the check is needed on
    // both paths.
    EXPECT_EQ(RefusalOf([&] { NewCari("C100", "Kopya"); }), taken);
    EXPECT_EQ(RefusalOf([&] { Exec(kUpdate, {{"@ID", second}, {"@CARIKODU", "C100"}}); }), taken);
    // A single space is refused like an empty code.
    EXPECT_EQ(RefusalOf([&] { NewCari(" ", "Kodsuz"); }),
              QString::fromUtf8("Cari Kodu Boş Geçilemez.!"));
    // The name is sent as empty text here. Leaving @CARIADI out would keep the old name and pass,
    // as the quick card's update does.
    EXPECT_EQ(RefusalOf([&] {
                  Exec(kUpdate, {{"@ID", first}, {"@CARIADI", ""}});
              }),
              QString::fromUtf8("Cari Adı Boş Geçilemez.!"));
    // Saving an account under its own code is no duplicate.
    EXPECT_TRUE(RefusalOf([&] {
                    Exec(kUpdate, {{"@ID", first}, {"@CARIKODU", "C100"}});
                }).isEmpty());
    // The index holds for writers that ask nobody.
    const TTableDef &table = *TSchema::Company().Table("TBL_CARI_MAIN");
    // TableWriter goes past the procedure and its message, so only the exception type can be
    // expected. C101 is already the second account's code.
    EXPECT_THROW(TableWriter::Insert(*conn, table, {{"CARIKODU", "C101"}, {"CARIADI", "Yan Yol"}}),
                 EDatabaseError);
    // None of the refused calls may leave a trace: two rows remain, still under the codes they
    // were made with.
    EXPECT_EQ(Column("SELECT CARIKODU FROM TBL_CARI_MAIN ORDER BY ID"),
              (QStringList{"C100", "C101"}));
}

TEST_P(CariMainDatabase, WhatIsInUseIsNotDeletedAndAnAccountTakesItsOwnRowsWithIt) {
    const qint64 bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MARMARA"}});
    const qint64 kod =
        CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "TOPTANCI"}});
    // This account names the region through its address and the special code through its code row.
    // It also gets a contact, so it owns a row in each of the three tables counted at the end.
    const qint64 id = NewCari("C200", "Silinecek", {{"@ADRES", "Yol 1"}, {"@BOLGEID", bolge}});
    CallProc(*conn, "SP_CARI_YETKILI_INSERT;1", {{"@CARIID", id}, {"@ADISOYADI", "Ali Veli"}});
    CallProc(*conn, "SP_CARI_OZEL_KOD_INSERT;1", {{"@CARIID", id}, {"@OZELKODID2", kod}});
    // This one has no rows of its own, but a stock card refers to it, and that is what must block
    // its deletion.
    const qint64 used = NewCari("C201", "Tedarikçi");
    CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
             {{"@STOKKODU", "S1"}, {"@STOKADI", "Stok"}, {"@CARIID", used}});

    const QString inUse = QString::fromUtf8("Kayıt Kullanımda Olduğu İçin Silinemez.!");
    // Each row pairs a delete with the kind of record that holds it. The message must begin with
    // the common text and also name that holder, so the user learns where to look.
    const struct {
        const char *Proc;
        qint64 ID;
        const char *UsedBy;
    } refused[] = {
        {"SP_CARI_TIP_DELETE;1", tipId, "Cari Kartı"},
        {"SP_CARI_GRUP_DELETE;1", grupId, "Cari Kartı"},
        {"SP_BOLGE_DELETE;1", bolge, "Cari Adresi"},
        {"SP_OZEL_KOD_CARI_DELETE;1", kod, "Cari Özel Kodu"},
        {"SP_CARI_MAIN_DELETE;1", used, "Stok Kartı"},
    };
    for (const auto &r : refused) {
        const QString text = RefusalOf([&] { CallProc(*conn, r.Proc, {{"@ID", r.ID}}); });
        EXPECT_TRUE(text.startsWith(inUse)) << r.Proc << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(r.UsedBy))) << r.Proc;
    }
    // Both accounts are still there after the refused deletes.
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_MAIN"), 2);

    // Its own address, contact and code row do not count as use, so this delete passes and takes
    // them along.
    CallProc(*conn, "SP_CARI_MAIN_DELETE;1", {{"@ID", id}});
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_MAIN"), 1);
    // Zero is the exact count, because the account left over was made without an address, a
    // contact or special codes.
    for (const char *table : {"TBL_CARI_ADRES", "TBL_CARI_YETKILI", "TBL_CARI_OZEL_KOD"})
        EXPECT_EQ(CountRows(*conn, table), 0) << table;
    // Nothing names the codes now.
    CallProc(*conn, "SP_BOLGE_DELETE;1", {{"@ID", bolge}});
    // The region and the code were refused above only because of rows that went with the account,
    // so the same calls now succeed.
    CallProc(*conn, "SP_OZEL_KOD_CARI_DELETE;1", {{"@ID", kod}});
    EXPECT_EQ(CountRows(*conn, "TBL_BOLGE"), 0);
}

TEST_P(CariMainDatabase, BalancesAndLimitsStayExact) {
    // A limit of every digit the column has comes back as it was sent.
    const qint64 id =
        NewCari("C300", "Limitli",
                {{"@KREDILIMITI", "999999999999999.999999"}, {"@RISKLIMITI", "0.000001"}});
    auto row = Open(kList, {{"@ID", id}});
    // The limit has 21 significant digits, more than a double can hold, so passing through one
    // anywhere on the way would change the text. The risk limit is the smallest step of six
    // decimals.
    EXPECT_EQ(row->FieldByName("KREDILIMITI").AsDecimal().ToString(), "999999999999999.999999");
    EXPECT_EQ(row->FieldByName("RISKLIMITI").AsDecimal().ToString(), "0.000001");

    // The balance as the account ledger will write it: many small amounts
    // whose sum a binary fraction would miss.
    const TTableDef &table = *TSchema::Company().Table("TBL_CARI_MAIN");
    TableWriter::Update(*conn, table, id, {{"BAKIYE", "-12345678901234.123456"}});
    // Thirty accounts, K0 to K29, get 0.1 each, which must add up to exactly 3.
    for (int i = 0; i < 30; ++i) {
        const qint64 small = NewCari(QStringLiteral("K%1").arg(i), "Kuruş");
        TableWriter::Update(*conn, table, small, {{"BAKIYE", "0.1"}});
    }
    EXPECT_EQ(Open(kList, {{"@ID", id}})->FieldByName("BAKIYE").AsDecimal().ToString(),
              "-12345678901234.123456");
    auto browse = Open("SP_CARI_MAIN_BROWSE;1", {{"@ID", id}});
    EXPECT_EQ(browse->FieldByName("BAKIYE").AsDecimal().ToString(), "-12345678901234.123456");
    // The browse was opened for one ID, so its total has to equal that account's balance and not
    // the sum over all 31 accounts.
    EXPECT_EQ(browse->FieldByName("TOPLAMBAKIYE").AsDecimal().ToString(), "-12345678901234.123456");
    TQuery kurus(conn.get());
    // The pattern takes in the K accounts and leaves out C300 with its large negative balance.
    kurus.SetSQL("SELECT SUM(BAKIYE) AS N FROM TBL_CARI_MAIN WHERE CARIKODU LIKE 'K%'");
    kurus.Open();
    EXPECT_EQ(kurus.FieldByName("N").AsDecimal().ToString(), "3");
    TQuery total(conn.get());
    total.SetSQL("SELECT SUM(BAKIYE) AS N FROM TBL_CARI_MAIN");
    total.Open();
    // -12345678901234.123456 plus 3. The small sum must survive next to a balance of 20 digits.
    EXPECT_EQ(total.FieldByName("N").AsDecimal().ToString(), "-12345678901231.123456");
}

TEST_P(CariMainDatabase, AnAccountHasOneSpecialCodeRowWhoseSlotsTheCallGives) {
    const qint64 id = NewCari("C400", "Kodlu");
    // The slot number given here matches the parameter the code is passed in later: 1 goes with
    // @OZELKODID1 and 10 with @OZELKODID10.
    const qint64 k1 =
        CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "İSTANBUL"}});
    const qint64 k10 =
        CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 10}, {"@OZELKOD", "VIP"}});
    const qint64 row = CallProc(*conn, "SP_CARI_OZEL_KOD_INSERT;1",
                                {{"@CARIID", id}, {"@OZELKODID1", k1}, {"@OZELKODID10", k10}});
    // A second insert for the account (another workstation was first) finds that row.
    EXPECT_EQ(CallProc(*conn, "SP_CARI_OZEL_KOD_INSERT;1", {{"@CARIID", id}, {"@OZELKODID1", k1}}),
              row);
    // The lookup by account must give the same row, and the count shows that the second insert
    // added none.
    EXPECT_EQ(CariOzelKodRowOf(*conn, id), row);
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_OZEL_KOD"), 1);
    auto list = Open("SP_CARI_OZEL_KOD_LIST;1", {{"@CARIID", id}});
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName("ID").AsLargeInt(), row);
    EXPECT_EQ(list->FieldByName("OZELKOD1").AsString(), QString::fromUtf8("İSTANBUL"));
    // The second insert left slot 10 out, as the card leaves out a code the
    // user emptied.
    EXPECT_TRUE(list->FieldByName("OZELKODID10").IsNull());

    // Only slot 10 is sent, and slot 1 becomes NULL. Slots left out are cleared, unlike the
    // columns of SP_CARI_MAIN_UPDATE, so a caller must send all the codes it wants to keep.
    CallProc(*conn, "SP_CARI_OZEL_KOD_UPDATE;1",
             {{"@ID", row}, {"@CARIID", id}, {"@OZELKODID10", k10}});
    list = Open("SP_CARI_OZEL_KOD_LIST;1", {{"@CARIID", id}});
    EXPECT_TRUE(list->FieldByName("OZELKODID1").IsNull());
    EXPECT_EQ(list->FieldByName("OZELKODID10").AsLargeInt(), k10);
    EXPECT_EQ(list->FieldByName("OZELKOD10").AsString(), "VIP");
    // A code of no slot row is refused by its reference.
    EXPECT_THROW(CallProc(*conn, "SP_CARI_OZEL_KOD_UPDATE;1", {{"@ID", row}, {"@OZELKODID3", 999}}),
                 EDatabaseError);
}

TEST_P(CariMainDatabase, AddressesAndContactsAreListedPerAccount) {
    // The phone alone is enough to make a first address, so this account has one before any is
    // added, while the other starts with none.
    const qint64 a = NewCari("C500", "Bir", {{"@TELEFON", "111"}});
    const qint64 b = NewCari("C501", "İki");
    const qint64 bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "AKDENİZ"}});
    CallProc(*conn, "SP_CARI_ADRES_INSERT;1",
             {{"@CARIID", a}, {"@ADRES", "Şube"}, {"@BOLGEID", bolge}});
    CallProc(*conn, "SP_CARI_ADRES_INSERT;1", {{"@CARIID", b}, {"@ADRES", "Onun"}});
    CallProc(*conn, "SP_CARI_YETKILI_INSERT;1",
             {{"@CARIID", a}, {"@ADISOYADI", "Ayşe Kaya"}, {"@DAHILI", "12"}});
    auto adres = Open("SP_CARI_ADRES_LIST;1", {{"@CARIID", a}});
    // One address came from the account insert and one from the address procedure. The other
    // account's "Onun" must not appear.
    ASSERT_EQ(adres->RecordCount(), 2);
    // The row made with the account is expected first: it has the phone and no street. The added
    // one with the region follows.
    EXPECT_EQ(adres->FieldByName("TELEFON").AsString(), "111");
    EXPECT_TRUE(adres->FieldByName("ADRES").AsString().isEmpty());
    adres->Next();
    EXPECT_EQ(adres->FieldByName("BOLGE").AsString(), QString::fromUtf8("AKDENİZ"));
    auto yetkili = Open("SP_CARI_YETKILI_LIST;1", {{"@CARIID", a}});
    ASSERT_EQ(yetkili->RecordCount(), 1);
    EXPECT_EQ(yetkili->FieldByName("ADISOYADI").AsString(), QString::fromUtf8("Ayşe Kaya"));
    // An account without contacts gives an open, empty result set and no error.
    EXPECT_EQ(Open("SP_CARI_YETKILI_LIST;1", {{"@CARIID", b}})->RecordCount(), 0);
}

TEST_P(CariMainDatabase, TheUsersDefaultAccountIsKindC) {
    EnsureUser(*conn, 1);
    const qint64 id = NewCari("C600", "Varsayılan");
    CallProc(*conn, "SP_USER_DEFAULTS_INSERT;1", {{"@USERID", 1}, {"@CARIID", id}});
    // The call names no user; the default it finds was stored for user 1, who is also the session
    // user. The answer has the general columns ID, KOD and AD instead of the account's own column
    // names.
    auto set = Open("SP_GET_DEFAULTS;1", {{"@TIP", "C"}});
    ASSERT_EQ(set->RecordCount(), 1);
    EXPECT_EQ(set->FieldByName("ID").AsLargeInt(), id);
    EXPECT_EQ(set->FieldByName("KOD").AsString(), "C600");
    EXPECT_EQ(set->FieldByName("AD").AsString(), QString::fromUtf8("Varsayılan"));
}

// TEST_P only declares the tests. This line makes them run, once per backend, with the backend's
// name in the test name.
CARI_MAIN_BACKENDS(CariMainDatabase);
} // namespace
