// The stock movement transfer: the procedure's moves, refusals and rollback,
// and the dialog's checks, dates and error handling.
#include "stock/bulk/StokVirman.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "stock/db/StokHareketDatabase.h"
#include "stock/db/StokVirmanProcedures.h"
#include "stock/lookups/StokLists.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {
// One text expected from three places: the procedure, the dialog's transfer button and
// ShowStokVirman.
const QString kAdminOnly = QStringLiteral("Virman İşlemini Yanlız Yöneticiler Yapabilir.!");

// Set by a test to make the transfer fail after the movements have moved.
bool gFailAfterMovements = false;

// Gives each test its own database with two users and two stocks. The administrator is set twice,
// in the connection's session, which the procedure checks, and in CurrentUser, which the dialog
// checks. Tests change one without the other to show which check refused.
class StokVirmanTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends user-scope INI settings to a temporary directory, so the tests neither read nor
        // change the settings of whoever runs them.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        admin = NewUser("YONETICI", true);
        clerk = NewUser("KASA", false);
        conn->Session().UserID = int(admin);
        CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", true);
        // The step list belongs to the process, not to the test, so the step stays registered
        // after the test ends. That is why it reads a global flag instead of capturing fixture
        // members, and why it does nothing while the flag is false. Registering it in each SetUp
        // is harmless, because the same name replaces the earlier step.
        AddStokVirmanStep(QStringLiteral("test: failure after the movements"),
                          [](TConnection &, const TStokVirmanRequest &) {
                              if (gFailAfterMovements)
                                  throw EDatabaseError(QStringLiteral("Belge satırı taşınamadı."));
                          });
        gFailAfterMovements = false;
        source = NewStok("KAYNAK");
        target = NewStok("HEDEF");
    }
    void TearDown() override {
        // The failing step outlives this test, so a flag left set would break later transfers too.
        gFailAfterMovements = false;
        CurrentUser.reset();
    }

    // Runs a query whose result column must be called N and returns its first row, or 0 when there
    // is none. Values are bound in the order of the question marks.
    qint64 Scalar(const QString &sql, std::vector<QVariant> binds = {}) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        for (const QVariant &b : binds)
            q.AddValue(b);
        q.Open();
        return q.Eof() ? 0 : q.FieldByName("N").AsLargeInt();
    }
    qint64 NewUser(const char *code, bool isAdmin) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                   {{"USERCODE", QString::fromLatin1(code)},
                                    {"DESCRIPTION", QString::fromLatin1(code)},
                                    {"AKTIF", 1},
                                    {"ADMIN", isAdmin ? 1 : 0}});
    }
    qint64 NewStok(const QString &kod) {
        // The name is derived from the code, so HEDEF is called "Ad HEDEF"; the lookup test relies
        // on this.
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", kod}, {"@STOKADI", "Ad " + kod}, {"@KISAADI", kod}});
    }
    // Posts one movement and returns its ID. The ID is read back as the highest in the table,
    // which holds because nothing else writes movements between the two calls.
    qint64 Movement(qint64 stok, const QDateTime &when, double in, double out) {
        PostStokHareket(
            *conn,
            {TStokHareketRow{stok, QVariant(), 1, QVariant(), QVariant(), QStringLiteral("B1"),
                             when, *TDecimal::FromDouble(in), *TDecimal::FromDouble(out)}});
        return Scalar("SELECT MAX(ID) AS N FROM TBL_STOK_HAREKET");
    }
    qint64 StokOf(const char *table, qint64 id) {
        // The table name is put into the text because SQL cannot bind names; the ID is bound. A
        // vanished row gives 0, which equals no stock, so a lost row fails the comparison as well.
        return Scalar(
            QStringLiteral("SELECT STOKID AS N FROM %1 WHERE ID = ?").arg(QLatin1String(table)),
            {id});
    }
    // The balance as the stock card shows it: quantities in minus out.
    double Balance(qint64 stok) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_BILGI;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@STOKID") = stok;
        sp.Open();
        return sp.FieldByName("GIRENMIKTAR").AsFloat() - sp.FieldByName("CIKANMIKTAR").AsFloat();
    }
    qint64 NewBarkod(qint64 stok, const QString &code) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_BARKOD"),
                                   {{"STOKID", stok}, {"BARKOD", code}});
    }
    // A supplier code of the stock, all of them of one supplier.
    qint64 NewFirmaKod(qint64 stok, const QString &code) {
        // 0 means no supplier yet: the first call makes one and later calls reuse it.
        if (!supplier)
            supplier = NewTestCari(*conn, "C7", "Tedarikçi");
        return TableWriter::Insert(
            *conn, *TSchema::Company().Table("TBL_STOK_FIRMA_KODU"),
            {{"STOKID", stok}, {"CARIID", supplier}, {"FIRMASTOKKODU", code}});
    }
    // Calls the procedure directly, past the dialog and its checks. It reads source and target at
    // call time, so a test can swap those members first. Both dates go in as midnight, which
    // leaves it to the procedure to count the whole last day as part of the range.
    void Transfer(const QDate &first, const QDate &last, bool barkod = false, bool firma = false) {
        CallProc(*conn, "SP_STOK_HAREKET_VIRMAN;1",
                 {{"@SOURCEID", source},
                  {"@TARGETID", target},
                  {"@ILKTARIH", QDateTime(first, QTime(0, 0))},
                  {"@SONTARIH", QDateTime(last, QTime(0, 0))},
                  {"@ISBARKOD", barkod},
                  {"@ISFIRMAKOD", firma}});
    }
    // The stock of every movement, by ID.
    std::map<qint64, qint64> MovementStocks() {
        std::map<qint64, qint64> stocks;
        TQuery q(conn.get());
        q.SetSQL("SELECT ID, STOKID FROM TBL_STOK_HAREKET");
        q.Open();
        for (; !q.Eof(); q.Next())
            stocks[q.FieldByName("ID").AsLargeInt()] = q.FieldByName("STOKID").AsLargeInt();
        return stocks;
    }
    // A dialog on the two stocks, as a user fills it.
    TfrmStokVirman *NewDialog(const QDate &first, const QDate &last) {
        // The dialog has no parent and the tests hold it in a unique_ptr, so deletion on close is
        // switched off. Otherwise closing would destroy it before result() is read, and the
        // pointer would delete it again.
        auto *d = new TfrmStokVirman(nullptr, conn.get());
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        // Only the IDs are filled, not the codes or names; the transfer tests show that this is
        // enough.
        d->edtKaynakStokID->setText(QString::number(source));
        d->edtHedefStokID->setText(QString::number(target));
        d->edtIlkTarih->SetDate(first);
        d->edtSonTarih->SetDate(last);
        return d;
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    // Declared after db, so it is destroyed first: the connection closes before the database under
    // it goes away.
    std::unique_ptr<TConnection> conn;
    qint64 admin = 0, clerk = 0, source = 0, target = 0, supplier = 0;
    const QDate first{2024, 3, 10};
    const QDate last{2024, 3, 20};
};

