// The user's route over the account addresses: renumbering in memory and a
// save that writes the route numbers and nothing else.
#include "accounts/reports/UserCariRotaRapor.h"
#include "core/db/Schema.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/widgets/LookupEdit.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// Runs the route report form on a test database and compares the rows it holds in memory with the
// ROTANO column read back by SQL. SetUp stores a user and two regions, Adres adds accounts with
// one address each, and Run opens a form on them and runs the report. Routes and RowOf then read
// the form's rows, so a test can tell a change on screen from one that was saved.
class UserCariRotaRapor : public CariMainDb {
protected:
    void SetUp() override {
        // conn comes from the base class, so its SetUp runs before the inserts below use it.
        CariMainDb::SetUp();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // setPath only affects QSettings objects created after it, so it has to come before a test
        // builds a form.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        user = TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                   {{"USERCODE", "AHMET"}});
        bolge = TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_BOLGE"),
                                    {{"BOLGE", "KUZEY"}});
        diger = TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_BOLGE"),
                                    {{"BOLGE", "GÜNEY"}});
    }
    // A call the scripted prompt did not expect fails the test here, even when its own checks all
    // passed.
    void TearDown() override {
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    // An address of a new account of the user in ABolge.
    qint64 Adres(const QString &AKod, int ARotaNo, qint64 ABolge = 0, bool AUser = true) {
        const qint64 cari = NewCari(AKod, AKod + " Ticaret");
        // Without this link row the account exists but is not the user's, and the report has to
        // leave it out.
        if (AUser)
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_CARI"),
                                {{"USERID", user}, {"CARIID", cari}});
        // A region of 0 stands for bolge, as a default argument cannot name a member of the
        // object. Addresses get their IDs in the order of the calls, which the ORDER BY ID checks
        // rely on.
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_CARI_ADRES"),
                                   {{"CARIID", cari},
                                    {"SUBEADI", "MERKEZ"},
                                    {"ADRES", AKod + " Sokak No 5"},
                                    {"IL", "ANKARA"},
                                    {"ILCE", "ÇANKAYA"},
                                    {"POSTAKODU", "06100"},
                                    {"TELEFON", "0312 000 00 00"},
                                    {"BOLGEID", ABolge ? ABolge : bolge},
                                    {"ROTANO", ARotaNo}});
    }

    // Writes the ids straight into the edits, without the lookups. A failed run is reported with
    // EXPECT, since an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<TfrmUserCariRotaRapor> Run() {
        auto form = std::make_unique<TfrmUserCariRotaRapor>(nullptr, conn.get());
        form->edtUserID->setText(QString::number(user));
        form->edtBolgeID->setText(QString::number(bolge));
        EXPECT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        return form;
    }
    // Joins code and number in row order, as in "A=1 E=2", so one comparison checks both the order
    // and the numbers.
    static QString Routes(const TfrmUserCariRotaRapor &AForm) {
        QStringList routes;
        for (int i = 0; i < AForm.Rows().RecordCount(); ++i)
            routes << AForm.Rows().Value(i, "CARIKODU").AsString() + "=" +
                          AForm.Rows().Value(i, "ROTANO").AsString();
        return routes.join(' ');
    }
    // Gives -1 when the code is not in the report.
    static int RowOf(const TfrmUserCariRotaRapor &AForm, const QString &AKod) {
        for (int i = 0; i < AForm.Rows().RecordCount(); ++i)
            if (AForm.Rows().Value(i, "CARIKODU").AsString() == AKod)
                return i;
        return -1;
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    qint64 user = 0, bolge = 0, diger = 0;
};

