// The web code service of the touch sale against a fake server on the
// loopback: what its answers sell, refuse and say.
#include "pos/sale/WebCode.h"
#include "core/config/Settings.h"
#include "tests/pos/SaleFixture.h"
#include "tests/support/FakeHttpServer.h"

#include <QElapsedTimer>

namespace {

QByteArray Page(const char *AJson) {
    return QByteArray("<html><head></head><body>\n") + AJson + "\n</body></html>";
}

class WebCode : public SaleDb {
protected:
    void SetUp() override {
        SaleDb::SetUp();
        WriteIni("PELNOR", "BARKODWEB", server.Url("/kod?k="));
        WriteIni("PELNOR", "BARKODBASLANGIC", "99");
    }
    // The code scanned, and the lookup its timer starts.
    void Scan(const QString &ACode) {
        TSale &s = sale ? *sale : NewSale();
        s.WebCodeTimeoutMs = 400;
        s.TypeCode(s.Rows.FirstEmptyCode(), ACode);
        ASSERT_EQ(view.Timers, QStringList{"tmrPelNor"});
        ASSERT_EQ(s.WebKodu, ACode);
        s.LookupWebCode(s.WebKodu);
    }
    TFakeHttpServer server;
};

TEST_P(WebCode, AnswersAndWhatTheySell) {
    const struct {
        const char *Name;
        QByteArray Body;
        QStringList Rows;
        QStringList Messages;
        int Tones;
    } cases[] = {
        {"TwoLinesSellWithTheirQuantityAndPrice",
         Page(R"([{"urunkodu":"S006","miktar":"2","birimfiyat":"2.75"},)"
              R"( {"urunkodu":"S003","miktar":"1.5","birimfiyat":"9"}])"),
         {"S006|2|2,75", "S003|1,5|9"},
         {},
         0},
        {"PairsInAnotherOrderSellTheSame",
         Page(R"([{"birimfiyat":"2.75","miktar":"2","urunkodu":"S006"}])"),
         {"S006|2|2,75"},
         {},
         0},
        {"AnUnknownCodeOfTheServiceIsRefused",
         Page(R"([{"urunkodu":"hata","miktar":"1","birimfiyat":"0"},)"
              R"( {"urunkodu":"YOK","miktar":"1","birimfiyat":"1"}])"),
         {},
         {"KOD BULUNAMADI", "KOD BULUNAMADI"},
         6},
        {"ANegativeOrMissingPriceIsRefused",
         Page(R"([{"urunkodu":"S006","miktar":"-1","birimfiyat":"1"},)"
              R"( {"urunkodu":"S006","miktar":"1"}])"),
         {},
         {"KOD BULUNAMADI", "KOD BULUNAMADI"},
         6},
        {"ABodyThatIsNoJsonSaysSo",
         Page("<p>Sunucu hatası</p>"),
         {},
         {QString::fromUtf8("Barkod Servisinin Cevabı Okunamadı.!")},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        prompt.Scripted().ClearCalls();
        beeper.Tones.clear();
        view = TRecordingView();
        sale.reset();
        server.Serve("/kod?k=99%201", c.Body, 200, "text/html");
        Scan("99 1");
        EXPECT_EQ(FilledRows(), c.Rows);
        EXPECT_EQ(prompt.Scripted().Messages(), c.Messages);
        EXPECT_EQ(beeper.Tones.size(), c.Tones);
    }
    // The code went percent-encoded.
    EXPECT_TRUE(server.Requests().contains("/kod?k=99%201"));
}

// A service that does not answer in time changes no row, and the screen is
// told so; the wait is the time limit's, not longer.
TEST_P(WebCode, AServiceThatDoesNotAnswerInTime) {
    server.ServeStalled("/kod?k=995", Page(R"([{"urunkodu":"S006","birimfiyat":"1"}])"), 10);
    QElapsedTimer clock;
    clock.start();
    Scan("995");
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(FilledRows().isEmpty());
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QString::fromUtf8("Barkod Servisi Zamanında Cevap Vermedi.!")});
}

// Only the service's own schemes are asked; a page larger than the limit is
// not read.
TEST(WebCodeAnswer, SchemesAndSize) {
    EXPECT_EQ(FetchWebCode("file:///etc/passwd?", "1", 200).State, TWebCodeAnswer::TState::Failed);
    TFakeHttpServer server;
    server.Serve("/b", QByteArray(4096, ' ') + Page("[]"));
    EXPECT_EQ(FetchWebCode(server.Url("/"), "b", 2000, 1024).State,
              TWebCodeAnswer::TState::NotReadable);
    EXPECT_EQ(FetchWebCode(server.Url("/"), "b", 2000).State, TWebCodeAnswer::TState::Ok);
}

INSTANTIATE_TEST_SUITE_P(Backends, WebCode, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
