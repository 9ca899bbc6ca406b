/*
 * Checks the session records and the free functions beside them: display texts, order and transfer
 * lists, item features, instalments, conversions, label rows, quantities, bills and print items.
 * The tests fill records in memory and read them back; fractional amounts enter as text through
 * DecimalOf, so that no double stands between the literal and the comparison. The ticket credit
 * test changes a table that other tests share, so it saves and restores it. The print test needs
 * no database server, because two connections answer from procedure catalogues filled in the test.
 */
#include "core/session/Records.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "tests/support/Decimals.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Turkish letters such as İ and Ş take two bytes in UTF-8, so the expected texts are decoded as
// UTF-8; read as Latin-1, each of them would become two wrong characters.
QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

TEST(Records, DisplayTextsOfTheEnumerations) {
    const std::vector<std::pair<TPosType, const char *>> pos = {
        {ptNormal, "NORMAL"}, {ptEspos, "ESPOS"}, {ptHugin, "HUGIN"},
        {ptInter, "INTER"},   {ptIbm, "IBM"},     {ptDokunmatik, "DOKUNMATİK"},
        {ptWincor, "WINCOR"}, {ptDesis, "DESIS"}, {ptNcr, "NCR"},
        {ptNPOS, "NPOS"},
    };
    for (const auto &[value, text] : pos)
        EXPECT_EQ(PosTypeToStr(value), U(text));
    const std::vector<std::pair<TBelgeType, const char *>> belge = {
        {btFis, "FİŞ"}, {btFat, "FATURA"}, {btGps, "İADE"}, {btBip, "İPT"}, {btIrs, "İRS"},
    };
    for (const auto &[value, text] : belge)
        EXPECT_EQ(BelgeTypeToStr(value), U(text));
    // 42 and -1 lie outside the values listed above and must give an empty text. QString()
    // compares equal to null and empty strings alike, so either result passes.
    EXPECT_EQ(PosTypeToStr(static_cast<TPosType>(42)), QString());
    EXPECT_EQ(BelgeTypeToStr(static_cast<TBelgeType>(-1)), QString());

    // The table is indexed by the month number itself, from 1 to 12, so a caller passes the month
    // of a date without subtracting one.
    EXPECT_EQ(MonthNames[1], U("OCAK"));
    EXPECT_EQ(MonthNames[2], U("ŞUBAT"));
    EXPECT_EQ(MonthNames[8], U("AĞUSTOS"));
    EXPECT_EQ(MonthNames[12], U("ARALIK"));
}

TEST(Records, TicketCreditFlagsAreReadWithinTheTable) {
    // The flags are a global table, so a copy is kept and put back at the end. The checks between
    // are EXPECT and not ASSERT, because a failing ASSERT would return before the restore.
    const auto saved = TicketCreditFlags;
    TicketCreditFlags.fill(false);
    TicketCreditFlags[5] = true;
    TicketCreditFlags[99] = true;
    EXPECT_TRUE(IsTicketCredit(5));
    // 99 is the highest number expected to be found, and -1 and 100 are the first ones beyond each
    // end. Those two must answer false instead of indexing the array.
    EXPECT_TRUE(IsTicketCredit(99));
    EXPECT_FALSE(IsTicketCredit(6));
    EXPECT_FALSE(IsTicketCredit(-1));
    EXPECT_FALSE(IsTicketCredit(100));
    TicketCreditFlags = saved;
}

