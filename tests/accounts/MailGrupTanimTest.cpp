// The mail group card: its refusals in order, a save shown on the last group,
// a failed save, a delete without a change-log row, the group lookup and the
// registry.
#include "accounts/mail/MailGrupTanim.h"
#include "accounts/mail/MailForms.h"
#include "accounts/mail/MailLists.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// One id serves the session, CurrentUser and the permission row, so the rights that Grant writes
// belong to the user the card runs under.
constexpr int kUser = 4;

// Owns a card for the length of a scope. The QPointer turns null if the card is destroyed earlier,
// so the destructor then deletes a null pointer, which does nothing.
struct TGrupHolder {
    QPointer<TfrmMailGrupTanim> Form;
    explicit TGrupHolder(TfrmMailGrupTanim *AForm) : Form(AForm) {}
    ~TGrupHolder() { delete Form.data(); }
    TfrmMailGrupTanim *operator->() const { return Form.data(); }
};

// Runs each test once per backend on a database of its own. A card held in a test body is gone
// before TearDown runs, and so before the connection it was built on.
class MailGrupTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        // The returned id ties things together: OnlyAction gets it here and Grant writes it as
        // @FORMID, so the action and the permission speak of the same form.
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmMailGrupTanim"}}));
        OnlyAction("frmMailGrupTanim", formId, &owner);
    }
    // The action list and CurrentUser outlive the fixture, so both are reset here. TearDown runs
    // before the members are destroyed, which means the list is emptied while owner still exists.
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
    }
    // Only the right to insert varies; the others are given each time. The user is ensured first,
    // then the permission row is added. A test that changes the right deletes the earlier row
    // before calling this again.
    void Grant(bool insert) {
        EnsureUser(*conn, kUser);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", kUser},
                  {"@FORMID", formId},
                  {"@ISBROWSE", true},
                  {"@ISINSERT", insert},
                  {"@ISUPDATE", true},
                  {"@ISDELETE", true},
                  {"@ISPRINT", true}});
    }
    // Returns the new group's id and goes through the procedure directly, so no right is needed
    // and no prompt or alert is involved.
    qint64 AddGroup(const QString &AName) {
        return CallProc(*conn, "SP_MAIL_GRUP_INSERT;1", {{"@GRUPADI", AName}});
    }
    // Reads the table itself, not the card, so a test sees what was really stored. Ordering by ID
    // gives the groups in the order they were added.
    QStringList Groups() {
        TQuery q(conn.get());
        q.SetSQL("SELECT GRUPADI FROM TBL_MAIL_GRUP ORDER BY ID");
        q.Open();
        QStringList names;
        for (; !q.Eof(); q.Next())
            names << q.FieldByName("GRUPADI").AsString();
        return names;
    }
    // The card has no parent, so the caller must delete it; the tests hand it to a TGrupHolder.
    TfrmMailGrupTanim *NewForm() { return new TfrmMailGrupTanim(nullptr, conn.get()); }
    // The count is a running total, so tests remember it before an action and compare afterwards.
    int Alerts() { return module.AlertOk()->ShownCount(); }

    TPromptScope prompt;
    TdmdPrj module;
    // Members are destroyed in reverse order, so conn, declared after db, is closed before its
    // database goes away.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int formId = 0;
    QObject owner;
};

TEST_P(MailGrupTanim, TheCardShowsTheGroupsUnderTheirCaption) {
    Grant(true);
    AddGroup("Müşteriler");
    const qint64 last = AddGroup("Tedarikçiler");
    TGrupHolder form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmMailGrupTanim"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mail Grup Tanımları [ Kayıt Sayısı : 2 ]"));
    // With two groups present the card opens on the one added last, not on the first.
    EXPECT_EQ(form->edtID->text().toLongLong(), last);
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("Tedarikçiler"));
    EXPECT_EQ(form->edtGrupAdi->maxLength(), 20);
    EXPECT_EQ(form->grdList->VisibleFields(), QStringList{"GRUPADI"});
    // The card's heading differs from the lookup's, which calls the same field "Grup Adı".
    EXPECT_EQ(form->grdList->Model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Mail Grup Adı"));
}

