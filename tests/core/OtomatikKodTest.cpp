/*
 * Checks how a code is built from a series, a number and a length, how numbers are taken from
 * TBL_OTOMATIK_KOD, and how the picker dialog uses both. A definition row holds the next number to
 * hand out: reading it makes an offer, taking it returns the code and moves the row on. A choice
 * carries the offered number beside the wanted one, which lets a take tell a deliberate number
 * from an offer that another connection has used up. A take joins a transaction that is already
 * open, so the number is spent only if the surrounding save commits.
 */
#include "core/record/OtomatikKod.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

// ---------------------------------------------------------------------------
// The code rules

struct TRuleCase {
    const char *Seri;
    qint64 BelgeNo;
    // Least number of digits, filled up with zeros on the left; the series is not counted, so FA
    // with 125 and 6 gives eight characters.
    int Uzunluk;
    const char *Kod;   // expected code; nullptr when refused
    const char *Error; // expected refusal
};

class OtomatikKodRules : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(OtomatikKodRules, CodeOrRefusal) {
    const TRuleCase &c = GetParam();
    // A row with a code ends here; the rest of the body is for rows that expect a refusal, where a
    // call that returns normally is the failure.
    if (c.Kod) {
        EXPECT_EQ(CalculateOtomatikKod(QString::fromUtf8(c.Seri), c.BelgeNo, c.Uzunluk),
                  QString::fromUtf8(c.Kod));
        return;
    }
    try {
        CalculateOtomatikKod(QString::fromUtf8(c.Seri), c.BelgeNo, c.Uzunluk);
        FAIL() << "no refusal";
    } catch (const EOtomatikKodError &e) {
        EXPECT_EQ(e.Message, QString::fromUtf8(c.Error));
    }
}

// The wording itself is under test, since the dialog shows this text to the user in its error box.
constexpr const char *kNumberError = "Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!";
constexpr const char *kLengthError = "Uzunluk Sıfır Yada Sıfırdan Küçük Olamaz.!";

// The number of seventeen nines is beyond what a double holds exactly: on its way through one it
// would become 100000000000000000, so it must stay a 64-bit integer throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, OtomatikKodRules,
    ::testing::Values(
        TRuleCase{"FA", 125, 6, "FA000125", nullptr}, TRuleCase{"A", 7, 3, "A007", nullptr},
        TRuleCase{"A", 12345, 3, "A12345", nullptr}, // never cut
        TRuleCase{"", 125, 6, "000125", nullptr},    // empty series
        TRuleCase{"KT", 99999999999999999LL, 17, "KT99999999999999999", nullptr},
        TRuleCase{"A", 0, 3, nullptr, kNumberError}, TRuleCase{"A", -4, 3, nullptr, kNumberError},
        TRuleCase{"A", 5, 0, nullptr, kLengthError}, TRuleCase{"A", 5, -1, nullptr, kLengthError},
        TRuleCase{"A", 0, 0, nullptr, kNumberError})); // the number first

