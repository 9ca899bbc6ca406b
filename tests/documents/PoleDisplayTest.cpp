// The pole display's lines, and the two lines sent to a pseudo-terminal
// standing in for the display.
#include "core/config/Settings.h"
#include "core/outside/RegisterFiles.h"
#include "core/ui/Message.h"
#include "documents/invoices/KasaCihazlari.h"
#include "tests/documents/FaturaFormFixture.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each input is cut to 20 characters, trimmed, turned into plain Latin letters and padded back to
// 20. For "   SÜT" the three leading blanks go, Ü becomes U, and 17 blanks fill the line.
TEST(PoleDisplayText, CutTrimmedPaddedAndPlain) {
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"ARA TOPLAM", "ARA TOPLAM          "},
        // The first 20 characters, then the blanks go.
        {"1234567890123456789012345", "12345678901234567890"},
        {"   SÜT", "SUT                 "},
        {"ŞEKER ığdır ÇÖĞÜ", "SEKER igdir COGU    "},
        {"", "                    "},
        // Cut before trimming: the blanks inside the first 20 go too.
        {"ABCDEFGHIJKLMNOPQRS      X", "ABCDEFGHIJKLMNOPQRS "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GostergeSatiri(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Both lines are fitted separately and then joined without a separator, so the text is 40
    // bytes long and the second line starts at byte 20.
    EXPECT_EQ(GostergeMetni(QStringLiteral("TEŞEKKÜR"), QStringLiteral("  12,50")),
              QByteArray("TESEKKUR            12,50               "));
}

// The value is trimmed before it is read as a number, so " 4 " gives 4. Empty, non-numeric and
// negative values end up at 0, the same as an explicit 0.
TEST(PoleDisplayText, ThePortSettingSwitchesItOff) {
    const struct {
        const char *value;
        int port;
    } cases[] = {{"", 0}, {"0", 0}, {"abc", 0}, {"-2", 0}, {"2", 2}, {" 4 ", 4}};
    for (const auto &c : cases)
        EXPECT_EQ(GostergePortNo(QString::fromUtf8(c.value)), c.port) << c.value;
}

class CountingBeeper : public TBeeper {
public:
    // Counts the 2000 Hz tones and ignores other frequencies. Pause returns at once, so a beep
    // sequence doesn't slow the test down.
    void Beep(int AFrequencyHz, int) override {
        if (AFrequencyHz == 2000)
            ++Beeps;
    }
    void Pause(int) override {}
    int Beeps = 0;
};

TEST(PoleDisplay, TwoLinesReachThePortAsOneText) {
    TTempHome home;
    TPromptScope prompt;
    TPtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    // The port number passed to the send picks the key: 2 reads PORT2 of the SERIALPORT section,
    // whose value is the device path.
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT2"), pty.Device());
    EXPECT_TRUE(GostergeyeGonder(prompt.Scripted(), 2, QStringLiteral("  ÇAY 1 KG"),
                                 QStringLiteral("2 ADET        25,00")));
    // The second line has 19 characters, so one blank is added at its end to reach 20.
    EXPECT_EQ(pty.Read(), QByteArray("CAY 1 KG            2 ADET        25,00 "));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

TEST(PoleDisplay, ADeadPortBeepsAndSaysSo) {
    TTempHome home;
    TPromptScope prompt;
    CountingBeeper beeper;
    SetBeeper(&beeper);
    // The path names a device that doesn't exist, so opening the port fails before anything can be
    // written.
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT2"),
             QStringLiteral("/dev/talvo-no-display"));
    EXPECT_FALSE(GostergeyeGonder(prompt.Scripted(), 2, QStringLiteral("A"), QStringLiteral("B")));
    // The beeper is a local object, so its registration must be undone before the test returns.
    // The check above is an EXPECT, which lets a failing test reach this line too.
    SetBeeper(nullptr);
    EXPECT_EQ(beeper.Beeps, 3);
    ASSERT_EQ(prompt.Scripted().Messages().size(), 1);
    // Compares the beginning alone, because the error's own text follows "Hata :" and isn't fixed
    // by this test.
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(
        QStringLiteral("Port Açılamadı. Göstergeye Bilgi Gönderilemedi.\r\nHata :")));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
}
} // namespace