// Movements around the range's bounds: whether each belongs to the range.
struct TDatedCase {
    QDateTime When;
    bool Inside;
};

TEST_P(StokVirmanTest, MovesExactlyTheMovementsOfTheRangeAndBalancesFollow) {
    // One second outside and exactly on each bound: 9 March 23:59:59 stays, 10 March 00:00 moves,
    // 20 March 23:59:59 moves, 21 March 00:00 stays.
    const std::vector<TDatedCase> cases{
        {QDateTime(first.addDays(-1), QTime(23, 59, 59)), false},
        {QDateTime(first, QTime(0, 0)), true},
        {QDateTime(first.addDays(4), QTime(12, 30)), true},
        {QDateTime(last, QTime(23, 59, 59)), true},
        {QDateTime(last.addDays(1), QTime(0, 0)), false},
    };
    std::map<qint64, bool> inside;
    // The quantities are 1, 2, 4, 8 and 16. The three inside add up to 2 + 4 + 8 = 14 and the two
    // outside to 1 + 16 = 17, so a wrongly placed movement shows in the balances too.
    double moved = 0, kept = 0;
    double quantity = 1;
    for (const TDatedCase &c : cases) {
        inside[Movement(source, c.When, quantity, 0)] = c.Inside;
        (c.Inside ? moved : kept) += quantity;
        quantity *= 2; // every subset has its own sum
    }
    // Both further movements lie inside the range: the target's own must stay with it, and the
    // third stock's must not be swept along by a condition on dates alone.
    const qint64 own = Movement(target, QDateTime(first, QTime(9, 0)), 0, 3);
    const qint64 other = NewStok("DIGER");
    const qint64 foreign = Movement(other, QDateTime(first, QTime(9, 0)), 5, 0);

    Transfer(first, last);

    const auto stocks = MovementStocks();
    for (const auto &[id, in] : inside)
        EXPECT_EQ(stocks.at(id), in ? target : source) << "movement " << id;
    EXPECT_EQ(stocks.at(own), target);
    EXPECT_EQ(stocks.at(foreign), other);
    EXPECT_DOUBLE_EQ(Balance(source), kept);
    // The target ends with the 14 moved in less its own 3 out, which is 11.
    EXPECT_DOUBLE_EQ(Balance(target), moved - 3);
    EXPECT_DOUBLE_EQ(Balance(other), 5);
    // Only movements that changed stock are checked for the stamp of the session user.
    for (const auto &[id, in] : inside)
        if (in)
            EXPECT_EQ(Scalar("SELECT CHANGEUSERID AS N FROM TBL_STOK_HAREKET WHERE ID = ?", {id}),
                      admin);
}