// Text such as "12a" gives 0, not 12, and CalculateOtomatikKod refuses 0, so a mistyped number
// cannot turn into a code. Blanks around the digits do no harm.
TEST(OtomatikKodNumber, TextThatIsNoNumberIsZero) {
    EXPECT_EQ(OtomatikKodNumber(QStringLiteral("125")), 125);
    EXPECT_EQ(OtomatikKodNumber(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(OtomatikKodNumber(QStringLiteral("")), 0);
    EXPECT_EQ(OtomatikKodNumber(QStringLiteral("12a")), 0);
}

// ---------------------------------------------------------------------------
// Definitions, taking and recording, on both databases

constexpr int kForm = 29;
constexpr int kUser = 1;

class OtomatikKodDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    OtomatikKodDb() : db(GetParam()), conn(db.Connect()) { conn->Session().UserID = kUser; }

    // Returns the ID of the new row. The users are a comma-separated list in one text column, and
    // the number is the next one to hand out, not the last one used.
    qint64 AddDefinition(int formId, const QString &users, const QString &seri,
                         const QString &number, int length) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_OTOMATIK_KOD"),
                                   {{"FORMID", formId},
                                    {"USERIDS", users},
                                    {"SERI", seri},
                                    {"BELGEKODU", number},
                                    {"UZUNLUK", length}});
    }

    // Reads the column directly so that the checks do not lean on ReadOtomatikKod, which is itself
    // under test. A missing row gives an empty text. The value is copied out before finish() ends
    // the result set.
    QString StoredNumber(qint64 id) {
        QSqlQuery &q =
            conn->Exec("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE ID = ?", {QVariant(id)});
        const QString v = q.next() ? q.value(0).toString() : QString();
        q.finish();
        return v;
    }

    // Declared before the connection, so it is built first and outlives it: the connection is gone
    // before its database is torn down.
    TTestDatabase db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(OtomatikKodDb, BrowseFindsTheFirstDefinitionListingTheUserAsAWholeID) {
    // This row comes first but must be skipped: "12,21" contains the digit 1, not the user 1. The
    // next row matches despite the blanks around its 1, and FB lists the user as well but comes
    // too late.
    AddDefinition(kForm, "12,21", "X", "5", 3);
    const qint64 first = AddDefinition(kForm, "3, 1 ,7", "FA", "125", 6);
    AddDefinition(kForm, "1", "FB", "9", 4);
    AddDefinition(kForm + 1, "2", "OT", "1", 2);

    const TOtomatikKodDef def = ReadOtomatikKod(*conn, kForm, kUser);
    EXPECT_EQ(def.ID, first);
    EXPECT_EQ(def.BelgeSeri, "FA");
    EXPECT_EQ(def.BelgeNo, 125);
    EXPECT_EQ(def.Uzunluk, 6);

    // 2 is listed only for another form; 2 is no part of "12" or "21".
    EXPECT_FALSE(ReadOtomatikKod(*conn, kForm, 2).Exists());
    EXPECT_TRUE(ReadOtomatikKod(*conn, kForm, 21).Exists());
    EXPECT_FALSE(ReadOtomatikKod(*conn, 999, kUser).Exists());
}

TEST_P(OtomatikKodDb, TheSilentUseTakesTheCodeAndAdvancesTheSeries) {
    const qint64 id = AddDefinition(kForm, "1", "FA", "125", 6);
    EXPECT_EQ(TakeOtomatikKod(*conn, kForm, kUser), "FA000125");
    EXPECT_EQ(TakeOtomatikKod(*conn, kForm, kUser), "FA000126");
    // After 125 and 126 were handed out the row stands at 127, the next free number.
    EXPECT_EQ(StoredNumber(id), "127");
    EXPECT_EQ(ReadOtomatikKod(*conn, kForm, kUser).BelgeNo, 127);
}

// Without a definition the form simply has no automatic code: the result is empty and no row is
// made, unlike a take with a choice, which creates one.
TEST_P(OtomatikKodDb, NoDefinitionGivesNoCodeAndWritesNothing) {
    EXPECT_EQ(TakeOtomatikKod(*conn, kForm, kUser), "");
    EXPECT_EQ(CountRows(*conn, "TBL_OTOMATIK_KOD"), 0);
}

TEST_P(OtomatikKodDb, AFailedSaveLeavesTheNumberUntaken) {
    const qint64 id = AddDefinition(kForm, "1", "SF", "7", 3);
    conn->BeginTrans();
    EXPECT_EQ(TakeOtomatikKod(*conn, kForm, kUser), "SF007");
    EXPECT_TRUE(conn->InTransaction()); // joined the save's transaction, did not end it
    // The step to 8 was written inside this transaction, so the rollback undoes it and SF007 is
    // handed out again. Recorded in a transaction of its own, it would leave a gap after every
    // failed save.
    conn->RollbackTrans();
    EXPECT_EQ(StoredNumber(id), "7");
    EXPECT_EQ(TakeOtomatikKod(*conn, kForm, kUser), "SF007");
}

