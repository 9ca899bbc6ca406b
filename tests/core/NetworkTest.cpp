/*
 * Checks computer names, local and public addresses, the online state and downloads with prepared
 * input instead of the machine's real network. The rules for names, address choice and page
 * reading are fed tables of literals, and the online state is swapped for a fixed one within a
 * scope. HTTP traffic goes to a fake server, whose address reaches the code through an ini key for
 * the public address and as an argument for downloads. Download tests also list the target
 * directory afterwards, since a leftover partial file is as wrong as a wrong result.
 */
#include "core/platform/Network.h"
#include "core/config/Settings.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Names and addresses

TEST(ComputerNameTest, ShortNameIsCutToFifteenCharacters) {
    // MERKEZ-SUBE-001 has exactly fifteen characters and stays whole; with 0012 at the end it has
    // sixteen and loses the last. The Turkish case shows that characters count, not UTF-8 bytes.
    // In the last case fourteen letters and a surrogate pair make sixteen code units; a cut at
    // fifteen would split the pair, so the whole character goes and fourteen letters remain.
    const struct {
        QString Host, Short;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("KASA1"), QStringLiteral("KASA1")},
        {QStringLiteral("MERKEZ-SUBE-001"), QStringLiteral("MERKEZ-SUBE-001")},
        {QStringLiteral("MERKEZ-SUBE-0012"), QStringLiteral("MERKEZ-SUBE-001")},
        {QStringLiteral("magaza-istanbul-kadikoy.local"), QStringLiteral("magaza-istanbul")},
        {QStringLiteral("ŞUBE-ÇARŞI-İZMİR-2"), QStringLiteral("ŞUBE-ÇARŞI-İZMİ")},
        // A character of two code units is not cut in half.
        {QStringLiteral("ABCDEFGHIJKLMN") + QString::fromUtf8("\xF0\x9F\x98\x80"),
         QStringLiteral("ABCDEFGHIJKLMN")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.Host));
        EXPECT_EQ(ShortComputerName(c.Host), c.Short);
    }
}

QList<QHostAddress> Addresses(std::initializer_list<const char *> AList) {
    QList<QHostAddress> result;
    for (const char *a : AList)
        result << QHostAddress(QString::fromLatin1(a));
    return result;
}

TEST(LocalIPTest, TakesTheLastIPv4AddressListed) {
    const struct {
        QList<QHostAddress> Listed;
        const char *Chosen;
    } cases[] = {
        {{}, ""},
        {Addresses({"127.0.0.1"}), "127.0.0.1"},
        {Addresses({"127.0.0.1", "192.168.1.5", "10.0.0.7"}), "10.0.0.7"},
        {Addresses({"192.168.1.5", "fe80::1", "::1", "127.0.0.1"}), "192.168.1.5"},
        {Addresses({"10.0.0.7", "::ffff:192.168.1.9", "2001:db8::5"}), "10.0.0.7"},
        {Addresses({"::1", "fe80::1"}), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Chosen);
        EXPECT_EQ(LastIPv4(c.Listed), QString::fromLatin1(c.Chosen));
    }
}

// ---------------------------------------------------------------------------
// Internet state

class TFixedState : public TInternetState {
public:
    // Installs itself for its own lifetime. The destructor sets the state to null and does not
    // bring back an earlier one, so two of these must not be nested.
    explicit TFixedState(int AAnswer) : fAnswer(AAnswer) { SetInternetState(this); }
    ~TFixedState() override { SetInternetState(nullptr); }
    bool Connected() override {
        if (fAnswer < 0)
            throw std::runtime_error("network information failed");
        return fAnswer == 1;
    }

private:
    int fAnswer; // 1 online, 0 offline, -1 fails
};

// The exception thrown for -1 has to be caught inside both functions and turned into false; if it
// escaped, the test would fail.
TEST(InternetStateTest, BothQuestionsFollowTheStateAndAFailureIsOffline) {
    for (int answer : {1, 0, -1}) {
        SCOPED_TRACE(answer);
        TFixedState state(answer);
        EXPECT_EQ(HasInternetConnection(), answer == 1);
        EXPECT_EQ(IsInternetConnected(), answer == 1);
    }
}

