/*
 * Drives the shell's administration forms against a test database: automatic code definitions,
 * program settings, the user list and the error log. The fixture creates users and forms, grants
 * one user the rights and installs a scripted prompt that answers dialogs and records messages.
 * Tests call a form's click handlers directly, then compare its fields, the stored rows and the
 * recorded messages. CurrentUser, ActionList(), Hooks() and LoginUserListMode are shared by the
 * whole process, so TearDown puts them back before the next test.
 */
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "shell/AdminToolsForms.h"
#include "shell/ErrorLog.h"
#include "shell/Login.h"
#include "shell/LoginRow.h"
#include "shell/OtomatikKodTanim.h"
#include "shell/Password.h"
#include "shell/PrintTanim.h"
#include "shell/SettingsEditor.h"
#include "shell/UserAktifList.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The workstation LogIn writes into the login row; the user list has to show the same address and
// name.
const TWorkstation kKasa{QStringLiteral("10.0.0.31"), QStringLiteral("KASA-3")};
// A value distinctive enough that finding it in a log table or a message means it leaked there.
const QString kSecret = QStringLiteral("Gizli-7781");

// Deletes the form when the test ends. If the form was deleted earlier, the QPointer has become
// null and the delete does nothing; operator-> does not check for that, so the holder must not be
// used afterwards.
template <class TForm> struct THolder {
    QPointer<TForm> Form;
    explicit THolder(TForm *AForm) : Form(AForm) {}
    ~THolder() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
};