TEST_P(OtomatikKodDb, ADefinitionWithNumberZeroIsRefusedAndNothingRecorded) {
    const qint64 id = AddDefinition(kForm, "1", "SF", "0", 3);
    try {
        TakeOtomatikKod(*conn, kForm, kUser);
        FAIL() << "no refusal";
    } catch (const EOtomatikKodError &e) {
        EXPECT_EQ(e.Message, kNumberError);
    }
    EXPECT_EQ(StoredNumber(id), "0");
    // None was open before the call, so the refusal must not leave one behind, or later writes on
    // this connection would end up in it.
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(OtomatikKodDb, AFailureToRecordRaisesADatabaseError) {
    const qint64 id = AddDefinition(kForm, "1", "SF", "7", 3);
    TOtomatikKodChoice choice;
    choice.ID = id;
    choice.FormID = kForm;
    choice.UserID = kUser;
    choice.Seri = "SF";
    choice.ProposedNo = choice.BelgeNo = 7;
    choice.Uzunluk = 3;
    choice.Kod = "SF007";
    // The choice now points at a row that no longer exists. Returning SF007 would hand out a code
    // that nothing has recorded, so the take has to throw.
    TableWriter::Delete(*conn, *TSchema::Company().Table("TBL_OTOMATIK_KOD"), id);
    conn->BeginTrans();
    EXPECT_THROW(TakeOtomatikKod(*conn, choice), EDatabaseError);
    // Ending the transaction after a failed take is left to whoever began it.
    conn->RollbackTrans();
}

TEST_P(OtomatikKodDb, AChosenNumberIsUsedAndTheSeriesNeverGoesBack) {
    const qint64 id = AddDefinition(kForm, "1", "FA", "150", 6);
    TOtomatikKodChoice choice;
    choice.ID = id;
    choice.FormID = kForm;
    choice.UserID = kUser;
    choice.Seri = "FA";
    choice.ProposedNo = 150;
    choice.Uzunluk = 6;

    // Differs from the proposed 150, which marks it as the user's own choice: 200 is used as it is
    // and the row moves on to 201.
    choice.BelgeNo = 200;
    EXPECT_EQ(TakeOtomatikKod(*conn, choice), "FA000200");
    EXPECT_EQ(StoredNumber(id), "201");

    // A lower number is the user's choice, but the numbers after it were
    // handed out already: the series stays where it was.
    choice.ProposedNo = 201;
    choice.BelgeNo = 100;
    EXPECT_EQ(TakeOtomatikKod(*conn, choice), "FA000100");
    EXPECT_EQ(StoredNumber(id), "201");
}

TEST_P(OtomatikKodDb, RecordingWithoutADefinitionMakesOneForTheFormAndUser) {
    // The ID is left unset, which is what makes the take insert a definition instead of advancing
    // one.
    TOtomatikKodChoice choice;
    choice.FormID = kForm;
    choice.UserID = 4;
    choice.Seri = " HF ";
    choice.ProposedNo = 0;
    choice.BelgeNo = 9;
    choice.Uzunluk = 2;
    // The code uses the series as typed, blanks included, with 9 filled up to two digits. The new
    // row stores the series trimmed and already stands at 10.
    EXPECT_EQ(TakeOtomatikKod(*conn, choice), " HF 09");
    const TOtomatikKodDef made = ReadOtomatikKod(*conn, kForm, 4);
    ASSERT_TRUE(made.Exists());
    EXPECT_EQ(made.BelgeSeri, "HF");
    EXPECT_EQ(made.BelgeNo, 10);
    EXPECT_EQ(made.Uzunluk, 2);
    // The new row lists user 4 alone, so the fixture's own user still has no definition for this
    // form.
    EXPECT_FALSE(ReadOtomatikKod(*conn, kForm, kUser).Exists());
}

TEST_P(OtomatikKodDb, AFreeCodeRecordsNothing) {
    const qint64 id = AddDefinition(kForm, "1", "FA", "150", 6);
    TOtomatikKodChoice choice;
    // With FreeCode set the text in Kod is the result as it stands; series, number and length are
    // not needed, and the row is left alone although the ID names it.
    choice.ID = id;
    choice.FreeCode = true;
    choice.Kod = "ÖZEL-1";
    EXPECT_EQ(TakeOtomatikKod(*conn, choice), "ÖZEL-1");
    EXPECT_EQ(StoredNumber(id), "150");
}

TEST_P(OtomatikKodDb, AnOfferTakenElsewhereMeanwhileGivesTheNextNumber) {
    const qint64 id = AddDefinition(kForm, "1", "KO", "41", 4);
    auto other = db.Connect();
    other->Session().UserID = kUser;

    // Both workstations were offered 41.
    const TOtomatikKodDef seen = ReadOtomatikKod(*conn, kForm, kUser);
    ASSERT_EQ(ReadOtomatikKod(*other, kForm, kUser).BelgeNo, 41);
    EXPECT_EQ(TakeOtomatikKod(*other, kForm, kUser), "KO0041");

    TOtomatikKodChoice choice;
    choice.ID = seen.ID;
    choice.FormID = kForm;
    choice.UserID = kUser;
    choice.Seri = seen.BelgeSeri;
    // Equal numbers mean that the offer was accepted, not that 41 was insisted on. The row stands
    // at 42 by now, so the code is built anew as KO0042, the outdated Kod is ignored and the row
    // moves on to 43.
    choice.ProposedNo = choice.BelgeNo = seen.BelgeNo;
    choice.Uzunluk = seen.Uzunluk;
    choice.Kod = "KO0041";
    EXPECT_EQ(TakeOtomatikKod(*conn, choice), "KO0042");
    EXPECT_EQ(StoredNumber(id), "43");
}

TEST_P(OtomatikKodDb, TwoWorkstationsSavingAtOnceNeverGetTheSameCode) {
    const qint64 id = AddDefinition(kForm, "1", "TS", "1", 5);
    constexpr int kPerStation = 25;
    std::mutex guard;
    std::vector<QString> codes;
    QStringList errors;

    // Each thread opens its own connection, because Qt allows a database connection to be used
    // only in the thread that created it. Exceptions are caught here and collected as text, since
    // one leaving a thread's function would end the whole program.
    auto station = [&] {
        try {
            auto c = db.Connect();
            c->Session().UserID = kUser;
            for (int i = 0; i < kPerStation; ++i) {
                // As a save does: its own transaction, the code taken inside it.
                c->BeginTrans();
                const QString kod = TakeOtomatikKod(*c, kForm, kUser);
                c->CommitTrans();
                // Locked only after the commit and only for the shared vector. Held any earlier,
                // it would make the stations take turns and the race under test would never
                // happen.
                std::lock_guard<std::mutex> lock(guard);
                codes.push_back(kod);
            }
        } catch (const std::exception &e) {
            std::lock_guard<std::mutex> lock(guard);
            errors << QString::fromUtf8(e.what());
        }
    };
    std::thread a(station), b(station);
    // Both threads have ended after the joins, so the results below are read without the lock.
    a.join();
    b.join();

    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(codes.size(), size_t(2 * kPerStation));
    // Fifty different codes from TS00001 to TS00050 leave neither a duplicate nor a gap. The fixed
    // five digits make the set's text order the same as the order of the numbers.
    const std::set<QString> distinct(codes.begin(), codes.end());
    EXPECT_EQ(distinct.size(), codes.size());
    EXPECT_EQ(*distinct.begin(), "TS00001");
    EXPECT_EQ(*distinct.rbegin(), "TS00050");
    EXPECT_EQ(StoredNumber(id), "51");
}

// ---------------------------------------------------------------------------
// The picker dialog

TEST_P(OtomatikKodDb, TheDialogOffersTheNextCodeAndRecordsItOnOk) {
    const qint64 id = AddDefinition(kForm, "1", "FA", "125", 6);
    TPromptScope prompt;
    TfrmOtomatikKod dialog(conn.get());
    // Looks up the definition for the session's user and fills the fields from it. This is only an
    // offer: the row still stands at 125 until OK.
    dialog.SetFormID(kForm);
    EXPECT_EQ(dialog.edtBelgeSeri->text(), "FA");
    EXPECT_EQ(dialog.edtBelgeNo->text(), "125");
    EXPECT_EQ(dialog.edtUzunluk->value(), 6);
    EXPECT_EQ(dialog.edtID->text(), QString::number(id));
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "FA000125");
    // Series and length belong to the stored definition, so they are shown but cannot be changed
    // here.
    EXPECT_FALSE(dialog.edtBelgeSeri->isEnabled());
    EXPECT_FALSE(dialog.edtUzunluk->isEnabled());

    // The handler is called directly and no event loop runs; its result tells whether the dialog
    // was accepted.
    EXPECT_TRUE(dialog.btnOkClick());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "FA000125");
    EXPECT_EQ(StoredNumber(id), "126");
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

