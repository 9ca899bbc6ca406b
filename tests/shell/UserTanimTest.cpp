/*
 * Drives the user and user group forms through their own buttons and fields, once for each backend
 * in the test list, and checks the outcome in the prompts shown and in the table rows. The fixture
 * seeds branches, cash boxes, banks, a group, an administrator and catalogue actions; a scripted
 * prompt then answers the questions and modal lists a form opens. Answers must be queued before
 * the click that asks for them. The current user, the action list, the login-row hook and the
 * selected user ID are global, so the fixture sets or clears them around each test. Forms borrow
 * the fixture's connection and must be deleted before it.
 */
#include "shell/UserTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/Password.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "shell/Login.h"
#include "shell/LoginRow.h"
#include "shell/UserAdminForms.h"
#include "shell/UserAktifList.h"
#include "shell/UserGrupTanim.h"
#include "shell/UserRights.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The branches are real rows of their own table, with the IDs the cash boxes
// and banks below share.
void AddBranches(TConnection &AConn) {
    // The IDs have gaps, so a mix-up of a row's position with its ID shows: position 1 holds ID 7,
    // position 2 holds ID 12.
    for (const auto &[id, name] :
         {std::pair{3, "MERKEZ"}, std::pair{7, "YEDİ"}, std::pair{12, "ONİKİ"}})
        AConn
            .Exec(QStringLiteral("INSERT INTO TBL_SUBE_MAIN (ID, SUBEKODU, SUBEADI, ISMERKEZ, "
                                 "POSURUNISIMTIPI) VALUES (?, ?, ?, ?, 0)"),
                  {id, QString::number(id), QString::fromUtf8(name), false})
            .finish();
}

