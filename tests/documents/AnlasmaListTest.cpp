// The purchase agreement check list: the account's agreements in force on the
// document's date, of its payment kind, with their discounts and due days
// for the chosen one; the filters set for the list and reset after it.
#include "core/catalogue/FormRegistry.h"
#include "documents/DocumentsForms.h"
#include "documents/common/AnlasmaLists.h"
#include "documents/invoices/FaturaKayit.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/stock/ListChoose.h"

#include <QLineEdit>

namespace {
// The list takes its account, date and payment kind from globals, and the five agreements are
// chosen so that each of these filters has something to leave out.
class AnlasmaList : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        // Cash and on credit in force in March, one ended in February, one
        // of another account.
        Add("PESIN", cari, {3, 1}, {3, 31}, false, "4", 0);
        Add("VADELI", cari, {3, 1}, {3, 31}, true, "7.5", 60);
        // Of the right account and on credit; its end on 28 February alone keeps it out of a list
        // for 10 March.
        Add("ESKI", cari, {1, 1}, {2, 28}, true, "9", 30);
        Add("UZUN", cari, {2, 1}, {6, 30}, true, "2.25", 45);
        // In force and on credit like VADELI, so only the account filter can leave it out.
        Add("BASKA", cari2, {3, 1}, {3, 31}, true, "1", 15);
    }
    void TearDown() override {
        // Puts the globals back even after a test that failed halfway. -1 stands for both payment
        // kinds, not for cash, which is 0.
        LookupCariID = 0;
        LookupBelgeTarihi = QDate();
        LookupIsVadeli = -1;
    }
    // AStart and AEnd are month and day in 2026. The second and third discounts are the same for
    // each agreement, so the first one and AVade are what tells which agreement was chosen.
    void Add(const char *AKod, qint64 ACari, std::pair<int, int> AStart, std::pair<int, int> AEnd,
             bool AVadeli, const char *AIsk1, int AVade) {
        CallProc(*conn, "SP_SATINALMA_ANLASMA_MAIN_INSERT;1",
                 {{"@BELGEKODU", AKod},
                  {"@BELGETARIHI", QDate(2026, AStart.first, AStart.second).startOfDay()},
                  {"@CARIID", ACari},
                  {"@BASLANGICTARIHI", QDate(2026, AStart.first, AStart.second).startOfDay()},
                  {"@BITISTARIHI", QDate(2026, AEnd.first, AEnd.second).startOfDay()},
                  {"@ISVADELI", AVadeli},
                  {"@ISKONTO1", Dec(AIsk1)},
                  {"@ISKONTO2", Dec("1.5")},
                  {"@ISKONTO3", Dec("0.25")},
                  {"@VADE", AVade}});
    }
    // Reads the codes in row order, so comparing them checks the sorting as well as the filter.
    static QStringList Codes(TfrmlstMain &AList) {
        const TDataSet &rows = AList.grdList->Model()->Data();
        QStringList codes;
        for (int r = 0; r < rows.RecordCount(); ++r)
            codes << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        return codes;
    }
};