TEST_P(StokVirmanTest, BarcodesAndSupplierCodesMoveOnlyWhenAsked) {
    struct TCase {
        bool Barkod, Firma;
    };
    int n = 0;
    for (const TCase c :
         {TCase{false, false}, TCase{true, false}, TCase{false, true}, TCase{true, true}}) {
        SCOPED_TRACE(testing::Message() << "barkod " << c.Barkod << ", firma " << c.Firma);
        // Fresh stocks are made for each case and put into the members that Transfer reads, so
        // codes moved in one case cannot affect the next. The counter keeps stock codes, barcodes
        // and supplier codes distinct.
        source = NewStok(QStringLiteral("K%1").arg(n));
        target = NewStok(QStringLiteral("H%1").arg(n));
        const qint64 barkod = NewBarkod(source, QStringLiteral("869000%1").arg(n));
        const qint64 firma = NewFirmaKod(source, QStringLiteral("F-%1").arg(n));
        const qint64 targetBarkod = NewBarkod(target, QStringLiteral("869100%1").arg(n));
        ++n;
        // None of these stocks has a movement, so this also shows that an empty range is no error
        // and the codes still move.
        Transfer(first, last, c.Barkod, c.Firma);
        EXPECT_EQ(StokOf("TBL_STOK_BARKOD", barkod), c.Barkod ? target : source);
        EXPECT_EQ(StokOf("TBL_STOK_FIRMA_KODU", firma), c.Firma ? target : source);
        // A barcode the target already had stays its own in all four cases.
        EXPECT_EQ(StokOf("TBL_STOK_BARKOD", targetBarkod), target);
    }
}

TEST_P(StokVirmanTest, RefusalsAndFailuresLeaveEverythingAsItWas) {
    const qint64 inRange = Movement(source, QDateTime(first, QTime(10, 0)), 4, 0);
    const qint64 barkod = NewBarkod(source, "8690001");
    const qint64 firma = NewFirmaKod(source, "F-1");
    struct TCase {
        const char *Name;
        // The arrangements capture by reference and change the fixture itself: the session user,
        // the two stock IDs or the failure flag.
        std::function<void()> Arrange;
        QString Error; // empty: any text
    };
    const std::vector<TCase> cases{
        {"not an administrator", [&] { conn->Session().UserID = int(clerk); }, kAdminOnly},
        {"no session user", [&] { conn->Session().UserID = 0; }, kAdminOnly},
        {"unknown target", [&] { target = 999999; }, QStringLiteral("Hedef Stok Bulunamadı.!")},
        {"unknown source", [&] { source = 999999; }, QStringLiteral("Kaynak Stok Bulunamadı.!")},
        {"a later step fails", [&] { gFailAfterMovements = true; },
         QStringLiteral("Belge satırı taşınamadı.")},
    };
    // Kept aside because two cases overwrite source or target with an ID that does not exist. Each
    // round first restores all four settings and only then applies its own arrangement, so no case
    // inherits the previous one.
    const qint64 realSource = source, realTarget = target;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        source = realSource;
        target = realTarget;
        conn->Session().UserID = int(admin);
        gFailAfterMovements = false;
        c.Arrange();
        try {
            // Both options are on, so movements, barcodes and supplier codes are all at stake when
            // the transfer fails.
            Transfer(first, last, true, true);
            // Records a failure without leaving the test, so the state checks below still run for
            // this case.
            ADD_FAILURE() << "the transfer went through";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.contains(c.Error)) << e.Message.toStdString();
        }
        EXPECT_FALSE(conn->InTransaction());
        // Compared with the saved ID, since source may hold 999999 at this point.
        EXPECT_EQ(StokOf("TBL_STOK_HAREKET", inRange), realSource);
        EXPECT_EQ(StokOf("TBL_STOK_BARKOD", barkod), realSource);
        EXPECT_EQ(StokOf("TBL_STOK_FIRMA_KODU", firma), realSource);
    }
}

