// The main window's timers, driven by calling their ticks: no test waits for
// a timer to fire.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Timers.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "devices/DevicesForms.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Workstations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Gives TerminateProgram an empty body, so a call to it from the window's code has no effect on
// the running test.
class TTimerMain : public TfrmMain {
public:
    using TfrmMain::TfrmMain;

protected:
    void TerminateProgram() override {}
};

class MainTimers : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection string has to be in the ini file before OpenConnDB, so that the module
        // connects to this test's database. The actions come later because they are given the open
        // connection.
        WriteIni("DB", "CONNSTR", db.ConnectionString());
        ASSERT_TRUE(module.OpenConnDB(false));
        CurrentUser =
            std::make_unique<TUser>(1, "ADMIN", "", QString::fromUtf8("Sistem Yöneticisi"), true);
        actions = CreateActionList(&owner, module.connDB);
        ActionList().Assign(actions);
    }
    // The window goes first, while the connection, the user and the actions it may use still
    // exist. The hooks are cleared because tests install lambdas that capture their own locals by
    // reference, which are gone by now.
    void TearDown() override {
        delete window;
        QApplication::processEvents();
        CurrentUser.reset();
        ActionList().Assign({});
        TimerHooks().QuickSaleScreen = nullptr;
        TimerHooks().AutoOrderRun = nullptr;
        Hooks().Print.Report = nullptr;
    }
    // The window is made at the first call and then reused, so a test can write ini values and
    // settings before the constructor runs. A test that never asks for it leaves a null pointer,
    // which delete accepts.
    TTimerMain &Window() {
        if (!window) {
            window = new TTimerMain;
            window->resize(1000, 700);
        }
        return *window;
    }
    TConnection &Conn() { return *module.connDB; }
    // Gives -1 when the query returns no row, which keeps "no row" apart from a count of 0. The
    // query is finished before returning, so the connection is not left with an open result.
    qint64 Scalar(const QString &ASql) {
        QSqlQuery &q = Conn().Exec(ASql);
        const qint64 v = q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        return v;
    }
    // Deleting before inserting leaves one row per name, so a test can change a setting halfway,
    // as the quick-sale test does from "0" to "1".
    void Setting(const char *AName, const char *AValue) {
        Conn()
            .Exec("DELETE FROM TBL_SETTINGS WHERE NAME = ?", {QString::fromLatin1(AName)})
            .finish();
        Conn()
            .Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES (?, ?)",
                  {QString::fromLatin1(AName), QString::fromUtf8(AValue)})
            .finish();
    }
    TScriptedPrompt &Scripted() { return prompt.Scripted(); }

    // Members are destroyed in reverse order: the module goes before the database it is connected
    // to, and the home folder outlasts both.
    TTempHome home;
    TTestDatabase db;
    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    QList<TKemviraAction *> actions;
    TTimerMain *window = nullptr;
};