// Runs once per backend with a database of its own. The members are public because the refusal
// cases reach them from lambdas that get the fixture as an argument.
class AdminTools : public ::testing::TestWithParam<TTestBackend> {
public:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends user-scope INI settings to a temporary folder, so a run neither reads nor changes
        // the files of whoever starts it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // AYSE and ALI are active; the comparison in the last parameter makes PASIF the inactive
        // one. The procedure's return value is the new user's ID, kept by code in users.
        for (const char *code : {"AYSE", "ALI", "PASIF"})
            users[QString::fromLatin1(code)] =
                int(CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                             {{"@USERCODE", code},
                              {"@DESCRIPTION", QString::fromLatin1(code) + " Açıklama"},
                              {"@PASSWORD", HashPassword("x")},
                              {"@AKTIF", QString::fromLatin1(code) != "PASIF"}}));
        ayse = users.value("AYSE");
        // The connection's session and CurrentUser have to name the same user, the one who gets
        // the rights below.
        conn->Session().UserID = ayse;
        CurrentUser = std::make_unique<TUser>(ayse, "AYSE", "", "AYSE Açıklama", true);
        QList<TKemviraAction *> actions;
        // One ID ties three things together: the form's row, the action that carries it, and the
        // rights granted to AYSE. With them in place, a refused save in these tests is not a
        // matter of missing rights.
        for (const char *form : {"frmAyarTanim", "frmOtomatikKodTanim", "frmErrorLogs"}) {
            const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", form}}));
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(form);
            action->fFormID = id;
            actions << action;
            GrantEveryRight(*conn, ayse, id);
        }
        ActionList().Assign(actions);
        // A form that serves as data: code definitions are made for it. It gets no action and no
        // rights, since it is never opened here.
        docFormId = int(CallProc(*conn, "SP_FORMS_INSERT;1",
                                 {{"@FORMADI", "frmFaturaKayit"}, {"@ACIKLAMA", "Fatura Kayıt"}}));
        conn->Exec("UPDATE TBL_FORMS SET TIP = 1 WHERE ID = ?", {docFormId}).finish();
        // Kept because LogIn replaces the check with a lambda that captures this fixture.
        previousCheck = Hooks().Session.LoginRowCheck.Function();
    }
    void TearDown() override {
        // Left in place, the lambda from LogIn would reach into a destroyed fixture at the next
        // save.
        Hooks().Session.LoginRowCheck = previousCheck;
        LoginUserListMode = false;
        // The list is emptied while the actions still exist; they belong to owner, which deletes
        // them when the fixture goes.
        ActionList().Assign({});
        CurrentUser.reset();
    }

    // The row of the setting, made or changed to hold the value; its ID.
    qint64 SetSetting(const QString &AName, const QString &AValue) {
        TQuery q(conn.get());
        q.SetSQL("SELECT ID FROM TBL_SETTINGS WHERE NAME = ?");
        q.AddValue(AName);
        q.Open();
        // A new row's ID is the procedure's return value; for an existing row it is the one just
        // read.
        if (q.Eof())
            return CallProc(
                *conn, "SP_SETTINGS_INSERT;1",
                {{"@NAME", AName}, {"@DESCRIPTION", AName + " açıklaması"}, {"@VALUE", AValue}});
        const qint64 id = q.FieldByName("ID").AsLargeInt();
        // Goes straight to the table, so the text is stored just as given.
        conn->Exec("UPDATE TBL_SETTINGS SET VALUE = ? WHERE ID = ?", {AValue, id}).finish();
        return id;
    }
    // Returns the raw column text, where GetSetting gives the opened value; the tests on sealing
    // need both. The marker for a missing row keeps it apart from an empty value.
    QString StoredSetting(qint64 AID) {
        TQuery q(conn.get());
        q.SetSQL("SELECT VALUE FROM TBL_SETTINGS WHERE ID = ?");
        q.AddValue(AID);
        q.Open();
        return q.Eof() ? QStringLiteral("<none>") : q.FieldByName("VALUE").AsString();
    }
    // Whether any value of any row of the table contains the text.
    bool TableMentions(const QString &ATable, const QString &AText) {
        TQuery q(conn.get());
        // A table name cannot be bound as a parameter, so it is put into the text; callers pass
        // fixed names.
        q.SetSQL(QStringLiteral("SELECT * FROM %1").arg(ATable));
        q.Open();
        for (; !q.Eof(); q.Next())
            for (const QString &column : q.Data().Columns())
                if (q.FieldByName(column).AsString().contains(AText))
                    return true;
        return false;
    }
    // The grid's texts of the column showing AField, row by row.
    static QStringList ShownColumn(TListGrid *AGrid, const QString &AField) {
        // Reads the display text, which is what a user sees. RowOf reads the model's raw value
        // instead, and the masking tests depend on that difference.
        QStringList out;
        const int column = AGrid->ColumnOfField(AField);
        for (int row = 0; row < AGrid->RowCount(); ++row)
            out << AGrid->Model()->DisplayText(row, column);
        return out;
    }
    // Looks for the first row whose raw value equals AValue and returns -1 if there is none.
    // Callers that index with the result check it or rely on a row they created.
    static int RowOf(TListGrid *AGrid, const QString &AField, const QVariant &AValue) {
        for (int row = 0; row < AGrid->RowCount(); ++row)
            if (AGrid->Model()->Value(row, AField) == AValue)
                return row;
        return -1;
    }
    // Lists opened by the forms pick the row whose AField is AValue and confirm.
    void PickInLists(const QString &AField, const QVariant &AValue) {
        // The handler runs later, when a form opens its list, so it captures its arguments by
        // value. It casts without a check: modal dialogs opened while it is in force have to be
        // TfrmlstMain lists. If the row is missing, the list is rejected, as if the user had
        // cancelled.
        prompt.Scripted().AnswerEveryModal([AField, AValue](QDialog &ADialog) {
            auto &AList = static_cast<TfrmlstMain &>(ADialog);
            AList.EnsureCreated();
            const int row = RowOf(AList.grdList, AField, AValue);
            if (row < 0)
                return int(QDialog::Rejected);
            AList.grdList->FocusRow(row, true);
            AList.Confirm();
            return AList.result();
        });
    }
    // The login of AYSE on this workstation, checked before every save.
    void LogIn() {
        // The row in the database and the session kept here are what the hook compares. Once the
        // row is deleted, the check fails and saves are refused, which the test on throwing a user
        // out relies on.
        session = WriteLoginRow(*conn, ayse, kKasa);
        Hooks().Session.LoginRowCheck = [this](const QString &AWords) {
            return CheckLoginRow(*conn, ayse, session, kKasa.IP, AWords);
        };
    }
    int OtomatikKodRows() { return CountRows(*conn, "TBL_OTOMATIK_KOD"); }
    QString LastMessage() { return prompt.Scripted().LastMessage(); }

    // Members are destroyed from the bottom up: conn closes before db goes, and the prompt and the
    // temporary folders outlast both.
    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QHash<QString, int> users;
    int ayse = 0;
    int docFormId = 0;
    TLoginSession session;
    TLoginRowCheck previousCheck;
    QObject owner;
};

// ---------------------------------------------------------------------------
// Refusals of the forms' saves

struct TRefusal {
    // Name labels a failure, Act performs the save on the fixture, and Message and Kind are the
    // one prompt it has to cause.
    const char *Name;
    std::function<bool(AdminTools &)> Act; // runs the save; its result
    QString Message;
    TPromptCall::TKind Kind;
};

// Holds the forms as members so that they are still alive after Act has returned and its messages
// are checked. A later case replaces the form of the one before. Both go before the connection
// they use, since that belongs to the base class.
class AdminToolsRefusals : public AdminTools {
public:
    std::unique_ptr<TfrmOtomatikKodTanim> kod;
    std::unique_ptr<TfrmAyarTanim> ayar;
};