// Three cash boxes and three banks, real rows with the branches' IDs, so that
// a ticked list reads as the branches' does.
void AddCashBoxesAndBanks(TConnection &AConn) {
    // The currency and the types are created first because the cash box and bank rows below carry
    // their IDs.
    const qint64 doviz =
        CallProc(AConn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
    const qint64 depo = AddDepo(AConn, {"D", 3});
    const qint64 kasaTip = CallProc(AConn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}});
    const qint64 hesapTip =
        CallProc(AConn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
    for (const auto &[id, name] :
         {std::pair{3, "MERKEZ"}, std::pair{7, "YEDİ"}, std::pair{12, "ONİKİ"}}) {
        // A direct INSERT lets the row take a chosen ID; the procedures called above hand an ID
        // back instead.
        AConn
            .Exec(QStringLiteral("INSERT INTO TBL_KASA_MAIN (ID, KASAKODU, KASAADI, DEPOID, "
                                 "DOVIZID, TIPID, BAKIYE) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                  {id, QString::number(id), QString::fromUtf8(name), depo, doviz, kasaTip})
            .finish();
        AConn
            .Exec(QStringLiteral("INSERT INTO TBL_BANKA_MAIN (ID, BANKAKODU, BANKAADI, HESAPNO, "
                                 "HESAPTIPID, DOVIZID, HESAPGECISGUNU, TAKSITSAYISI, "
                                 "KOMISYONORANI, BAKIYE) VALUES (?, ?, ?, '1', ?, ?, 0, 0, 0, 0)"),
                  {id, QString::number(id), QString::fromUtf8(name), hesapTip, doviz})
            .finish();
    }
}

// Owns a form for the length of a test. QPointer becomes null if the form is deleted elsewhere
// first, and deleting null does nothing, so the destructor cannot delete it twice. After such a
// deletion operator-> gives null.
template <class TForm> struct THolder {
    QPointer<TForm> Form;
    explicit THolder(TForm *AForm) : Form(AForm) {}
    ~THolder() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
    TForm *get() const { return Form.data(); }
};

class UserTanimTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its temporary folders.
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // User-scope INI settings go to the temporary folder, away from the real profile of
        // whoever runs the tests. Qt applies the path only to QSettings objects created
        // afterwards, so this has to come before the first form.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        AddBranches(*conn);
        AddCashBoxesAndBanks(*conn);
        // The group must exist before the first NewUser call, which reads grupId.
        grupId = CallProc(*conn, "SP_USER_GRUP_INSERT;1", {{"@GRUPADI", "MERKEZ"}});
        adminId = NewUser("ADMIN", "Yönetici", "admin-1", true);
        // The connection's session and the global CurrentUser must name the same person, and the
        // ID is known only after the insert.
        conn->Session().UserID = int(adminId);
        CurrentUser = std::make_unique<TUser>(int(adminId), "ADMIN", "", "Yönetici", true);
        for (const char *form :
             {"frmUserTanim", "frmUserGrupTanim", "frmUserHakTanim", "frmUserOzelYetkiTanim"}) {
            // The action belongs to the owner member and dies with the fixture. The catalogue
            // receives plain pointers, which is why TearDown empties it before the members are
            // destroyed.
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(QLatin1String(form));
            action->fFormID = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", form}}));
            actions << action;
        }
        ActionList().Assign(actions);
        // The hook is kept for TearDown and then emptied, so that saves here pass without a login
        // row. The test that needs the check installs its own.
        savedCheck = Hooks().Session.LoginRowCheck.Function();
        Hooks().Session.LoginRowCheck = nullptr;
    }
    void TearDown() override {
        // This also drops a check installed by a test, whose lambda refers to local variables that
        // no longer exist by now.
        Hooks().Session.LoginRowCheck = savedCheck;
        ActionList().Assign({});
        CurrentUser.reset();
        SelectedUserID = 0;
    }

    // A stock to assign: an assignment names a stock that exists.
    qint64 NewStok(int ANo) {
        // Code and name both come from ANo, so 11 gives S11 and "Stok 11"; different numbers give
        // different codes. The result is the database's ID, which need not equal ANo.
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", QStringLiteral("S%1").arg(ANo)},
                         {"@STOKADI", QStringLiteral("Stok %1").arg(ANo)}});
    }
    // Adds an active user through the procedure, past the form's checks, and returns its ID. The
    // password is hashed here, before the call, so that VerifyLogin can later accept the plain
    // text. The user gets only branch, cash box and bank 3, unlike one made with New on the form,
    // where everything is ticked.
    qint64 NewUser(const QString &ACode, const QString &AName, const QString &APassword,
                   bool AAdmin = false) {
        return CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                        {{"@USERCODE", ACode},
                         {"@DESCRIPTION", AName},
                         {"@PASSWORD", HashPassword(APassword)},
                         {"@ADMIN", AAdmin},
                         {"@AKTIF", true},
                         {"@GRUPID", grupId},
                         {"@SUBEIDS", "3"},
                         {"@KASAIDS", "3"},
                         {"@BANKAIDS", "3"}});
    }
    // The form has no parent, so the caller must delete it, normally by wrapping it in a THolder.
    TfrmUserTanim *NewForm() { return new TfrmUserTanim(nullptr, conn.get()); }
    // A new user filled in so that every check passes.
    void FillValid(TfrmUserTanim &AForm) {
        // New comes first because it resets the form: fields set before it would be lost. It also
        // ticks every branch, cash box and bank, so this helper need not touch the lists, even
        // after a test has unticked them.
        AForm.btnNewClick();
        AForm.edtUserCode->setText("MEHMET");
        AForm.edtDescription->setText("Mehmet Yılmaz");
        AForm.edtPassword->setText("gizli-42");
        // Both the ID and the name are filled, as a choice from the group list would do. The save
        // check looks at the ID: clearing that alone is enough for a refusal.
        AForm.edtGrupID->setText(QString::number(grupId));
        AForm.edtGrupAdi->setText("MERKEZ");
    }
    // Lists answer with the row whose field has the value.
    void PickInLists(const QString &AField, const QVariant &AValue) {
        // The field and value are captured by copy because the script runs later, when a form
        // opens its list. It stays in force for later modals too, until another script replaces
        // it.
        Scripted().AnswerEveryModal([AField, AValue](QDialog &AModal) {
            // The cast is unchecked, so use this helper only where the next modal is a list form
            // derived from TfrmlstMain.
            auto &AList = static_cast<TfrmlstMain &>(AModal);
            AList.EnsureCreated();
            AList.OpenList();
            // Values are compared as text, so a number in the list matches whatever type the test
            // passes. The first matching row wins.
            for (int i = 0; i < AList.grdList->RowCount(); ++i)
                if (AList.grdList->Model()->Value(i, AField).toString() == AValue.toString()) {
                    AList.grdList->FocusRow(i, true);
                    AList.Confirm();
                    return int(QDialog::Accepted);
                }
            // Without a match the list closes as if cancelled, so the test fails on its own
            // expectation instead of going on with a wrong row.
            return int(QDialog::Rejected);
        });
    }
    QString Stored(qint64 AID, const char *AColumn) {
        TQuery q(conn.get());
        // A column name cannot be a bound parameter, so it goes into the SQL text; pass literals
        // only.
        q.SetSQL(QStringLiteral("SELECT %1 FROM TBL_USER_MAIN WHERE ID = :ID")
                     .arg(QLatin1String(AColumn)));
        q.Bind("ID", AID);
        q.Open();
        return q.Eof() ? QStringLiteral("<none>") : q.FieldByName(AColumn).AsString();
    }
    TScriptedPrompt &Scripted() { return prompt.Scripted(); }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    // Members are destroyed in reverse order, so the connection declared after the database closes
    // before the database goes away.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 grupId = 0, adminId = 0;
    QObject owner;
    QList<TKemviraAction *> actions;
    TLoginRowCheck savedCheck;
};

TEST_P(UserTanimTest, ANewUserStartsActiveWithEveryBranchCashBoxAndBankTicked) {
    THolder<TfrmUserTanim> form(NewForm());
    // Only the first 19 characters, the length of the expected words, are compared, so the title
    // may carry more text after them.
    EXPECT_EQ(form->windowTitle().left(19), QStringLiteral("Kullanıcı Tanımları"));
    form->btnNewClick();
    EXPECT_TRUE(form->edtID->text().isEmpty());
    EXPECT_TRUE(form->cbAktif->isChecked());
    EXPECT_FALSE(form->cbAdmin->isChecked());
    EXPECT_FALSE(form->cbIsProgramUpdate->isChecked());
    // CheckedIDs gives the IDs in list order as text, so all three seeded lists must read 3, 7,
    // 12.
    for (TUserCheckList *list : {form->cbxSube, form->cbxKasa, form->cbxBanka}) {
        EXPECT_EQ(list->CheckedIDs(), QStringList({"3", "7", "12"}))
            << list->objectName().toStdString();
        // Item 1 is the second row, ID 7, shown as the name followed by the ID in brackets.
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("YEDİ(7)"));
    }
    // With nothing ticked the box shows a fixed phrase instead of an empty text.
    form->cbxKasa->CheckAll(false);
    EXPECT_EQ(form->cbxKasa->DisplayText(), QStringLiteral("SEÇİM YAPILMAMIŞ"));
}