TEST_F(MainTimers, UnreadMessagesShowTheAlertAndAWaitingUpdateTheNotice) {
    const qint64 me = CallProc(Conn(), "SP_USER_MAIN_INSERT;1",
                               {{"@USERCODE", "AYSE"}, {"@DESCRIPTION", "Ayşe"}, {"@AKTIF", true}});
    // The new user's id replaces the fixture's id 1, so that the messages sent below have the
    // current user as their receiver.
    CurrentUser = std::make_unique<TUser>(int(me), "ADMIN", "", "ADMIN", true);
    const qint64 other = me + 1;
    auto send = [&](qint64 AReceiver) {
        return CallProc(Conn(), "SP_MESSAGE_INSERT;1",
                        {{"@SENDERID", other}, {"@RECEIVEID", AReceiver}, {"@SUBJECT", "Konu"}});
    };
    Window().CheckMessages();
    // Either state is accepted, since the alert may not have been created before the first unread
    // message.
    EXPECT_TRUE(!Window().MessageAlert() || Window().MessageAlert()->isHidden())
        << "no message, no alert";

    send(me);
    const qint64 read = send(me);
    send(me);
    send(other);
    // Of the four messages, three are for this user and one of those is now read, which leaves the
    // 2 the alert must show. The ">" in the expected text keeps a count such as 12 from matching.
    Conn().Exec("UPDATE TBL_MESSAGE SET ISREAD = 1 WHERE ID = ?", {read}).finish();
    Window().CheckMessages();
    ASSERT_NE(Window().MessageAlert(), nullptr);
    EXPECT_FALSE(Window().MessageAlert()->isHidden());
    EXPECT_TRUE(Window().MessageAlert()->text().contains(QStringLiteral(">2 Adet </P>")));
    EXPECT_TRUE(
        Window().MessageAlert()->text().contains(QString::fromUtf8("Okunmamış Mesajınız Var.")));
    EXPECT_TRUE(Window().lblInfo->isHidden()) << "no update waits";

    CallProc(Conn(), "SP_DOWNLOADED_FILES_INSERT_UPDATE;1",
             {{"@USERID", other}, {"@TIP", 0}, {"@FILENAME", "Talvo"}, {"@DATA", QByteArray("x")}});
    const qint64 file = Scalar("SELECT ID FROM TBL_DOWNLOADED_FILES WHERE TIP = 0");
    // Clears whatever the upload left in the table, then pairs the file with the current user
    // alone, so the notice cannot come from another row.
    Conn().Exec("DELETE FROM TBL_DOWNLOADED_FILES_USERS").finish();
    Conn()
        .Exec("INSERT INTO TBL_DOWNLOADED_FILES_USERS (FILEID, USERID) VALUES (?, ?)", {file, me})
        .finish();
    Window().CheckMessages();
    EXPECT_FALSE(Window().lblInfo->isHidden());
    EXPECT_EQ(
        Window().lblInfo->text(),
        QString::fromUtf8("Programınızı Güncellemek İçin Lütfen Talvou Yeniden Başlatınız..."));
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

// A database that does not answer is told once, however many ticks fail,
// and again after it has answered in between.
TEST_F(MainTimers, AFailingDatabaseIsToldOnceNotAtEveryTick) {
    // A copy of the company catalogue in which only the message check is replaced, by a procedure
    // that raises an error.
    TProcCatalogue failing = TProcCatalogue::Company();
    failing.Register({"SP_MESSAGE_KONTROL",
                      {ProcParams::P("@RECEIVEID", TParamType::Integer)},
                      [](TProcContext &ctx) { ctx.Raise("server closed the connection"); },
                      true});
    // The window is made before the failing catalogue goes in, so its construction is not what
    // reports the error.
    TTimerMain &w = Window();
    const QString told = QString::fromUtf8("Veri Tabanı Bağlantısını Kontrol Ediniz.!");
    Conn().SetCatalogue(&failing);
    for (int tick = 0; tick < 3; ++tick)
        w.CheckMessages();
    // Three failing ticks give one message.
    EXPECT_EQ(Scripted().Messages(), QStringList{told});
    // Null puts the regular catalogue back. The tick that then succeeds is what allows the next
    // failure to be told again. It is also put back at the end because failing is a local the
    // connection must not keep.
    Conn().SetCatalogue(nullptr);
    w.CheckMessages();
    Conn().SetCatalogue(&failing);
    w.CheckMessages();
    Conn().SetCatalogue(nullptr);
    EXPECT_EQ(Scripted().Messages(), (QStringList{told, told}));
}

// The branch's queued labels go to the barcode printer (a terminal here),
// each printed one marked; another branch's rows and printed rows stay.
class MainTimerLabels : public MainTimers {
protected:
    void SetUp() override {
        // The base set-up has to come first: everything below needs the open connection and the
        // ini file.
        MainTimers::SetUp();
        // The labels' design files and stock rows come through the devices folder's hooks.
        InstallDevicesHooks();
        // A pseudo-terminal stands in for the printer: name receives the slave's device path,
        // which becomes the port setting, and the test reads from the master what was written to
        // that device.
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        termios raw{};
        tcgetattr(slave, &raw);
        // Raw mode turns off the terminal's own processing. Otherwise a written "\n" could arrive
        // as "\r\n" and the byte comparison would fail.
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        // Without O_NONBLOCK the read in Printed() would wait forever once the output is used up.
        fcntl(master, F_SETFL, O_NONBLOCK);

        // The stock price of 20 differs from the 12.50 of the queued rows, so a label that shows
        // 12,50 took its price from the queue.
        const qint64 stok = CallProc(Conn(), "SP_STOK_MAIN_INSERT;1",
                                     {{"@STOKKODU", "S1"},
                                      {"@STOKADI", QString::fromUtf8("Şeker")},
                                      {"@FIYAT", QVariant::fromValue(TDecimal(20))}});
        TStoredProc types(&Conn());
        types.SetProcedureName("SP_STOK_BARKOD_TIP_LIST;1");
        types.Parameters.Refresh();
        // The type's id is looked up by its name, and the barcode, the design and the queued rows
        // all use that same id.
        types.ParamByName("@TIPADI") = QStringLiteral("EAN13");
        types.Open();
        tip = types.FieldByName("ID").AsInteger();
        CallProc(Conn(), "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", stok}, {"@BARKOD", "869"}, {"@BARKODTIPID", tip}});
        raf = CallProc(Conn(), "SP_STOK_BARKOD_ETIKET_INSERT;1", {{"@ETIKETADI", "RAF"}});
        const QString design = home.FilePath("raf.prn");
        QFile f(design);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The design is plain text with three placeholders, so the expected label can be written
        // out byte by byte.
        f.write("B=[BARKOD]\r\nF=[FIYAT]\r\nA=[ARGOXMIKTAR]\r\n");
        f.close();
        // The design file belongs to the pair of barcode type and label type; Queue() uses the
        // same pair, so its rows lead to raf.prn.
        CallProc(Conn(), "SP_STOK_BARKOD_DOSYA_INSERT;1",
                 {{"@BARKODTIPID", tip}, {"@BARKODETIKETID", raf}, {"@DOSYADI", design}});
        WriteIni("DB", "BARKODPORT", QString::fromLocal8Bit(name));
        WriteIni("DB", "PORTSENDTYPE", "0");
        // Makes this workstation branch 5: rows queued with ASube 5 are its own, those with 6 are
        // another branch's.
        WriteIni("DB", "BARKODSUBEID", "5");
        // The pause a printer needs, shortened: the events still run between labels.
        Setting("BARKODTIME", "1");
    }
    void TearDown() override {
        close(slave);
        close(master);
        MainTimers::TearDown();
    }
    // Returns the id of the queued row, for IsPrinted(). FromParts(1250, 2) is 1250 with two
    // decimals, 12.50, printed as "12,50".
    qint64 Queue(const char *ABarkod, int AAdet, qint64 ASube) {
        return CallProc(Conn(), "SP_STOK_BARKOD_SUBE_INSERT;1",
                        {{"@SUBEID", ASube},
                         {"@BARKOD", ABarkod},
                         {"@BARKODTIPID", tip},
                         {"@ETIKETTIPID", raf},
                         {"@FIYAT", QVariant::fromValue(TDecimal::FromParts(1250, 2))},
                         {"@ADET", AAdet}});
    }
    // Reads until nothing is waiting, when the non-blocking read returns -1. This also drains the
    // terminal, so a later call sees only what was printed in between.
    QByteArray Printed() {
        QByteArray received;
        char buf[4096];
        ssize_t n;
        while ((n = read(master, buf, sizeof buf)) > 0)
            received.append(buf, int(n));
        return received;
    }
    // A missing row makes Scalar() return -1 and so counts as not printed.
    bool IsPrinted(qint64 AID) {
        return Scalar(QStringLiteral("SELECT ISPRINT FROM TBL_STOK_BARKOD_SUBE WHERE ID = %1")
                          .arg(AID)) == 1;
    }
    // The -1 start values let TearDown close both even if openpty failed: close(-1) just returns
    // an error.
    int master = -1, slave = -1;
    char name[256] = {};
    qint64 tip = 0, raf = 0;
};