// AddList finds or creates: it returns the existing list when the key matches and a new one
// otherwise. The arguments are account, warehouse, criterion and a flag. With false the key is
// warehouse and criterion, with true the account belongs to it as well.
TEST(Records, OrderListsAreFoundByWarehouseCriterionAndMaybeAccount) {
    TSiparis manual;
    TSiparisList &a = manual.AddList(10, 1, 7, false);
    TSiparisList &b = manual.AddList(20, 1, 7, false);
    // Account 20 lands in the list made for account 10, since warehouse 1 and criterion 7 match.
    // The list keeps the account it was created with, as the check of CariID below shows.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(manual.List().Count(), 1);
    EXPECT_NE(&manual.AddList(10, 2, 7, false), &a); // another warehouse
    EXPECT_NE(&manual.AddList(10, 1, 8, false), &a); // another criterion
    EXPECT_EQ(manual.List().Count(), 3);
    // The reference a is read after two more lists were added, so the container must not move its
    // lists when it grows.
    EXPECT_EQ(a.CariID, 10);
    EXPECT_EQ(a.Owner(), &manual);

    TSiparis automatic;
    TSiparisList &c = automatic.AddList(10, 1, 7, true);
    TSiparisList &d = automatic.AddList(20, 1, 7, true);
    // The same two calls as above, but now the accounts 10 and 20 get a list each. Repeating
    // account 20 finds the second list again, and the count stays at 2.
    EXPECT_NE(&c, &d);
    EXPECT_EQ(&automatic.AddList(20, 1, 7, true), &d);
    EXPECT_EQ(automatic.List().Count(), 2);
    EXPECT_EQ(d.CariID, 20);
    EXPECT_EQ(d.DepoID, 1);
    EXPECT_EQ(d.KriterID, 7);

    // Quantities and prices of 21 digits keep every one of them.
    d.AddRow(55, DecimalOf("123456789012345.678912"));
    // The arguments are the detail, warehouse, account and item IDs, then quantity, price and six
    // discounts. The IDs are all different, so two swapped arguments would show up in the checks
    // below.
    const TSiparisDetay &detay = d.AddSiparisDetay(
        1, 2, 3, 4, DecimalOf("987654321098765.432109"), DecimalOf("12345678901234567.8901"),
        DecimalOf("12.345678"), 12, 13, 14, 15, DecimalOf("0.000001"));
    EXPECT_EQ(d.List()[0].StokID(), 55);
    // The text is compared rather than the number, to see each digit: 21 significant digits are
    // more than a double can hold.
    EXPECT_EQ(d.List()[0].Miktar().ToString(), "123456789012345.678912");
    EXPECT_EQ(detay.DetayID, 1);
    EXPECT_EQ(detay.DepoID, 2);
    EXPECT_EQ(detay.CariID, 3);
    EXPECT_EQ(detay.StokID, 4);
    EXPECT_EQ(detay.Miktar.ToString(), "987654321098765.432109");
    EXPECT_EQ(detay.Fiyat.ToString(), "12345678901234567.8901");
    EXPECT_EQ(detay.Isk1.ToString(), "12.345678");
    EXPECT_EQ(detay.Isk2, 12);
    EXPECT_EQ(detay.Isk6.ToString(), "0.000001");
}

// The group type is compared as it stands, with no folding of case and no trimming: "A", "a" and "
// A" make three lists, and only the repeated "A" finds the first one.
TEST(Records, TransferListsAreFoundByTheExactGroupType) {
    TTransfer transfer;
    TTransferList &a = transfer.AddList(QStringLiteral("A"));
    EXPECT_EQ(&transfer.AddList(QStringLiteral("A")), &a);
    EXPECT_NE(&transfer.AddList(QStringLiteral("a")), &a);
    EXPECT_NE(&transfer.AddList(QStringLiteral(" A")), &a);
    EXPECT_EQ(transfer.List().Count(), 3);
    EXPECT_EQ(a.Owner(), &transfer);
    a.AddRow(9, DecimalOf("123456789012345.000001"));
    ASSERT_EQ(a.List().Count(), 1);
    EXPECT_EQ(a.List()[0].Miktar().ToString(), "123456789012345.000001");
}