TEST_P(UserCariRotaRapor, RefusesWithoutAUserOrARegion) {
    TfrmUserCariRotaRapor form(nullptr, conn.get());
    EXPECT_FALSE(form.btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Kullanıcı Seçimi Yapılmamış.!");
    // With both edits empty the user is asked for first; only now does the missing region get its
    // message.
    form.edtUserID->setText(QString::number(user));
    EXPECT_FALSE(form.btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Bölge Seçimi Yapılmamış.!");
    // Nothing to save before a run: no question either.
    EXPECT_FALSE(form.btnKaydetClick());
}

// The user comes from the session's user list, run on the report's
// connection; a cancelled list leaves the user chosen before.
TEST_P(UserCariRotaRapor, TheUserIsChosenInTheSessionsUserList) {
    Adres("A", 1);
    // B is in the right region but not linked to the user, so it would show up if the chosen user
    // were not applied.
    Adres("B", 2, 0, false);
    TConnection *asked = nullptr;
    bool cancel = false;
    Hooks().Session.PickUser = [&](QWidget *, TConnection *AConn) -> std::optional<TLookupChoice> {
        asked = AConn;
        if (cancel)
            return std::nullopt;
        return TLookupChoice{QString::number(user), "AHMET", {}};
    };
    TfrmUserCariRotaRapor form(nullptr, conn.get());
    form.edtUser->OpenLookup();
    EXPECT_EQ(asked, conn.get());
    EXPECT_EQ(form.edtUser->text(), "AHMET");
    EXPECT_EQ(form.edtUserID->text(), QString::number(user));
    form.edtBolgeID->setText(QString::number(bolge));
    ASSERT_TRUE(form.btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Routes(form), "A=1");

    cancel = true;
    form.edtUser->OpenLookup();
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    Hooks().Session.PickUser = nullptr;
    EXPECT_EQ(form.edtUserID->text(), QString::number(user));
}

// The rows numbered as the focused one or higher follow it in the
// procedure's order; from the highest nothing changes.
TEST_P(UserCariRotaRapor, RenumbersTheRowsAfterTheFocusedOne) {
    // Stored out of route order and with a tie at 3, so that both the sorting and the renumbering
    // have work to do.
    Adres("A", 1);
    Adres("B", 3);
    Adres("C", 3);
    Adres("D", 5);
    Adres("E", 2);
    Adres("F", 4, diger);    // another region
    Adres("G", 4, 0, false); // not the user's account
    auto form = Run();
    EXPECT_EQ(Routes(*form), "A=1 E=2 B=3 C=3 D=5");

    struct TCase {
        const char *Focus;
        const char *Want;
    };
    // The cases share one form, so each starts from the numbers the last one left. From D nothing
    // follows. From B, which keeps 3, C goes from 3 to 4 and D from 5 to 5. From E and A the
    // numbers already run on without a gap.
    for (const TCase &k : {TCase{"D", "A=1 E=2 B=3 C=3 D=5"}, TCase{"B", "A=1 E=2 B=3 C=4 D=5"},
                           TCase{"E", "A=1 E=2 B=3 C=4 D=5"}, TCase{"A", "A=1 E=2 B=3 C=4 D=5"}}) {
        SCOPED_TRACE(k.Focus);
        // Clears the message of the case before, so that exactly one is expected for each click.
        prompt.Scripted().ClearCalls();
        form->grdListDBTableView1->FocusRow(RowOf(*form, k.Focus));
        form->mnuSiralaClick();
        EXPECT_EQ(Routes(*form), k.Want);
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"İşlem Tamamland,"});
    }
    // Nothing of it reached the database.
    EXPECT_EQ(Column("SELECT ROTANO FROM TBL_CARI_ADRES ORDER BY ID").join(' '), "1 3 3 5 2 4 4");
}

TEST_P(UserCariRotaRapor, ASaveWritesTheRouteNumbersAndNothingElse) {
    Adres("A", 1);
    Adres("B", 2);
    const QString others = "SELECT CARIID, SUBEADI, ADRES, IL, ILCE, POSTAKODU, TELEFON, BOLGEID "
                           "FROM TBL_CARI_ADRES ORDER BY ID";
    auto form = Run();
    // Both rows change in memory only; the refused save below must leave 1 and 2 in the table.
    form->SetRotaNo(RowOf(*form, "A"), 7);
    form->SetRotaNo(RowOf(*form, "B"), 7); // duplicates are written as shown

    prompt.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(form->btnKaydetClick());
    EXPECT_EQ(Column("SELECT ROTANO FROM TBL_CARI_ADRES ORDER BY ID").join(' '), "1 2");

    // Reads each address as one text of its other columns, joined by a bar, so that two states
    // compare as lists.
    const auto stored = [&] {
        QStringList rows;
        TQuery q(conn.get());
        q.SetSQL(others);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            QStringList values;
            for (const QString &c : q.Data().Columns())
                values << q.Data().Value(q.Data().RecNo(), c).AsString();
            rows << values.join('|');
        }
        return rows;
    };
    // Taken before the confirmed save, to be compared with the table after it.
    const QStringList kept = stored();
    prompt.Scripted().ClearCalls();
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form->btnKaydetClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"İşlem Tamamlandı"});
    EXPECT_EQ(Column("SELECT ROTANO FROM TBL_CARI_ADRES ORDER BY ID").join(' '), "7 7");
    EXPECT_EQ(stored(), kept);
    // Two empty lists would also be equal, so the row count and the text below show that there was
    // something to keep.
    EXPECT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept.at(0).contains("A Sokak No 5|ANKARA|ÇANKAYA|06100|0312 000 00 00"));
}
} // namespace

// The TEST_P bodies above run once for each backend supplied here.
CARI_MAIN_BACKENDS(UserCariRotaRapor);