// Each case starts from a valid form and breaks it in one or more places. Where several things are
// broken, the expected refusal shows which check runs first; only one message may appear.
TEST_P(UserTanimTest, TheSaveChecksRefuseInTheirOrderAndWriteNothing) {
    struct TCase {
        const char *Name;
        std::function<void(TfrmUserTanim &)> Spoil;
        const char *Refusal;
    };
    const std::vector<TCase> cases{
        {"no branch", [](TfrmUserTanim &f) { f.cbxSube->CheckAll(false); },
         "Şube Seçimi Yapılmamış"},
        {"no cash box", [](TfrmUserTanim &f) { f.cbxKasa->CheckAll(false); },
         "Kasa Seçimi Yapılmamış"},
        {"no bank", [](TfrmUserTanim &f) { f.cbxBanka->CheckAll(false); },
         "Banka Seçimi Yapılmamış"},
        {"nothing ticked: the branch comes first",
         [](TfrmUserTanim &f) {
             for (TUserCheckList *l : {f.cbxSube, f.cbxKasa, f.cbxBanka})
                 l->CheckAll(false);
         },
         "Şube Seçimi Yapılmamış"},
        {"code of spaces", [](TfrmUserTanim &f) { f.edtUserCode->setText("   "); },
         "Kullanıcı Kodu Boş Geçilemez.!"},
        {"no code and no name",
         [](TfrmUserTanim &f) {
             // Both fields are empty but only the code is reported, so the code is checked before
             // the name.
             f.edtUserCode->clear();
             f.edtDescription->clear();
         },
         "Kullanıcı Kodu Boş Geçilemez.!"},
        {"no name", [](TfrmUserTanim &f) { f.edtDescription->setText("  "); },
         "Kullanıcı Adı Boş Geçilemez.!"},
        {"new user without password", [](TfrmUserTanim &f) { f.edtPassword->clear(); },
         "Şifre Boş Geçilemez.!"},
        {"no group", [](TfrmUserTanim &f) { f.edtGrupID->clear(); },
         "Grup Bilgisi Boş Geçilemez.!"},
        {"no password and no group",
         [](TfrmUserTanim &f) {
             // The password is reported here, so it is checked before the group.
             f.edtPassword->clear();
             f.edtGrupID->clear();
         },
         "Şifre Boş Geçilemez.!"},
    };
    THolder<TfrmUserTanim> form(NewForm());
    // Taken once before the loop, so a row written by any refused case would show in that case and
    // in those after it.
    const int before = CountRows(*conn, "TBL_USER_MAIN");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Without clearing, the count of error boxes below would include those of the earlier
        // cases.
        Scripted().ClearCalls();
        FillValid(*form.get());
        c.Spoil(*form.get());
        EXPECT_FALSE(form->btnSaveClick());
        // Fatal on purpose: the last message says something about this case only if exactly one
        // box was shown.
        ASSERT_EQ(Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_EQ(Scripted().LastMessage(), QString::fromUtf8(c.Refusal));
        EXPECT_EQ(CountRows(*conn, "TBL_USER_MAIN"), before);
    }
    // The same form saves once nothing is spoiled.
    FillValid(*form.get());
    // One row more than before the loop: the ten refusals wrote nothing, and they left nothing in
    // the form that blocks a good save.
    EXPECT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_USER_MAIN"), before + 1);
}

// Before the company has branches, cash boxes or banks there is nothing to
// tick, and users can still be saved.
TEST_P(UserTanimTest, EmptyBranchCashBoxAndBankListsDoNotStopTheSave) {
    THolder<TfrmUserTanim> form(NewForm());
    FillValid(*form.get());
    // clear() removes the items themselves, whereas CheckAll(false) leaves them unticked. The save
    // accepts an empty list but refuses a filled one with no tick. This follows FillValid so that
    // New cannot undo it.
    for (TUserCheckList *list : {form->cbxSube, form->cbxKasa, form->cbxBanka})
        list->clear();
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    // After a save the form stays on the user, and edtID holds the new row's ID.
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(Stored(id, "SUBEIDS").isEmpty());
}