// The base's right to insert comes before the name; a name of nothing or of
// blanks is refused in the error box; nothing is written either way.
TEST_P(MailGrupTanim, RefusalsComeInTheirOrderAndWriteNothing) {
    // The first case lacks both the right and a name, so either refusal could apply; the text it
    // expects shows which check comes first.
    struct TCase {
        bool MayInsert;
        const char *Name;
        const char *Text;
        TPromptCall::TKind Kind;
    } cases[] = {
        {false, "", "Yeni Kayıt Hakkınız Bulunmamaktadır.!", TPromptCall::TKind::Message},
        {true, "", "Grup Adı Bilgisi Boş Geçilemez.!", TPromptCall::TKind::ErrorBox},
        {true, "   ", "Grup Adı Bilgisi Boş Geçilemez.!", TPromptCall::TKind::ErrorBox},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this the second round would add its row beside the one from the first, and the
        // user would hold two rows that disagree on the right to insert.
        conn->Exec("DELETE FROM TBL_USER_PERMISSION").finish();
        Grant(c.MayInsert);
        TGrupHolder form(NewForm());
        form->Clear();
        form->edtGrupAdi->setText(QString::fromUtf8(c.Name));
        // Emptied just before the save, so the single call expected below can only come from
        // btnSaveClick.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, c.Kind);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Text));
        EXPECT_EQ(form->edtGrupAdi->text(), QString::fromUtf8(c.Name)) << "what was typed stays";
    }
    EXPECT_TRUE(Groups().isEmpty());
}

TEST_P(MailGrupTanim, SavesAsTypedAndShowsTheLastGroupAfterwards) {
    Grant(true);
    const qint64 first = AddGroup("Müşteriler");
    AddGroup("Bayiler");
    TGrupHolder form(NewForm());
    // Each ++alerts below raises the expected total by one, so a save that showed no alert, or
    // two, would fail.
    int alerts = Alerts();

    form->btnNew->click();
    EXPECT_TRUE(form->edtGrupAdi->text().isEmpty());
    // Blanks around a name are kept in the table and on the card; only a name made of nothing but
    // blanks is refused.
    form->edtGrupAdi->setText(" Personel ");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Groups(), (QStringList{"Müşteriler", "Bayiler", " Personel "}));
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral(" Personel "));
    EXPECT_EQ(Alerts(), ++alerts);

    // An older group edited: the card goes on to the last one, not back.
    form->FindID(QString::number(first));
    form->edtGrupAdi->setText("Kurumsal");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    // The edit replaced the name in the first row and added none: there are still three groups, in
    // the same order.
    EXPECT_EQ(Groups(), (QStringList{"Kurumsal", "Bayiler", " Personel "}));
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral(" Personel "));
    EXPECT_FALSE(form->SavedBookmark.isValid());
    EXPECT_EQ(Alerts(), ++alerts);

    // A second card reads the groups afresh, so the new name is checked as stored and not as left
    // over in the first card's fields.
    TGrupHolder again(NewForm());
    again->btnFirst->click();
    EXPECT_EQ(again->edtID->text().toLongLong(), first);
    EXPECT_EQ(again->edtGrupAdi->text(), QStringLiteral("Kurumsal"));
    // Neither the two inserts nor the edit left a row in the change log.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
}

TEST_P(MailGrupTanim, WithANewRecordAfterEachSaveTheCardEmptiesItself) {
    // With this setting at 1 the card is blank after a save instead of showing the last group, and
    // the save shows no alert.
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "KAYITSONRASIYENIKAYIT"}, {"@VALUE", "1"}});
    Grant(true);
    TGrupHolder form(NewForm());
    form->btnNew->click();
    form->edtGrupAdi->setText("Bayiler");
    const int alerts = Alerts();
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Groups(), QStringList{"Bayiler"});
    EXPECT_TRUE(form->edtID->text().isEmpty());
    EXPECT_TRUE(form->edtGrupAdi->text().isEmpty());
    EXPECT_EQ(Alerts(), alerts);
}