TEST_P(AdminToolsRefusals, EachFormRefusesWithItsTextAndWritesNothing) {
    using K = TPromptCall::TKind;
    // A definition that would pass, changed by each case.
    auto kodCase = [](std::function<void(TfrmOtomatikKodTanim &)> AChange) {
        return [AChange](AdminTools &t) {
            // Act takes the base fixture because TRefusal is declared before this class. The cast
            // holds since the cases run only in this test, whose fixture is an AdminToolsRefusals.
            auto &self = static_cast<AdminToolsRefusals &>(t);
            self.kod = std::make_unique<TfrmOtomatikKodTanim>(nullptr, self.conn.get());
            // Has to come first: starting a new record ticks the users and sets the defaults, and
            // the fields below are filled on top of that.
            self.kod->btnNewClick();
            self.kod->edtFormID->setText(QString::number(self.docFormId));
            self.kod->edtFormAdi->setText("Fatura Kayıt");
            self.kod->edtBelgeSeri->setText("FA");
            self.kod->edtBelgeNo->setText("5");
            AChange(*self.kod);
            return self.kod->btnSaveClick();
        };
    };
    const std::vector<TRefusal> cases{
        {"settings without a chosen row",
         [](AdminTools &t) {
             auto &self = static_cast<AdminToolsRefusals &>(t);
             self.ayar = std::make_unique<TfrmAyarTanim>(nullptr, self.conn.get());
             self.ayar->Clear();
             self.ayar->edtValue->setText("1");
             return self.ayar->btnSaveClick();
         },
         "Lütfen Bir Program Ayarı Çağırınız.!", K::Message},
        {"code number 0", kodCase([](TfrmOtomatikKodTanim &f) { f.edtBelgeNo->setText("0"); }),
         "Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!", K::ErrorBox},
        {"code number empty", kodCase([](TfrmOtomatikKodTanim &f) { f.edtBelgeNo->clear(); }),
         "Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!", K::ErrorBox},
        {"number checked before the form", kodCase([](TfrmOtomatikKodTanim &f) {
             // Number and form are both wrong here, so the message shows which check runs first.
             f.edtBelgeNo->setText("0");
             f.edtFormID->clear();
             f.edtFormAdi->clear();
         }),
         "Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!", K::ErrorBox},
        {"no form", kodCase([](TfrmOtomatikKodTanim &f) {
             f.edtFormID->clear();
             f.edtFormAdi->clear();
         }),
         "Form Bilgisi Boş Geçilemez.!", K::ErrorBox},
        {"no user ticked", kodCase([](TfrmOtomatikKodTanim &f) { f.SetAllTicked(false); }),
         "Kullanıcı Seçimi Yapılmamış.!", K::ErrorBox},
        {"no user ticked through the pop-up menu",
         kodCase([](TfrmOtomatikKodTanim &f) { f.mnuSecimiTemizle->trigger(); }),
         "Kullanıcı Seçimi Yapılmamış.!", K::ErrorBox},
    };
    // Starts at 0 while the settings case types 1, so a write that slipped through would show
    // below.
    const qint64 setting = SetSetting("KAYITSONRASIPRINT", "0");
    for (const TRefusal &c : cases) {
        SCOPED_TRACE(c.Name);
        // Calls add up in the prompt; without clearing, the count of one would fail from the
        // second case on.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(c.Act(*this));
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u)
            << prompt.Scripted().Messages().join("|").toStdString();
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, c.Kind);
        EXPECT_EQ(prompt.Scripted().Calls()[0].text, c.Message);
        EXPECT_EQ(OtomatikKodRows(), 0);
        EXPECT_EQ(StoredSetting(setting), "0");
        // No success notice may have appeared in this case or in one before it.
        EXPECT_EQ(module.AlertOk()->ShownCount(), 0);
    }
}

// ---------------------------------------------------------------------------
// Automatic code definitions