TEST(InternetStateTest, DefaultNeedsAnInterfaceBesidesTheLoopbackUpWithAnAddress) {
    // Each interface that is turned down has its own reason: the loopback its third flag, down and
    // noCarrier the first two, noAddress its count of zero. All four together still give false,
    // and adding wired alone turns the answer to true.
    const TInterfaceState loopback{true, true, true, 1};
    const TInterfaceState wired{true, true, false, 2};
    const TInterfaceState down{false, false, false, 1};
    const TInterfaceState noCarrier{true, false, false, 1};
    const TInterfaceState noAddress{true, true, false, 0};
    EXPECT_FALSE(AnyInterfaceConnected({}));
    EXPECT_FALSE(AnyInterfaceConnected({loopback, down, noCarrier, noAddress}));
    EXPECT_TRUE(AnyInterfaceConnected({loopback, down, wired}));
}

// ---------------------------------------------------------------------------
// Public address

TEST(ExternalIPTest, ReadsDigitsAndDotsAfterTheLabelTag) {
    // The tag must match exactly: upper case or single quotes give nothing, and an address
    // elsewhere in the page is ignored. Fifteen characters after the tag are looked at, the length
    // of the longest dotted address, and their digits and dots are kept. "Adres: " uses up seven
    // of them, which leaves eight for "78.111.2".
    const struct {
        const char *Page;
        const char *Address;
    } cases[] = {
        {R"(<html><span id="Label1">85.105.12.34</span></html>)", "85.105.12.34"},
        {R"(x<span id="Label1">255.255.255.255</span>)", "255.255.255.255"},
        {R"(<span id="Label1"> 1.2.3.4 </span>)", "1.2.3.4"},
        {R"(<span id="Label1">Adres: 78.111.222.3</span>)", "78.111.2"}, // 15 characters
        {R"(<span id="Label1">)", ""},
        {R"(<SPAN id="Label1">85.105.12.34</SPAN>)", ""},
        {R"(<span id='Label1'>85.105.12.34</span>)", ""},
        {"85.105.12.34 somewhere in a page", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Page);
        EXPECT_EQ(ExternalIPFromPage(QString::fromUtf8(c.Page)), QString::fromLatin1(c.Address));
    }
}

class ExternalIPServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        // GetExternalIP takes no argument and finds its page through this key, so the key has to
        // point at the fake server before each test.
        WriteIni(QStringLiteral("INTERNET"), QStringLiteral("DISIPSAYFASI"),
                 server.Url(QStringLiteral("/show_ip.aspx")));
    }
    TTempHome home;
    TFakeHttpServer server;
};