TEST_P(OtomatikKodDb, ChangingTheNumberRecomputesAndRecordsThatNumber) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TfrmOtomatikKod dialog(conn.get());
    dialog.SetFormID(kForm);
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "A007");
    // Changing the text is enough to rebuild the code, before OK is pressed. 200 already has three
    // digits, so nothing is filled up, and the row later moves on to 201.
    dialog.edtBelgeNo->setText("200");
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "A200");
    EXPECT_TRUE(dialog.btnOkClick());
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "A200");
    EXPECT_EQ(StoredNumber(id), "201");
}

TEST_P(OtomatikKodDb, AFreeCodeIsAcceptedAndTheSeriesStays) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TfrmOtomatikKod dialog(conn.get());
    dialog.SetFormID(kForm);
    // Editing the code field itself is what makes the choice a free one; the 7 still standing in
    // the number field is then not taken.
    dialog.edtBelgeKodu->setText("BENIM-KODUM");
    EXPECT_TRUE(dialog.btnOkClick());
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "BENIM-KODUM");
    EXPECT_TRUE(dialog.Choice().FreeCode);
    EXPECT_EQ(StoredNumber(id), "7");
}

TEST_P(OtomatikKodDb, CancelLeavesTheSeriesUnchanged) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TfrmOtomatikKod dialog(conn.get());
    dialog.SetFormID(kForm);
    // Nothing has to be undone on cancel, because offering A007 did not touch the row.
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(StoredNumber(id), "7");
}