TEST_P(AdminTools, AutomaticCodeDefinitionIsSavedReloadedAndUsedByThePicker) {
    // ALI is the user left out of the definition at first and added later by the second form.
    const int ali = users.value("ALI");
    THolder<TfrmOtomatikKodTanim> form(new TfrmOtomatikKodTanim(nullptr, conn.get()));
    // Every user is listed, all ticked, with the new record's defaults.
    form->btnNewClick();
    // Compared with the table rather than with 3, since the database may hold users besides those
    // of the fixture.
    ASSERT_EQ(form->lstUsers->count(), CountRows(*conn, "TBL_USER_MAIN"));
    EXPECT_EQ(form->edtBelgeNo->text(), "1");
    EXPECT_EQ(form->edtUzunluk->value(), 6);

    // Has to be set before the lookup, which opens its list as a modal dialog and returns only
    // once that is answered.
    PickInLists("ID", docFormId);
    form->edtFormAdiLookup();
    EXPECT_EQ(form->edtFormID->text(), QString::number(docFormId));
    EXPECT_EQ(form->edtFormAdi->text(), "Fatura Kayıt");
    EXPECT_EQ(FormListTip(), -1);
    // The leading blank is on purpose: the stored series below is expected without it.
    form->edtBelgeSeri->setText(" FA");
    form->edtBelgeNo->setText("125");
    // The list items carry the user's ID under Qt::UserRole, so ALI is found by ID and not by the
    // text shown.
    for (int i = 0; i < form->lstUsers->count(); ++i)
        if (form->lstUsers->item(i)->data(Qt::UserRole).toInt() == ali)
            form->lstUsers->item(i)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(module.AlertOk()->ShownCount(), 1);
    ASSERT_EQ(OtomatikKodRows(), 1);
    const QString id = form->edtID->text();
    ASSERT_FALSE(id.isEmpty());

    TQuery q(conn.get());
    q.SetSQL("SELECT FORMID, USERIDS, SERI, BELGEKODU, UZUNLUK FROM TBL_OTOMATIK_KOD");
    q.Open();
    EXPECT_EQ(q.FieldByName("FORMID").AsInteger(), docFormId);
    EXPECT_EQ(q.FieldByName("SERI").AsString(), "FA");
    EXPECT_EQ(q.FieldByName("BELGEKODU").AsString(), "125");
    EXPECT_EQ(q.FieldByName("UZUNLUK").AsInteger(), 6);
    // Built in the order of the list and joined by commas without blanks, the exact form in which
    // USERIDS is stored.
    QStringList expectedUsers;
    for (int i = 0; i < form->lstUsers->count(); ++i)
        if (form->lstUsers->item(i)->data(Qt::UserRole).toInt() != ali)
            expectedUsers << QString::number(form->lstUsers->item(i)->data(Qt::UserRole).toInt());
    EXPECT_EQ(q.FieldByName("USERIDS").AsString(), expectedUsers.join(','));

    // The picker gives the series with the padded number to a listed user only.
    const TOtomatikKodDef def = ReadOtomatikKod(*conn, docFormId, ayse);
    ASSERT_TRUE(def.Exists());
    // The length counts the digits and not the series: 125 padded to 6 gives 000125, with FA in
    // front FA000125.
    EXPECT_EQ(CalculateOtomatikKod(def.BelgeSeri, def.BelgeNo, def.Uzunluk), "FA000125");
    EXPECT_FALSE(ReadOtomatikKod(*conn, docFormId, ali).Exists());

    // A second form reads it back.
    THolder<TfrmOtomatikKodTanim> again(new TfrmOtomatikKodTanim(nullptr, conn.get()));
    again->FindID(id);
    EXPECT_EQ(again->edtBelgeSeri->text(), "FA");
    EXPECT_EQ(again->edtFormAdi->text(), "Fatura Kayıt");
    EXPECT_EQ(again->edtFormID->text(), QString::number(docFormId));
    EXPECT_EQ(again->edtBelgeNo->text(), "125");
    EXPECT_EQ(again->edtUzunluk->value(), 6);
    EXPECT_EQ(again->SelectedUserIDs(), expectedUsers.join(','));
    EXPECT_EQ(ShownColumn(again->grdList, "FORM"), QStringList{"Fatura Kayıt"});

    // Changing it updates the same row; an empty series is allowed.
    again->edtBelgeSeri->clear();
    again->edtBelgeNo->setText("7");
    // With the length 3 and no series, the number 7 becomes 007 below.
    again->edtUzunluk->setValue(3);
    // Ticks the users again, ALI among them, which is why the definition is now read for ALI.
    again->mnuTumunuSec->trigger();
    ASSERT_TRUE(again->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(OtomatikKodRows(), 1);
    const TOtomatikKodDef changed = ReadOtomatikKod(*conn, docFormId, ali);
    ASSERT_TRUE(changed.Exists());
    EXPECT_EQ(CalculateOtomatikKod(changed.BelgeSeri, changed.BelgeNo, changed.Uzunluk), "007");
}

TEST_P(AdminTools, AutomaticCodeUsersAreMatchedAsWholeIDs) {
    THolder<TfrmOtomatikKodTanim> form(new TfrmOtomatikKodTanim(nullptr, conn.get()));
    // If AYSE's ID were 2, the list below would begin with 21, and a plain text search for 2 would
    // tick her by mistake. The blank after the comma checks that the parts are trimmed before they
    // are compared.
    const QString one = QString::number(ayse);
    // A list holding a longer ID that starts with the user's own.
    form->TickUsers(one + "1, " + QString::number(users.value("ALI")));
    QStringList ticked;
    for (int i = 0; i < form->lstUsers->count(); ++i)
        if (form->lstUsers->item(i)->checkState() == Qt::Checked)
            ticked << QString::number(form->lstUsers->item(i)->data(Qt::UserRole).toInt());
    EXPECT_EQ(ticked, QStringList{QString::number(users.value("ALI"))});
}

// Calls the procedure directly, past the checks of the form, so the database has to refuse these
// values itself. Each case breaks one value and keeps the others as they could be saved.
TEST_P(AdminTools, AutomaticCodeProceduresRefuseWhatThePickerCannotUse) {
    struct TCase {
        const char *Name;
        QString BelgeKodu;
        int Uzunluk;
        QString Seri;
    };
    for (const TCase &c :
         {TCase{"number with letters", "12A", 6, "FA"}, TCase{"negative number", "-5", 6, "FA"},
          TCase{"length 0", "5", 0, "FA"}, TCase{"length 18", "5", 18, "FA"},
          TCase{"series of four", "5", 6, "FATR"}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(CallProc(*conn, "SP_OTOMATIK_KOD_INSERT;1",
                              {{"@FORMID", docFormId},
                               {"@USERIDS", QString::number(ayse)},
                               {"@SERI", c.Seri},
                               {"@BELGEKODU", c.BelgeKodu},
                               {"@UZUNLUK", c.Uzunluk}}),
                     EDatabaseError);
    }
    // None of the refused calls may leave a row behind.
    EXPECT_EQ(OtomatikKodRows(), 0);
}

// ---------------------------------------------------------------------------
// Settings

TEST_P(AdminTools, SecretSettingsAreKnownByTheirNames) {
    struct TCase {
        const char *Name;
        bool Secret;
    };
    for (const TCase &c :
         {TCase{"SMSSIFRE", true}, TCase{"smssifre", true}, TCase{"SERVİSŞİFRE", true},
          TCase{"WEBSERVICEPASSWORD", true}, TCase{"FTPPAROLA", true}, TCase{"DBPWD", true},
          TCase{"APISECRET", true}, TCase{"SMSBASLIK", false}, TCase{"OTOMATIKKOD", false},
          TCase{"SIFIRFIYATSATIS", false}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsSecretSetting(QString::fromUtf8(c.Name)), c.Secret);
    }
    // An empty secret stays visibly empty, so one can tell that no password is set.
    EXPECT_EQ(DisplayedSettingValue("SMSSIFRE", ""), "");
    EXPECT_EQ(DisplayedSettingValue("SMSBASLIK", "TALVO"), "TALVO");
    EXPECT_NE(DisplayedSettingValue("SMSSIFRE", kSecret), kSecret);
    // A single character and a longer password give the same mask, so the display does not betray
    // the length.
    EXPECT_EQ(DisplayedSettingValue("SMSSIFRE", "a"), DisplayedSettingValue("SMSSIFRE", kSecret));
}

TEST_P(AdminTools, ASecretSettingIsMaskedAndNeverLogged) {
    const qint64 secret = SetSetting("SMSSIFRE", kSecret);
    const qint64 plain = SetSetting("SMSBASLIK", "TALVO");
    // Counted after the settings are in place, so a later difference could only come from the
    // form.
    const int logRows = CountRows(*conn, "TBL_LOG");
    THolder<TfrmAyarTanim> form(new TfrmAyarTanim(nullptr, conn.get()));

    // The grid shows the plain value and masks the secret, after every reload.
    auto checkGrid = [&](const QString &ASecretNow) {
        // Checks the whole column for the clear text first, then the two known rows: the secret
        // shows the mask, the plain one its value.
        const QStringList shown = ShownColumn(form->grdList, "VALUE");
        EXPECT_FALSE(shown.join('|').contains(ASecretNow));
        const int row = RowOf(form->grdList, "ID", secret);
        // Inside a lambda a failed ASSERT leaves only the lambda, not the test; here it keeps a
        // row of -1 from being used as an index.
        ASSERT_GE(row, 0);
        EXPECT_EQ(shown.at(row), DisplayedSettingValue("SMSSIFRE", ASecretNow));
        EXPECT_EQ(shown.at(RowOf(form->grdList, "ID", plain)), "TALVO");
    };
    checkGrid(kSecret);

    // The edit hides the secret but holds it, and a new one can be typed.
    form->FindID(QString::number(secret));
    EXPECT_EQ(form->edtName->text(), "SMSSIFRE");
    EXPECT_EQ(form->edtValue->echoMode(), QLineEdit::Password);
    // Typed into the password edit as a user would; the save has to seal it before it reaches the
    // table.
    form->edtValue->setText("Yeni-4455");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // Stored sealed under the workstation's key; opened where it is read.
    EXPECT_TRUE(IsSealedSecret(StoredSetting(secret))) << StoredSetting(secret).toStdString();
    EXPECT_FALSE(StoredSetting(secret).contains("4455"));
    EXPECT_EQ(OpenSecret(StoredSetting(secret)), "Yeni-4455");
    // Reads the same row as StoredSetting but opens it, so code that asks for the setting gets the
    // clear password.
    EXPECT_EQ(GetSetting(*conn, "SMSSIFRE"), "Yeni-4455");
    EXPECT_EQ(form->edtID->text(), QString::number(secret)); // back on the saved row
    EXPECT_EQ(module.AlertOk()->ShownCount(), 1);
    checkGrid("Yeni-4455");

    // No change-log row, nothing of either value in the logs or the messages.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), logRows);
    // The old value is looked for as well as the new one, since a record of a change could hold
    // either.
    for (const QString &text : {kSecret, QStringLiteral("Yeni-4455")}) {
        EXPECT_FALSE(TableMentions("TBL_LOG", text));
        EXPECT_FALSE(TableMentions("TBL_ERRORS", text));
        EXPECT_FALSE(prompt.Scripted().Contains(text));
    }

    // A plain setting is shown in clear in the edit.
    form->FindID(QString::number(plain));
    EXPECT_EQ(form->edtValue->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form->edtValue->text(), "TALVO");

    // The settings list masks it as well.
    TfrmlstSettings list(nullptr, conn.get());
    list.EnsureCreated();
    // This list is built separately from the form's grid, so it needs its own check for the masked
    // column.
    EXPECT_FALSE(ShownColumn(list.grdList, "VALUE").join('|').contains("Yeni-4455"));
    EXPECT_EQ(ShownColumn(list.grdList, "VALUE").at(RowOf(list.grdList, "ID", plain)), "TALVO");
}

// A company from before the sealing keeps its service passwords in clear
// until its upgrade seals them; the other settings stay as they were.
TEST_P(AdminTools, TheUpgradeSealsTheClearServicePasswords) {
    const qint64 secret = SetSetting("SMSSIFRE", "x");
    const qint64 plain = SetSetting("SMSBASLIK", "TALVO");
    // Puts the clear text directly into the row, the state of a company that was never upgraded.
    conn->Exec("UPDATE TBL_SETTINGS SET VALUE = ? WHERE ID = ?", {kSecret, secret}).finish();
    // With the recorded version set back to 2, Apply runs the steps after it again, and the
    // sealing is one of them.
    conn->Exec("UPDATE TBL_DB_VERSION SET VERSION = 2").finish();
    TSchema::Company().Apply(*conn);
    EXPECT_TRUE(IsSealedSecret(StoredSetting(secret))) << StoredSetting(secret).toStdString();
    EXPECT_EQ(GetSetting(*conn, "SMSSIFRE"), kSecret);
    EXPECT_EQ(StoredSetting(plain), "TALVO");
    // Upgraded once: a second run leaves the sealed value as it is.
    const QString sealed = StoredSetting(secret);
    TSchema::Company().Apply(*conn);
    EXPECT_EQ(StoredSetting(secret), sealed);
}

// A long password is sealed longer than the edit takes in clear: loaded and
// saved again unchanged, it still opens whole.
TEST_P(AdminTools, ALongSecretSurvivesASaveWithoutChange) {
    // 60 characters in clear grow to more than 100 once sealed; the check after the first save
    // makes sure of that, since otherwise the second save would test nothing new.
    const QString longSecret = QString(60, QLatin1Char('s'));
    const qint64 secret = SetSetting("SMSSIFRE", "x");
    THolder<TfrmAyarTanim> form(new TfrmAyarTanim(nullptr, conn.get()));
    form->FindID(QString::number(secret));
    form->edtValue->setText(longSecret);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    ASSERT_GT(StoredSetting(secret).size(), 100);
    form->FindID(QString::number(secret));
    // Nothing was typed since the reload, so this save writes back what the edit was loaded with.
    // A value cut off while loading would no longer open to the full password.
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(GetSetting(*conn, "SMSSIFRE"), longSecret);
}

TEST_P(AdminTools, SettingsAreOnlyChangedNeverAddedOrRemoved) {
    const qint64 id = SetSetting("KAYITSONRASIPRINT", "0");
    const int rows = CountRows(*conn, "TBL_SETTINGS");
    THolder<TfrmAyarTanim> form(new TfrmAyarTanim(nullptr, conn.get()));
    form->show();
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnDelete->isEnabled());

    // The search picks a row and puts the value up for editing.
    PickInLists("ID", id);
    form->btnSearchClick();
    EXPECT_EQ(form->edtID->text(), QString::number(id));
    EXPECT_EQ(form->edtDescription->text(), "KAYITSONRASIPRINT açıklaması");
    EXPECT_TRUE(form->edtDescription->isReadOnly());
    form->edtValue->setText("1");
    // Called directly although the button is disabled: the handler itself must do nothing. The
    // save that follows still finds the row loaded, and the row count stays the same.
    form->btnDeleteClick();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(StoredSetting(id), "1");
    EXPECT_EQ(CountRows(*conn, "TBL_SETTINGS"), rows);
}

// ---------------------------------------------------------------------------
// Logged-in users

TEST_P(AdminTools, ThrowingAUserOutMakesHisNextSaveFail) {
    // Has to come before the first save, as it installs the check that compares the login row.
    LogIn();
    const qint64 setting = SetSetting("KAYITSONRASIPRINT", "0");
    THolder<TfrmAyarTanim> form(new TfrmAyarTanim(nullptr, conn.get()));
    form->FindID(QString::number(setting));
    form->edtValue->setText("1");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString(); // logged in: allowed

    TfrmlstUser list(nullptr, conn.get());
    list.EnsureCreated();
    // The user's row in the list carries the address and the computer name that LogIn wrote.
    const int row = RowOf(list.grdList, "ID", ayse);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.grdList->Model()->Value(row, "IPNO").toString(), kKasa.IP);
    EXPECT_EQ(list.grdList->Model()->Value(row, "PCNAME").toString(), kKasa.PcName);
    EXPECT_EQ(list.popGrid->actions().size(), 1);
    EXPECT_EQ(list.popGrid->actions().at(0)->text(), "Kullanıcıyı Sistemden Çıkart");
    // -1 means that the grid has no such column, so the password hash is not on show.
    EXPECT_EQ(list.grdList->ColumnOfField("PASSWORD"), -1);

    // Without the administrator's confirmation the row stays.
    list.grdList->FocusRow(row, true);
    // The messages are compared as a whole list further down, so earlier ones have to be gone.
    prompt.Scripted().ClearCalls();
    {
        // Stands in for the administrator's password question while the block lasts. Answering
        // false must leave the login row in place; Asked() shows that the question was put once.
        TAdminPasswordScope refused([] { return false; });
        list.mnuKullaniciCikart->trigger();
        EXPECT_EQ(refused.Asked(), 1);
    }
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Kullanıcı Çıkartma Yetkiniz Yok.!"});
    EXPECT_TRUE(ReadLoginRow(*conn, ayse).has_value());

    prompt.Scripted().ClearCalls();
    {
        // The same menu entry with the question answered true deletes the login row.
        TAdminPasswordScope confirmed([] { return true; });
        list.mnuKullaniciCikart->trigger();
    }
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Kullanıcı Sistemden Çıkarıldı."});
    EXPECT_FALSE(ReadLoginRow(*conn, ayse).has_value());
    // The list was read again.
    EXPECT_TRUE(
        list.grdList->Model()->Value(RowOf(list.grdList, "ID", ayse), "IPNO").toString().isEmpty());

    // The thrown-out user's next save is refused and writes nothing.
    prompt.Scripted().ClearCalls();
    // The form has been open since before the user was thrown out and saved without trouble then,
    // so the login is checked at each save and not just on opening. The 1 from the first save has
    // to remain.
    form->edtValue->setText("2");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{LoggedOffMessage(LoginOperationWords(TLoginOperation::Save))});
    EXPECT_EQ(StoredSetting(setting), "1");
}

