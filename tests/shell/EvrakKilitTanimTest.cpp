/*
 * Tests the form that keeps date-range locks on document forms, once for each backend that
 * TestBackends() returns. The fixture sets up an administrator, the form's own action and rights,
 * and two forms that can be locked. Tests fill the edits directly, press the form's buttons and
 * then compare Locks(), which reads the stored rows through a procedure instead of trusting what
 * the form displays. Scripted prompts and the alert count show what the user would have been told.
 */
#include "shell/EvrakKilitTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr int kUser = 3;

// The defaulted comparison covers the form and both dates, so whole lists can be compared with one
// EXPECT_EQ. The row's own ID is left out; tests that care about it read edtID.
struct TLock {
    qint64 FormID;
    QDate First, Last;
    bool operator==(const TLock &) const = default;
};

class EvrakKilitTanimTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // QSettings applies a new path only to objects created afterwards, so this has to come
        // before any form is opened. User-scope INI settings then land in the temporary folder
        // instead of the real profile.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "ADMIN", "", "Yönetici", true);
        // The ID returned by the insert ties the action and the rights to this form, so the row
        // must exist before both calls. TIP 0 keeps the form itself out of the lockable ones; the
        // two added below with TIP 1 are lockable.
        const qint64 formId = AddForm("frmEvrakKilitTanim", "Evrak Kilit Tanımları", 0);
        OnlyAction("frmEvrakKilitTanim", int(formId), &owner);
        GrantEveryRight(*conn, kUser, int(formId));
        fatura = AddForm("frmFaturaKayitAlis", "Alış Faturası", 1);
        kasa = AddForm("frmKasaFisKayitOdeme", "Kasa Ödemesi", 1);
    }
    // The action list and CurrentUser are globals that outlive the fixture, so they are emptied
    // for the next test. The form is deleted by hand because QPointer does not own it, and conn is
    // still alive at this point.
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
        delete form.data();
    }
    qint64 AddForm(const QString &name, const QString &caption, int tip) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FORMS"),
                                   {{"FORMADI", name}, {"ACIKLAMA", caption}, {"TIP", tip}});
    }
    // Stores a lock without going through the form, so a test can have a row in place before
    // opening it. The result is the new row's ID, which FindID accepts as text.
    qint64 AddLock(qint64 formId, QDate first, QDate last) {
        return CallProc(*conn, "SP_EVRAK_KILIT_INSERT;1",
                        {{"@FORMID", formId}, {"@ILKTARIH", first}, {"@SONTARIH", last}});
    }
    TfrmEvrakKilitTanim *Open() {
        form = new TfrmEvrakKilitTanim(nullptr, conn.get());
        return form;
    }
    // Rows come back in the procedure's own order, and comparing vectors checks that order as well
    // as the contents.
    std::vector<TLock> Locks() {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_EVRAK_KILIT_LIST;1");
        sp.Parameters.Refresh();
        sp.Open();
        std::vector<TLock> out;
        for (; !sp.Eof(); sp.Next())
            out.push_back({sp.FieldByName("FORMID").AsLargeInt(),
                           sp.FieldByName("ILKTARIH").AsDateTime().date(),
                           sp.FieldByName("SONTARIH").AsDateTime().date()});
        return out;
    }
    // Fills the hidden ID edit and the visible name together, as a pick from the lookup would
    // leave them. Open() must have run first, since form is null until then.
    void Choose(qint64 formId, const QString &caption, QDate first, QDate last) {
        form->edtFormID->setText(QString::number(formId));
        form->edtFormAdi->setText(caption);
        form->edtIlkTarih->SetDate(first);
        form->edtSonTarih->SetDate(last);
    }
    // The count keeps growing through a test, so callers take it beforehand and compare the
    // difference.
    int Alerts() { return module.AlertOk()->ShownCount(); }
    TScriptedPrompt &Script() { return prompt.Scripted(); }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QObject owner;
    QPointer<TfrmEvrakKilitTanim> form;
    qint64 fatura = 0, kasa = 0;
};

TEST_P(EvrakKilitTanimTest, OpensOnTodayAndRegistersItself) {
    Open();
    EXPECT_EQ(form->objectName(), QString("frmEvrakKilitTanim"));
    EXPECT_EQ(form->TableName(), QString("EVRAK_KILIT"));
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate::currentDate());
    EXPECT_EQ(form->edtSonTarih->Date(), QDate::currentDate());
    EXPECT_TRUE(form->edtFormID->isHidden());
    EXPECT_TRUE(form->btnAccept->text().endsWith("TÜM EVRAKLAR İÇİN UYGULA"));
    EXPECT_TRUE(form->btnKaldir->text().endsWith("TÜM EVRAKLARDAN KALDIR"));

    RegisterEvrakKilitForms();
    EXPECT_TRUE(FormRegistry().HasFactory("frmEvrakKilitTanim"));
}

