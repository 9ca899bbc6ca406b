/*
 * Exercises SMS sending from text length to bookkeeping. Two table tests cover part counting and
 * number parsing. The SendSms tests then run the whole path against two local SOAP servers, one
 * playing the provider and one the maker, with a real database behind them. A successful send
 * checks header and balances, sends through the provider, records the message and its recipients,
 * reports to the maker and then marks the record confirmed; the other tests break that path at one
 * step and check what is left behind. The servers answer from fixture fields, so a test changes
 * those after SetUp and before sending.
 */
#include "core/outside/Sms.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoapTestServer.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------------------
// Part counts and number parsing

TEST(SmsPartCount, CountsTurkishLettersTwiceAndRoundsUp) {
    struct TCase {
        QString Text;
        int Parts;
    };
    // A part holds 155 units, and the letters Ç ç Ğ ğ İ ı Ş ş and ö take two. So 154 "a" plus "ş"
    // weigh 156 and need two parts, while 153 plus "ş" weigh 155 and fit in one. The eight letters
    // with 139 "a" give 16 + 139 = 155, again one part. An empty text still counts as one.
    const std::vector<TCase> cases{
        {QString(), 1},
        {QString(155, 'a'), 1},
        {QString(156, 'a'), 2},
        {QString(154, 'a') + QStringLiteral("ş"), 2},
        {QString(153, 'a') + QStringLiteral("ş"), 1},
        {QString(310, 'a'), 2},
        {QString(311, 'a'), 3},
        // Ö, ü, Ü and Ç... only the listed letters weigh two.
        {QString(78, QChar(u'ö')), 2},
        {QString(77, QChar(u'ö')) + QStringLiteral("a"), 1},
        {QString(155, QChar(u'Ö')), 1},
        {QString(155, QChar(u'ü')), 1},
        {QStringLiteral("ÇçĞğİıŞş") + QString(139, 'a'), 1},
        {QStringLiteral("ÇçĞğİıŞş") + QString(140, 'a'), 2},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(SmsPartCount(c.Text), c.Parts)
            << c.Text.left(20).toStdString() << " (" << c.Text.size() << ")";
}

TEST(ParseGsmNumbers, KeepsMobileNumbersInTheirTenDigitForm) {
    struct TCase {
        const char *Text;
        QStringList Numbers;
    };
    // Numbers are separated by "-", and blanks inside them are dropped, as is a leading 0. What
    // remains must have ten characters and start with 5: "0212 555 66 77" becomes 2125556677 and
    // is left out, and "053212345678" still has eleven. Rejected and empty pieces vanish without
    // an error, so the result can be shorter than the input.
    const std::vector<TCase> cases{
        {"0 532 123 45 67-5339876543", {"5321234567", "5339876543"}},
        {"0532 123 45 67 - 0212 555 66 77", {"5321234567"}},
        {"5321234567", {"5321234567"}},
        {"05321234567", {"5321234567"}},
        {"532123456", {}},    // nine digits
        {"053212345678", {}}, // twelve
        {"4321234567", {}},   // not a mobile number
        {"", {}},
        {"--5321234567--", {"5321234567"}},
        {"5AB1234567", {"5AB1234567"}}, // the characters are not checked further
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ParseGsmNumbers(QString::fromUtf8(c.Text)), c.Numbers) << c.Text;
}

// ---------------------------------------------------------------------------
// SendSms against the provider's and the maker's services on the loopback

namespace {

class SendSmsTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Also called by hand in the middle of tests to start over, so it has to reset each field a
    // test may have changed. It does not clear the recorded prompt calls; callers do that
    // themselves.
    void SetUp() override {
        headerKnown = true;
        balances = {"100", "100", "97"}; // check, before, after
        creditCalls = 0;
        companyBalance = "50";
        sendAnswer = TSoapTestAnswer::Result("778899");
        saveAnswer = TSoapTestAnswer::Result("OK");
        // On a repeated call the old connection must go before the database it belongs to.
        conn.reset();
        db.reset();
        providerServer = std::make_unique<TSoapTestServer>();
        makerServer = std::make_unique<TSoapTestServer>();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The new servers have their own addresses, so these must be written again each time. This
        // also undoes a case that overwrote the provider's address.
        WriteIni("SMSFIRMA", "ADRES", provider().Url());
        WriteIni("SMSFIRMA", "GSMNO", "5320000000");
        WriteIni("SMSFIRMA", "SIFRE", "saglayici-sifre");
        WriteIni("WEBSERVIS", "ADRES", maker().Url());
        WriteIni("WEBSERVIS", "SIFRE", "erisim-kodu");
        SetCompanySetting("SMSBASLIK", "MAGAZA");
        SetCompanySetting("SMSSIFRE", "firma-sms-sifre");
        // The responder captures the fixture and reads its fields when a request arrives, which is
        // why a test can still change them after SetUp.
        provider().SetResponder([this](const TSoapTestRequest &r) {
            if (r.Operation == "KullaniciBaslikSorgula")
                return TSoapTestAnswer::Result(headerKnown ? "true" : "false");
            if (r.Operation == "KullaniciKrediSorgula") {
                // Balance queries are answered in turn: the check, then before and after sending.
                // Further queries repeat the last entry, so the list must not be empty.
                const QString balance = balances.value(creditCalls, balances.last());
                ++creditCalls;
                return TSoapTestAnswer::Result(balance);
            }
            if (r.Operation == "SMSGonder1n")
                return sendAnswer;
            // An operation the test did not plan for comes back as a fault and so surfaces as an
            // error message.
            return TSoapTestAnswer::Fault("bilinmeyen işlem");
        });
        maker().SetResponder([this](const TSoapTestRequest &r) {
            if (r.Operation == "SmsKontor")
                return TSoapTestAnswer::Result(companyBalance);
            if (r.Operation == "SmsSave")
                return saveAnswer;
            return TSoapTestAnswer::Fault("bilinmeyen işlem");
        });
    }
    void TearDown() override {
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }
    void SetCompanySetting(const char *name, const QString &value) {
        TQuery q(conn.get());
        // Removing the old row first lets a test replace a value that SetUp has already stored.
        q.SetSQL("DELETE FROM TBL_SETTINGS WHERE NAME = ?");
        q.AddValue(QString::fromLatin1(name));
        q.ExecSQL();
        CallProc(*conn, "SP_SETTINGS_INSERT;1",
                 {{"@NAME", QString::fromLatin1(name)}, {"@VALUE", value}});
    }
    // Names and numbers belong together by index. The default text fits in one part, so this send
    // needs two credits.
    bool Send(const QString &text = QStringLiteral("Kampanya başladı")) {
        return SendSms(*conn, {"Ali Veli", "Ayşe Fatma"}, {"5321234567", "5339876543"}, text);
    }
    // Returns the first column of the first row as text. An empty result can mean no row as well
    // as an empty value.
    QString Only(const QString &sql) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QString() : q.Data().Value(0, q.Data().Columns().first()).AsString();
    }

    TTempHome home;
    TPromptScope prompt;
    std::unique_ptr<TSoapTestServer> providerServer;
    std::unique_ptr<TSoapTestServer> makerServer;
    // Returns the current server. SetUp replaces the object, so a reference kept from before a
    // repeated call would dangle.
    TSoapTestServer &provider() { return *providerServer; }
    TSoapTestServer &maker() { return *makerServer; }
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    bool headerKnown = true;
    QStringList balances;
    int creditCalls = 0;
    QString companyBalance;
    TSoapTestAnswer sendAnswer;
    TSoapTestAnswer saveAnswer;
};

} // namespace