// ALI has no login row, so the menu entry stops before it asks for the administrator's password or
// shows a message. AYSE, who is logged in, must not be touched instead.
TEST_P(AdminTools, AUserWhoIsNotLoggedInIsLeftAlone) {
    LogIn();
    TfrmlstUser list(nullptr, conn.get());
    list.EnsureCreated();
    const int row = RowOf(list.grdList, "ID", users.value("ALI"));
    ASSERT_GE(row, 0);
    list.grdList->FocusRow(row, true);
    TAdminPasswordScope asker([] { return true; });
    list.mnuKullaniciCikart->trigger();
    EXPECT_EQ(asker.Asked(), 0);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    EXPECT_TRUE(ReadLoginRow(*conn, ayse).has_value());
}

TEST_P(AdminTools, TheLoginsUserListShowsActiveUsersOnly) {
    // Builds a new list on each call, so that the second one is filled after LoginUserListMode was
    // switched on.
    auto codes = [&] {
        TfrmlstUser list(nullptr, conn.get());
        list.EnsureCreated();
        QStringList out;
        for (int row = 0; row < list.grdList->RowCount(); ++row)
            out << list.grdList->Model()->Value(row, "USERCODE").toString();
        return out;
    };
    EXPECT_TRUE(codes().contains("PASIF"));
    // Stays on until TearDown clears it, so a failing check here does not carry it into the next
    // test.
    LoginUserListMode = true;
    const QStringList active = codes();
    EXPECT_FALSE(active.contains("PASIF"));
    EXPECT_TRUE(active.contains("AYSE"));
    EXPECT_TRUE(active.contains("ALI"));
}