// The description of the list is joined with hyphens in the order of adding, and its price is the
// sum of the features. An empty list gives an empty text and 0.
TEST(Records, ItemFeatures) {
    TStokOzellikList list;
    EXPECT_EQ(list.Aciklama(), QString());
    EXPECT_EQ(list.Fiyat(), 0);
    list.AddOzellik(1, QStringLiteral("A"), DecimalOf("0.1"));
    EXPECT_EQ(list.Aciklama(), QStringLiteral("A"));
    list.AddOzellik(2, QStringLiteral("B"), DecimalOf("0.2"));
    // ID 1 is added a second time on purpose. The list neither merges nor refuses it: its text
    // joins the description, while FindOzellik still returns the first entry with that ID.
    list.AddOzellik(1, QStringLiteral("C"), 0);
    EXPECT_EQ(list.Aciklama(), QStringLiteral("A-B-C"));
    // 0.1 + 0.2 is 0.3 here, not the 0.30000000000000004 of doubles.
    EXPECT_EQ(list.Fiyat(), DecimalOf("0.3"));
    ASSERT_NE(list.FindOzellik(1), nullptr);
    EXPECT_EQ(list.FindOzellik(1)->Aciklama, QStringLiteral("A")); // the first one
    EXPECT_EQ(list.FindOzellik(3), nullptr);
}

// The commission is the amount times the rate divided by 100, and the total is the amount plus the
// commission. For 200 at 1.75 percent that is 3.5 and 203.5.
TEST(Records, InstalmentCommission) {
    struct Case {
        const char *rate, *before, *commission, *total;
    };
    const std::vector<Case> cases = {
        {"2.5", "1000", "25", "1025"},
        {"0", "1000", "0", "1000"},
        {"10", "0", "0", "0"},
        {"1.75", "200", "3.5", "203.5"},
        // Every digit of the product: no rounding the caller did not ask for.
        {"3.33", "0.07", "0.002331", "0.072331"},
        {"2.25", "1234567890123456.78", "27777777527777.77755", "1262345667651234.55755"}};
    for (const Case &c : cases) {
        const TTaksit t(3, 6, DecimalOf(c.rate), DecimalOf(c.before));
        // The rows share one line of code, so the rate and amount are added to the message to tell
        // which row failed.
        EXPECT_EQ(t.KomisyonTutari, DecimalOf(c.commission)) << c.rate << " on " << c.before;
        EXPECT_EQ(t.Tutar, DecimalOf(c.total)) << c.rate << " on " << c.before;
        EXPECT_EQ(t.BankaID, 3);
        EXPECT_EQ(t.TaksitSayisi, 6);
    }
}

TEST(Records, ConversionRecords) {
    TDonusumRec source;
    // Filling keeps the comma-separated text and also splits it into the list, whose last element
    // is what LastDonusumID returns.
    FillDonusumRec(source, QStringLiteral("SF"), QStringLiteral("3,5,9"));
    EXPECT_EQ(source.fDonusumList, QStringList({"3", "5", "9"}));
    EXPECT_EQ(LastDonusumID(source), QStringLiteral("9"));

    TDonusumRec copy;
    CopyDonusumRec(copy, source);
    // The source is cleared after copying, so the checks below prove that the copy holds its own
    // text and list.
    ClearDonusumRec(source);
    EXPECT_EQ(copy.fDonusumTipi, QStringLiteral("SF"));
    EXPECT_EQ(copy.fDonusumIDs, QStringLiteral("3,5,9"));
    EXPECT_EQ(copy.fDonusumList, QStringList({"3", "5", "9"}));
    EXPECT_TRUE(source.fDonusumIDs.isEmpty());
    EXPECT_TRUE(source.fDonusumTipi.isEmpty());
    EXPECT_TRUE(GetDonusumList(source).isEmpty());
    EXPECT_EQ(LastDonusumID(source), QString());

    // GetDonusumList gives access to the list inside the record, so an ID appended through it is
    // seen by the next LastDonusumID.
    GetDonusumList(source) << QStringLiteral("12");
    EXPECT_EQ(LastDonusumID(source), QStringLiteral("12"));

    // Empty texts and stray commas give no empty IDs.
    FillDonusumRec(source, QStringLiteral("IF"), QString());
    // The 12 appended above must be gone too, since filling replaces the earlier list.
    EXPECT_TRUE(source.fDonusumList.isEmpty());
    // The blank before 2 is trimmed and the trailing comma adds no element, so two IDs remain.
    FillDonusumRec(source, QStringLiteral("IF"), QStringLiteral("1, 2,"));
    EXPECT_EQ(source.fDonusumList, QStringList({"1", "2"}));
}