TEST_P(SendSmsTest, SendsRecordsReportsAndConfirms) {
    // ASSERT, because the checks below index into requests that exist only after a successful
    // send.
    ASSERT_TRUE(Send()) << prompt.Scripted().Messages().join(" | ").toStdString();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());

    // One request carries both recipients in its array argument; there is no request per number.
    const auto sent = provider().RequestsOf("SMSGonder1n");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Args.value("baslik"), "MAGAZA");
    EXPECT_EQ(sent[0].Args.value("GSMNo"), "5320000000");
    EXPECT_EQ(sent[0].Args.value("sifre"), "saglayici-sifre");
    EXPECT_EQ(sent[0].Args.value("turkcekarakter"), "true");
    EXPECT_EQ(sent[0].Args.value("mesaj"), QStringLiteral("Kampanya başladı"));
    EXPECT_EQ(sent[0].ArrayArgs.value("telefonlistesigelen"),
              (QStringList{"5321234567", "5339876543"}));
    // The two passwords come from different places: "Sifre" from the WEBSERVIS section of the ini
    // file, "SmsSifre" from the company settings in the database.
    EXPECT_EQ(maker().RequestsOf("SmsKontor").at(0).Args.value("Sifre"), "erisim-kodu");
    EXPECT_EQ(maker().RequestsOf("SmsKontor").at(0).Args.value("SmsSifre"), "firma-sms-sifre");

    // 100 before, 97 after: 3 credits, one for each of the two recipients.
    const auto saved = maker().RequestsOf("SmsSave");
    ASSERT_EQ(saved.size(), 1u);
    // The id the provider returned for the send is passed on to the maker and stored in MESAJID,
    // linking the three records.
    EXPECT_EQ(saved[0].Args.value("MesajID"), "778899");
    EXPECT_EQ(saved[0].Args.value("Kontor"), "3");
    EXPECT_EQ(saved[0].ArrayArgs.value("Phones"), (QStringList{"5321234567", "5339876543"}));

    EXPECT_EQ(CountRows(*conn, "TBL_SMS_MAIN"), 1);
    EXPECT_EQ(Only("SELECT MESAJID FROM TBL_SMS_MAIN"), "778899");
    EXPECT_EQ(Only("SELECT KONTORSAYISI FROM TBL_SMS_MAIN"), "3");
    EXPECT_EQ(Only("SELECT TELEFONADEDI FROM TBL_SMS_MAIN"), "2");
    EXPECT_EQ(Only("SELECT SMSBASLIK FROM TBL_SMS_MAIN"), "MAGAZA");
    EXPECT_EQ(Only("SELECT ONAY FROM TBL_SMS_MAIN"), "1");
    // Each recipient row holds 1 although the main row holds 3, so the recipient amounts need not
    // add up to the total.
    EXPECT_EQ(Only("SELECT COUNT(*) AS N FROM TBL_SMS_DETAY WHERE KONTOR = 1"), "2");
    EXPECT_EQ(Only("SELECT UNVAN FROM TBL_SMS_DETAY WHERE TELEFONNUMARASI = '5339876543'"),
              QStringLiteral("Ayşe Fatma"));
}