TEST_F(MainTimerLabels, TheBranchsLabelsArePrintedAndMarkedCopyByCopy) {
    const QByteArray label("B=869\r\nF=12,50\r\nA=3\r\n");
    // The queued row asks for 3 copies. With ARGOX "0" the same label is sent three times; with
    // "1" it is sent once and the quantity travels only in its "A=3" line.
    const struct {
        const char *Argox;
        int Copies;
    } cases[] = {{"0", 3}, {"1", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Argox);
        WriteIni("DB", "ARGOX", c.Argox);
        const qint64 ours = Queue("869", 3, 5);
        // Barcode 870 was never entered for a stock item, so no label can be made for it and its
        // row must stay unmarked.
        const qint64 unknown = Queue("870", 1, 5);
        const qint64 theirs = Queue("869", 2, 6);
        Window().LabelTimer();
        QByteArray expected;
        for (int k = 0; k < c.Copies; ++k)
            expected += label;
        EXPECT_EQ(Printed(), expected);
        EXPECT_TRUE(IsPrinted(ours));
        EXPECT_FALSE(IsPrinted(unknown)) << "a refused label stays queued";
        EXPECT_FALSE(IsPrinted(theirs));
        // Empties the queue, or the unprinted row for 870 would still be waiting when the second
        // case starts.
        Conn().Exec("DELETE FROM TBL_STOK_BARKOD_SUBE").finish();
    }
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join(" | ").toStdString();
}