TEST_P(StokVirmanTest, TheMovementTableIsOneStepOfTheTransfer) {
    EXPECT_TRUE(StokVirmanStepNames().contains("TBL_STOK_HAREKET"));
    // A step added again under its name replaces the old one.
    const int before = int(StokVirmanStepNames().size());
    // The replacement has the same name and body, so the count stays the same and tests that run
    // later still find a step obeying the flag.
    AddStokVirmanStep(QStringLiteral("test: failure after the movements"),
                      [](TConnection &, const TStokVirmanRequest &) {
                          if (gFailAfterMovements)
                              throw EDatabaseError(QStringLiteral("Belge satırı taşınamadı."));
                      });
    EXPECT_EQ(int(StokVirmanStepNames().size()), before);
}

// --- the dialog ---------------------------------------------------------------

TEST_P(StokVirmanTest, TransferRefusesBeforeAnythingElse) {
    const qint64 inRange = Movement(source, QDateTime(first, QTime(10, 0)), 4, 0);
    struct TCase {
        const char *Name;
        bool Admin;
        bool Source, Target;
        QString Text;
    };
    for (const TCase &c : {TCase{"not an administrator", false, true, true, kAdminOnly},
                           TCase{"no source", true, false, true,
                                 QStringLiteral("Kaynak Stok Bilgisi Belirtilmemiş.!")},
                           TCase{"no target", true, true, false,
                                 QStringLiteral("Hedef Stok Bilgisi Belirtilmemiş.!")}}) {
        SCOPED_TRACE(c.Name);
        // Only CurrentUser varies; the session keeps the administrator, so the refusal in the
        // first case comes from the dialog and not from the procedure.
        CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", c.Admin);
        prompt.Scripted().ClearCalls();
        std::unique_ptr<TfrmStokVirman> d(NewDialog(first, last));
        if (!c.Source)
            d->edtKaynakStokID->clear();
        if (!c.Target)
            d->edtHedefStokID->clear();
        d->btnOkClick();
        // Exactly one prompt means the warning came instead of the confirmation question, not
        // after it.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Text);
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(StokOf("TBL_STOK_HAREKET", inRange), source);
    }
}

TEST_P(StokVirmanTest, TransferAsksThenMovesOrStops) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each round adds its own movement. The one left behind by No is still in the range and
        // moves along in the Yes round, but only the new one is checked.
        const qint64 inRange = Movement(source, QDateTime(first, QTime(10, 0)), 4, 0);
        prompt.Scripted().ClearCalls();
        prompt.Scripted().AnswerQuestion(yes);
        std::unique_ptr<TfrmStokVirman> d(NewDialog(first, last));
        d->chkBarkod->setChecked(false);
        d->btnOkClick();
        const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, "Uyarı");
        EXPECT_EQ(questions[0].text, "Stok Hareket Virman İşlemini Başlatmak İstiyor musunuz?");
        EXPECT_EQ(StokOf("TBL_STOK_HAREKET", inRange), yes ? target : source);
        EXPECT_FALSE(conn->InTransaction());
        if (yes) {
            EXPECT_EQ(prompt.Scripted().LastMessage(), "İşlem Tamamlandı.");
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);
            EXPECT_EQ(d->lblInfo->text(), "İşlem Tamamlandı.");
            EXPECT_EQ(d->result(), QDialog::Accepted);
        } else {
            // Questions are not counted among the messages, so declining must end without any
            // further notice.
            EXPECT_EQ(prompt.Scripted().Messages().size(), 0);
            EXPECT_NE(d->result(), QDialog::Accepted);
        }
    }
}