// Only document forms have dates to lock.
TEST_P(EvrakKilitTanimTest, TheLookupListsOnlyDocumentForms) {
    // With this row there are four forms: two with TIP 0, this one and the lock form, and two with
    // TIP 1. Only the latter two may appear.
    AddForm("frmBirimTanim", "Birim Tanımları", 0);
    Open();
    std::unique_ptr<TfrmlstMain> list(CreateDocumentFormsList(form, conn.get()));
    list->EnsureCreated();
    QStringList names;
    for (int i = 0; i < list->spList->Data().RecordCount(); ++i)
        names << list->spList->Data().Value(i, "ACIKLAMA").AsString();
    // Sorting makes the check independent of the order in which the query returns the rows.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Alış Faturası", "Kasa Ödemesi"}));
}

// A lock shown on opening keeps its own range: saving it untouched changes nothing.
TEST_P(EvrakKilitTanimTest, ARecordShownOnOpeningKeepsItsRange) {
    // Added before Open(), so the form has a record to show at once. Its dates lie in the past, so
    // a form that put today over them would save a different range and fail the last check.
    AddLock(fatura, QDate(2025, 1, 1), QDate(2025, 1, 31));
    Open();
    ASSERT_FALSE(form->edtID->text().isEmpty());
    EXPECT_EQ(form->edtFormAdi->text(), QString("Alış Faturası"));
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate(2025, 1, 1));
    ASSERT_TRUE(form->btnSaveClick()) << Script().LastMessage().toStdString();
    EXPECT_EQ(Locks(), (std::vector<TLock>{{fatura, QDate(2025, 1, 1), QDate(2025, 1, 31)}}));
}

TEST_P(EvrakKilitTanimTest, SaveRefusesWithoutFormOrWithReversedDates) {
    struct Case {
        bool WithForm;
        QDate First, Last;
        QString Message;
    };
    // The first case has a valid range, so only the missing form can stop it. The second has a
    // form but starts on 2 March and ends on 1 March, the smallest possible reversal.
    const Case cases[] = {
        {false, QDate(2026, 3, 1), QDate(2026, 3, 31), "Erak Adı Boş Geçilemez.!"},
        {true, QDate(2026, 3, 2), QDate(2026, 3, 1), "İlk Tarih Son Tarihten Büyük Olamaz.!"},
    };
    Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        // Without clearing, the second round would also count the first round's error box and find
        // two instead of one.
        Script().ClearCalls();
        form->btnNewClick();
        if (c.WithForm)
            Choose(fatura, "Alış Faturası", c.First, c.Last);
        else {
            form->edtIlkTarih->SetDate(c.First);
            form->edtSonTarih->SetDate(c.Last);
        }
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(Script().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_EQ(Script().LastMessage(), c.Message);
        EXPECT_TRUE(Locks().empty());
    }
}

TEST_P(EvrakKilitTanimTest, SaveReloadChangeAndDelete) {
    Open();
    form->btnNewClick();
    // One day is a range too.
    Choose(kasa, "Kasa Ödemesi", QDate(2026, 4, 15), QDate(2026, 4, 15));
    const int alerts = Alerts();
    ASSERT_TRUE(form->btnSaveClick()) << Script().LastMessage().toStdString();
    EXPECT_EQ(Alerts(), alerts + 1);
    // Kept to reload the record later and to show that changing it does not create another row.
    const QString id = form->edtID->text();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Locks(), (std::vector<TLock>{{kasa, QDate(2026, 4, 15), QDate(2026, 4, 15)}}));
    // The list shows the days in the regional form on both databases.
    for (const char *field : {"ILKTARIH", "SONTARIH"}) {
        const int column = form->grdList->ColumnOfField(field);
        // A negative column means the grid lacks the field, and reading the cell would then prove
        // nothing.
        ASSERT_GE(column, 0) << field;
        EXPECT_EQ(form->grdList->Model()->index(0, column).data().toString(),
                  QString("15.04.2026"));
    }

    // Emptying the edits first ensures that the values checked after FindID come from the stored
    // row and not from what was typed.
    form->btnNewClick();
    EXPECT_TRUE(form->edtFormID->text().isEmpty());
    EXPECT_TRUE(form->edtFormAdi->text().isEmpty());
    form->FindID(id);
    EXPECT_EQ(form->edtFormID->text(), QString::number(kasa));
    EXPECT_EQ(form->edtFormAdi->text(), QString("Kasa Ödemesi"));
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate(2026, 4, 15));
    EXPECT_EQ(form->edtSonTarih->Date(), QDate(2026, 4, 15));

    // Replaces both the form and the range of the loaded record. The same ID and a single row in
    // Locks() show an update in place; an insert would have left two rows.
    Choose(fatura, "Alış Faturası", QDate(2026, 4, 1), QDate(2026, 4, 30));
    ASSERT_TRUE(form->btnSaveClick()) << Script().LastMessage().toStdString();
    EXPECT_EQ(form->edtID->text(), id);
    EXPECT_EQ(Locks(), (std::vector<TLock>{{fatura, QDate(2026, 4, 1), QDate(2026, 4, 30)}}));

    Script().AnswerQuestion(true);
    form->btnDeleteClick();
    EXPECT_TRUE(Locks().empty());
    EXPECT_TRUE(Script().UnexpectedCalls().isEmpty());
}