TEST(Records, LabelRowsAndTheirHeader) {
    TGridValueList list;
    list.BelgeKodu = QStringLiteral("F-1");
    list.BelgeTarihi = QStringLiteral("05.03.2026");
    list.IlkTarih = QStringLiteral("01.03.2026");
    list.SonTarih = QStringLiteral("31.03.2026");
    list.CariID = QStringLiteral("4");
    list.CariKodu = QStringLiteral("C4");
    list.CariAdi = U("Şahin Ltd.");
    // Create puts the new row into the list and returns a reference to it, whereas AddValue takes
    // over a row that the caller has already made. The reference must stay good when the second
    // row is added.
    TGridValue &row = TGridValue::Create(list, QStringLiteral("7"), QStringLiteral("8690001"),
                                         QStringLiteral("x"), 2, DecimalOf("12345678901234567.89"),
                                         DecimalOf("9.75"));
    list.AddValue(std::make_unique<TGridValue>(QStringLiteral("8"), QString(), QString(), 1, 1, 1));
    ASSERT_EQ(list.ValueList().Count(), 2);
    EXPECT_EQ(&list.ValueList()[0], &row);
    EXPECT_EQ(row.Barkod(), QStringLiteral("8690001"));
    EXPECT_EQ(row.OncekiFiyat(), DecimalOf("9.75"));
    EXPECT_EQ(row.Fiyat().ToString(), "12345678901234567.89");
    EXPECT_EQ(row.Miktar(), 2);

    // Clear empties the header texts along with the rows. The reference row is not used from here
    // on, because the list no longer holds it.
    list.Clear();
    EXPECT_EQ(list.ValueList().Count(), 0);
    for (const QString *header : {&list.BelgeKodu, &list.BelgeTarihi, &list.IlkTarih,
                                  &list.SonTarih, &list.CariID, &list.CariKodu, &list.CariAdi})
        EXPECT_TRUE(header->isEmpty());
}

TEST(Records, ModelQuantitiesAndRestaurantBills) {
    TModelDetayList models;
    EXPECT_EQ(models.FindStok(QStringLiteral("1")), nullptr);
    models.AddModelDetay(
        std::make_unique<TModelDetay>(QStringLiteral("d1"), QStringLiteral("1"), 2));
    models.AddModelDetay(std::make_unique<TModelDetay>(QStringLiteral("d2"), QStringLiteral("2"),
                                                       DecimalOf("123456789012345.000001")));
    models.AddModelDetay(
        std::make_unique<TModelDetay>(QStringLiteral("d3"), QStringLiteral("1"), 4));
    // The sum is 2 + 123456789012345.000001 + 4; its last decimal would be lost in a double.
    EXPECT_EQ(models.Miktar().ToString(), "123456789012351.000001");
    ASSERT_NE(models.FindStok(QStringLiteral("1")), nullptr);
    // Item 1 occurs in d1 and d3, and the first one added wins.
    EXPECT_EQ(models.FindStok(QStringLiteral("1"))->DetayID(), QStringLiteral("d1"));
    EXPECT_EQ(models.FindStok(QStringLiteral("3")), nullptr);

    TAdisyonList bills;
    EXPECT_EQ(bills.CreateDate(), QString());
    EXPECT_EQ(bills.ToplamTutar(), 0);
    bills.Add(
        std::make_unique<TAdisyon>(TAdisyon{"1", "A-1", "", DecimalOf("120.1"), 2, "", "10:15"}));
    bills.Add(
        std::make_unique<TAdisyon>(TAdisyon{"2", "A-2", "", DecimalOf("79.2"), 3, "", "11:40"}));
    // 120.1 + 79.2 gives 199.3 and 2 + 3 guests give 5, while CreateDate takes 11:40 from the bill
    // added last. Without bills these are 0 and an empty text.
    EXPECT_EQ(bills.ToplamTutar().ToString(), "199.3");
    EXPECT_EQ(bills.ToplamKisi(), 5);
    EXPECT_EQ(bills.CreateDate(), QStringLiteral("11:40"));
}