TEST_P(StokVirmanTest, AFailedTransferRollsBackAndKeepsTheDialogOpen) {
    const qint64 inRange = Movement(source, QDateTime(first, QTime(10, 0)), 4, 0);
    const qint64 barkod = NewBarkod(source, "8690001");
    gFailAfterMovements = true;
    prompt.Scripted().AnswerQuestion(true);
    std::unique_ptr<TfrmStokVirman> d(NewDialog(first, last));
    // Ticked so that the rollback has a barcode to cover besides the movement.
    d->chkBarkod->setChecked(true);
    d->btnOkClick();
    // A failed transfer is reported through the error box, while the refusals made before it use a
    // warning message.
    const auto errors = prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.startsWith("Virman İşleminde Hata : "))
        << errors[0].text.toStdString();
    EXPECT_TRUE(errors[0].text.contains("Belge satırı taşınamadı."));
    // The cause is shown in the dialog as well, so it can still be read after the error box is
    // closed.
    EXPECT_TRUE(d->lblInfo->text().contains("Belge satırı taşınamadı."));
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(StokOf("TBL_STOK_HAREKET", inRange), source);
    EXPECT_EQ(StokOf("TBL_STOK_BARKOD", barkod), source);
}

TEST_P(StokVirmanTest, TheProcedureRefusesAClerkEvenWhenTheFormWasLetThrough) {
    const qint64 inRange = Movement(source, QDateTime(first, QTime(10, 0)), 4, 0);
    conn->Session().UserID = int(clerk); // the form believes an administrator works
    prompt.Scripted().AnswerQuestion(true);
    std::unique_ptr<TfrmStokVirman> d(NewDialog(first, last));
    // CurrentUser is still the administrator, so the dialog's own check passes and the question is
    // asked; the refusal comes from the procedure, which looks at the session user.
    d->btnOkClick();
    const auto errors = prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1u);
    // Only contained, not equal, because the dialog puts its own prefix before the procedure's
    // text.
    EXPECT_TRUE(errors[0].text.contains(kAdminOnly));
    EXPECT_EQ(StokOf("TBL_STOK_HAREKET", inRange), source);
}

TEST_P(StokVirmanTest, LeavingADateKeepsTheRangeInOrder) {
    const QDate today = QDate::currentDate();
    struct TCase {
        const char *Name;
        QDate First, Last; // invalid: the edit is empty
        bool LeaveFirst;
        QDate WantFirst, WantLast;
    };
    const QDate a(2024, 5, 1), b(2024, 5, 9);
    // The date being left wins and the other one follows. With 9 May as first and 1 May as last,
    // leaving the first sets both to 9 May and leaving the last sets both to 1 May. An empty date
    // becomes today before the order is checked: with an empty first and 1 May 2024 as last, today
    // is later, so the last moves to today as well.
    const std::vector<TCase> cases{
        {"first after last, first left", b, a, true, b, b},
        {"first after last, last left", b, a, false, a, a},
        {"in order, first left", a, b, true, a, b},
        {"in order, last left", a, b, false, a, b},
        {"empty first", QDate(), today.addDays(5), true, today, today.addDays(5)},
        {"empty last", today.addDays(-5), QDate(), false, today.addDays(-5), today},
        {"empty first after the last", QDate(), a, true, today, today},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TfrmStokVirman> d(NewDialog(c.First, c.Last));
        // NewDialog has already passed the invalid date to SetDate; clearing makes sure the edit
        // is empty whatever that call did.
        if (!c.First.isValid())
            d->edtIlkTarih->Clear();
        if (!c.Last.isValid())
            d->edtSonTarih->Clear();
        // The exit handlers are called directly, so the test needs no visible window or real focus
        // change.
        c.LeaveFirst ? d->edtIlkTarihExit() : d->edtSonTarihExit();
        EXPECT_EQ(d->edtIlkTarih->Date(), c.WantFirst);
        EXPECT_EQ(d->edtSonTarih->Date(), c.WantLast);
    }
}

TEST_P(StokVirmanTest, StartsOnTodayWithNothingTicked) {
    // Built without NewDialog, which would fill in the very dates and stocks whose starting state
    // is checked here.
    std::unique_ptr<TfrmStokVirman> d(new TfrmStokVirman(nullptr, conn.get()));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(d->windowTitle(), "Stok Virman İşlemi");
    EXPECT_EQ(d->edtIlkTarih->Date(), QDate::currentDate());
    EXPECT_EQ(d->edtSonTarih->Date(), QDate::currentDate());
    EXPECT_FALSE(d->chkBarkod->isChecked());
    EXPECT_FALSE(d->chkFirmaKod->isChecked());
    EXPECT_TRUE(d->edtKaynakStokAdi->isReadOnly());
    EXPECT_TRUE(d->edtHedefStokAdi->isReadOnly());
    EXPECT_EQ(d->btnOk->text(), "Transfer");
    EXPECT_EQ(d->btnCancel->text(), "Kapat");
}