TEST_P(SendSmsTest, RefusalsBeforeSendingShowTheirTextAndSendNothing) {
    struct TCase {
        const char *Name;
        // Runs after SetUp and spoils one thing, so the refusal can be traced to that change
        // alone.
        std::function<void()> Arrange;
        // Compared as a prefix, since the text of a connection error may follow it.
        QString Message;
        TMessageType Type;
    };
    const std::vector<TCase> cases{
        {"no header", [this] { SetCompanySetting("SMSBASLIK", ""); },
         QStringLiteral("Sms Başlığı Belirtilmemiş.!"), mtWarning},
        {"header unknown to the provider", [this] { headerKnown = false; },
         QStringLiteral("MAGAZA İsimli Başlık Sms Firmasında Tanımlı Değil.!"), mtWarning},
        {"provider unreachable", [] { WriteIni("SMSFIRMA", "ADRES", "http://127.0.0.1:1/x"); },
         QStringLiteral("Sms Şirketinin Web Servisine Erişimde Hata : "), mtError},
        {"maker refuses", [this] { companyBalance = "Hata : Şifre yanlış"; },
         QStringLiteral("Kemvira Sms Servisi Hata : Şifre yanlış"), mtWarning},
        {"maker faults",
         [this] {
             // Replaces the responder for this case only; the next SetUp creates a new maker
             // server.
             maker().SetResponder(
                 [](const TSoapTestRequest &) { return TSoapTestAnswer::Fault("bakımda"); });
         },
         QStringLiteral("Kemvira Sms Web Servisine Erişimde Hata : bakımda"), mtError},
        {"provider holds less than the company",
         [this] {
             // 40 credits would cover the two needed here, but the provider must hold at least the
             // 50 the company is credited with.
             balances = {"40", "40", "40"};
         },
         QStringLiteral("Sms Firmasında Kontör Bakiyesi Yetersiz"), mtWarning},
        {"provider short by a cent of a 16-digit balance",
         [this] {
             // The maker writes a decimal comma, the provider a point. Near 10^14 neighbouring
             // doubles lie 1/64 apart, so .98 and .99 both round to .984375 and would compare as
             // equal. Only an exact decimal comparison sees the missing cent.
             companyBalance = "99999999999999,99";
             balances = {"99999999999999.98", "99999999999999.98", "0"};
         },
         QStringLiteral("Sms Firmasında Kontör Bakiyesi Yetersiz"), mtWarning},
        {"company balance below recipients x parts", [this] { companyBalance = "1"; },
         QStringLiteral("Kontör bakiyeniz bu işlem için yetersiz.!"), mtWarning},
    };
    for (const TCase &c : cases) {
        // Gives each case a new database and new servers, so the request and row counts below
        // start from zero.
        SetUp();
        prompt.Scripted().ClearCalls();
        c.Arrange();
        EXPECT_FALSE(Send()) << c.Name;
        // Exactly one message, so a refusal ends the run without a second complaint. ASSERT keeps
        // the checks on the last message from running without one.
        ASSERT_EQ(prompt.Scripted().Messages().size(), 1) << c.Name;
        EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(c.Message))
            << c.Name << ": " << prompt.Scripted().LastMessage().toStdString();
        EXPECT_EQ(prompt.Scripted().LastMessageType(), c.Type) << c.Name;
        EXPECT_TRUE(provider().RequestsOf("SMSGonder1n").empty()) << c.Name;
        EXPECT_EQ(CountRows(*conn, "TBL_SMS_MAIN"), 0) << c.Name;
    }
}