TEST_P(OtomatikKodDb, ADefinitionWithNumberZeroFailsAsSoonAsTheFormIsSet) {
    AddDefinition(kForm, "1", "A", "0", 3);
    TfrmOtomatikKod dialog(conn.get());
    try {
        // The code is computed while the fields are being filled, so a zero in the stored row
        // throws from here. A zero typed later is treated differently: it only empties the code
        // until OK.
        dialog.SetFormID(kForm);
        FAIL() << "no refusal";
    } catch (const EOtomatikKodError &e) {
        EXPECT_EQ(e.Message, kNumberError);
    }
}

TEST_P(OtomatikKodDb, OkWithNumberZeroShowsTheRefusalAndStaysOpen) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TPromptScope prompt;
    TfrmOtomatikKod dialog(conn.get());
    dialog.SetFormID(kForm);
    dialog.edtBelgeNo->setText("0");
    EXPECT_EQ(dialog.edtBelgeKodu->text(), ""); // typing a zero interrupts nothing
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    // The refusal waits for this moment and then comes as a single error box; the false result
    // leaves the user in the dialog to correct the number.
    EXPECT_FALSE(dialog.btnOkClick());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.Scripted().LastMessage(), kNumberError);
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_EQ(StoredNumber(id), "7");
}

TEST_P(OtomatikKodDb, AFailureToRecordIsShownAndTheDialogStaysOpen) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TPromptScope prompt;
    TfrmOtomatikKod dialog(conn.get());
    dialog.SetFormID(kForm);
    // Takes away the row that the open dialog refers to, so recording on OK must fail. The
    // database error turns into a message and a false result instead of leaving the handler as an
    // exception.
    TableWriter::Delete(*conn, *TSchema::Company().Table("TBL_OTOMATIK_KOD"), id);
    EXPECT_FALSE(dialog.btnOkClick());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(
        prompt.Scripted().LastMessage().startsWith("Otomatik Kod Arttırımı Sırasında Hata : "))
        << prompt.Scripted().LastMessage().toStdString();
}