TEST_P(UserTanimTest, ASavedUserIsStoredAndReadBack) {
    THolder<TfrmUserTanim> form(NewForm());
    FillValid(*form.get());
    // Item 1 is ID 7. Unticking it leaves 3 and 12, stored as "3,12"; the untouched cash boxes
    // stay "3,7,12", and CheckOnly leaves the banks at "12".
    form->cbxSube->item(1)->setCheckState(Qt::Unchecked);
    form->cbxBanka->CheckOnly({"12"});
    form->cbAdmin->setChecked(true);
    form->cbIsProgramUpdate->setChecked(true);
    form->edtTelefon->setText("0212 555 00 00");
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    EXPECT_EQ(module.AlertOk()->ShownCount(), 1);
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Stored(id, "SUBEIDS"), QStringLiteral("3,12"));
    EXPECT_EQ(Stored(id, "KASAIDS"), QStringLiteral("3,7,12"));
    EXPECT_EQ(Stored(id, "BANKAIDS"), QStringLiteral("12"));
    // The two checks together show that the column holds a hash: it differs from the typed text,
    // yet the typed text verifies against it.
    EXPECT_NE(Stored(id, "PASSWORD"), QStringLiteral("gizli-42"));
    EXPECT_TRUE(VerifyPassword(Stored(id, "PASSWORD"), "gizli-42"));

    // A second form is used so that the values below must come from the database and cannot be
    // left over from typing.
    THolder<TfrmUserTanim> again(NewForm());
    again->FindID(QString::number(id));
    EXPECT_EQ(again->edtUserCode->text(), QStringLiteral("MEHMET"));
    EXPECT_EQ(again->edtDescription->text(), QStringLiteral("Mehmet Yılmaz"));
    // The password field stays empty on loading, since only the hash is stored. For an existing
    // user an empty field means that the password is kept.
    EXPECT_TRUE(again->edtPassword->text().isEmpty());
    EXPECT_TRUE(again->cbAdmin->isChecked());
    EXPECT_TRUE(again->cbIsProgramUpdate->isChecked());
    EXPECT_EQ(again->edtGrupAdi->text(), QStringLiteral("MERKEZ"));
    EXPECT_EQ(again->edtTelefon->text(), QStringLiteral("0212 555 00 00"));
    EXPECT_EQ(again->cbxSube->CheckedIDs(), QStringList({"3", "12"}));
    EXPECT_EQ(again->cbxBanka->CheckedIDs(), QStringList({"12"}));
}

