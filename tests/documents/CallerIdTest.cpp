// The caller-ID line of the quick-sale invoice: the number read from a
// device line, the receive buffer, the accounts found by their phones, and
// the line itself over a pseudo-terminal standing in for the device.
#include "documents/invoices/CallerId.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "tests/support/Decimals.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A device line: 14 characters of the device's own, then the number field.
QString Line(const char *ANumberField) {
    return QStringLiteral("CALL 18120930 ") + QLatin1String(ANumberField);
}

TEST(CallerIdNumber, ReadsTheNumberFieldByTheLinesRules) {
    const struct {
        QString line;
        const char *number; // "" when nothing is looked up
    } cases[] = {
        // A leading "9" goes; the 11 digits left lose their first one.
        {Line("901234567890          "), "1234567890"},
        {Line("05321112233"), "5321112233"},
        // Ten characters, and twelve or more, are looked up as they stand.
        {Line("2123456789"), "2123456789"},
        {Line("902123456789012"), "02123456789012"},
        {Line("  3124445566  "), "3124445566"},
        // Every leading "9" goes, while more than one character is left; the
        // 11 characters left then lose their first one too.
        {Line("99902165554433"), "2165554433"},
        {Line("9990216555443322"), "0216555443322"},
        // Under ten characters: not looked up.
        {Line("212345678"), ""},
        {Line("5551234"), ""},
        {Line("9"), ""},
        {Line("99"), ""},
        {Line(""), ""},
        {QStringLiteral("CALL 1812"), ""},
        // Only characters 15 to 64: what follows the field is not the number.
        {Line("2123456789") + QString(40, QLatin1Char(' ')) + QStringLiteral("77777"),
         "2123456789"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CallerIdNumber(c.line), QLatin1String(c.number)) << c.line.toStdString();
}

TEST(CallerIdBuffer, KeepsThePrintableEndOfWhatCameUntilACarriageReturn) {
    TCallerIdBuffer buffer;
    // Pieces of one line come in several reads; a line feed, a NUL and bytes
    // above 127 are noise the device's line carries, not characters.
    EXPECT_TRUE(buffer.Add("CALL 18\n12").isEmpty());
    EXPECT_TRUE(buffer.Add(QByteArray("0930 \x00\xfe", 8)).isEmpty());
    EXPECT_EQ(buffer.Text(), QStringLiteral("CALL 18120930 "));
    const QStringList lines = buffer.Add("05321112233\r\nCALL");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], Line("05321112233"));
    EXPECT_EQ(CallerIdNumber(lines[0]), QStringLiteral("5321112233"));
    // What came after the carriage return waits for the next one.
    EXPECT_EQ(buffer.Text(), QStringLiteral("CALL"));

    // A line that never ends keeps only its last 256 characters: noise in
    // front of a full-length line is cut, and the number is read from the line.
    TCallerIdBuffer cut;
    const QByteArray line =
        Line("02124445566").toLatin1().leftJustified(TCallerIdBuffer::Capacity, ' ');
    EXPECT_TRUE(cut.Add(QByteArray(1000, 'x')).isEmpty());
    EXPECT_EQ(cut.Text().size(), TCallerIdBuffer::Capacity);
    const QStringList cutLines = cut.Add(QByteArray(40, '#') + line + '\r');
    ASSERT_EQ(cutLines.size(), 1);
    EXPECT_EQ(cutLines[0].size(), TCallerIdBuffer::Capacity);
    EXPECT_EQ(CallerIdNumber(cutLines[0]), QStringLiteral("2124445566"));
}

// ---------------------------------------------------------------------------
// The accounts' phones

class CallerIdDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
        adresli = NewTestCari(*conn, QStringLiteral("C001"), QStringLiteral("ADRESLİ MÜŞTERİ"));
        yetkili = NewTestCari(*conn, QStringLiteral("C002"), QStringLiteral("YETKİLİLİ FİRMA"));
        kimlikli = NewTestCari(*conn, QStringLiteral("C003"), QStringLiteral("TAKSİTLİ MÜŞTERİ"));
        benzer = NewTestCari(*conn, QStringLiteral("C004"), QStringLiteral("BENZER NUMARA"));
        conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET BAKIYE = ? WHERE ID = ?"),
                    {QVariant::fromValue(DecimalOf("125.50")), adresli});
        // The second address lists two numbers.
        Insert("TBL_CARI_ADRES", {{"CARIID", adresli}, {"TELEFON", "0 (212) 345 67 89"}});
        Insert("TBL_CARI_ADRES",
               {{"CARIID", adresli}, {"TELEFON", "0532 111 22 33 - 0216 444 55 66"}});
        Insert("TBL_CARI_YETKILI",
               {{"CARIID", yetkili}, {"ADISOYADI", "AYŞE KAYA"}, {"TELEFON", "+90 312 555 44 33"}});
        Insert("TBL_CARI_KIMLIK", {{"CARIID", kimlikli},
                                   {"TCKIMLIKNO", "12345678901"},
                                   {"TELEFON", "0224-333-22-11"},
                                   {"EVADRESCEPTELEFONU", "05051234567"}});
        // Digits that hold another number without being it.
        Insert("TBL_CARI_ADRES", {{"CARIID", benzer}, {"TELEFON", "0212 345 67 890"}});
    }

    void Insert(const char *ATable, std::vector<std::pair<QString, QVariant>> AValues) {
        TableWriter::Insert(*conn, *TSchema::Company().Table(QLatin1String(ATable)), AValues);
    }

    // The accounts "SP_CARI_MAIN_PHONE_FIND" gives for the number, in its order.
    std::vector<qint64> Find(const QString &ANumber) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_PHONE_FIND"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@TELEFON")) = ANumber;
        sp.Open();
        std::vector<qint64> ids;
        for (; !sp.Eof(); sp.Next())
            ids.push_back(sp.FieldByName(QStringLiteral("CARIID")).AsLargeInt());
        return ids;
    }

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 adresli = 0, yetkili = 0, kimlikli = 0, benzer = 0;
};

TEST_P(CallerIdDb, FindsTheAccountByEachOfItsPhones) {
    const struct {
        const char *number;
        int who; // 0 none, 1 adresli, 2 yetkili, 3 kimlikli, 4 benzer
    } cases[] = {
        {"2123456789", 1},   // an address, written with blanks and brackets
        {"5321112233", 1},   // the first of an address's two numbers
        {"02164445566", 1},  // the second, with its trunk "0"
        {"3125554433", 2},   // a contact person's, with the country code
        {"2243332211", 3},   // the identity page's phone, with dashes
        {"905051234567", 3}, // its mobile, asked with the country code
        {"21234567890", 4},  // the longer number is its own
        {"2123456780", 0},   // unknown
        {"", 0},
    };
    const qint64 accounts[] = {0, adresli, yetkili, kimlikli, benzer};
    for (const auto &c : cases) {
        const std::vector<qint64> found = Find(QLatin1String(c.number));
        if (c.who == 0) {
            EXPECT_TRUE(found.empty()) << c.number;
        } else {
            EXPECT_EQ(found, std::vector<qint64>{accounts[c.who]}) << c.number;
        }
    }
}

TEST_P(CallerIdDb, TheFirstAccountOfANumberIsTheCallersWithItsBalance) {
    const qint64 ikinci = NewTestCari(*conn, QStringLiteral("C005"), QStringLiteral("AYNI HAT"));
    Insert("TBL_CARI_ADRES", {{"CARIID", ikinci}, {"TELEFON", "(0212) 345-6789"}});
    EXPECT_EQ(Find(QStringLiteral("2123456789")), (std::vector<qint64>{adresli, ikinci}));

    TCallerIdReader reader(*conn);
    TCallerIdCari cari;
    ASSERT_TRUE(reader.Find(QStringLiteral("2123456789"), cari));
    EXPECT_EQ(cari.CariID, adresli);
    EXPECT_EQ(cari.CariKodu, QStringLiteral("C001"));
    EXPECT_EQ(cari.CariAdi, QStringLiteral("ADRESLİ MÜŞTERİ"));
    EXPECT_EQ(cari.Bakiye, DecimalOf("125.50"));
    EXPECT_EQ(cari.Telefon, QStringLiteral("2123456789"));
    EXPECT_FALSE(reader.Find(QStringLiteral("2123456780"), cari));
}

