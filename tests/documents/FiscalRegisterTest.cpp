// The fiscal register's text for each kind of line and payment, and the
// saved invoice sent to a pseudo-terminal standing in for the register.
#include "core/config/Settings.h"
#include "core/outside/RegisterFiles.h"
#include "core/ui/Message.h"
#include "documents/invoices/KasaCihazlari.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempHome.h"

namespace {

// Checks how sale lines become the comma-ended text a cash register receives, first on the text
// builder alone and then through a saved invoice. The first two tests feed hand-made lines to
// YazarkasaMetni, which gives back either a text or a refusal. The fixture after them stores an
// invoice with one plain and one price-coded line, and its tests pass the document's ID to
// SendYazarkasaMessage. What was sent is read back from the pseudo-terminal, while refusals are
// read from the scripted prompt and the beeper's count.
TYazarkasaSatir Satir(const char *AKod, const char *AMiktar, const char *ATutar,
                      bool ATartili = false) {
    return TYazarkasaSatir{QString::fromUtf8(AKod), ATartili, DecimalOf(AMiktar),
                           DecimalOf(ATutar)};
}

TEST(FiscalRegisterText, EachLineClassAndPaymentKey) {
    struct Case {
        const char *name;
        QList<TYazarkasaSatir> lines;
        // Decides the final digit when the last entry is a price barcode: 1 gives 3, while 0 and 2
        // give 1.
        int odeme;
        const char *text;
    };
    const QString prefix = QStringLiteral("27");
    // A price barcode is the 7-character code, the unit price in hundredths padded to five digits,
    // then one digit. For quantity 2 and total 25 the unit price is 12.50, so 01250 follows the
    // code in both entries; the first ends in 0 and the last in the payment key. A weighed line
    // puts 99999 after the prefix and carries its whole total, so 31.25 becomes 03125.
    const Case cases[] = {
        // Typed twice, then the price barcode with the card key in the check position.
        {"plain and price code by card",
         {Satir("1234", "2", "10"), Satir("2712345", "1", "12.50")},
         1,
         "1234,1234,2712345012503,"},
        {"price code in cash", {Satir("2712345", "2", "25")}, 0, "2712345012500,2712345012501,"},
        // Any kind but the card gives the cash key.
        {"price code, other payment", {Satir("2712345", "1", "3.99")}, 2, "2712345003991,"},
        {"last line plain: no key",
         {Satir("2712345", "1", "12.50"), Satir("ABC", "1", "5")},
         1,
         "2712345012500,ABC,"},
        // Once, with its line total, whatever its quantity.
        {"weighed item", {Satir("2000001", "1.25", "31.25", true)}, 0, "2799999031251,"},
        {"weighed item by card", {Satir("2000001", "0.4", "2.06", true)}, 1, "2799999002063,"},
        // A weighed flag on a code of another length types the code.
        {"weighed flag, long code",
         {Satir("20000012", "3", "9", true)},
         0,
         "20000012,20000012,20000012,"},
        {"nothing", {}, 1, ""},
    };
    for (const Case &c : cases) {
        const TYazarkasaMetni m = YazarkasaMetni(c.lines, prefix, c.odeme);
        // A refusal and a text exclude each other; even the empty line list gives an empty text
        // without a refusal.
        EXPECT_TRUE(m.Ret.isEmpty()) << c.name;
        EXPECT_EQ(m.Metin, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(FiscalRegisterText, AFractionOfAUnitIsRefusedWithItsLine) {
    const QString prefix = QStringLiteral("27");
    for (const char *miktar : {"2.5", "0.4", "1.001"}) {
        for (const char *kod : {"1234", "2712345"}) {
            // The valid first line shows that one bad line empties the whole text, and that the
            // refusal counts lines from 1.
            const TYazarkasaMetni m =
                YazarkasaMetni({Satir("ABC", "1", "5"), Satir(kod, miktar, "10")}, prefix, 0);
            EXPECT_TRUE(m.Metin.isEmpty()) << kod << " " << miktar;
            EXPECT_EQ(m.Ret, QStringLiteral("2 Nolu Satırda ") + QString::fromUtf8(kod) +
                                 QStringLiteral(" Kodlu Ürünün Miktarı Küsuratlı (") +
                                 QString::fromUtf8(miktar) +
                                 QStringLiteral("). Yazarkasaya Bilgi Gönderilmedi.!"));
        }
    }
}

class CountingBeeper : public TBeeper {
public:
    // The expectations sit inside the override, so the pitch and length are checked on every beep,
    // whichever test causes it.
    void Beep(int AFrequencyHz, int ADurationMs) override {
        ++Beeps;
        EXPECT_EQ(AFrequencyHz, 2000);
        EXPECT_EQ(ADurationMs, 200);
    }
    // Does nothing, so a pause between beeps does not slow the test.
    void Pause(int) override {}
    int Beeps = 0;
};

class FiscalRegister : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        // The beeper is a member of the fixture, so the pointer must be withdrawn in TearDown
        // before the fixture is destroyed.
        SetBeeper(&beeper);
        // The price code: a 7-character code starting with the price prefix.
        fiyatKodu = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                             {{"@STOKKODU", "2712345"},
                              {"@STOKADI", "EKMEK"},
                              {"@TOPTANKDVID", kdv8},
                              {"@PERAKENDEKDVID", kdv8},
                              {"@BIRIMID", adet}});
        TDocument d = NewInvoice(QStringLiteral("HS0001"), HareketTip::SatisFaturasi);
        AddLine(d, parca, "2", "10", "20");
        // The row is held by reference, so the code set on it next is part of the document when it
        // is saved.
        TDocumentRow &l = AddLine(d, fiyatKodu, "1", "12.50", "12.50");
        l.Set(QStringLiteral("STOKKODU"), QStringLiteral("2712345"));
        // A fatal failure here ends SetUp, and the test body is then skipped instead of running
        // without an invoice.
        ASSERT_TRUE(Save(d));
        belge = d.ID();
        WriteIni(QStringLiteral("DB"), QStringLiteral("BARKODFIYAT"), QStringLiteral("27"));
        // The number selects the entry under SERIALPORT: 3 leads to PORT3, which each test points
        // at its own device.
        WriteIni(QStringLiteral("DB"), QStringLiteral("KASAPORT"), QStringLiteral("3"));
    }
    void TearDown() override {
        SetBeeper(nullptr);
        InvoiceDb::TearDown();
    }
    CountingBeeper beeper;
    TTempHome home;
    qint64 fiyatKodu = 0;
    qint64 belge = 0;
};

TEST_P(FiscalRegister, TheSavedInvoiceReachesThePort) {
    TPtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT3"), pty.Device());
    EXPECT_TRUE(SendYazarkasaMessage(*conn, prompt.Scripted(), belge, 1));
    // Quantity 2 types S001 twice; the price code follows with 01250 and the card digit 3. Reading
    // also empties the terminal, so the later read sees the second sale alone.
    EXPECT_EQ(pty.Read(), QByteArray("S001,S001,2712345012503,"));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    EXPECT_EQ(beeper.Beeps, 0);
    // The port was closed again: a second sale opens it anew, cash this time.
    EXPECT_TRUE(SendYazarkasaMessage(*conn, prompt.Scripted(), belge, 0));
    EXPECT_EQ(pty.Read(), QByteArray("S001,S001,2712345012501,"));
}

TEST_P(FiscalRegister, MissingSettingsAndADeadPortAreSaid) {
    struct Case {
        const char *barkodFiyat;
        const char *kasaPort;
        const char *device;
        const char *message;
        TMessageType type;
        int beeps;
    };
    // The dead-port row must stay last, because the check after the loop reads the message it
    // leaves behind. A null device leaves PORT3 unwritten, as those rows are refused over a
    // missing setting.
    const Case cases[] = {
        {"", "3", nullptr, "Talvo Yönetim Programında Barkod Fiyat Parametresi Belirtilmemiş.!",
         mtWarning, 0},
        {"27", "", nullptr, "Talvo Yönetim Programında Yazarkasa Port Parametresi Belirtilmemiş.!",
         mtWarning, 0},
        {"27", "3", "/dev/talvo-no-register",
         "Port Açılamadı. Bilgi Gönderilemedi.\r\nHata :", mtError, 3},
    };
    for (const Case &c : cases) {
        // Messages and beeps are cleared for each row, so the exact counts below belong to that
        // row alone.
        prompt.Scripted().ClearCalls();
        beeper.Beeps = 0;
        WriteIni(QStringLiteral("DB"), QStringLiteral("BARKODFIYAT"),
                 QString::fromUtf8(c.barkodFiyat));
        WriteIni(QStringLiteral("DB"), QStringLiteral("KASAPORT"), QString::fromUtf8(c.kasaPort));
        if (c.device)
            WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT3"),
                     QString::fromUtf8(c.device));
        EXPECT_FALSE(SendYazarkasaMessage(*conn, prompt.Scripted(), belge, 1)) << c.message;
        // Must be fatal, since the next line indexes the first message.
        ASSERT_EQ(prompt.Scripted().Messages().size(), 1) << c.message;
        // Compares only the beginning, because the port error continues with text that depends on
        // the system.
        EXPECT_TRUE(prompt.Scripted().Messages()[0].startsWith(QString::fromUtf8(c.message)))
            << prompt.Scripted().Messages()[0].toStdString();
        EXPECT_EQ(prompt.Scripted().LastMessageType(), c.type) << c.message;
        EXPECT_EQ(beeper.Beeps, c.beeps) << c.message;
    }
    // The device's own text follows the port message.
    EXPECT_GT(prompt.Scripted().Messages()[0].size(),
              QStringLiteral("Port Açılamadı. Bilgi Gönderilemedi.\r\nHata :").size());
}

TEST_P(FiscalRegister, AFractionalLineSendsNothing) {
    TDocument d = NewInvoice(QStringLiteral("HS0002"), HareketTip::SatisFaturasi);
    AddLine(d, parca, "2.5", "10", "25");
    ASSERT_TRUE(Save(d));
    // A working port is supplied, so the empty read at the end shows that the quantity stopped the
    // sending and not a failure to open.
    TPtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT3"), pty.Device());
    EXPECT_FALSE(SendYazarkasaMessage(*conn, prompt.Scripted(), d.ID(), 0));
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("1 Nolu Satırda S001 Kodlu Ürünün Miktarı Küsuratlı "
                                         "(2.5). Yazarkasaya Bilgi Gönderilmedi.!")});
    EXPECT_TRUE(pty.Read().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, FiscalRegister, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