TEST_P(EvrakKilitTanimTest, ASaveTheDatabaseRefusesShowsItsText) {
    const qint64 id = AddLock(fatura, QDate(2026, 1, 1), QDate(2026, 1, 31));
    Open();
    // The record has to be loaded before it is deleted below, so that the save is a change to an
    // ID that no longer exists.
    form->FindID(QString::number(id));
    // Another workstation removes the row while it is on screen.
    CallProc(*conn, "SP_EVRAK_KILIT_DELETE;1", {{"@ID", id}});
    Choose(fatura, "Alış Faturası", QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_TRUE(Script().LastMessage().startsWith("Evrak Kilidi Kaydedilemedi.!\r\nHata : "))
        << Script().LastMessage().toStdString();
    // Being longer than the fixed prefix proves that some error text follows it, without tying the
    // test to the wording of either backend.
    EXPECT_GT(Script().LastMessage().size(),
              QString("Evrak Kilidi Kaydedilemedi.!\r\nHata : ").size());
    EXPECT_TRUE(Locks().empty());
}

TEST_P(EvrakKilitTanimTest, LeavingAnEmptyDateEditPutsToday) {
    Open();
    for (TDateEdit *edit : {form->edtIlkTarih, form->edtSonTarih}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->SetDate(QDate(2020, 5, 5));
        // No focus moves in this test, so the signal that leaving the edit would send is emitted
        // by hand.
        emit edit->editingFinished();
        EXPECT_EQ(edit->Date(), QDate(2020, 5, 5)) << "a valid date stays";
        edit->Clear();
        ASSERT_TRUE(edit->IsEmpty());
        emit edit->editingFinished();
        EXPECT_EQ(edit->Date(), QDate::currentDate());
    }
}

TEST_P(EvrakKilitTanimTest, ApplyToAllAndRemoveFromAll) {
    const qint64 card = AddForm("frmBirimTanim", "Birim Tanımları", 0);
    // This lock from June 2025 lies outside the range used below, so it must survive both applying
    // to all and removing from all.
    const std::vector<TLock> other{{fatura, QDate(2025, 6, 1), QDate(2025, 6, 30)}};
    AddLock(fatura, QDate(2025, 6, 1), QDate(2025, 6, 30));
    Open();
    // Set after Open(), because opening shows the existing lock and puts its dates in the edits.
    form->edtIlkTarih->SetDate(QDate(2026, 1, 1));
    form->edtSonTarih->SetDate(QDate(2026, 3, 31));

    struct Step {
        QPushButton *Button;
        QString Question;
    };
    const Step apply{form->btnAccept,
                     "Belirtilen Tarih Aralığındaki Kilit Tüm Evraklara Uygulanacaktır.\r\n\r\n"
                     "Devam Etmek İstiyor musunuz?"};
    const Step remove{form->btnKaldir,
                      "Belirtilen Tarih Aralığındaki Kilit Tüm Evraklardan Kaldırılacaktır.\r\n\r\n"
                      "Devam Etmek İstiyor musunuz?"};
    // Both buttons are first answered with No. Each must ask exactly one question and leave the
    // rows as they were.
    for (const Step &s : {apply, remove}) {
        SCOPED_TRACE(s.Button->objectName().toStdString());
        Script().ClearCalls();
        Script().AnswerQuestion(false);
        s.Button->click();
        const auto asked = Script().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QString("Uyarı"));
        EXPECT_EQ(asked[0].text, s.Question);
        EXPECT_EQ(Locks(), other) << "No changes nothing";
    }

    const int alerts = Alerts();
    Script().AnswerQuestion(true);
    form->btnAccept->click();
    // One existing row plus one new row for each of the two document forms gives three. The first
    // form now holds two locks, since the new range is added beside its June 2025 one.
    std::vector<TLock> expected = other;
    expected.push_back({fatura, QDate(2026, 1, 1), QDate(2026, 3, 31)});
    expected.push_back({kasa, QDate(2026, 1, 1), QDate(2026, 3, 31)});
    EXPECT_EQ(Locks(), expected);
    EXPECT_EQ(Alerts(), alerts + 1);
    // The form stands on the last row, which the list now holds.
    EXPECT_EQ(form->edtFormID->text(), QString::number(kasa));
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate(2026, 1, 1));
    for (const TLock &l : Locks())
        EXPECT_NE(l.FormID, card);

    // Removal works on the range still in the edits, January to March 2026, so the two rows just
    // added go and the list is back to the single older lock.
    Script().AnswerQuestion(true);
    form->btnKaldir->click();
    EXPECT_EQ(Locks(), other);
    EXPECT_EQ(Alerts(), alerts + 2);
    EXPECT_TRUE(Script().UnexpectedCalls().isEmpty());
}

// The generator puts the backend's name in place of the index in each test name, so a failure
// shows which database it came from. GoogleTest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, EvrakKilitTanimTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