TEST_P(CallerIdDb, ACallWhileTheFormAnswersTheLastOneIsLetGo) {
    TCallerIdReader reader(*conn);
    std::vector<qint64> calls;
    QObject::connect(&reader, &TCallerIdReader::CariBulundu, [&](const TCallerIdCari &ACari) {
        calls.push_back(ACari.CariID);
        // The customer dialog is open: the next call arrives meanwhile.
        if (calls.size() == 1)
            reader.Received(Line("03125554433\r").toLatin1());
    });
    reader.Received(Line("02123456789\r").toLatin1());
    EXPECT_EQ(calls, std::vector<qint64>{adresli});
    // Answered, the line takes calls again.
    reader.Received(Line("03125554433\r").toLatin1());
    EXPECT_EQ(calls, (std::vector<qint64>{adresli, yetkili}));
}

// Runs the event loop until AReady holds or a few seconds passed.
template <typename F> bool WaitFor(F AReady) {
    QElapsedTimer clock;
    clock.start();
    while (!AReady() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return AReady();
}

TEST_P(CallerIdDb, TheLineReportsTheCallersAccount) {
    TTempHome home;
    TPromptScope prompt;
    TPtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT3"), pty.Device());
    WriteIni(QStringLiteral("DB"), QStringLiteral("CALLERIDPORTNO"), QStringLiteral("3"));

    TCallerIdReader reader(*conn);
    std::vector<TCallerIdCari> calls;
    QObject::connect(&reader, &TCallerIdReader::CariBulundu,
                     [&calls](const TCallerIdCari &ACari) { calls.push_back(ACari); });
    ASSERT_TRUE(reader.Open(prompt.Scripted()));
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());

    // An unknown caller, then a known one whose line comes in two pieces with
    // noise in it.
    ASSERT_TRUE(pty.Send("CALL 18120930 02129998877\r"));
    ASSERT_TRUE(pty.Send(QByteArray("CALL 1812\x00", 10)));
    ASSERT_TRUE(pty.Send("0930 905321112233\r"));
    ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].CariID, adresli);
    EXPECT_EQ(calls[0].Telefon, QStringLiteral("5321112233"));
    EXPECT_TRUE(WaitFor([&] { return reader.Buffer().Text().isEmpty(); }));

    // Closed, the line reports no more calls.
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

TEST_P(CallerIdDb, APortThatCannotBeOpenedIsSaidOnce) {
    TTempHome home;
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT4"),
             QStringLiteral("/dev/talvo-no-caller-id"));
    const QString refusal = QStringLiteral("Caller ID Cihazının Portu Açılamadı.! Hata :");
    const struct {
        const char *setting;
        bool said;
    } cases[] = {{"", false}, {"4", true}, {"COM3", true}, {"0", true}};
    for (const auto &c : cases) {
        TPromptScope prompt;
        WriteIni(QStringLiteral("DB"), QStringLiteral("CALLERIDPORTNO"), QLatin1String(c.setting));
        TCallerIdReader reader(*conn);
        EXPECT_FALSE(reader.Open(prompt.Scripted())) << c.setting;
        EXPECT_FALSE(reader.IsOpen()) << c.setting;
        ASSERT_EQ(prompt.Scripted().Messages().size(), c.said ? 1 : 0) << c.setting;
        if (c.said) {
            const QString text = prompt.Scripted().LastMessage();
            EXPECT_TRUE(text.startsWith(refusal)) << text.toStdString();
            // The fault itself follows.
            EXPECT_GT(text.size(), refusal.size()) << c.setting;
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CallerIdDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

} // namespace