// A save holding the company connection's transaction lets the timers run
// while it repaints: their work waits for the next tick, so a label is never
// marked inside a transaction that may still be rolled back.
TEST_F(MainTimerLabels, ATickDuringASavesTransactionWaitsForTheNext) {
    WriteIni("DB", "ARGOX", "1");
    // Queued before the transaction begins, so the rollback below cannot take the row away.
    const qint64 ours = Queue("869", 1, 5);
    Conn().BeginTrans();
    Window().LabelTimer();
    // This is the check that counts: the rollback would undo a mark in any case, but bytes sent to
    // a printer cannot be taken back.
    EXPECT_TRUE(Printed().isEmpty());
    Conn().RollbackTrans();
    EXPECT_FALSE(IsPrinted(ours));
    // The same call works once the transaction has ended, which shows that the tick was put off
    // and the row not lost.
    Window().LabelTimer();
    EXPECT_FALSE(Printed().isEmpty());
    EXPECT_TRUE(IsPrinted(ours));
}

TEST_F(MainTimerLabels, WithoutAPortTheTimerWarnsAndStaysOff) {
    // Both values are written before Window() is first called, because the timer is expected to be
    // running as soon as the window exists.
    WriteIni("DB", "OTOBARKOD", "1");
    WriteIni("DB", "BARKODPORT", "");
    const qint64 ours = Queue("869", 1, 5);
    TTimerMain &w = Window();
    auto *timer = w.findChild<QTimer *>(QStringLiteral("tmrBarkod"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // The tick is called directly; it must warn once and stop the very timer that would have
    // called it, so the warning does not return at each interval.
    w.LabelTimer();
    EXPECT_EQ(Scripted().Messages(),
              QStringList{QString::fromUtf8("Barkod Portu Ayarı Yapılmamış.!")});
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(IsPrinted(ours));
}

// One job of the print queue per tick, off the queue before it prints: a
// missing design is told and the job is lost, a failing procedure is told
// and nothing prints.
TEST_F(MainTimers, ThePrintQueuePrintsOneJobAndRemovesItFirst) {
    std::vector<qint64> printed;
    // Takes the place of the report printing: it records the document id and checks that the job's
    // procedure has already been opened with rows to read.
    Hooks().Print.Report = [&](const TPrintItem &AItem, qint64 AID) {
        EXPECT_EQ(AItem.StoredProcCount(), 1);
        EXPECT_FALSE(AItem.StoredProc(0).Eof()) << "the data are open";
        printed.push_back(AID);
        return true;
    };
    // Only Fis.xml is created in the Print folder; Yok.xml is left out so that the first job has
    // no design.
    QDir().mkpath(ProgramFolder() + "Print");
    QFile design(ProgramFolder() + "Print/Fis.xml");
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write("<report/>");
    design.close();
    auto queue = [&](const char *AFile, const char *AProcs, qint64 ABelge) {
        CallProc(Conn(), "SP_PRINT_LIST_INSERT;1",
                 {{"@DOSYAADI", AFile}, {"@PROCEDURES", AProcs}, {"@BELGEID", ABelge}});
    };
    queue("Yok.xml", "SP_PRINT_LIST_LIST;1", 1);
    queue("Fis.xml", "SP_PRINT_LIST_LIST;1", 7);
    queue("Fis.xml", "SP_NO_SUCH_LIST;1", 8);
    // Three jobs wait. The first tick finds no Yok.xml, tells it and leaves 2; the second prints
    // document 7 and leaves 1. The third job follows outside the table, as only the number of its
    // messages is checked, not their text.
    const struct {
        QStringList Messages;
        std::vector<qint64> Printed;
        qint64 Left;
    } ticks[] = {
        {{QString::fromUtf8("Yok.xml Dosya Print Klasöründe Bulunamadı.!")}, {}, 2},
        {{}, {7}, 1},
    };
    for (const auto &t : ticks) {
        Scripted().ClearCalls();
        printed.clear();
        Window().PrintQueue();
        EXPECT_EQ(Scripted().Messages(), t.Messages);
        EXPECT_EQ(printed, t.Printed);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_PRINT_LIST"), t.Left);
    }
    Scripted().ClearCalls();
    printed.clear();
    Window().PrintQueue();
    EXPECT_EQ(Scripted().Messages().size(), 1);
    EXPECT_TRUE(printed.empty());
    // The job with the failing procedure has left the queue as well, so it cannot fail again at
    // each tick.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_PRINT_LIST"), 0);
    // A tick on an empty queue prints nothing.
    Window().PrintQueue();
    EXPECT_TRUE(printed.empty());
}

// The quick-sale screen opens at start only for a user the form's automatic
// code rows name, as a whole number; the first start writes the form's row.
TEST_F(MainTimers, TheQuickSaleScreenOpensForTheUsersOfItsAutomaticCode) {
    TKemviraAction *action = ActionList().FindByFormName("frmFaturaKayitHizliSatisEkrani");
    ASSERT_NE(action, nullptr);
    // Fixes the form's id to a known number, so the code rows can be found by FORMID 9001.
    action->fFormID = 9001;
    int opened = 0;
    TimerHooks().QuickSaleScreen = [&] { ++opened; };
    const QString noCode = QString::fromUtf8(
        "Bu Kullanıcıya Hızlı Satış Ekranı İçin Otomatik Kod Tanımı Yapılmamış.!");

    // With automatic codes switched off the user is only told to turn them on, and the screen
    // stays closed.
    Setting("OTOMATIKKOD", "0");
    Window().StartupQuickSale();
    EXPECT_EQ(Scripted().Messages(),
              QStringList{QString::fromUtf8(
                  "Lütfen Program Ayarlarından Otomatik Kod Seçeneğini Aktif Edin.!")});
    EXPECT_EQ(opened, 0);

    Setting("OTOMATIKKOD", "1");
    Scripted().ClearCalls();
    // The current user is still id 1 from the set-up. No row names the form yet, so this start
    // writes one with USERIDS '1' and opens the screen at once.
    Window().StartupQuickSale();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD WHERE FORMID = 9001 AND "
                     "USERIDS = '1' AND SERI = 'HF'"),
              1);

    // The list '12,3' tells whole numbers from substrings: 1 and 2 both occur inside "12" but must
    // be refused, while 3 and 12 are entries of their own.
    Conn().Exec("UPDATE TBL_OTOMATIK_KOD SET USERIDS = '12,3' WHERE FORMID = 9001").finish();
    const struct {
        int User;
        bool Opens;
    } cases[] = {{3, true}, {12, true}, {1, false}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.User);
        CurrentUser = std::make_unique<TUser>(c.User, "U", "", "U", false);
        Scripted().ClearCalls();
        opened = 0;
        Window().StartupQuickSale();
        EXPECT_EQ(opened, c.Opens ? 1 : 0);
        EXPECT_EQ(Scripted().Messages(), c.Opens ? QStringList() : QStringList{noCode});
    }
    // The refused starts of users 1 and 2 added no rows: a new row is written only when the form
    // has none.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD WHERE FORMID = 9001"), 1);
}