TEST_P(UserTanimTest, AnEmptyPasswordKeepsTheHashAndANewOneReplacesIt) {
    const qint64 id = NewUser("AYSE", "Ayşe", "eski-sifre");
    // The hash is compared as text, so the save must leave the column as it was; a fresh hash of
    // the same password is not what is asked for.
    const QString oldHash = Stored(id, "PASSWORD");
    THolder<TfrmUserTanim> form(NewForm());
    form->FindID(QString::number(id));
    ASSERT_EQ(form->edtUserCode->text(), QStringLiteral("AYSE"));
    form->edtDescription->setText("Ayşe Kaya");
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    EXPECT_EQ(Stored(id, "DESCRIPTION"), QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(Stored(id, "PASSWORD"), oldHash);
    EXPECT_TRUE(VerifyLogin(*conn, "AYSE", "eski-sifre").has_value());

    form->edtPassword->setText("yeni-sifre");
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    // The field is emptied after the save, so a further save from this form falls under the keep
    // rule again.
    EXPECT_TRUE(form->edtPassword->text().isEmpty());
    EXPECT_FALSE(VerifyLogin(*conn, "AYSE", "eski-sifre").has_value());
    EXPECT_TRUE(VerifyLogin(*conn, "AYSE", "yeni-sifre").has_value());

    // The procedure keeps the hash for any caller that sends an empty one.
    CallProc(*conn, "SP_USER_MAIN_UPDATE;1", {{"@ID", id}, {"@PASSWORD", ""}, {"@TELEFON", "1"}});
    EXPECT_TRUE(VerifyLogin(*conn, "AYSE", "yeni-sifre").has_value());
}

TEST_P(UserTanimTest, ARemovedLoginRowRefusesTheNextSave) {
    // The login row has to be written first: the check installed below compares against this
    // session.
    const TLoginSession session =
        WriteLoginRow(*conn, int(adminId), TWorkstation{"10.0.0.5", "PC1"});
    // The lambda refers to this test's local session. The form is declared later and so is
    // destroyed earlier, which means no form outlives what the hook refers to.
    Hooks().Session.LoginRowCheck = [&](const QString &AWords) {
        return CheckLoginRow(*conn, int(adminId), session, "10.0.0.5", AWords);
    };
    const qint64 id = NewUser("AYSE", "Ayşe", "sifre-1");
    THolder<TfrmUserTanim> form(NewForm());
    form->FindID(QString::number(id));
    form->edtDescription->setText("Ayşe Kaya");
    // This save shows that the check passes while the login row exists; without it, the refusal
    // below could have another cause.
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();

    LogUserOff(*conn, int(adminId));
    Scripted().ClearCalls();
    form->edtDescription->setText("Başka Ad");
    EXPECT_FALSE(form->btnSaveClick());
    // The form hands its own words to the hook through AWords, and the message is built around
    // them.
    EXPECT_EQ(Scripted().LastMessage(), LoggedOffMessage("KAYIT İŞLEMİ YAPILAMAZ.!!!"));
    // The value is that of the first save, so the second one stopped before writing.
    EXPECT_EQ(Stored(id, "DESCRIPTION"), QStringLiteral("Ayşe Kaya"));
}

TEST_P(UserTanimTest, TheOtherPagesNeedALoadedUser) {
    THolder<TfrmUserTanim> form(NewForm());
    form->btnNewClick();
    // With no user loaded, the change of page is answered with a message and the form goes back to
    // page 0.
    form->pgMain->setCurrentWidget(form->tbsStok);
    EXPECT_EQ(form->pgMain->currentIndex(), 0);
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Kullanıcı Seçimi Yapılmamış.!"));

    form->FindID(QString::number(adminId));
    Scripted().ClearCalls();
    form->pgMain->setCurrentWidget(form->tbsStok);
    EXPECT_EQ(form->pgMain->currentWidget(), form->tbsStok);
    // Save on the stocks page does nothing.
    const QString changed = Stored(adminId, "CHANGEDATE");
    // The result is false but no prompt appears: false alone does not mean that a message was
    // shown.
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_TRUE(Scripted().Calls().empty());
    EXPECT_EQ(Stored(adminId, "CHANGEDATE"), changed);
}

TEST_P(UserTanimTest, TheDefaultsAreCheckedInOrderSavedAndReadBack) {
    const qint64 id = NewUser("AYSE", "Ayşe", "sifre-1");
    THolder<TfrmUserTanim> form(NewForm());
    form->FindID(QString::number(id));
    form->pgMain->setCurrentWidget(form->tbsDefaults);
    ASSERT_EQ(form->pgMain->currentWidget(), form->tbsDefaults);

    struct TCase {
        QLineEdit *Left; // the first choice left empty
        const char *Refusal;
    };
    const std::vector<TCase> cases{{form->edtDepoID, "Depo Kodu Boş Geçilemez.!"},
                                   {form->edtDovizID, "Döviz Kodu Boş Geçilemez.!"},
                                   {form->edtKasaID, "Kasa Kodu Boş Geçilemez.!"},
                                   {form->edtBankaID, "Banka Kodu Boş Geçilemez.!"}};
    QList<QLineEdit *> ids{form->edtDepoID, form->edtDovizID, form->edtKasaID, form->edtBankaID};
    // Case i fills the choices before it and leaves the rest empty. For i = 2 the depot and
    // currency hold 5 while cash box and bank are empty, and the cash box must be the one
    // reported.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Refusal);
        // On this page New clears the defaults and keeps the user, so each round starts with all
        // four choices empty.
        form->btnNewClick();
        EXPECT_EQ(form->edtID->text().toLongLong(), id) << "New on this page keeps the user";
        // Everything after the empty choice is empty too: the order decides.
        for (size_t k = 0; k < i; ++k)
            ids[int(k)]->setText("5");
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(Scripted().LastMessage(), QString::fromUtf8(cases[i].Refusal));
    }
    EXPECT_EQ(CountRows(*conn, "TBL_USER_DEFAULTS"), 0);

    for (QLineEdit *e : ids)
        e->setText("5");
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    ASSERT_EQ(CountRows(*conn, "TBL_USER_DEFAULTS"), 1);
    // edtDefaultsID holds the ID of the defaults row, apart from the user's ID in edtID. The later
    // saves update this row, and the count stays at 1.
    const qint64 row = form->edtDefaultsID->text().toLongLong();
    ASSERT_GT(row, 0);
    TQuery q(conn.get());
    q.SetSQL("SELECT USERID, DEPOID, CARIID FROM TBL_USER_DEFAULTS");
    q.Open();
    EXPECT_EQ(q.FieldByName("USERID").AsLargeInt(), id);
    // The account is optional: left empty it is stored as null and no refusal follows.
    EXPECT_TRUE(q.FieldByName("CARIID").IsNull());

    const qint64 cari =
        CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C9"}, {"@CARIADI", "Dokuz"}});
    form->edtCariID->setText(QString::number(cari));
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    // Closing and opening runs the same statement again; until then the query still holds the
    // earlier result.
    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldByName("CARIID").AsLargeInt(), cari);
    // Delete in the account code empties the account, and the save takes it off the row.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key goes to the code field, yet it is the hidden-value field edtCariID that must empty,
    // because the save takes the account from there.
    QApplication::sendEvent(form->edtCariKodu, &del);
    EXPECT_TRUE(form->edtCariID->text().isEmpty());
    ASSERT_TRUE(form->btnSaveClick());
    q.Close();
    q.Open();
    EXPECT_TRUE(q.FieldByName("CARIID").IsNull());
    EXPECT_EQ(CountRows(*conn, "TBL_USER_DEFAULTS"), 1);

    Scripted().AnswerQuestion(true);
    // Delete acts on the page that is open: here it removes the defaults row.
    form->btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_USER_DEFAULTS"), 0);
    EXPECT_TRUE(form->edtDefaultsID->text().isEmpty());
}