TEST_P(MailGrupTanim, AFailedSaveRollsBackAndNamesTheGroup) {
    Grant(true);
    TGrupHolder form(NewForm());
    // The catalogue is shared beyond this test, so the real definition is copied by value before a
    // failing one is registered under the same name, and is put back after the save.
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TProcDef saved = *cat.Find("SP_MAIL_GRUP_INSERT");
    TProcDef failing = saved;
    // The body writes a row before it raises. Without that row an empty table would prove nothing
    // about the rollback.
    failing.Body = [](TProcContext &ctx) {
        ctx.Conn.Exec("INSERT INTO TBL_MAIL_GRUP (GRUPADI) VALUES ('YARIM')").finish();
        ctx.Raise("Grup tablosu kilitli");
    };
    cat.Register(failing);
    form->btnNew->click();
    form->edtGrupAdi->setText("Bayiler");
    // The result is kept so that the real procedure is back in place before anything is checked.
    const bool ok = form->btnSaveClick();
    cat.Register(saved);
    EXPECT_FALSE(ok);
    // The text passed to Raise reaches the user unchanged, after the card's own line and the "Hata
    // : " prefix.
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Grup Kaydedilemedi.!\r\nHata : Grup tablosu kilitli"));
    EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
    EXPECT_TRUE(Groups().isEmpty());
    // The typed name stays on the card for another try, and the failed save leaves no transaction
    // open.
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("Bayiler"));
    EXPECT_FALSE(conn->InTransaction());
}

// A group no address names goes; one still named stays, and the refusal
// says what names it.
TEST_P(MailGrupTanim, DeleteRemovesAnUnusedGroupWithoutAChangeLogRow) {
    Grant(true);
    const qint64 used = AddGroup("Müşteriler");
    AddGroup("Bayiler");
    // One address now names the first group. "Bayiler" is unused and was added last, so the card
    // opens on it and the first delete hits it.
    CallProc(*conn, "SP_MAIL_LIST_INSERT;1", {{"@EMAIL", "a@ornek.com"}, {"@GRUPID", used}});
    TGrupHolder form(NewForm());
    // Answers yes to the delete question; the answer is given again before the second delete.
    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(Groups(), QStringList{"Müşteriler"});
    // The card has moved to the remaining group, so the next click on delete aims at the one in
    // use without any navigation.
    EXPECT_EQ(form->edtID->text().toLongLong(), used);
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    EXPECT_FALSE(form->btnLog->isEnabled());

    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(Groups(), QStringList{"Müşteriler"});
    // The refusal counts the uses: one address naming the group gives "1 Mail Tanımı".
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Kayıt Silinemedi.!\r\nHata : Kayıt Kullanımda Olduğu İçin "
                             "Silinemez.!\r\nKullanıldığı Yerler : 1 Mail Tanımı"));
}

TEST_P(MailGrupTanim, TheLookupHandsTheChosenGroupToTheCaller) {
    AddGroup("Müşteriler");
    const qint64 second = AddGroup("Bayiler");
    TfrmlstGrupMail list(nullptr, conn.get());
    // The list is never shown here, so it is created by hand before its grid is read.
    list.EnsureCreated();
    EXPECT_EQ(list.objectName(), QStringLiteral("frmlstGrupMail"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Mail Grup Listesi"));
    EXPECT_EQ(list.grdList->VisibleFields(), QStringList{"GRUPADI"});
    // The column is found by field name, and a negative index means the field is missing, so that
    // is ruled out before the heading is read.
    const int column = list.grdList->ColumnOfField("GRUPADI");
    ASSERT_GE(column, 0);
    EXPECT_EQ(list.grdList->Model()->headerData(column, Qt::Horizontal).toString(),
              QStringLiteral("Grup Adı"));
    ASSERT_EQ(list.grdList->RowCount(), 2);

    QLineEdit edtGrupID;
    QLineEdit edtGrupAdi;
    // Each edit is paired with the field it receives: the first takes ID, the second GRUPADI.
    list.SetParameters(&edtGrupID, "ID", &edtGrupAdi, "GRUPADI");
    // Row 1 is the second group, so a lookup that merely handed over its first row would fail.
    list.grdList->FocusRow(1, true);
    list.Confirm();
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
    EXPECT_EQ(edtGrupID.text().toLongLong(), second);
    EXPECT_EQ(edtGrupAdi.text(), QStringLiteral("Bayiler"));
}

TEST_P(MailGrupTanim, TheRegistryOpensTheCardOnTheCompanyConnection) {
    Grant(true);
    AddGroup("Müşteriler");
    // OpenForm takes no connection, so the module's own one is pointed at the test database and
    // opened before the registry is asked for the card.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterMailForms();
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmMailGrupTanim");
    auto *form = qobject_cast<TfrmMailGrupTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("Müşteriler"));
    // The card goes before its connection is closed. The QPointer would be null had the card
    // already been destroyed, and the delete then does nothing.
    delete opened.data();
    module.connDB->Close();
}

// Each backend's name becomes the suffix of its tests, so a failure shows which one it came from.
INSTANTIATE_TEST_SUITE_P(Backends, MailGrupTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