// Workstations whose users start the quick-sale screen at the same moment
// make the form's missing code row once between them.
class QuickSaleCodeRow : public ::testing::TestWithParam<TTestBackend> {
protected:
    // The test parameter is set before the fixture is constructed, so GetParam() can be used in a
    // member initializer.
    TTestDatabase db{GetParam()};
};

TEST_P(QuickSaleCodeRow, WorkstationsStartingAtOnceMakeOneRow) {
    constexpr int kStations = 8;
    constexpr int kFormID = 9001;
    // Each station acts as its own user, AStation + 1, and all ask for the same form's row. A
    // station that fails shows up in errors, so losing the race must not raise an error either.
    const QStringList errors = AtOnce(db, kStations, [](TConnection &AConn, int AStation) {
        AConn.Session().UserID = AStation + 1;
        TfrmMain::EnsureQuickSaleCode(AConn, kFormID, AStation + 1);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    auto conn = db.Connect();
    QSqlQuery &q =
        conn->Exec("SELECT USERIDS, SERI FROM TBL_OTOMATIK_KOD WHERE FORMID = ?", {kFormID});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + "|" + q.value(1).toString();
    q.finish();
    ASSERT_EQ(rows.size(), 1) << rows.join(' ').toStdString();
    // Which station writes the row is not fixed, so any user from 1 to 8 will do. A list such as
    // "1,2" makes toInt() return 0 and fails the check, so the row must name a single user.
    const int user = rows[0].section('|', 0, 0).toInt();
    EXPECT_TRUE(user >= 1 && user <= kStations) << rows[0].toStdString();
    EXPECT_EQ(rows[0].section('|', 1), "HF");

    // A later start finds the row and adds none.
    TfrmMain::EnsureQuickSaleCode(*conn, kFormID, kStations + 1);
    QSqlQuery &after =
        conn->Exec("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD WHERE FORMID = ?", {kFormID});
    EXPECT_TRUE(after.next());
    // User 9 is not named in the row, yet the count stays at 1: it is the form that decides
    // whether a row is missing, not the user.
    EXPECT_EQ(after.value(0).toLongLong(), 1);
    after.finish();
}

// Runs the test once for each backend TestBackends() returns. The backend's name becomes part of
// the test's name, so it must be unique and made of characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, QuickSaleCodeRow, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// The automatic-order run starts in the second SAAT names, in the long time
// format with its seconds; a time written without them never matches.
TEST_F(MainTimers, TheAutomaticOrderRunStartsInTheSecondOfItsTime) {
    int runs = 0;
    TimerHooks().AutoOrderRun = [&] { ++runs; };
    const QTime halfPastEight(8, 30, 0);
    // The expected text is built from the locale the test runs in. The long format may end in a
    // time zone mark: "HH:mm:ss t" loses its "t" and then, by trimming, the space before it.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    const QString withSeconds = halfPastEight.toString(format.trimmed());
    // Checks that the format really shows minutes and seconds, as in "08:30:00"; with a locale
    // that drops the seconds the cases below would prove nothing.
    ASSERT_TRUE(withSeconds.contains(QStringLiteral("30:00"))) << withSeconds.toStdString();
    // The match lasts one second: 08:30:00 starts the run, 08:30:01 and 08:29:59 do not. "08:30"
    // fails even at the exact time because the text compared has its seconds.
    const struct {
        QString Saat;
        QTime Now;
        int Runs;
    } cases[] = {
        {withSeconds, halfPastEight, 1},
        {withSeconds, halfPastEight.addSecs(1), 0},
        {withSeconds, halfPastEight.addSecs(-1), 0},
        {QStringLiteral("08:30"), halfPastEight, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Saat.toStdString());
        WriteIni("OTOMATIKSIPARIS", "SAAT", c.Saat);
        runs = 0;
        // The window takes the time from this function, so the outcome does not depend on when the
        // test runs.
        Window().SetClock([&] { return c.Now; });
        Window().AutoOrderTimer();
        EXPECT_EQ(runs, c.Runs);
    }
}

} // namespace