// ---------------------------------------------------------------------------
// Error log

TEST_P(AdminTools, TheErrorLogShowsTheRowOfAFailingProcedure) {
    QString raised;
    try {
        // The number abc makes the procedure refuse. The failure has to reach the caller as an
        // exception and also leave a row in TBL_ERRORS.
        CallProc(*conn, "SP_OTOMATIK_KOD_INSERT;1",
                 {{"@FORMID", docFormId}, {"@BELGEKODU", "abc"}, {"@UZUNLUK", 6}});
    } catch (const EDatabaseError &e) {
        raised = e.Message;
    }
    // Still empty if nothing was thrown, in which case the rest of the test would have no error to
    // look for.
    ASSERT_FALSE(raised.isEmpty());

    // The row the failure left, as stored.
    TQuery q(conn.get());
    // Newest first, so the row read is the one the call above has just caused.
    q.SetSQL("SELECT ID, ErrorMessage, ErrorProcedure, UserName FROM TBL_ERRORS ORDER BY ID DESC");
    q.Open();
    ASSERT_FALSE(q.Eof());
    const QString stored = q.FieldByName("ErrorMessage").AsString();
    // The raised text may carry more than the stored one, so it only has to contain it. An empty
    // stored text would pass here, but the form is compared with the same row below.
    EXPECT_TRUE(raised.contains(stored)) << raised.toStdString() << " / " << stored.toStdString();
    EXPECT_TRUE(q.FieldByName("ErrorProcedure")
                    .AsString()
                    .contains("SP_OTOMATIK_KOD_INSERT", Qt::CaseInsensitive));

    THolder<TfrmErrorLogs> form(new TfrmErrorLogs(nullptr, conn.get()));
    // Moves to the newest row, the same one q stands on, so the fields can be compared one to one.
    form->btnLastClick();
    EXPECT_EQ(form->edtID->text(), q.FieldByName("ID").AsString());
    EXPECT_EQ(form->edtErrorMessage->toPlainText(), stored);
    EXPECT_EQ(form->edtProcedure->text(), q.FieldByName("ErrorProcedure").AsString());
    EXPECT_EQ(form->edtUserCode->text(), q.FieldByName("UserName").AsString());
    EXPECT_FALSE(form->edtTarih->text().isEmpty());
    EXPECT_TRUE(ShownColumn(form->grdList, "ErrorMessage").contains(stored));

    // The search moves to the chosen row.
    const qint64 first =
        CallProc(*conn, "SP_ERRORS_INSERT;1",
                 {{"@ErrorMessage", "elle yazılan hata"}, {"@ErrorNumber", 50001}});
    form->btnLastClick();
    PickInLists("ID", first);
    form->btnSearchClick();
    EXPECT_EQ(form->edtID->text(), QString::number(first));
    EXPECT_EQ(form->edtErrorMessage->toPlainText(), "elle yazılan hata");
    EXPECT_EQ(form->edtHataNo->text(), "50001");
    EXPECT_EQ(form->edtSatirNo->text(), "0");  // no line given
    EXPECT_EQ(form->edtProcedure->text(), ""); // no procedure given
}