TEST_F(ExternalIPServerTest, GoodPageGivesTheAddressAndIsKeptInTheProgramFolder) {
    const QByteArray page = R"(<html><body><span id="Label1">85.105.12.34</span></body></html>)";
    server.Serve(QStringLiteral("/show_ip.aspx"), page, 200, "text/html");
    EXPECT_EQ(GetExternalIP(), QStringLiteral("85.105.12.34"));
    // The file keeps the page byte for byte as it was served, not the address read from it.
    QFile kept(home.FilePath(QStringLiteral("externalip.txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), page);
}

TEST_F(ExternalIPServerTest, ErrorStatusOrGarbageGivesNothing) {
    // The first byte is zero, so the length must come from the array: a conversion from a C string
    // would stop there and serve an empty body. The 1 taken off is the terminating null.
    static const char garbage[] = "\x00\xff\xfe garbage <span id=Label1>1.2.3.4";
    // The page sent with status 500 holds a perfectly readable address, so it is the status alone
    // that rules it out.
    const struct {
        int Status;
        QByteArray Body;
    } cases[] = {
        {500, R"(<span id="Label1">85.105.12.34</span>)"},
        {404, "not here"},
        {200, QByteArray(garbage, sizeof garbage - 1)},
        {200, QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Status);
        server.Serve(QStringLiteral("/show_ip.aspx"), c.Body, c.Status, "text/html");
        EXPECT_EQ(GetExternalIP(), QString());
    }
}

TEST_F(ExternalIPServerTest, NoSettingOrNoServerGivesNothing) {
    WriteIni(QStringLiteral("INTERNET"), QStringLiteral("DISIPSAYFASI"), QString());
    EXPECT_EQ(GetExternalIP(), QString());
    // With an empty key no request is even sent.
    EXPECT_TRUE(server.Requests().isEmpty());

    // Listening on port 0 makes the system pick a free port. Once closed, its number is one on
    // which the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    WriteIni(QStringLiteral("INTERNET"), QStringLiteral("DISIPSAYFASI"),
             QStringLiteral("http://127.0.0.1:%1/show_ip.aspx").arg(port));
    EXPECT_EQ(GetExternalIP(), QString());
}

// ---------------------------------------------------------------------------
// Downloads

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Hidden entries are included so that a temporary file with a dotted name would be noticed
    // too.
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
    TFakeHttpServer server;
};

TEST_F(DownloadTest, WritesTheWholeBodyAndReportsProgress) {
    const QByteArray body(300 * 1024, 'k');
    server.Serve(QStringLiteral("/paket.zip"), body);
    qint64 lastReceived = -1;
    TDownloadControl control;
    control.Progress = [&](qint64 received, qint64) { lastReceived = received; };
    const QString target = dir.filePath(QStringLiteral("paket.zip"));
    QString error;
    ASSERT_EQ(DownloadToFile(server.Url(QStringLiteral("/paket.zip")), target, control, &error),
              TDownloadResult::Ok)
        << qPrintable(error);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
    // The last progress report must count the whole body, 300 * 1024 = 307200 bytes, not stop at
    // an earlier piece.
    EXPECT_EQ(lastReceived, body.size());
    EXPECT_EQ(Files(), QStringList{QStringLiteral("paket.zip")});
}

TEST_F(DownloadTest, CancelledDownloadLeavesNoFile) {
    server.ServeStalled(QStringLiteral("/paket.zip"), QByteArray(100000, 'z'), 1000);
    std::atomic_bool cancel{false};
    int steps = 0;
    TDownloadControl control;
    control.Cancel = &cancel;
    // The flag is raised from within the callback, after the first bytes have arrived, so the
    // download is stopped in the middle and not before it began.
    control.Progress = [&](qint64 received, qint64) {
        ++steps;
        if (received > 0)
            cancel = true;
    };
    EXPECT_EQ(DownloadToFile(server.Url(QStringLiteral("/paket.zip")),
                             dir.filePath(QStringLiteral("paket.zip")), control),
              TDownloadResult::Cancelled);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(DownloadTest, StalledDownloadFailsAndLeavesNoFile) {
    server.ServeStalled(QStringLiteral("/paket.zip"), QByteArray(100000, 'z'), 1000);
    TDownloadControl control;
    // No cancel flag is given here, so it is the limit of 200 ms without data that ends the
    // transfer, as Failed with an error text and not as Cancelled.
    control.StallTimeoutMs = 200;
    QString error;
    EXPECT_EQ(DownloadToFile(server.Url(QStringLiteral("/paket.zip")),
                             dir.filePath(QStringLiteral("paket.zip")), control, &error),
              TDownloadResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(DownloadTest, FailureLeavesAnEarlierFileAsItWas) {
    const QString target = dir.filePath(QStringLiteral("paket.zip"));
    {
        // The inner block closes the file, which flushes the text to disk before the download is
        // given the same path.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("önceki");
    }
    QString error;
    // Nothing is served under this path. The old content has to survive, so the target may be
    // replaced only after a download has succeeded.
    EXPECT_EQ(DownloadToFile(server.Url(QStringLiteral("/yok.zip")), target, {}, &error),
              TDownloadResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("önceki"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("paket.zip")});
}

TEST_F(DownloadTest, OnlyWebAddressesAreFetched) {
    for (const QString &address :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x"),
          QStringLiteral("/etc/passwd"), QStringLiteral("http:///x"), QString()}) {
        SCOPED_TRACE(qPrintable(address));
        QString error;
        EXPECT_EQ(DownloadToFile(address, dir.filePath(QStringLiteral("x")), {}, &error),
                  TDownloadResult::Failed);
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(Files(), QStringList());
}

} // namespace