// A print item opens one procedure per name on the connection its flag chooses.
TEST(Records, PrintItemPreparesItsProcedures) {
    // Both catalogues know SP_PRINT_MAIN, but only the one of the head office gives it @SUBEID.
    // Finding that parameter or not therefore tells which database the procedure was prepared on.
    TProcCatalogue company, headOffice;
    auto param = [](const char *name) {
        return TProcParamDef{QLatin1String(name), TParamType::Integer, QVariant(), true, false};
    };
    company.Register(
        {QStringLiteral("SP_PRINT_MAIN"), {param("@ID")}, [](TProcContext &) {}, true});
    headOffice.Register({QStringLiteral("SP_PRINT_MAIN"),
                         {param("@ID"), param("@SUBEID")},
                         [](TProcContext &) {},
                         true});
    headOffice.Register({QStringLiteral("SP_PRINT_DETAY"), {}, [](TProcContext &) {}, true});
    TConnection connDB, connMrk;
    connDB.SetCatalogue(&company);
    connMrk.SetCatalogue(&headOffice);

    // The names come as one text with a blank after the comma and a trailing comma, and must give
    // exactly two procedures. The suffix ;1 stays in the names, although the catalogues register
    // them without it.
    TPrintItem merkez(QStringLiteral("Fatura.fr3"),
                      QStringLiteral("SP_PRINT_MAIN;1, SP_PRINT_DETAY;1,"), true, false, true,
                      false, &connDB, &connMrk);
    EXPECT_EQ(merkez.ProcedureNames(), QStringList({"SP_PRINT_MAIN;1", "SP_PRINT_DETAY;1"}));
    ASSERT_EQ(merkez.StoredProcCount(), 2);
    EXPECT_EQ(merkez.StoredProc(0).Connection(), &connMrk);
    EXPECT_EQ(merkez.StoredProc(0).ProcedureName(), QStringLiteral("SP_PRINT_MAIN;1"));
    // No call to prepare or open comes before this: the parameters are already there once the item
    // is constructed.
    EXPECT_NE(merkez.StoredProc(0).Parameters.FindParam(QStringLiteral("@SUBEID")), nullptr);
    EXPECT_EQ(merkez.StoredProc(1).ProcedureName(), QStringLiteral("SP_PRINT_DETAY;1"));
    EXPECT_EQ(merkez.PrinterIndex(), -1);
    EXPECT_TRUE(merkez.IsPreview());
    EXPECT_FALSE(merkez.IsPrinter());

    TPrintItem company1(QStringLiteral("Fatura.fr3"), QStringLiteral("SP_PRINT_MAIN;1"), false,
                        true, false, false, &connDB, &connMrk);
    ASSERT_EQ(company1.StoredProcCount(), 1);
    EXPECT_EQ(company1.StoredProc(0).Connection(), &connDB);
    EXPECT_EQ(company1.StoredProc(0).Parameters.FindParam(QStringLiteral("@SUBEID")), nullptr);

    // The detail procedure exists only at the head office.
    EXPECT_THROW(TPrintItem(QStringLiteral("x"), QStringLiteral("SP_PRINT_DETAY;1"), false, false,
                            false, false, &connDB, &connMrk),
                 EDatabaseError);
}

} // namespace