TEST_P(AdminTools, TheErrorLogOnlyReads) {
    // Gives the form a row to stand on, whose ID must be unchanged at the end.
    CallProc(*conn, "SP_ERRORS_INSERT;1", {{"@ErrorMessage", "bir hata"}});
    const int rows = CountRows(*conn, "TBL_ERRORS");
    THolder<TfrmErrorLogs> form(new TfrmErrorLogs(nullptr, conn.get()));
    form->show();
    form->btnLastClick();
    const QString id = form->edtID->text();
    ASSERT_FALSE(id.isEmpty());
    // Checked on the visible form, where the state of the buttons is what a user would meet.
    for (QPushButton *b : {form->btnNew, form->btnSave, form->btnDelete, form->btnCancel})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The handlers are called past the disabled buttons: they must change neither the row shown
    // nor the table, and they do so without a message.
    EXPECT_FALSE(form->btnSaveClick());
    form->btnNewClick();
    form->btnDeleteClick();
    form->btnCancelClick();
    EXPECT_EQ(form->edtID->text(), id);
    EXPECT_EQ(CountRows(*conn, "TBL_ERRORS"), rows);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTools, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// A fixture derived from another forms a suite of its own and does not inherit the instantiation
// above; without this one its tests would not run for either backend.
INSTANTIATE_TEST_SUITE_P(Backends, AdminToolsRefusals, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