// ---------------------------------------------------------------------------
// The invoice form's display: only where the form drives it

namespace {
// The quick-sale invoice's part, without the rest of that form.
class TfrmGostergeli : public TfrmFaturaKayitDeneme {
public:
    using TfrmFaturaKayitDeneme::TfrmFaturaKayitDeneme;
    // This answer is what separates the form from its base class here: with the same settings, the
    // base form sends nothing.
    bool IsGostergeFormu() const override { return true; }
};

class PoleDisplayForm : public FaturaFormDb {
protected:
    // The two settings work together: GOSTERGEPORT selects port 2, and PORT2 says which device
    // that is. The base class's SetUp runs first.
    void SetUp() override {
        FaturaFormDb::SetUp();
        ASSERT_TRUE(pty.IsValid());
        WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT2"), pty.Device());
        WriteIni(QStringLiteral("DB"), QStringLiteral("GOSTERGEPORT"), QStringLiteral("2"));
    }
    TTempHome home;
    TPtyPair pty;
};

TEST_P(PoleDisplayForm, OnlyTheDisplayFormWithAPortSends) {
    auto *gostergeli = new TfrmGostergeli(HareketTip::SatisFaturasi, conn.get());
    forms.push_back(gostergeli);
    gostergeli->FormActivate();
    gostergeli->SendGostergeMessage(QStringLiteral("ÇAY 1 KG"), QStringLiteral("12,50"));
    EXPECT_EQ(pty.Read(40), QByteArray("CAY 1 KG            12,50               "));
    EXPECT_TRUE(gostergeli->tmrGosterge->isActive());

    // Any other invoice form leaves the port alone, the setting set or not.
    TfrmFaturaKayitDeneme &satis = Open(HareketTip::SatisFaturasi);
    // GOSTERGEPORT is still 2 at this point, so silence can come only from the kind of form.
    satis.SendGostergeMessage(QStringLiteral("ÇAY 1 KG"), QStringLiteral("12,50"));
    EXPECT_TRUE(pty.Read().isEmpty());
    // Port 0 switches the display off.
    WriteIni(QStringLiteral("DB"), QStringLiteral("GOSTERGEPORT"), QStringLiteral("0"));
    // The form was activated while the port was 2, yet the new value counts at once: the setting
    // has to be read again at sending time, not kept from activation.
    gostergeli->SendGostergeMessage(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_TRUE(pty.Read().isEmpty());
    // A form without a display and a port of 0 are normal cases, so neither may show the user a
    // message.
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

// The timer's handler is called directly, so the test needn't wait for an interval. MESAJ1 and
// MESAJ2 are written after activation, and the next tick must pick them up.
TEST_P(PoleDisplayForm, TheIdleTextWhileTheSaleHasNoLine) {
    auto *form = new TfrmGostergeli(HareketTip::SatisFaturasi, conn.get());
    forms.push_back(form);
    form->FormActivate();
    // No idle text set: nothing.
    form->tmrGostergeTimer();
    EXPECT_TRUE(pty.Read().isEmpty());
    WriteIni(QStringLiteral("DB"), QStringLiteral("MESAJ1"), QStringLiteral("HOŞ GELDİNİZ"));
    WriteIni(QStringLiteral("DB"), QStringLiteral("MESAJ2"), QStringLiteral("İYİ ALIŞVERİŞLER"));
    form->tmrGostergeTimer();
    EXPECT_EQ(pty.Read(40), QByteArray("HOS GELDINIZ        IYI ALISVERISLER    "));
    // A line on the first row: the sale is shown, not the idle text.
    form->grdMain->SetCells(TfrmFaturaKayit::colStokID, 1, QString::number(parca));
    form->tmrGostergeTimer();
    EXPECT_TRUE(pty.Read().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PoleDisplayForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