TEST_P(StokVirmanTest, TheStockListFillsCodeNameAndID) {
    QString chosen;
    // Stands in for the user in any dialog opened while it is set. It looks up the row whose code
    // equals chosen and confirms it; chosen is captured by reference, so it must be set before
    // each OpenLookup.
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        // Valid only because the stock list is the one modal dialog opened in this test; the cast
        // itself checks nothing.
        auto &AList = static_cast<TfrmlstMain &>(AModal);
        AList.EnsureCreated();
        const TDataSet &rows = AList.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (rows.Value(r, "STOKKODU").AsString() == chosen) {
                AList.grdList->FocusRow(r, true);
                AList.Confirm();
                return AList.result();
            }
        // Without a matching code the list is closed unconfirmed, so the edits stay unfilled and
        // the checks below fail instead of the test hanging.
        AList.CloseList();
        return AList.result();
    });
    std::unique_ptr<TfrmStokVirman> d(new TfrmStokVirman(nullptr, conn.get()));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    chosen = "HEDEF";
    d->edtHedefStokKodu->OpenLookup();
    chosen = "KAYNAK";
    d->edtKaynakStokKodu->OpenLookup();
    // Takes the handler away while the locals it refers to still exist; the prompt scope belongs
    // to the fixture and outlives them.
    prompt.Scripted().AnswerEveryModal({});
    // Both sides are checked after both lookups, so a field that wrote into the other side's edits
    // would be noticed.
    EXPECT_EQ(d->edtHedefStokID->text(), QString::number(target));
    EXPECT_EQ(d->edtHedefStokKodu->text(), "HEDEF");
    EXPECT_EQ(d->edtHedefStokAdi->text(), "Ad HEDEF");
    EXPECT_EQ(d->edtKaynakStokID->text(), QString::number(source));
    EXPECT_EQ(d->edtKaynakStokKodu->text(), "KAYNAK");
    EXPECT_EQ(d->edtKaynakStokAdi->text(), "Ad KAYNAK");
}

TEST_P(StokVirmanTest, TheCardOpensItForAdministratorsOnly) {
    int shown = 0;
    QString sourceID, sourceCode, sourceName;
    bool global = false;
    // Runs while the dialog is open and copies its values out, because the dialog may no longer
    // exist once ShowStokVirman returns. It accepts without pressing the transfer button, so
    // nothing is moved.
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        auto &ADialog = static_cast<TfrmStokVirman &>(AModal);
        ++shown;
        global = frmStokVirman == &ADialog;
        sourceID = ADialog.edtKaynakStokID->text();
        sourceCode = ADialog.edtKaynakStokKodu->text();
        sourceName = ADialog.edtKaynakStokAdi->text();
        return int(QDialog::Accepted);
    });
    // The session still belongs to the administrator, so this refusal depends on CurrentUser
    // alone.
    CurrentUser = std::make_unique<TUser>(int(clerk), "KASA", "", "Kasa", false);
    EXPECT_FALSE(
        ShowStokVirman(nullptr, QString::number(source), "KAYNAK", "Ad KAYNAK", conn.get()));
    // The clerk must be turned away before the dialog is shown, not by a check inside it.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(prompt.Scripted().LastMessage(), kAdminOnly);
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);

    CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", true);
    EXPECT_TRUE(
        ShowStokVirman(nullptr, QString::number(source), "KAYNAK", "Ad KAYNAK", conn.get()));
    prompt.Scripted().AnswerEveryModal({});
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(global);
    // The global pointer is set only for as long as the dialog is open, so other code must expect
    // it to be null.
    EXPECT_EQ(frmStokVirman, nullptr);
    EXPECT_EQ(sourceID, QString::number(source));
    EXPECT_EQ(sourceCode, "KAYNAK");
    EXPECT_EQ(sourceName, "Ad KAYNAK");
}

// Runs the whole suite once per available backend. The backend's name becomes the end of the test
// name, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StokVirmanTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