TEST_P(UserTanimTest, RemovingStocksIsAllOrNothingAndEscStopsIt) {
    const qint64 id = NewUser("AYSE", "Ayşe", "sifre-1");
    const int kRows = 40;
    qint64 first = 0;
    for (int i = 1; i <= kRows; ++i) {
        const qint64 stok = NewStok(i);
        // Keeps the ID of the first stock only; zero means none has been kept yet.
        first = first ? first : stok;
        CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", id}, {"@STOKID", stok}});
    }
    // Assigning an assigned stock again adds no row.
    CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", id}, {"@STOKID", first}});
    // There were 41 calls for 40 different stocks, so 40 rows are expected.
    ASSERT_EQ(CountRows(*conn, "TBL_USER_STOK"), kRows);

    THolder<TfrmUserTanim> form(NewForm());
    form->FindID(QString::number(id));
    form->pgMain->setCurrentWidget(form->tbsStok);
    ASSERT_EQ(form->grdStok->RowCount(), kRows);
    form->grdStok->selectAll();
    ASSERT_EQ(int(form->grdStok->SelectedRows().size()), kRows);

    // Esc held during the run, and Yes to stopping: every row stays.
    Scripted().AnswerQuestion(true); // remove?
    // Answers are used up in the order they are queued: the first goes to the removal question,
    // the second to the question about stopping.
    Scripted().AnswerQuestion(true); // stop?
    // postEvent leaves the key in the queue until the removal run processes events; sendEvent
    // would deliver it before the run begins. Qt's queue deletes the event, so it must be created
    // with new.
    QApplication::postEvent(form->grdStok,
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // A stopped run returns false, and all 40 rows must still be there, whatever had been removed
    // by the time Esc was handled.
    EXPECT_FALSE(form->RemoveAssigned(true));
    EXPECT_TRUE(Scripted().Contains("Silme İşlemi durdurulsun mu ?"));
    EXPECT_EQ(CountRows(*conn, "TBL_USER_STOK"), kRows);
    EXPECT_EQ(form->grdStok->RowCount(), kRows);
    // A stopped run must hand the grid back in a usable state.
    EXPECT_TRUE(form->grdStok->isEnabled());

    // No to the question leaves the rows; Yes removes only the selected ones.
    Scripted().AnswerQuestion(false);
    form->grdStok->selectAll();
    form->btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_USER_STOK"), kRows);
    // The earlier selection of all rows is cleared first, so that focusing row 0 leaves one row
    // selected and the count drops from 40 to 39.
    form->grdStok->clearSelection();
    form->grdStok->FocusRow(0, true);
    Scripted().AnswerQuestion(true);
    form->btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_USER_STOK"), kRows - 1);
    EXPECT_EQ(form->grdStok->RowCount(), kRows - 1);
    // Zero left over means that each of the queued answers met a question.
    EXPECT_EQ(Scripted().UnusedAnswers(), 0);
}

// Marking a further row moves the grid's current row; the rows marked before
// stay marked, and the removal takes exactly those.
TEST_P(UserTanimTest, RowsMarkedOneByOneAreRemovedTogether) {
    const qint64 id = NewUser("AYSE", "Ayşe", "sifre-1");
    for (int i = 1; i <= 4; ++i)
        CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", id}, {"@STOKID", NewStok(i)}});
    THolder<TfrmUserTanim> form(NewForm());
    form->FindID(QString::number(id));
    form->pgMain->setCurrentWidget(form->tbsStok);
    ASSERT_EQ(form->grdStok->RowCount(), 4);
    QItemSelectionModel *selection = form->grdStok->selectionModel();
    form->grdStok->FocusRow(0, true);
    // Select without Clear adds a row to the selection while setCurrentIndex moves the current
    // row, which is the situation under test.
    for (int row : {1, 3})
        selection->setCurrentIndex(form->grdStok->model()->index(row, 1),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(form->grdStok->SelectedRows(), (std::vector<int>{0, 1, 3}));
    Scripted().AnswerQuestion(true);
    form->btnDeleteClick();
    ASSERT_EQ(form->grdStok->RowCount(), 1);
    // Rows 0, 1 and 3 were S1, S2 and S4, so the one left is S3.
    EXPECT_EQ(form->grdStok->Model()->Value(0, "STOKKODU").toString(), QStringLiteral("S3"));
}

TEST_P(UserTanimTest, ADatabaseRefusalRollsTheNewUserBackWithItsRightsRows) {
    // Takes the code that FillValid will type, under another name, so the clash lies in the code.
    // The form's own checks pass and the refusal comes from the database.
    NewUser("MEHMET", "Başka Mehmet", "sifre-1");
    const int users = CountRows(*conn, "TBL_USER_MAIN");
    // Both counts are taken after NewUser, so any rows it added are already included.
    const int rights = CountRows(*conn, "TBL_USER_PERMISSION");
    THolder<TfrmUserTanim> form(NewForm());
    FillValid(*form.get()); // the same code again
    EXPECT_FALSE(form->btnSaveClick());
    ASSERT_EQ(Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_TRUE(Scripted().LastMessage().startsWith("Kullanıcı Kaydedilemedi.!\r\nHata : "))
        << Scripted().LastMessage().toStdString();
    // The message must be longer than its fixed beginning, meaning that the cause of the error
    // follows it.
    EXPECT_GT(Scripted().LastMessage().size(),
              QStringLiteral("Kullanıcı Kaydedilemedi.!\r\nHata : ").size());
    EXPECT_EQ(CountRows(*conn, "TBL_USER_MAIN"), users);
    EXPECT_EQ(CountRows(*conn, "TBL_USER_PERMISSION"), rights);
    // The connection is shared, so a transaction left open would take in whatever runs on it next.
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(form->edtUserCode->text(), QStringLiteral("MEHMET"))
        << "the form keeps what was typed";
}

TEST_P(UserTanimTest, StocksAreAssignedFromTheStockListAndFoundInTheUsersList) {
    for (const char *kod : {"S1", "S2", "S3"})
        conn->Exec("INSERT INTO TBL_STOK_MAIN (STOKKODU, STOKADI) VALUES (?, ?)",
                   {QString::fromLatin1(kod), QStringLiteral("Stok ") + QLatin1String(kod)})
            .finish();
    auto stokId = [&](const char *kod) {
        TQuery q(conn.get());
        q.SetSQL("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = :K");
        q.Bind("K", QString::fromLatin1(kod));
        q.Open();
        return q.FieldByName("ID").AsLargeInt();
    };
    const qint64 id = NewUser("AYSE", "Ayşe", "sifre-1");
    THolder<TfrmUserTanim> form(NewForm());
    form->btnNewClick();
    form->btnStokSecimi->click();
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Kullanıcı Seçimi Yapılmamış.!"));

    form->FindID(QString::number(id));
    form->pgMain->setCurrentWidget(form->tbsStok);
    // The list hands back two rows; No adds nothing, Yes adds both.
    Scripted().AnswerEveryModal([](QDialog &AModal) {
        auto &AList = static_cast<TfrmlstMain &>(AModal);
        AList.EnsureCreated();
        AList.OpenList();
        // selectRow replaces the selection and the next call adds row 2 to it, so S1 and S3 are
        // chosen. S2 is left out for the failing search further down.
        AList.grdList->selectRow(0);
        AList.grdList->selectionModel()->select(AList.grdList->model()->index(2, 0),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
        AList.Confirm();
        return int(QDialog::Accepted);
    });
    Scripted().AnswerQuestion(false);
    form->btnNewClick();
    ASSERT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question).size(), 1u);
    // The number in the question is the count of rows chosen in the list.
    EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question)[0].text,
              QStringLiteral("2 Adet Ürünü Eklemek İstediğinizden Emin misiniz ?"));
    EXPECT_EQ(CountRows(*conn, "TBL_USER_STOK"), 0);
    Scripted().AnswerQuestion(true);
    // The same list script answers again, so only the reply to the question differs from the first
    // attempt.
    form->btnNewClick();
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Kayıt Tamamlandı.!"));
    ASSERT_EQ(form->grdStok->RowCount(), 2);
    EXPECT_EQ(form->grdStok->Model()->Value(0, "STOKKODU").toString(), QStringLiteral("S1"));
    EXPECT_EQ(form->grdStok->Model()->Value(1, "STOKADI").toString(), QStringLiteral("Stok S3"));

    // The search stands on the chosen stock, or warns when the user has not got it.
    PickInLists("STOKKODU", "S3");
    form->btnSearchClick();
    // S3 is third in the stock list but second among the user's stocks, so the search must go by
    // the stock and not by its position.
    EXPECT_EQ(form->grdStok->FocusedRow(), 1);
    // Searching for a stock must not change the globally selected user.
    EXPECT_EQ(SelectedUserID, 0);
    PickInLists("STOKKODU", "S2");
    form->btnSearchClick();
    EXPECT_EQ(Scripted().LastMessage(),
              QStringLiteral("Kullanıcıya Ait Stoklar İçinde Aradığınız Stok Bulunamadı.!"));
    // S2 does exist as a stock, so the warning was about the user not having it.
    EXPECT_NE(stokId("S2"), 0);
}