TEST_P(SendSmsTest, ABalanceJustEqualToRecipientsTimesPartsIsEnough) {
    companyBalance = "4"; // two recipients, a text of two parts
    // The provider's 4 also equals the company's 4, so both balance checks are tested at their
    // limit: 2 recipients x 2 parts = 4.
    balances = {"4", "4", "0"};
    EXPECT_TRUE(Send(QString(156, 'x'))) << prompt.Scripted().LastMessage().toStdString();
}

TEST_P(SendSmsTest, ASendingErrorRecordsNothing) {
    // Header and balances still pass, so the failure comes from the send itself, before there is a
    // message id to record or report.
    sendAnswer = TSoapTestAnswer::Fault("numara listesi boş");
    EXPECT_FALSE(Send());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Sms Gönderiminde Hata : numara listesi boş"));
    EXPECT_EQ(CountRows(*conn, "TBL_SMS_MAIN"), 0);
    EXPECT_TRUE(maker().RequestsOf("SmsSave").empty());
}

TEST_P(SendSmsTest, AReportTheMakerRefusesLeavesTheMessageUnconfirmed) {
    saveAnswer = TSoapTestAnswer::Result("Kayıt edilemedi");
    EXPECT_FALSE(Send());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("778899 ID li Mesaj Kayıt edilemedi"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    // The provider has already accepted the message, so its row must stay. ONAY 0 marks it as not
    // confirmed by the maker.
    EXPECT_EQ(CountRows(*conn, "TBL_SMS_MAIN"), 1);
    EXPECT_EQ(Only("SELECT ONAY FROM TBL_SMS_MAIN"), "0");

    // Starts over with an empty database, so the ONAY read below belongs to the second send. The
    // new saveAnswer must be set after this call, which puts it back to "OK".
    SetUp();
    prompt.Scripted().ClearCalls();
    saveAnswer = TSoapTestAnswer::Fault("zaman aşımı");
    EXPECT_FALSE(Send());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("778899 ID li Mesajın Kemvira Web Servisine kaydı sırasında Hata : "
                             "zaman aşımı"));
    EXPECT_EQ(Only("SELECT ONAY FROM TBL_SMS_MAIN"), "0");
}

TEST_P(SendSmsTest, ARecipientRecordThatFailsRollsTheMessageBack) {
    // A name longer than the column takes makes the recipient's insert fail
    // on PostgreSQL; SQLite takes any length, so there a missing message row
    // is forced by dropping the recipients' table.
    if (GetParam() == TTestBackend::SQLite)
        conn->ExecScript("DROP TABLE TBL_SMS_DETAY");
    const QString longName(300, QChar(u'Ş'));
    EXPECT_FALSE(SendSms(*conn, {longName}, {"5321234567"}, "x"));
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(
        longName + QStringLiteral(" isimli Carinin Sms Kaydının Talvoa Kaydı Sırasında Hata : ")))
        << prompt.Scripted().LastMessage().left(400).toStdString();
    // The message row and its recipient rows stand or fall together, and the report to the maker
    // is not made once recording has failed.
    EXPECT_EQ(CountRows(*conn, "TBL_SMS_MAIN"), 0);
    EXPECT_TRUE(maker().RequestsOf("SmsSave").empty());
}

// Runs each test once per available backend and puts the backend's name into the test name, so a
// failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, SendSmsTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