TEST_P(OtomatikKodDb, TheDialogTakesTheNumberWhereTheSeriesStandsWhenItsOfferWasTaken) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TfrmOtomatikKod dialog(conn.get());
    dialog.SetFormID(kForm);
    auto other = db.Connect();
    EXPECT_EQ(TakeOtomatikKod(*other, kForm, kUser), "A007");
    // The dialog still shows A007, but the row stands at 8. OK takes 8 and puts it into both
    // fields, so whoever reads them afterwards gets the code that was really recorded; the row
    // ends at 9.
    EXPECT_TRUE(dialog.btnOkClick());
    EXPECT_EQ(dialog.edtBelgeKodu->text(), "A008");
    EXPECT_EQ(dialog.edtBelgeNo->text(), "8");
    EXPECT_EQ(StoredNumber(id), "9");
}

TEST_P(OtomatikKodDb, WithoutRecordingOnOkTheChoiceIsTakenByTheSave) {
    const qint64 id = AddDefinition(kForm, "1", "A", "7", 3);
    TfrmOtomatikKod dialog(conn.get());
    // OK then only confirms the choice and leaves the row at 7. The caller hands Choice() to
    // TakeOtomatikKod inside the save's own transaction, so an abandoned save uses up no number.
    dialog.RecordOnOk = false;
    dialog.SetFormID(kForm);
    EXPECT_TRUE(dialog.btnOkClick());
    EXPECT_EQ(StoredNumber(id), "7");
    const TOtomatikKodChoice choice = dialog.Choice();
    EXPECT_EQ(choice.ID, id);
    EXPECT_EQ(choice.FormID, kForm);
    EXPECT_EQ(choice.Kod, "A007");
    EXPECT_FALSE(choice.FreeCode);

    conn->BeginTrans();
    EXPECT_EQ(TakeOtomatikKod(*conn, choice), "A007");
    conn->CommitTrans();
    EXPECT_EQ(StoredNumber(id), "8");
}

// Runs each OtomatikKodDb test once for every backend listed, with the backend's name in the test
// name so that a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, OtomatikKodDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// ---------------------------------------------------------------------------

TEST(OtomatikKodPicker, AScopeAnswersForTheDialogAndPutsTheDialogBack) {
    TOtomatikKodPicker *before = &OtomatikKodPicker();
    {
        // The callback answers for form 5 alone; for others the empty optional means that no code
        // was picked. Asked() lists the declined form too, hence 5 and 6 below.
        TOtomatikKodPickerScope scope([](int formId) -> std::optional<TOtomatikKodChoice> {
            if (formId != 5)
                return std::nullopt;
            TOtomatikKodChoice c;
            c.FormID = formId;
            c.Kod = "X1";
            c.FreeCode = true;
            return c;
        });
        EXPECT_EQ(&OtomatikKodPicker(), &scope);
        const auto picked = OtomatikKodPicker().Pick(5);
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->Kod, "X1");
        EXPECT_FALSE(OtomatikKodPicker().Pick(6).has_value());
        EXPECT_EQ(scope.Asked(), (QList<int>{5, 6}));
    }
    // Leaving the block must bring back the very picker that was active before, or later tests
    // would go on getting the scripted answers.
    EXPECT_EQ(&OtomatikKodPicker(), before);
}

} // namespace