TEST_P(UserTanimTest, TheSearchOnTheFirstPageLoadsTheChosenUser) {
    const qint64 ayse = NewUser("AYSE", "Ayşe", "sifre-1");
    NewUser("ALI", "Ali", "sifre-2");
    THolder<TfrmUserTanim> form(NewForm());
    // The form opens on the user added last, so the search has to change the record to pass.
    ASSERT_EQ(form->edtUserCode->text(), QStringLiteral("ALI"));
    PickInLists("USERCODE", "AYSE");
    form->btnSearchClick();
    EXPECT_EQ(form->edtID->text().toLongLong(), ayse);
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Ayşe"));
}

TEST_P(UserTanimTest, CopyingNeedsAnotherUserAndCopiesOnTheDatabase) {
    const qint64 ayse = NewUser("AYSE", "Ayşe", "sifre-1");
    const qint64 ali = NewUser("ALI", "Ali", "sifre-2");
    QStringList ayses;
    // The two users' stocks do not overlap, so a copy that adds can be told from one that
    // replaces.
    for (int no : {11, 12, 13}) {
        const qint64 stok = NewStok(no);
        ayses << QString::number(stok);
        CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", ayse}, {"@STOKID", stok}});
    }
    const qint64 alis = NewStok(99);
    CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", ali}, {"@STOKID", alis}});
    THolder<TfrmUserTanim> form(NewForm());
    form->FindID(QString::number(ayse));

    // The loaded user is the source and the list gives the target; choosing the source again is
    // refused.
    PickInLists("ID", ayse);
    form->mnuStokKopyala->trigger();
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("İki Kullanıcı Aynı Olamaz.Ö"));

    PickInLists("ID", ali);
    Scripted().AnswerQuestion(false);
    form->mnuStokKopyala->trigger();
    ASSERT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question).size(), 1u);
    EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question)[0].text,
              QStringLiteral("Ayşe İsimli Kullanıcıya Ait Stokları Ali İsimli Kullanıcıya Atamak "
                             "İstiyor musunuz?"));
    TQuery q(conn.get());
    // The query is shared between calls, so it is closed before it gets new text. The fixed order
    // makes two users' lists comparable.
    auto stocksOf = [&](qint64 user) {
        q.Close();
        q.SetSQL("SELECT STOKID FROM TBL_USER_STOK WHERE USERID = :U ORDER BY STOKID");
        q.Bind("U", user);
        q.Open();
        QStringList ids;
        for (; !q.Eof(); q.Next())
            ids << q.FieldByName("STOKID").AsString();
        return ids;
    };
    EXPECT_EQ(stocksOf(ali), QStringList({QString::number(alis)}));
    Scripted().AnswerQuestion(true);
    form->mnuStokKopyala->trigger();
    // Ali ends with exactly Ayşe's three stocks and his own S99 is gone: the copy replaces and
    // does not merge.
    EXPECT_EQ(stocksOf(ali), stocksOf(ayse));
    EXPECT_EQ(stocksOf(ayse), ayses);
    EXPECT_EQ(module.AlertOk()->ShownCount(), 1);
}