TEST_P(AnlasmaList, ListsTheAccountsAgreementsInForceOfThePaymentKind) {
    const struct {
        int Vadeli;
        QStringList Codes;
    } cases[] = {
        {1, {"VADELI", "UZUN"}}, // the one that started last first
        {0, {"PESIN"}},
        {-1, {"VADELI", "PESIN", "UZUN"}}, // of one start, the one saved last
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Vadeli);
        // The filters have to stand before the list is made, because it loads its rows by them.
        LookupCariID = int(cari);
        LookupBelgeTarihi = QDate(2026, 3, 10);
        LookupIsVadeli = c.Vadeli;
        TfrmlstSatinalmaAnlasmaKontrol list(nullptr, conn.get());
        list.EnsureCreated();
        EXPECT_EQ(list.windowTitle(), "Satınalma Anlaşma Listesi");
        EXPECT_EQ(Codes(list), c.Codes);
        // The query function is called directly as well and has to find as many agreements as the
        // list shows.
        EXPECT_EQ(SatinalmaAnlasmalari(*conn, cari, QDate(2026, 3, 10), c.Vadeli).size(),
                  size_t(c.Codes.size()));
        // The date is the filter: its edit shows it and takes nothing.
        QLineEdit *tarih = list.SearchEdit("BELGETARIHI");
        ASSERT_NE(tarih, nullptr);
        EXPECT_EQ(tarih->text(), "10.03.2026");
        EXPECT_TRUE(tarih->isReadOnly());
        list.CloseList();
    }

    // The code narrows the list; the filters still hold.
    LookupIsVadeli = 1;
    // Account and date still stand from the loop's last round; only the payment kind is set anew.
    TfrmlstSatinalmaAnlasmaKontrol list(nullptr, conn.get());
    list.EnsureCreated();
    for (const char *hidden : {"ISKONTO1", "ISKONTO2", "ISKONTO3", "VADE", "CARIKODU"})
        EXPECT_TRUE(list.grdList->Model()->Data().HasField(hidden)) << hidden;
    EXPECT_EQ(list.SearchEdits().size(), 4u);
    list.SearchEdit("BELGEKODU")->setText("UZ");
    list.Search();
    EXPECT_EQ(Codes(list), QStringList{"UZUN"});
    // PESIN would match the code but is a cash agreement, and the filter for credit still leaves
    // it out.
    list.SearchEdit("BELGEKODU")->setText("PES");
    list.Search();
    EXPECT_EQ(Codes(list), QStringList{});
    list.CloseList();
    EXPECT_TRUE(prompt.Scripted().Calls().empty())
        << prompt.Scripted().Messages().join("|").toStdString();
}

TEST_P(AnlasmaList, TheChosenAgreementGivesItsDiscountsAndDueDaysAndTheFiltersGoBack) {
    int shown = 0;
    QStringList codes;
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        auto &list = *qobject_cast<TfrmlstMain *>(&d);
        list.EnsureCreated();
        codes = Codes(list);
        ++shown;
        return Choose(d, "BELGEKODU", "UZUN");
    });
    const std::optional<TSatinalmaAnlasma> chosen =
        ChooseSatinalmaAnlasma(nullptr, conn.get(), cari, QDate(2026, 3, 10), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(codes, (QStringList{"VADELI", "UZUN"}));
    ASSERT_TRUE(chosen);
    // 2.25 belongs to UZUN alone, the second row, so taking the first row by mistake would show
    // 7.5.
    EXPECT_EQ(chosen->Isk[0], DecimalOf("2.25"));
    EXPECT_EQ(chosen->Isk[1], DecimalOf("1.5"));
    EXPECT_EQ(chosen->Isk[2], DecimalOf("0.25"));
    EXPECT_EQ(chosen->Vade, 45);
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_FALSE(LookupBelgeTarihi.isValid());
    EXPECT_EQ(LookupIsVadeli, -1);

    // A cancelled list gives no agreement, and the filters have to go back on this way out too.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ChooseSatinalmaAnlasma(nullptr, conn.get(), cari, QDate(2026, 3, 10), 1));
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_EQ(LookupIsVadeli, -1);

    RegisterDocumentsForms();
    EXPECT_TRUE(FormRegistry().HasFactory("frmlstSatinalmaAnlasmaKontrol"));
    // The invoice form chooses through it once the folder's hooks are in.
    InstallDocumentsHooks();
    // The selector is a static callable that has to be filled before the call below.
    ASSERT_TRUE(TfrmFaturaKayit::AnlasmaSecici);
    prompt.Scripted().AnswerModal([](QDialog &d) {
        qobject_cast<TfrmlstMain *>(&d)->EnsureCreated();
        return Choose(d, "BELGEKODU", "VADELI");
    });
    const auto secim =
        TfrmFaturaKayit::AnlasmaSecici(nullptr, conn.get(), cari, QDate(2026, 3, 10), 1);
    // Emptied before the next assert can leave the test, so that a later test doesn't find it
    // still set.
    TfrmFaturaKayit::AnlasmaSecici = {};
    ASSERT_TRUE(secim);
    EXPECT_EQ(secim->Isk[0], DecimalOf("7.5"));
    EXPECT_EQ(secim->Vade, 60);
}

// Runs each test once per backend. The backend's name becomes the end of the test's name, so it
// has to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, AnlasmaList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