TEST_P(UserTanimTest, TheRightsFormsNeedALoadedUser) {
    THolder<TfrmUserTanim> form(NewForm());
    form->btnNewClick();
    form->btnOzelYetki->click();
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Lütfen Bir Kullanıcı Seçin.!"));
    // A null instance shows that the rights form was never opened, beyond the message being shown.
    EXPECT_EQ(FormRegistry().Instance("frmUserOzelYetkiTanim"), nullptr);
    form->btnKullaniciHaklari->click();
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Lütfen Bir Kullanıcı Seçin.!"));
    EXPECT_EQ(FormRegistry().Instance("frmUserHakTanim"), nullptr);
    // Without an open users form the catalogue action has no user either.
    Scripted().ClearCalls();
    OpenUserHakTanim();
    EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Lütfen Bir Kullanıcı Seçin.!"));

    const qint64 ayse = NewUser("AYSE", "Ayşe", "sifre-1");
    form->FindID(QString::number(ayse));
    form->btnKullaniciHaklari->click();
    // A QPointer notices if the form goes away on its own, in which case the delete below does
    // nothing.
    QPointer<QWidget> rights = FormRegistry().Instance("frmUserHakTanim");
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(static_cast<TfrmUserHakTanim *>(rights.data())->EditedUserID(), ayse);
    // No THolder owns this form. Left alive, it would outlast the test and the connection the
    // fixture destroys.
    delete rights.data();
}

// ---------------------------------------------------------------------------
// User groups

class UserGrupTanimTest : public UserTanimTest {};

TEST_P(UserGrupTanimTest, TheGroupNameIsRequiredAndTheBrowseEndsOnTheLastGroup) {
    const qint64 second = CallProc(*conn, "SP_USER_GRUP_INSERT;1", {{"@GRUPADI", "KASA"}});
    THolder<TfrmUserGrupTanim> form(new TfrmUserGrupTanim(nullptr, conn.get()));
    // Spaces count as empty, as they do for the user's code and name.
    for (const char *name : {"", "   "}) {
        Scripted().ClearCalls();
        form->btnNewClick();
        form->edtGrupAdi->setText(QString::fromLatin1(name));
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Grup Adı Bilgisi Boş Geçilemez.!"));
    }
    // The two are the fixture's group and KASA, so neither refused save added one.
    EXPECT_EQ(CountRows(*conn, "TBL_USER_GRUP"), 2);

    form->FindID(QString::number(grupId));
    ASSERT_EQ(form->edtGrupAdi->text(), QStringLiteral("MERKEZ"));
    form->edtGrupAdi->setText("MERKEZ OFİS");
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    // After a save this form moves to the last group, while the users form stays on the saved
    // user. The renamed group is therefore checked in the table below.
    EXPECT_EQ(form->edtID->text().toLongLong(), second);
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("KASA"));
    TQuery q(conn.get());
    q.SetSQL("SELECT GRUPADI FROM TBL_USER_GRUP WHERE ID = :ID");
    q.Bind("ID", grupId);
    q.Open();
    EXPECT_EQ(q.FieldByName("GRUPADI").AsString(), QStringLiteral("MERKEZ OFİS"));

    // The users form picks a group from the group list.
    THolder<TfrmUserTanim> users(NewForm());
    users->btnNewClick();
    PickInLists("GRUPADI", "KASA");
    // The lookup opens the group list, which the script answers; the choice must fill both the ID
    // and the name.
    users->edtGrupAdi->OpenLookup();
    EXPECT_EQ(users->edtGrupID->text().toLongLong(), second);
    EXPECT_EQ(users->edtGrupAdi->text(), QStringLiteral("KASA"));
}

// Each test runs once per backend, and the backend's name becomes part of the test name.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, UserTanimTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// A derived fixture is a suite of its own: without this its tests would have no parameters to run
// with. The tests of the base fixture are not repeated here.
INSTANTIATE_TEST_SUITE_P(Backends, UserGrupTanimTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
