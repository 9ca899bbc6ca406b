/*
 * Drives a document form with a header and a line grid through its life: load, edit, save, delete,
 * lock, copy, print and import, on every test backend. Each fixture sets up a database, a user and
 * a catalogued form; a test then grants rights and stores documents, and calls the form's handlers
 * or clicks its buttons. Prompts, passwords and the automatic code picker are scripted, so answers
 * must be given before the click that asks. Results are read back from the database as well as
 * from the form. Hooks, the action list and the automatic order mode are global, and TearDown
 * resets them.
 */
#include "core/forms/GridTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/forms/DocumentGridTools.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/widgets/LookupEdit.h"
#include "tests/core/TestDocumentForm.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kFormName = QStringLiteral("frmBelgeDeneme");
// The refusal for a locked document carries the moment of locking in its middle, so some tests
// compare only its beginning and this ending.
const QString kLockedSuffix = QStringLiteral("\r\nKullanıcısı Tarafından Kilitlenmiştir.");
const QString kDateLockSave =
    QStringLiteral("BU BELGEYE EVRAK KİLİDİ TANIMLANMIŞ.\r\nKAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDateLockDelete =
    QStringLiteral("BU BELGEYE EVRAK KİLİDİ TANIMLANMIŞ.\r\nSİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kDiscard =
    QStringLiteral("Yapmış Olduğunuz Değişiklikler İptal Edilecek\r\nDevam Etmek İstiyor musunuz?");
const QString kUserName = QStringLiteral("Ahmet Yılmaz");

// Dates inside and outside the locked range of the tests.
const QDate kLockedDay(2026, 1, 15);
// The tests lock 1 to 31 January 2026, so 15 January falls inside and 10 March after it.
const QDate kOpenDay(2026, 3, 10);

// The messages of failed checks are streamed as std::string, since a QString has no stream
// operator for them.
std::string Str(const QString &AText) {
    return AText.toStdString();
}

// A form that frees itself when closed is held by a guarded pointer.
struct TFormHolder {
    QPointer<TfrmBelgeDeneme> Form;
    explicit TFormHolder(TfrmBelgeDeneme *AForm) : Form(AForm) {}
    // If the form has already freed itself the pointer is null and the delete does nothing, so no
    // form is freed twice.
    ~TFormHolder() { delete Form.data(); }
    TfrmBelgeDeneme *operator->() const { return Form.data(); }
};

// Gives each test a database of its own, a user who is no administrator and one catalogued form.
// No rights are granted here: a test that saves or deletes has to call Grant first.
class GridTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        // The test tables have to be known before the database is created from the registered
        // schema.
        RegisterTestDocumentDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        userId = int(TableWriter::Insert(
            *conn, *TSchema::Company().Table("TBL_USER_MAIN"),
            {{"USERCODE", "AHMET"}, {"DESCRIPTION", kUserName}, {"ADMIN", 0}, {"AKTIF", 1}}));
        conn->Session().UserID = userId;
        CurrentUser = std::make_unique<TUser>(userId, "AHMET", "", kUserName, false);
        AddForm(kFormName);
        // Stands in for the login row check. It notes the words it is called with, so tests can
        // see whether a save or delete got that far, and refuses with loginRefusal in front of
        // them once a test has set that text.
        Hooks().Session.LoginRowCheck = [this](const QString &AWords) {
            loginWords << AWords;
            if (loginRefusal.isEmpty())
                return true;
            ShowMessageForm(loginRefusal + AWords, mtWarning);
            return false;
        };
    }
    // The hooks capture the fixture or a test's local variables, so they must be replaced before
    // those go. The action list is emptied for the same reason: it points at actions of this
    // fixture.
    void TearDown() override {
        ActionList().Assign({});
        Hooks().Session.LoginRowCheck = [](const QString &) { return true; };
        Hooks().Print.DocumentPageCount = nullptr;
        Hooks().Print.DocumentPrint = nullptr;
        Hooks().Print.DocumentExportPdf = nullptr;
        AutoOrderMode = false;
        CurrentUser.reset();
    }

    // A fresh database and form catalogue for the next case of a table.
    void Restart() {
        // The connection goes before its database. The name lists are cleared because the new
        // database hands out its own IDs, and loginRefusal because one case's refusal would
        // otherwise stop the next. SetUp comes last and fills in the user and kFormName again.
        TearDown();
        conn.reset();
        db.reset();
        actions.clear();
        formIds.clear();
        loginRefusal.clear();
        loginWords.clear();
        Scripted().ClearCalls();
        SetUp();
    }
    // Registers a form in the catalogue with an action; returns its ID.
    int AddForm(const QString &AName) {
        // SetUp has already added kFormName, so tests that loop over form names ask formIds first
        // and add only the others. Grant and LockDates look the ID up by the name stored here.
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}}));
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(AName);
        action->fFormID = id;
        actions.push_back(action);
        ActionList().Assign(actions);
        formIds[AName] = id;
        return id;
    }
    // Writes the rights of the user for one form; browse and print are always on. The form must
    // have been added with AddForm, otherwise its ID is looked up as 0.
    void Grant(bool insert, bool update, bool del, const QString &AForm = kFormName) {
        EnsureUser(*conn, userId);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", userId},
                  {"@FORMID", formIds.value(AForm)},
                  {"@ISBROWSE", true},
                  {"@ISINSERT", insert},
                  {"@ISUPDATE", update},
                  {"@ISDELETE", del},
                  {"@ISPRINT", true}});
    }
    // A special right takes two rows: the right itself, and the user's value 1 for the ID that the
    // first insert returned.
    void GrantSpecial(const QString &AName) {
        const qint64 right = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                                      {{"@NAME", AName}, {"@DESCRIPTION", AName}});
        EnsureUser(*conn, userId);
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", userId}, {"@SETTINGSID", right}, {"@VALUE", "1"}});
    }
    // Locks a range of days for one form. Both ends are stored as the start of their day, and the
    // first day belongs to the range.
    void LockDates(const QDate &AFrom, const QDate &ATo, const QString &AForm = kFormName) {
        CallProc(*conn, "SP_EVRAK_KILIT_INSERT;1",
                 {{"@FORMID", formIds.value(AForm)},
                  {"@ILKTARIH", AFrom.startOfDay()},
                  {"@SONTARIH", ATo.startOfDay()}});
    }
    // Writes the lock straight to the database, without the form's menu, its right or its
    // question. The table is named without the TBL_ prefix.
    void LockDocument(qint64 AID, bool ALock = true) {
        CallProc(*conn, "SP_LOCKED_FORMS_INSERT;1",
                 {{"@TABLENAME", "BELGE_DENEME"},
                  {"@BELGEID", QString::number(AID)},
                  {"@ISLOCK", ALock}});
    }
    void SetSetting(const QString &AName, const QString &AValue) {
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }
    // Stores the lines one at a time, so their IDs rise in the order of ALines; StoredLines sorts
    // by ID and returns them in that order.
    qint64 AddDocument(const QString &AKod, const QDate &ADate, const QStringList &ALines = {}) {
        const qint64 id = CallProc(*conn, "SP_BELGE_DENEME_INSERT;1",
                                   {{"@KOD", AKod}, {"@TARIH", ADate.startOfDay()}});
        for (const QString &line : ALines)
            CallProc(*conn, "SP_BELGE_DENEME_DETAY_INSERT;1",
                     {{"@BELGEID", id}, {"@STOKKODU", line}});
        return id;
    }
    // The order is that of the IDs, not of the grid: a line inserted above an older one still
    // comes after it here.
    QStringList StoredLines(qint64 AID) {
        TQuery q(conn.get());
        q.SetSQL("SELECT STOKKODU FROM TBL_BELGE_DENEME_DETAY WHERE BELGEID = ? ORDER BY ID");
        q.AddValue(AID);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName("STOKKODU").AsString();
        return out;
    }
    // Reads the first column of the first row as text. The marker for no row keeps a missing
    // document apart from a stored empty value.
    QString Value(const QString &sql, std::vector<QVariant> binds = {}) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        for (const QVariant &v : binds)
            q.AddValue(v);
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<none>")
                           : q.Data().Value(0, q.Data().Columns().at(0)).AsString();
    }
    // The caller owns the form, so the result goes into a TFormHolder.
    TfrmBelgeDeneme *NewForm(const QString &AName = kFormName, bool AWithDate = true) {
        return new TfrmBelgeDeneme(conn.get(), AName, AWithDate);
    }
    // A form on a stored document, with the lock read as the timer reads it.
    TfrmBelgeDeneme *OpenOn(qint64 AID, const QString &AName = kFormName) {
        TfrmBelgeDeneme *form = NewForm(AName);
        form->edtID->setText(QString::number(AID));
        // Calls the timer's handler directly, so the test neither waits for the timer nor depends
        // on when it fires.
        form->tmrIDTimer();
        return form;
    }
    TScriptedPrompt &Scripted() { return prompt.Scripted(); }

    TPromptScope prompt;
    TdmdPrj module;
    // Members are destroyed in reverse order, so the connection declared below goes before its
    // database, the same order that Restart keeps by hand.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int userId = 0;
    QObject owner;
    QList<TKemviraAction *> actions;
    QHash<QString, int> formIds;
    // Empty lets the login row check pass; any other text makes it refuse and is shown before the
    // words of the operation.
    QString loginRefusal;
    QStringList loginWords;
};

// ---------------------------------------------------------------------------
// The checks before a save, in their order

// Each case switches on the refusal at its level and every one after it; the
// refusal at its own level must win, so the order is the one documents rely on.
enum TLevel { lvLock, lvInsertRight, lvLogin, lvDateLock, lvUpdateRight, lvNone };
// One row of the order table: which kind of document is saved, the first level that refuses, and
// what the user should see.
struct TOrderCase {
    const char *Name;
    bool NewDocument;
    // This level and all after it refuse; lvNone is the last value, so nothing refuses.
    TLevel First;
    QString Expected; // the refusal shown; "" for a save that goes through
    // True when the save gets as far as the login row check, whether that check passes or refuses.
    bool LoginAsked;
};

class GridTanimSaveOrder : public GridTanim {
protected:
    void Run(const TOrderCase &c) {
        // With First at lvDateLock, for example, the date lock and the update right refuse, while
        // the lock, the insert right and the login row let the save pass.
        auto on = [&](TLevel ALevel) { return ALevel >= c.First; };
        LockDates(QDate(2026, 1, 1), QDate(2026, 1, 31));
        // A new document cannot be locked; a saved one needs no insert right.
        Grant(!on(lvInsertRight) || !c.NewDocument, !on(lvUpdateRight), true);
        // The document is stored with the date that matters for the case. For a saved document the
        // loaded date must refuse by itself, as the form is moved to an open day below.
        const qint64 id = AddDocument("B1", on(lvDateLock) ? kLockedDay : kOpenDay, {"S1"});
        if (!c.NewDocument && on(lvLock))
            LockDocument(id);
        if (on(lvLogin))
            loginRefusal = QStringLiteral("Giriş satırı yok.\r\n");
        // Refuses every password and notes the rights it was asked for, so the update right cannot
        // be made up for here.
        TAuthorizedPasswordScope password([](const QString &) { return false; });

        TFormHolder form(c.NewDocument ? NewForm() : OpenOn(id));
        if (c.NewDocument) {
            form->btnNewClick();
            form->edtBelgeKodu->setText("B2");
            form->edtBelgeTarihi->SetDate(on(lvDateLock) ? kLockedDay : kOpenDay);
        } else {
            // Moving the loaded date out of the range does not free the document.
            form->edtBelgeTarihi->SetDate(kOpenDay);
        }
        // Whatever opening and filling the form has recorded is dropped, so that the counts below
        // belong to the save alone.
        Scripted().ClearCalls();
        loginWords.clear();

        const bool saved = form->btnSaveClick();
        EXPECT_EQ(saved, c.Expected.isEmpty());
        // The form's own part of the save runs only after all checks have passed, so it counts 1
        // for a save and 0 for a refusal.
        EXPECT_EQ(form->OwnPartRan, saved ? 1 : 0);
        if (c.Expected.isEmpty())
            EXPECT_TRUE(Scripted().Messages().isEmpty()) << Str(Scripted().LastMessage());
        else if (c.First == lvLock)
            EXPECT_TRUE(Scripted().LastMessage().startsWith("Evrak ") &&
                        Scripted().LastMessage().endsWith(kUserName + kLockedSuffix))
                << Str(Scripted().LastMessage());
        else
            EXPECT_EQ(Scripted().LastMessage(), c.Expected);
        if (!c.Expected.isEmpty()) {
            // All later levels are set to refuse too, so a save that went on after its first
            // refusal would show a second message.
            EXPECT_EQ(Scripted().Messages().size(), 1) << "one refusal ends the save";
            EXPECT_EQ(Scripted().LastMessageType(), std::optional<TMessageType>(mtWarning));
        }
        // The check notes its words even when it passes, so an empty list proves that an earlier
        // refusal ended the save before it.
        EXPECT_EQ(loginWords.isEmpty(), !c.LoginAsked);
        if (c.LoginAsked)
            EXPECT_EQ(loginWords, QStringList{"KAYIT İŞLEMİ YAPILAMAZ.!!!"});
        // The password is asked only by the update-right check.
        const bool asked = !c.NewDocument && c.First == lvUpdateRight;
        // A new document at the update right level is saved without a password, because that right
        // concerns only documents already stored.
        EXPECT_EQ(password.Asked(), asked ? QStringList{"UPDATEYETKI"} : QStringList{});
    }
};

TEST_P(GridTanimSaveOrder, TheFirstRefusalInTheOrderWins) {
    const QString login =
        QStringLiteral("Giriş satırı yok.\r\n") + QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
    // The text \"lock\" only says that a refusal is expected; Run compares the start and end of
    // the real message at that level. The new documents have no lock case, as there is nothing
    // stored to lock.
    const TOrderCase cases[] = {
        {"saved: lock first", false, lvLock, "lock", false},
        {"saved: login row", false, lvLogin, login, true},
        {"saved: loaded date locked", false, lvDateLock, kDateLockSave, true},
        {"saved: update right", false, lvUpdateRight, "Belge Düzenleme Yetkiniz Yok.!", true},
        {"saved: all pass", false, lvNone, "", true},
        {"new: insert right first", true, lvInsertRight, "Yeni Kayıt Hakkınız Bulunmamaktadır.!",
         false},
        {"new: login row", true, lvLogin, login, true},
        {"new: its date locked", true, lvDateLock, kDateLockSave, true},
        {"new: no update right needed", true, lvUpdateRight, "", true},
    };
    for (const TOrderCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Rights, date locks and documents of one case would change the outcome of the next, so
        // each starts on a new database.
        Restart();
        Run(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GridTanimSaveOrder, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

TEST_P(GridTanim, TheUpdateRightComesFromTheFormRightOrTheSpecialRightOrAPassword) {
    struct Case {
        const char *Name;
        QString Form;
        // True saves through Save(), as Ctrl+F3 does; false clicks the save button. On the
        // transfer form the two ways ask for different rights.
        bool F3Save;
        const char *Special; // held by the user
        bool PasswordGiven;
        QString AskedRight; // "" when no password is asked
        QString Refusal;    // "" when the save goes through
    } cases[] = {
        {"special right, no password", kFormName, false, "UPDATEYETKI", false, "", ""},
        {"password given", kFormName, false, nullptr, true, "UPDATEYETKI", ""},
        {"password refused", kFormName, false, nullptr, false, "UPDATEYETKI",
         "Belge Düzenleme Yetkiniz Yok.!"},
        {"transfer through Ctrl+F3", "frmDepoFisKayitTransfer", true, nullptr, false,
         "UPDATEDEPOTRANSFERYETKI", "Depo Transfer Fişi Başlık Düzenleme Yetkiniz Yok.!"},
        {"transfer right held", "frmDepoFisKayitTransfer", true, "UPDATEDEPOTRANSFERYETKI", false,
         "", ""},
        {"transfer through F3", "frmDepoFisKayitTransfer", false, nullptr, false, "UPDATEYETKI",
         "Belge Düzenleme Yetkiniz Yok.!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        if (!formIds.contains(c.Form))
            AddForm(c.Form);
        // The update right is withheld in every case, so only a special right or a password can
        // let the changed code through.
        Grant(true, false, true, c.Form);
        if (c.Special)
            GrantSpecial(c.Special);
        const qint64 id = AddDocument("B1", kOpenDay, {"S1"});
        TAuthorizedPasswordScope password([&](const QString &) { return c.PasswordGiven; });
        TFormHolder form(OpenOn(id, c.Form));
        form->edtBelgeKodu->setText("B1-DEĞİŞTİ");
        if (c.F3Save) {
            form->Save();
            // A flag left standing would make the next plain save count as one through Ctrl+F3 and
            // ask for the wrong right.
            EXPECT_FALSE(form->IsF3Save) << "reset also after the save";
        } else {
            form->btnSave->click();
        }
        // The list names each right a password was asked for. A user who holds the special right
        // must not be asked at all.
        EXPECT_EQ(password.Asked(),
                  c.AskedRight.isEmpty() ? QStringList{} : QStringList{c.AskedRight});
        EXPECT_EQ(Scripted().LastMessage(), c.Refusal);
        // A refused save must leave the old code in the database, whatever the form still shows.
        EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?", {id}),
                  c.Refusal.isEmpty() ? QStringLiteral("B1-DEĞİŞTİ") : QStringLiteral("B1"));
    }
}

TEST_P(GridTanim, TwoFormsNeedNoInsertRightForANewDocument) {
    for (const QString name : {QStringLiteral("frmFaturaKayitAlis"),
                               QStringLiteral("frmOtomatikSiparisKayit"), kFormName}) {
        SCOPED_TRACE(Str(name));
        Restart();
        if (!formIds.contains(name))
            AddForm(name);
        Grant(false, true, true, name);
        TFormHolder form(NewForm(name));
        // Without the insert right the button for a new document is off, so the test empties the
        // form with Clear instead of clicking it.
        ASSERT_FALSE(form->btnNew->isEnabled());
        form->Clear();
        form->edtBelgeKodu->setText("B1");
        // The purchase invoice form and the automatic order form are let through; kFormName is in
        // the loop to show that the same rights refuse any ordinary form.
        const bool exempt = name != kFormName;
        EXPECT_EQ(form->btnSaveClick(), exempt);
        EXPECT_EQ(CountRows(*conn, kTestDocTable), exempt ? 1 : 0);
        EXPECT_EQ(Scripted().LastMessage(),
                  exempt ? QString() : QStringLiteral("Yeni Kayıt Hakkınız Bulunmamaktadır.!"));
    }
}

TEST_P(GridTanim, EachFormKeepsTheUpdateRightItReadAtCreation) {
    Grant(true, true, true);
    const qint64 id = AddDocument("B1", kOpenDay);
    // Created while the update right is still granted; this form goes on using that answer after
    // the right is withdrawn.
    TFormHolder first(OpenOn(id));
    // The right is taken away and a second form opened.
    Grant(true, false, true);
    TFormHolder second(OpenOn(id));
    TAuthorizedPasswordScope password([](const QString &) { return false; });
    first->edtBelgeKodu->setText("B1-A");
    EXPECT_TRUE(first->btnSaveClick()) << Str(Scripted().LastMessage());
    // The first form has just stored a newer version, so this one loads it again. What then stops
    // its save is the missing right and not a stale version.
    second->RefresfScreen();
    second->edtBelgeKodu->setText("B1-B");
    EXPECT_FALSE(second->btnSaveClick());
    EXPECT_EQ(password.Asked(), QStringList{"UPDATEYETKI"});
    // The first form's change is stored and the second one's is not, though both belong to the
    // same user.
    EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?", {id}), "B1-A");
}

// ---------------------------------------------------------------------------
// Keys

TEST_P(GridTanim, TheKeysPressTheirButtons) {
    Grant(true, true, true);
    const qint64 a = AddDocument("A", kOpenDay);
    const qint64 b = AddDocument("B", kOpenDay);
    // Each key is pressed on a new form standing on the first of two documents. F8 and F9 then
    // both lead to the second, and F2 to an empty ID, which reads as 0.
    struct Case {
        const char *Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        qint64 ShownAfter; // starting on document a
        int Saves;         // saves run through the base's checks
        bool F3Save;       // the save ran as Ctrl+F3
    } cases[] = {
        {"F2 new", Qt::Key_F2, Qt::NoModifier, 0, 0, false},
        {"F3 save", Qt::Key_F3, Qt::NoModifier, a, 1, false},
        {"Ctrl+F3 save", Qt::Key_F3, Qt::ControlModifier, a, 1, true},
        {"Shift+F3 nothing", Qt::Key_F3, Qt::ShiftModifier, a, 0, false},
        {"F8 next", Qt::Key_F8, Qt::NoModifier, b, 0, false},
        {"Ctrl+F8 nothing", Qt::Key_F8, Qt::ControlModifier, a, 0, false},
        {"F9 last", Qt::Key_F9, Qt::NoModifier, b, 0, false},
        {"Esc keeps the form", Qt::Key_Escape, Qt::NoModifier, a, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TFormHolder form(OpenOn(a));
        bool f3 = false;
        // The flag is read during the click, since it is down again by the time FormKeyDown
        // returns.
        QObject::connect(form->btnSave, &QPushButton::clicked, form.Form,
                         [&] { f3 = form->IsF3Save; });
        QKeyEvent key(QEvent::KeyPress, c.Key, c.Mods);
        // Keys with a modifier that has no meaning here are still reported as handled; they only
        // do nothing.
        EXPECT_TRUE(form->FormKeyDown(&key));
        // Escape must not close the form: a form freed by the key would leave the holder empty.
        ASSERT_FALSE(form.Form.isNull());
        EXPECT_EQ(form->edtID->text().toLongLong(), c.ShownAfter);
        EXPECT_EQ(form->OwnPartRan, c.Saves);
        EXPECT_EQ(f3, c.F3Save);
        EXPECT_FALSE(form->IsF3Save);
    }
    // While a job shows progress no key acts.
    TFormHolder busy(OpenOn(a));
    // A bar that is not at 0 is what tells the form that a job is running. F8 would lead to the
    // second document, so staying on the first shows that the key was ignored.
    busy->pBar->setValue(10);
    QKeyEvent next(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    EXPECT_TRUE(busy->FormKeyDown(&next));
    // The button is held back as well, not only its key.
    busy->btnNext->click();
    EXPECT_EQ(busy->edtID->text().toLongLong(), a);
}

// ---------------------------------------------------------------------------
// Date lock

TEST_P(GridTanim, TheDateLockHoldsTheLoadedAndTheNewDate) {
    // A save is checked against two dates, the one loaded and the one now in the form, and either
    // of them inside the range refuses it. A new document has only the second.
    struct Case {
        const char *Name;
        std::optional<QDate> Loaded; // none: a new document
        QDate NewDate;
        bool Saved;
    } cases[] = {
        {"saved inside, moved out", kLockedDay, kOpenDay, false},
        {"saved outside, moved in", kOpenDay, kLockedDay, false},
        {"saved inside, kept", kLockedDay, kLockedDay, false},
        {"saved outside, kept outside", kOpenDay, QDate(2026, 2, 1), true},
        {"new inside", std::nullopt, kLockedDay, false},
        {"new on the range's first day", std::nullopt, QDate(2026, 1, 1), false},
        {"new outside", std::nullopt, kOpenDay, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        Grant(true, true, true);
        LockDates(QDate(2026, 1, 1), QDate(2026, 1, 31));
        // An ID of 0 stands for a document not stored yet; a successful save replaces it below
        // with the ID the form was given.
        qint64 id = c.Loaded ? AddDocument("B1", *c.Loaded) : 0;
        TFormHolder form(c.Loaded ? OpenOn(id) : NewForm());
        if (!c.Loaded) {
            form->btnNewClick();
            form->edtBelgeKodu->setText("B1");
        }
        form->edtBelgeTarihi->SetDate(c.NewDate);
        EXPECT_EQ(form->btnSaveClick(), c.Saved);
        EXPECT_EQ(Scripted().LastMessage(), c.Saved ? QString() : kDateLockSave);
        if (c.Saved)
            id = form->edtID->text().toLongLong();
        // The stored date is read back as text: after a save it must begin with the new date,
        // after a refusal with the one first stored. A refused new document leaves no row at all.
        const QString stored =
            id ? Value("SELECT TARIH FROM TBL_BELGE_DENEME WHERE ID = ?", {id}) : "<none>";
        if (c.Saved)
            EXPECT_TRUE(stored.startsWith(c.NewDate.toString(Qt::ISODate))) << Str(stored);
        else if (c.Loaded)
            EXPECT_TRUE(stored.startsWith(c.Loaded->toString(Qt::ISODate))) << Str(stored);
        else
            EXPECT_EQ(CountRows(*conn, kTestDocTable), 0);
    }
}

TEST_P(GridTanim, TheDateLockOfAnotherFormOrAFormWithoutADateEditDoesNotApply) {
    Grant(true, true, true);
    AddForm("frmBaskaBelge");
    // The document's day is locked, but for another form, so the save below has to pass.
    LockDates(QDate(2026, 1, 1), QDate(2026, 1, 31), "frmBaskaBelge");
    const qint64 id = AddDocument("B1", kLockedDay);
    {
        TFormHolder form(OpenOn(id));
        form->edtBelgeKodu->setText("B1-A");
        EXPECT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    }
    // Now the form's own range is locked. The form that follows is made without a date edit, so it
    // has no date to hold against the range.
    LockDates(QDate(2026, 1, 1), QDate(2026, 1, 31));
    TFormHolder noDate(NewForm(kFormName, false));
    noDate->edtID->setText(QString::number(id));
    noDate->edtBelgeKodu->setText("B1-B");
    EXPECT_TRUE(noDate->btnSaveClick()) << Str(Scripted().LastMessage());
    EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?", {id}), "B1-B");
}

// A delete looks only at the loaded date, unlike a save, which also looks at the date shown:
// moving the edit into the range does not stop it.
TEST_P(GridTanim, TheDateLockRefusesADeleteOnTheLoadedDate) {
    struct Case {
        const char *Name;
        QDate Loaded;
        QDate Shown;
        bool Deleted;
    } cases[] = {
        {"loaded inside, shown outside", kLockedDay, kOpenDay, false},
        {"loaded outside, shown inside", kOpenDay, kLockedDay, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        Grant(true, true, true);
        LockDates(QDate(2026, 1, 1), QDate(2026, 1, 31));
        const qint64 id = AddDocument("B1", c.Loaded, {"S1"});
        TFormHolder form(OpenOn(id));
        form->edtBelgeTarihi->SetDate(c.Shown);
        // An answer is scripted only where the question is expected. In the refused case the date
        // lock must end the delete before anything is asked.
        if (c.Deleted)
            Scripted().AnswerQuestion(true);
        form->btnDeleteClick();
        EXPECT_EQ(form->IsDeleteOk, c.Deleted);
        EXPECT_EQ(CountRows(*conn, kTestDocTable), c.Deleted ? 0 : 1);
        if (!c.Deleted) {
            EXPECT_EQ(Scripted().LastMessage(), kDateLockDelete);
            EXPECT_TRUE(Scripted().CallsOf(TPromptCall::TKind::Question).empty());
        }
    }
}

// ---------------------------------------------------------------------------
// Document lock

TEST_P(GridTanim, ALockedDocumentRefusesSaveAndDeleteAlsoForTheUserWhoLockedIt) {
    Grant(true, true, true);
    // Locking needs this special right. The user who sets the lock is the same one whose save and
    // delete are refused afterwards, so owning the lock frees nobody.
    GrantSpecial("FORMLOCK");
    const qint64 id = AddDocument("B1", kOpenDay, {"S1"});
    TFormHolder form(OpenOn(id));
    // The popup handler sets the item's visibility and text from the lock state, so it is called
    // before each look at the item.
    form->popGridPopup();
    EXPECT_TRUE(form->mnuLocked->isVisible());
    EXPECT_EQ(form->mnuLocked->text(), QStringLiteral("Belgeyi Kilitle"));

    // The answer is queued first, because the question is asked and answered inside the click.
    Scripted().AnswerQuestion(true);
    form->mnuLockedClick();
    ASSERT_TRUE(form->IsLocked());
    EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question).at(0).text,
              QStringLiteral("Evrağı Kilitlemek İstiyor musunuz?"));
    EXPECT_EQ(form->LockedUser, kUserName);
    form->popGridPopup();
    EXPECT_EQ(form->mnuLocked->text(), QStringLiteral("Belge Kilidini Kaldır"));

    // The date is taken from the form, as the moment of locking cannot be known beforehand; the
    // pattern below checks its shape on its own.
    const QString expected = QStringLiteral("Evrak ") + form->LockedDate +
                             QStringLiteral("\r\nTarihinde\r\n") + kUserName + kLockedSuffix;
    EXPECT_TRUE(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)")
                    .match(form->LockedDate)
                    .hasMatch())
        << Str(form->LockedDate);
    Scripted().ClearCalls();
    form->edtBelgeKodu->setText("B1-X");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Scripted().LastMessage(), expected);
    form->btnDeleteClick();
    // One refusal comes from the save and one from the delete, both with the same text.
    EXPECT_EQ(Scripted().Messages(), (QStringList{expected, expected}));
    EXPECT_TRUE(Scripted().CallsOf(TPromptCall::TKind::Question).empty());
    EXPECT_TRUE(loginWords.isEmpty()) << "the lock is checked before the login row";
    EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?", {id}), "B1");

    // A new document and back: the lock is read again from the database.
    form->btnNewClick();
    // A new document must not inherit the lock or the name of the user from the one left behind.
    EXPECT_FALSE(form->IsLocked());
    EXPECT_TRUE(form->LockedUser.isEmpty());
    form->edtID->setText(QString::number(id));
    form->tmrIDTimer();
    EXPECT_TRUE(form->IsLocked());
    EXPECT_EQ(form->LockedUser, kUserName);

    // A save pressed before the timer read the lock is refused all the same.
    TFormHolder fresh(NewForm());
    fresh->edtID->setText(QString::number(id));
    // The timer's handler has not run on this form, so the save has to read the lock itself.
    EXPECT_FALSE(fresh->btnSaveClick());
    EXPECT_TRUE(fresh->IsLocked());
}

// Locking and unlocking are two rights: a user who holds FORMLOCK is still refused when he wants
// to take a lock away. Where the right is missing, a password opens the way to the question.
TEST_P(GridTanim, LockingAndUnlockingNeedTheirRightOrAPassword) {
    struct Case {
        const char *Name;
        // A locked start is written by LockDocument, so the case does not depend on the user being
        // allowed to lock.
        bool Locked;         // the state the document is in
        const char *Special; // held by the user
        bool PasswordGiven;
        std::optional<bool> Answer; // the question's answer; none when not asked
        QString Refusal;
        bool LockedAfter;
    } cases[] = {
        {"lock without right, password cancelled", false, nullptr, false, std::nullopt,
         "Evrak Kilitleme Yetkiniz Yok.!", false},
        {"lock with a password", false, nullptr, true, true, "", true},
        {"lock answered No", false, "FORMLOCK", false, false, "", false},
        {"unlock without right", true, "FORMLOCK", false, std::nullopt,
         "Evrak Kilidini Kaldırma Yetkiniz Yok.!", true},
        {"unlock with the right", true, "FORMUNLOCK", false, true, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        Grant(true, true, true);
        if (c.Special)
            GrantSpecial(c.Special);
        const qint64 id = AddDocument("B1", kOpenDay);
        if (c.Locked)
            LockDocument(id);
        TAuthorizedPasswordScope password([&](const QString &) { return c.PasswordGiven; });
        TFormHolder form(OpenOn(id));
        ASSERT_EQ(form->IsLocked(), c.Locked);
        if (c.Answer)
            Scripted().AnswerQuestion(*c.Answer);
        form->mnuLockedClick();
        EXPECT_EQ(form->IsLocked(), c.LockedAfter);
        EXPECT_EQ(Scripted().LastMessage(), c.Refusal);
        // The question comes only after the right or the password has been accepted, so a refused
        // case must not ask it.
        EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question).size(), c.Answer ? 1u : 0u);
        // Catches a prompt for which the case had scripted no answer.
        EXPECT_TRUE(Scripted().UnexpectedCalls().isEmpty());
        // What the database says is what the next load shows.
        TFormHolder again(OpenOn(id));
        EXPECT_EQ(again->IsLocked(), c.LockedAfter);
    }
}

TEST_P(GridTanim, TheLockItemShowsOnlyForASavedDocument) {
    TFormHolder form(NewForm());
    form->btnNewClick();
    form->popGridPopup();
    EXPECT_FALSE(form->mnuLocked->isVisible());
    // The handler is called although the item is hidden: without a stored document it must end
    // without a message or a question.
    form->mnuLockedClick();
    EXPECT_TRUE(Scripted().Calls().empty());
}

// ---------------------------------------------------------------------------
// Delete

TEST_P(GridTanim, DeleteRunsItsChecksInOrderAndRemovesTheDocument) {
    Grant(true, true, true);
    const qint64 first = AddDocument("B1", kOpenDay, {"S1"});
    const qint64 second = AddDocument("B2", kOpenDay, {"S2", "S3"});
    // This document is expected to refuse its deletion with an error from the database. Being
    // added last, it is also the one the form moves to after the delete before.
    const qint64 stuck = AddDocument("SILINMEZ", kOpenDay);
    {
        TFormHolder form(NewForm());
        form->btnNewClick();
        form->btnDeleteClick();
        EXPECT_EQ(Scripted().LastMessage(), QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!"));
        EXPECT_EQ(Scripted().LastMessageType(), std::optional<TMessageType>(mtError));
        // The login row is asked before the form notices that there is no stored document to
        // delete.
        EXPECT_EQ(loginWords, QStringList{"SİLME İŞLEMİ YAPILAMAZ.!!!"});
    }
    {
        TFormHolder form(OpenOn(second));
        // Answering No must end the delete before anything is written.
        Scripted().AnswerQuestion(false);
        form->btnDeleteClick();
        EXPECT_EQ(CountRows(*conn, kTestDocTable), 3) << "No keeps the document";
        EXPECT_FALSE(form->IsDeleteOk);

        Scripted().AnswerQuestion(true);
        form->btnDeleteClick();
        EXPECT_TRUE(form->IsDeleteOk);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM TBL_BELGE_DENEME WHERE ID = ?", {second}), "0");
        EXPECT_TRUE(StoredLines(second).isEmpty());
        // The log is read newest first and Value takes the first row, so this is the type of the
        // last entry for the form.
        EXPECT_EQ(Value("SELECT ISLEMTIPI FROM TBL_LOG WHERE FORMID = ? ORDER BY ID DESC",
                        {formIds.value(kFormName)}),
                  "D");
        EXPECT_EQ(form->edtID->text().toLongLong(), stuck) << "on to the last document";
        EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question).at(0).text,
                  QStringLiteral("Kaydı Silmek İstiyor musunuz?"));

        Scripted().AnswerQuestion(true);
        // The flag is still true from the delete before, so a failed delete has to set it back.
        form->btnDeleteClick();
        EXPECT_FALSE(form->IsDeleteOk);
        EXPECT_EQ(Scripted().LastMessage(),
                  QStringLiteral("Kayıt Silinemedi.!\r\nHata : Belge kullanımda"));
        EXPECT_EQ(CountRows(*conn, kTestDocTable), 2);
        // The failure must also end the transaction; one left open would hold up whatever the
        // connection does next.
        EXPECT_FALSE(conn->InTransaction());
    }
    // The first document was never shown or deleted, so its line has to be there still.
    EXPECT_EQ(StoredLines(first), QStringList{"S1"});
}

// ---------------------------------------------------------------------------
// Lines

TEST_P(GridTanim, DeletingASavedLineHidesItAndTheSaveRemovesIt) {
    Grant(true, true, true);
    const qint64 id = AddDocument("B1", kOpenDay, {"S1", "S2"});
    TFormHolder form(OpenOn(id));
    ASSERT_EQ(form->Lines(), (QStringList{"S1", "S2"}));
    // Typed but not saved, so the grid holds two stored lines and one new line, each of which is
    // deleted in its own way below.
    form->TypeLine(3, "S3");
    const int rows = form->grdMain->RowCount();

    // The second step still names row 3, because the first deletion hides its row and does not
    // move those below it up.
    struct Step {
        int Row;
        QStringList Shown;
        int Rows; // grid rows after the step
    } steps[] = {
        {1, {"S2", "S3"}, rows}, // saved: marked and hidden, kept
        {3, {"S2"}, rows - 1},   // unsaved: removed
    };
    for (const Step &s : steps) {
        form->iActiveRow = s.Row;
        form->SatirSilClick();
        EXPECT_EQ(form->Lines(), s.Shown);
        EXPECT_EQ(form->grdMain->RowCount(), s.Rows);
    }
    // Column 3 carries the deletion mark. The row stays in the grid, hidden, so that the save can
    // still find the line and remove it from the database.
    EXPECT_EQ(form->grdMain->Cells(3, 1), QStringLiteral("1"));
    EXPECT_TRUE(form->grdMain->IsRowHidden(1));
    EXPECT_EQ(form->grdMain->Cells(0, 2), QStringLiteral("1")) << "numbers skip hidden lines";

    // The new row goes in at the active one and pushes S2 down to row 3, so the grid shows S0
    // before S2.
    form->iActiveRow = 2;
    form->SatirEkleClick();
    form->TypeLine(2, "S0");
    EXPECT_EQ(form->Lines(), (QStringList{"S0", "S2"}));
    ASSERT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    // Sorted by ID the older S2 comes first, although the grid shows S0 above it. S1 is gone now
    // that the save has run.
    EXPECT_EQ(StoredLines(id), (QStringList{"S2", "S0"}));
}

// The save's line loop moves the bar once per line of the document (a
// deleted stored line is one of them), shows it meanwhile and lets the
// window's pending work run inside the save; whichever way the save ends the
// bar is back at 0, hidden, and the form takes the next save.
TEST_P(GridTanim, TheSaveMovesTheBarOncePerLineAndLeavesItAtZero) {
    Grant(true, true, true);
    const qint64 id = AddDocument("B1", kOpenDay, {"S1", "S2"});
    TFormHolder form(OpenOn(id));
    // Deleting S1 hides it, and two lines are typed below S2. The save then has four lines to go
    // through: the deleted S1, S2, S3 and S4.
    form->iActiveRow = 1;
    form->SatirSilClick();
    form->TypeLine(3, "S3");
    form->TypeLine(4, "S4");
    // What is noted at each change of the bar: its value and maximum, whether it is shown, and
    // whether the save's transaction is open.
    struct TStep {
        int Value, Maximum;
        bool Shown, InSave;
    };
    std::vector<TStep> steps;
    // The shown state is read through isHidden, because isVisible is also false for a child of a
    // window that is not on screen.
    QObject::connect(form->pBar, &QProgressBar::valueChanged, form.Form, [&](int AValue) {
        steps.push_back(
            {AValue, form->pBar->maximum(), !form->pBar->isHidden(), conn->InTransaction()});
    });
    auto values = [&] {
        std::vector<std::pair<int, int>> out;
        for (const TStep &s : steps)
            out.emplace_back(s.Value, s.Maximum);
        return out;
    };
    // Queued before the save: it runs while the first line's step shows.
    int barWhenQueuedRan = -1;
    auto queue = [&] {
        // The value -1 means that the queued call has not run; 0 would look like a bar at rest.
        barWhenQueuedRan = -1;
        QMetaObject::invokeMethod(
            form.Form, [&] { barWhenQueuedRan = form->pBar->value(); }, Qt::QueuedConnection);
    };

    queue();
    ASSERT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    // Four steps for four lines, then back to 0. The maximum keeps its 4 at the reset.
    EXPECT_EQ(values(), (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {0, 4}}));
    // The last entry is the reset to 0 and is left out, since the bar is meant to be hidden by
    // then.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_TRUE(steps[i].Shown) << "step " << i;
        EXPECT_TRUE(steps[i].InSave) << "step " << i;
    }
    // The bar is hidden first and set to 0 after that, so the reset itself is not seen.
    EXPECT_FALSE(steps.back().Shown);
    // The queued call saw the bar at 1, which proves that events were handled during the save and
    // not only after it.
    EXPECT_EQ(barWhenQueuedRan, 1);
    EXPECT_EQ(StoredLines(id), (QStringList{"S2", "S3", "S4"}));

    // The fifth line refused: four steps, then the bar back at 0.
    form->TypeLine(4, "S5");
    // The save has loaded S2, S3 and S4 into rows 1 to 3, so these two new lines bring the
    // document to five.
    form->TypeLine(5, "S6");
    steps.clear();
    queue();
    {
        // Only S5 and S6 are new, so the second insert is that of the fifth line. The failure is
        // in force for this block only and is lifted before the last save.
        TFailingProcedure failing(QStringLiteral("SP_BELGE_DENEME_DETAY_INSERT"), 2);
        EXPECT_FALSE(form->btnSaveClick());
    }
    EXPECT_TRUE(Scripted().LastMessage().endsWith(TFailingProcedure::Text()))
        << Str(Scripted().LastMessage());
    EXPECT_EQ(values(), (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {0, 5}}));
    EXPECT_FALSE(steps.back().Shown);
    // The transaction has ended before the bar goes back, so work set off by the reset no longer
    // runs inside the failed save.
    EXPECT_FALSE(steps.back().InSave);
    EXPECT_EQ(barWhenQueuedRan, 1);
    // S5 had already been inserted when S6 failed, so its absence shows that the whole save was
    // taken back.
    EXPECT_EQ(StoredLines(id), (QStringList{"S2", "S3", "S4"}));
    // Nothing holds the form back from the next save.
    ASSERT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    EXPECT_EQ(StoredLines(id), (QStringList{"S2", "S3", "S4", "S5", "S6"}));
    EXPECT_EQ(form->pBar->value(), 0);
}

// Two workstations on one document: the later save of the version both loaded
// is refused with who changed it and when, and nothing of it is written; the
// first workstation saves again on the version its own save left.
TEST_P(GridTanim, AStaleSaveIsRefusedAndWritesNothing) {
    Grant(true, true, true);
    const qint64 id = AddDocument("B1", kOpenDay, {"S1", "S2"});
    // A connection of its own plays the second workstation. Both sessions belong to the same user,
    // so the refusal names that user as the one who made the change.
    std::unique_ptr<TConnection> second = db->Connect();
    second->Session().UserID = userId;
    TFormHolder first(OpenOn(id));
    TFormHolder other(new TfrmBelgeDeneme(second.get(), kFormName));
    // Both forms have now loaded the same version, with S1 and S2; only the order of the saves
    // decides between them.
    other->edtID->setText(QString::number(id));
    other->tmrIDTimer();
    ASSERT_EQ(other->Lines(), (QStringList{"S1", "S2"}));

    first->edtBelgeKodu->setText("B1-A");
    first->TypeLine(3, "S3");
    ASSERT_TRUE(first->btnSaveClick()) << Str(Scripted().LastMessage());
    EXPECT_EQ(first->Lines(), (QStringList{"S1", "S2", "S3"})) << "loaded again after the save";

    other->edtBelgeKodu->setText("B1-B");
    other->TypeLine(3, "X3");
    EXPECT_FALSE(other->btnSaveClick());
    const QString refusal = Scripted().LastMessage();
    // Only the beginning and the end are compared, as the time of the other change stands between
    // them.
    EXPECT_TRUE(refusal.startsWith("Belge Kaydedilemedi.!\r\nHata : Kayıt Siz Çağırdıktan Sonra " +
                                   kUserName + " Tarafından "))
        << Str(refusal);
    EXPECT_TRUE(refusal.endsWith("Lütfen Kaydı Tekrar Çağırınız.")) << Str(refusal);
    EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?", {id}), "B1-A");
    // X3 must be missing as well: the refusal covers the lines, not only the header.
    EXPECT_EQ(StoredLines(id), (QStringList{"S1", "S2", "S3"}));

    first->edtBelgeKodu->setText("B1-C");
    EXPECT_TRUE(first->btnSaveClick()) << Str(Scripted().LastMessage());
    EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?", {id}), "B1-C");
    // After its first save the form has to know S3 as a stored line; if it still took it for a new
    // one, this save would insert it again.
    EXPECT_EQ(StoredLines(id), (QStringList{"S1", "S2", "S3"})) << "no line saved twice";
}

TEST_P(GridTanim, ClearLeavesTheHeaderAndTenEmptyLines) {
    const qint64 id = AddDocument("B1", kOpenDay, {"S1", "S2", "S3"});
    TFormHolder form(OpenOn(id));
    // Makes the grid longer than Clear leaves it, so the test shows rows being taken away and not
    // only emptied.
    for (int i = 0; i < 12; ++i)
        form->grdMain->AddRow();
    form->iActiveRow = 1;
    form->SatirSilClick();
    form->Clear();
    // Row 0 is the header, so eleven rows are ten empty lines, which the loop below visits as 1 to
    // 10.
    EXPECT_EQ(form->grdMain->RowCount(), 11);
    for (int row = 1; row < 11; ++row) {
        EXPECT_FALSE(form->grdMain->IsRowHidden(row));
        EXPECT_TRUE(form->grdMain->Cells(1, row).isEmpty());
        EXPECT_TRUE(form->grdMain->Cells(2, row).isEmpty());
        // The line that was deleted and hidden before must come back as a plain row with its
        // number.
        EXPECT_EQ(form->grdMain->Cells(0, row), QString::number(row));
    }
    EXPECT_EQ(form->iActiveRow, 1);
    EXPECT_EQ(form->FirstValue(), nullptr);
    EXPECT_TRUE(form->edtID->text().isEmpty());

    // The last remaining line deleted: the header and ten empty lines again.
    form->grdMain->SetRowCount(2);
    form->iActiveRow = 1;
    form->SatirSilClick();
    EXPECT_EQ(form->grdMain->RowCount(), 11);
}

// A header's lookup declared on the base: a default read at every clearing,
// one read by the new-document button only, and Delete emptying the pair.
TEST_P(GridTanim, HeaderLookupsTakeTheirDefaultsAtClearingAndNew) {
    TFormHolder form(NewForm());
    TFieldGrid grid(form->pnlTop);
    int reads = 0;
    // Makes a default that always gives the same choice and counts how often it is asked, so the
    // tests can tell when each lookup reads its own.
    auto rule = [&reads](const char *AID, const char *AText) {
        return TLookupDefault::Rule([&reads, AID, AText](TConnection &) {
            ++reads;
            return std::optional<TLookupChoice>(
                TLookupChoice{QLatin1String(AID), QString::fromUtf8(AText), QString()});
        });
    };
    // This lookup takes its default at every clearing and may be emptied with the Delete key.
    TLookupField &depo =
        form->AddLookup(grid, "edtDepoAdi", "Depo", "DEPOADI", "edtDepoID", "DEPOID")
            .Default(rule("4", "MERKEZ"))
            .ClearsOnDelete();
    // The second argument of Default keeps this one for the new-document button.
    TLookupField &cari =
        form->AddLookup(grid, "edtCariAdi", "Cari", "CARIADI", "edtCariID", "CARIID")
            .Default(rule("9", "PEŞİN"), true);
    form->Clear();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(depo.IDEdit()->text(), "4");
    EXPECT_EQ(depo.NameEdit()->text(), "MERKEZ");
    EXPECT_TRUE(cari.IDEdit()->text().isEmpty()) << "only the new-document button reads it";

    form->btnNewClick();
    // One read came from Clear; the button adds one for each of the two lookups, which makes
    // three.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(cari.IDEdit()->text(), "9");
    EXPECT_EQ(cari.NameEdit()->text(), "PEŞİN");
    EXPECT_EQ(depo.IDEdit()->text(), "4");

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent straight to the name edit. It must empty the ID along with the name, or the header
    // would save an ID that nobody sees.
    QCoreApplication::sendEvent(depo.NameEdit(), &del);
    EXPECT_TRUE(depo.IDEdit()->text().isEmpty());
    EXPECT_TRUE(depo.NameEdit()->text().isEmpty());
}

// ---------------------------------------------------------------------------
// The question before edits are thrown away

TEST_P(GridTanim, LeavingAnEditedDocumentAsksFirst) {
    Grant(true, true, true);
    const qint64 a = AddDocument("A", kOpenDay, {"SA"});
    const qint64 b = AddDocument("B", kOpenDay, {"SB"});
    // Nothing is saved in any case, so the two documents stay as they are and one database serves
    // the whole table.
    struct Case {
        const char *Name;
        // A pointer to the button member, so that one loop can press a different button in each
        // case.
        QPushButton *TfrmGridTanim::*Button;
        bool Answer;
        qint64 ShownAfter; // 0: a new document
    } cases[] = {
        {"next, No", &TfrmGridTanim::btnNext, false, a},
        {"next, Yes", &TfrmGridTanim::btnNext, true, b},
        {"new, No", &TfrmGridTanim::btnNew, false, a},
        {"new, Yes", &TfrmGridTanim::btnNew, true, 0},
        {"cancel, Yes", &TfrmGridTanim::btnCancel, true, b},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Scripted().ClearCalls();
        TFormHolder form(OpenOn(a));
        // Row 2 is the first free one below SA. The line is enough to make the document count as
        // edited.
        form->TypeLine(2, "YENİ");
        Scripted().AnswerQuestion(c.Answer);
        (form.Form->*c.Button)->click();
        const auto questions = Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, kDiscard);
        EXPECT_EQ(questions[0].title, QStringLiteral("Uyarı"));
        // On No the form stays where it was with the typed line. On Yes, cancel leads to the last
        // document, which is B here.
        EXPECT_EQ(form->edtID->text().toLongLong(), c.ShownAfter);
        EXPECT_EQ(form->Lines().contains("YENİ"), !c.Answer);
        EXPECT_EQ(form->IsModified, !c.Answer);
        // Unedited, nothing is asked.
        if (c.Answer) {
            // After Yes the edits are gone and the form counts as unmodified, so the next move
            // must go through without a question.
            Scripted().ClearCalls();
            form->btnFirst->click();
            EXPECT_TRUE(Scripted().Calls().empty());
            EXPECT_EQ(form->edtID->text().toLongLong(), a);
        }
    }
}

TEST_P(GridTanim, NavigationReloadsTheDocumentAlreadyShownAndCountsDocuments) {
    const qint64 a = AddDocument("A", kOpenDay, {"SA"});
    TFormHolder form(NewForm());
    form->btnLast->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), a);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Deneme Belgesi [ Kayıt Sayısı : 1 ]"));
    const int loads = form->Loads;
    // The line is added past the form, so the grid can show it only by reading the document again.
    CallProc(*conn, "SP_BELGE_DENEME_DETAY_INSERT;1", {{"@BELGEID", a}, {"@STOKKODU", "SB"}});
    // The ID does not change here; a reload that waited for a new ID would leave the old lines
    // standing.
    form->RefresfScreen();
    EXPECT_EQ(form->Loads, loads + 1);
    EXPECT_EQ(form->Lines(), (QStringList{"SA", "SB"}));
}

// ---------------------------------------------------------------------------
// Copy as new

TEST_P(GridTanim, TheTopLeftCellOpensOneFindDialogThatFindsALine) {
    const qint64 id = AddDocument("B1", kOpenDay, {"S1", "S2", "S3"});
    TFormHolder form(OpenOn(id));
    // The signal is sent directly in place of a click on the cell.
    emit form->grdMain->TopLeftClicked();
    auto *dialog = form->findChild<TGridFindDialog *>(QStringLiteral("GrdFindDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->TextEdit()->setText(QStringLiteral("S3"));
    EXPECT_TRUE(dialog->FindNext());
    // The search moves the grid's current cell to its find, so the cell is read at the position
    // where the grid now stands.
    EXPECT_EQ(form->grdMain->Cells(form->grdMain->Col(), form->grdMain->Row()),
              QStringLiteral("S3"));
    emit form->grdMain->TopLeftClicked();
    // A second click has to bring back the dialog already there, not add another child to the
    // form.
    EXPECT_EQ(form->findChildren<TGridFindDialog *>().size(), 1);
}

TEST_P(GridTanim, CopyAsNewDropsTheLoadedDateAndSavesANewDocumentWithAllLines) {
    Grant(true, true, true);
    LockDates(QDate(2026, 1, 1), QDate(2026, 1, 31));
    const qint64 id = AddDocument("B1", kLockedDay, {"S1", "S2", "S3"});
    TFormHolder form(OpenOn(id));
    ASSERT_NE(form->FirstValue(), nullptr);
    // The loaded values keep the date as text in the short format, and the date lock goes by them.
    // A new document has none, which is why the pointer is null after the copy.
    EXPECT_EQ(form->FirstValue()->fBelgeTarihi, kLockedDay.toString(ShortDateFormat()));
    form->iActiveRow = 2;
    form->SatirSilClick(); // a saved line deleted before the copy is no line of it

    Scripted().AnswerQuestion(true);
    form->SaveAs();
    EXPECT_EQ(form->FirstValue(), nullptr);
    EXPECT_TRUE(form->edtID->text().isEmpty());
    // Column 2 must be empty in each row, so that no line of the copy is still tied to a stored
    // line of the original.
    for (int row = 1; row < form->grdMain->RowCount(); ++row)
        EXPECT_TRUE(form->grdMain->Cells(2, row).isEmpty()) << "row " << row;

    // On its own date, outside the range, the copy saves although the
    // original's date is locked.
    form->edtBelgeKodu->setText("B1-KOPYA");
    form->edtBelgeTarihi->SetDate(kOpenDay);
    ASSERT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    const qint64 copy = form->edtID->text().toLongLong();
    EXPECT_NE(copy, id);
    // S2 was deleted in the form before the copy, so only S1 and S3 go along.
    EXPECT_EQ(StoredLines(copy), (QStringList{"S1", "S3"}));
    // The deletion of S2 was never saved for the original, which therefore keeps its three lines.
    EXPECT_EQ(StoredLines(id), (QStringList{"S1", "S2", "S3"}));
}

TEST_P(GridTanim, CopyAsNewOfALockedDocumentIsANewUnlockedDocument) {
    Grant(true, true, true);
    const qint64 id = AddDocument("B1", kOpenDay, {"S1"});
    LockDocument(id);
    TFormHolder form(OpenOn(id));
    ASSERT_TRUE(form->IsLocked());
    Scripted().AnswerQuestion(true);
    form->SaveAs();
    // The lock belongs to the stored document and must not follow its content into the copy, or
    // the save below would be refused.
    EXPECT_FALSE(form->IsLocked());
    form->edtBelgeKodu->setText("B2");
    EXPECT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    EXPECT_EQ(CountRows(*conn, kTestDocTable), 2);
}

// ---------------------------------------------------------------------------
// State mark

TEST_P(GridTanim, TheStateMarkTellsNewSavedAndChanged) {
    Grant(true, true, true);
    const qint64 id = AddDocument("B1", kOpenDay);
    TFormHolder form(NewForm());
    // The form is never put on screen in this test, so isVisible would be false for every mark;
    // isHidden tells which one the form has set.
    auto shown = [&] {
        QStringList out;
        for (QLabel *mark : {form->imgDataBlue, form->imgDataGreen, form->imgDataYellow})
            if (!mark->isHidden())
                out << mark->objectName();
        return out;
    };
    form->btnNewClick();
    EXPECT_EQ(shown(), QStringList{"imgDataBlue"});
    form->edtID->setText(QString::number(id));
    form->tmrIDTimer();
    EXPECT_EQ(shown(), QStringList{"imgDataGreen"});
    form->edtBelgeKodu->setText("B1-D");
    ASSERT_TRUE(form->btnSaveClick());
    // The document is loaded again and the timer's handler called by hand, so that the mark is
    // worked out from the stored, now changed, document.
    form->RefresfScreen();
    form->tmrIDTimer();
    EXPECT_EQ(shown(), QStringList{"imgDataYellow"});
}

// ---------------------------------------------------------------------------
// Automatic code

TEST_P(GridTanim, TheAutomaticCodeIsChosenByThePickerOrTakenUnattended) {
    // Each case saves one new document. An empty typed code asks for an automatic one, which comes
    // from the picker or, for automatic orders and quick sales, straight from the series.
    struct Case {
        const char *Name;
        QString Form;
        bool AutoOrder;
        std::optional<bool> PickerConfirms; // none: the picker must not be asked
        QString Typed;
        QString Stored;
    } cases[] = {
        {"picker confirmed", kFormName, false, true, "", "FA000125"},
        {"picker cancelled", kFormName, false, false, "", ""},
        {"code typed", kFormName, false, std::nullopt, "EL-1", "EL-1"},
        {"automatic orders", kFormName, true, std::nullopt, "", "FA000125"},
        {"quick sale", "frmFaturaKayitHizliSatis", false, std::nullopt, "", "FA000125"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        if (!formIds.contains(c.Form))
            AddForm(c.Form);
        Grant(true, true, true, c.Form);
        // Switches automatic codes on. The series below has the prefix FA, the next number 125 and
        // a length of 6, so its next code is FA000125.
        SetSetting("OTOMATIKKOD", "1");
        conn->Exec("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, UZUNLUK) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {formIds.value(c.Form), QString::number(userId), "FA", "125", 6})
            .finish();
        // A global switch: TearDown turns it off again, so it does not reach the next case.
        AutoOrderMode = c.AutoOrder;
        // Plays the user in the picker. No value means that it was cancelled; otherwise it reads
        // the series from the database and accepts the number proposed.
        TOtomatikKodPickerScope picker([&](int AFormID) -> std::optional<TOtomatikKodChoice> {
            if (!c.PickerConfirms.value_or(false))
                return std::nullopt;
            TOtomatikKodChoice choice;
            const TOtomatikKodDef def = ReadOtomatikKod(*conn, AFormID, userId);
            choice.ID = def.ID;
            choice.FormID = AFormID;
            choice.UserID = userId;
            choice.Seri = def.BelgeSeri;
            choice.ProposedNo = def.BelgeNo;
            choice.BelgeNo = def.BelgeNo;
            choice.Uzunluk = def.Uzunluk;
            choice.Kod = CalculateOtomatikKod(def.BelgeSeri, def.BelgeNo, def.Uzunluk);
            return choice;
        });
        TFormHolder form(NewForm(c.Form));
        form->btnNewClick();
        form->edtBelgeKodu->setText(c.Typed);
        form->edtBelgeTarihi->SetDate(kOpenDay);
        // Cancelling the picker does not stop the save: the document is then stored with an empty
        // code.
        ASSERT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
        // Having an answer in the table, true or false, means the picker must come up exactly
        // once.
        EXPECT_EQ(picker.Asked().size(), c.PickerConfirms ? 1 : 0);
        EXPECT_EQ(Value("SELECT KOD FROM TBL_BELGE_DENEME"), c.Stored);
        EXPECT_EQ(Value("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?",
                        {formIds.value(c.Form)}),
                  c.Stored == "FA000125" ? "126" : "125")
            << "the series moves on only when its code was taken";
    }
}

// ---------------------------------------------------------------------------
// Printing

TEST_P(GridTanim, PrintingLaysTheReportOutTwiceWithThePageCount) {
    // The report design is looked for below the home folder, so a temporary one takes a small
    // design file with the name that is entered in the database.
    TTempHome home;
    Grant(true, true, true);
    QDir(home.Path()).mkpath("Print");
    QFile design(home.FilePath("Print/BELGE.fr3"));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write("<report/>");
    design.close();
    CallProc(*conn, "SP_PRINT_DESIGN_INSERT;1",
             {{"@ACIKLAMA", "Belge"},
              {"@FORMID", formIds.value(kFormName)},
              {"@DOSYAADI", "BELGE.fr3"},
              {"@PROCEDURES", "SP_BELGE_DENEME_BROWSE;1"},
              {"@ISPREVIEW", true},
              {"@ISPRINTER", false}});
    const qint64 id = AddDocument("B1", kOpenDay);

    // The page count each hook was given, in order, shows which of the two passes it was called
    // in.
    QList<QVariant> seenByCount;
    QList<QVariant> seenByPrint;
    QStringList printedCodes;
    QStringList mailed;
    // The hooks write to local variables of this test. TearDown takes them out again, so none is
    // called after those are gone.
    Hooks().Print.DocumentPageCount = [&](const TPrintItem &, const TDocumentReportVariables &v) {
        seenByCount << v("PAGECOUNT").value_or(QVariant());
        return 3;
    };
    Hooks().Print.DocumentPrint = [&](const TPrintItem &AItem, const TDocumentReportVariables &v) {
        seenByPrint << v("PAGECOUNT").value_or(QVariant());
        printedCodes << AItem.StoredProc(0).FieldByName("KOD").AsString();
        return true;
    };
    Hooks().Print.DocumentExportPdf = [&](const TPrintItem &, const QString &APath,
                                          const TDocumentReportVariables &v) {
        mailed << QFileInfo(APath).dir().dirName()
               << v("PAGECOUNT").value_or(QVariant()).toString();
        return true;
    };

    TFormHolder form(NewForm());
    form->btnNewClick();
    // The property holds a value of its own before printing, to show that printing does not leave
    // another one behind.
    form->btnPrint->setProperty("Tag", 99);
    form->btnPrintClick();
    ASSERT_EQ(form->PrintEntries().size(), 1u);
    // A new document has no ID, so printing stops with a message before the pages are counted.
    form->SendPrint(form->PrintEntries().front());
    EXPECT_EQ(Scripted().LastMessage(),
              QStringLiteral("Lütfen Öncelikle Yazdırmak İstediğiniz Kaydı Çağırınız.!"));
    EXPECT_TRUE(seenByCount.isEmpty());

    form->edtID->setText(QString::number(id));
    Scripted().AnswerQuestion(true);
    form->PrintQuestion();
    EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::Question).at(0).text,
              QStringLiteral("Evrağı Yazdırmak İstiyor musunuz?"));
    // The counting pass runs with a page count of 0 and answers 3; the printing pass is then given
    // this 3, so the report can show its total.
    EXPECT_EQ(seenByCount, (QList<QVariant>{0}));
    EXPECT_EQ(seenByPrint, (QList<QVariant>{3}));
    EXPECT_EQ(printedCodes, QStringList{"B1"});
    EXPECT_EQ(form->btnPrint->property("Tag").toInt(), 99);

    form->SendMail(form->PrintEntries().front());
    // The PDF for the mail is written to a folder named Export, and it too is given the counted
    // pages.
    EXPECT_EQ(mailed, (QStringList{"Export", "3"}));
}

// ---------------------------------------------------------------------------
// The grid shows the document's lines and edits them

class GridTanimLines : public GridTanim {
protected:
    using F = TfrmBelgeTutar;
    using TState = TDocumentRow::TState;
    // The amount tables must be registered before the base creates the database. Turkish regional
    // settings are made the default because the tests type and read numbers with a decimal comma
    // and dots between thousands; the previous ones are kept for TearDown.
    void SetUp() override {
        RegisterAmountDocumentDatabase();
        fLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        GridTanim::SetUp();
        AddForm("frmBelgeTutar");
        Grant(true, true, true, "frmBelgeTutar");
    }
    // The base goes first, so it still cleans up under the settings the test ran with; only then
    // is the old default put back.
    void TearDown() override {
        GridTanim::TearDown();
        QLocale::setDefault(fLocale);
    }
    std::unique_ptr<F> NewAmountForm() {
        auto form = std::make_unique<F>(conn.get());
        form->show();
        return form;
    }
    // Types into a cell through its editor, as the user does, and ends with Enter.
    static void Type(F &AForm, int ACol, int ARow, const QString &AText) {
        TDocumentGrid &g = *AForm.grdMain;
        g.SelectCell(ACol, ARow);
        // The grid counts its header as row 0, while the model starts with the first line, so row
        // 1 of the grid is row 0 of the model.
        g.edit(g.model()->index(ARow - 1, ACol));
        QWidget *editor = g.Editor();
        ASSERT_NE(editor, nullptr) << "col " << ACol << " row " << ARow;
        // A date cell opens a date edit, which takes a date; the other cells take the text as
        // typed.
        if (auto *date = qobject_cast<TDateEdit *>(editor))
            date->SetDate(QDate::fromString(AText, ShortDateFormat()));
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(AText);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        // Lets work queued by the end of the edit run before the test reads the document.
        QCoreApplication::processEvents();
    }
    // What the grid paints in a cell.
    static QString Shown(const F &AForm, int ACol, int ARow) {
        // This is the formatted text, for example 1.234,57, where Cells gives 1234,567891 for the
        // same cell.
        return AForm.grdMain->model()->index(ARow - 1, ACol).data().toString();
    }
    qint64 AddAmountDocument(const QString &AKod, const QStringList &AStocks) {
        const qint64 id = CallProc(*conn, "SP_BELGE_TUTAR_INSERT;1",
                                   {{"@KOD", AKod}, {"@TARIH", kOpenDay.startOfDay()}});
        int n = 0;
        // The n-th stock gets the quantity n at a price of 10.25, so a third one has the amount
        // 30.75. The values of a braced list are evaluated from left to right, so n is already
        // raised when the amount is worked out.
        for (const QString &stock : AStocks)
            CallProc(
                *conn, "SP_BELGE_TUTAR_DETAY_INSERT;1",
                {{"@BELGEID", id},
                 {"@STOKKODU", stock},
                 {"@MIKTAR", ++n},
                 {"@FIYAT", QVariant::fromValue(DecimalOf("10.25"))},
                 {"@TUTAR", QVariant::fromValue(TDecimal::Multiply(n, DecimalOf("10.25"), 2))}});
        return id;
    }
    QLocale fLocale;
};

TEST_P(GridTanimLines, AnEditInTheGridIsInTheDocumentAtOnceAndItsArithmeticShows) {
    std::unique_ptr<F> form = NewAmountForm();
    form->btnNewClick();
    // A reference to the document's own lines, so each check below sees an edit without asking for
    // them again.
    std::vector<TDocumentRow> &lines = form->Document().Lines();
    ASSERT_TRUE(lines.empty());

    Type(*form, F::colMiktar, 1, "12,5");
    ASSERT_EQ(lines.size(), 1u) << "the first value of an empty row makes a line";
    EXPECT_EQ(lines[0].State(), TState::New);
    EXPECT_EQ(lines[0].Decimal("MIKTAR"), DecimalOf("12.5"));
    // The price keeps every digit; the cell shows it in its format.
    Type(*form, F::colFiyat, 1, "1.234,567891");
    EXPECT_EQ(lines[0].Decimal("FIYAT"), DecimalOf("1234.567891"));
    EXPECT_EQ(form->grdMain->Cells(F::colFiyat, 1), "1234,567891");
    // The display rounds to two decimals; the document above keeps all six.
    EXPECT_EQ(Shown(*form, F::colFiyat, 1), "1.234,57");
    // The kind's arithmetic ran over the document: 12.5 × 1234.567891.
    EXPECT_EQ(lines[0].Decimal("TUTAR"), DecimalOf("15432.10"));
    // The product is 15432.0986375, rounded to 15432.10; the amount is stored rounded, not only
    // shown that way.
    EXPECT_EQ(Shown(*form, F::colTutar, 1), "15.432,10");
    EXPECT_EQ(form->Total, DecimalOf("15432.10")) << "the totals read the document";
    Type(*form, F::colTeslim, 1, "05.03.2026");
    EXPECT_EQ(lines[0].Date("TESLIM"), QDate(2026, 3, 5));

    // A text that is no value of its column is refused there, the line kept.
    Scripted().ClearCalls();
    // With two decimal commas the text is no number. It sits in a variable because the check takes
    // a text it can change.
    QString bad = "12,5,3";
    EXPECT_FALSE(form->grdMain->OnCellValidate(F::colMiktar, 1, bad));
    EXPECT_EQ(Scripted().LastMessage(), "1. Satırdaki '12,5,3' Değeri Geçersiz.!");
    EXPECT_EQ(lines[0].Decimal("MIKTAR"), DecimalOf("12.5"));
    EXPECT_TRUE(form->IsModified);

    // A second line in the third row, then the first emptied of what the user
    // types (its amount is the arithmetic's): the line goes.
    Type(*form, F::colStokKodu, 3, "S3");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(form->grdMain->Cells(F::colStokKodu, 3), "S3");
    // The amount is not emptied here. It is worked out, not typed, so it must not keep an
    // otherwise empty line alive.
    for (int col : {int(F::colMiktar), int(F::colFiyat), int(F::colTeslim)})
        form->grdMain->SetCells(col, 1, "");
    ASSERT_EQ(lines.size(), 1u) << "an emptied new line is none";
    // The remaining line is now the first of the document but still stands in grid row 3: a grid
    // row is not an index into the lines.
    EXPECT_EQ(lines[0].Text("STOKKODU"), "S3");
    EXPECT_TRUE(form->grdMain->Cells(F::colMiktar, 1).isEmpty());
    EXPECT_EQ(form->grdMain->Cells(F::colStokKodu, 3), "S3");
}

TEST_P(GridTanimLines, LoadedLinesChangeTheirStateWithTheEditsBeforeAnySave) {
    const qint64 id = AddAmountDocument("T1", {"A", "B", "C"});
    std::unique_ptr<F> form = NewAmountForm();
    // Setting the ID is enough to load the document; the timer only matters for the lock.
    form->edtID->setText(QString::number(id));
    std::vector<TDocumentRow> &lines = form->Document().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Shown(*form, F::colFiyat, 2), "10,25")
        << "loading fills the document, the grid shows it";
    EXPECT_EQ(form->grdMain->Cells(F::colMiktar, 3), "3");

    Type(*form, F::colMiktar, 2, "4");
    EXPECT_EQ(lines[1].State(), TState::Changed);
    // The price stays at 10.25, so a quantity of 4 gives 41.
    EXPECT_EQ(lines[1].Decimal("TUTAR"), DecimalOf("41"));
    // The arithmetic may run over every line, but writing the value a line already has must not
    // mark it as changed, or the save would treat it as an edit.
    EXPECT_EQ(lines[0].State(), TState::Unchanged) << "the arithmetic changed nothing there";
    form->iActiveRow = 1;
    form->SatirSilClick();
    EXPECT_EQ(lines[0].State(), TState::Deleted);
    EXPECT_TRUE(form->grdMain->IsRowHidden(1));
    // Sorting the grid orders the document's lines.
    form->grdMain->ResetSortDirection();
    form->grdMain->SortByColumn(F::colStokKodu);
    // The first sort after the reset is ascending and the second turns it round, so the order is
    // C, B, A. The deleted line A is sorted along with the others.
    form->grdMain->SortByColumn(F::colStokKodu);
    QStringList order;
    for (const TDocumentRow &line : lines)
        order << line.Text("STOKKODU");
    EXPECT_EQ(order, (QStringList{"C", "B", "A"}));
    EXPECT_EQ(form->grdMain->Cells(F::colStokKodu, 1), "C");

    ASSERT_TRUE(form->btnSaveClick()) << Str(Scripted().LastMessage());
    TQuery q(conn.get());
    q.SetSQL("SELECT STOKKODU, MIKTAR, TUTAR FROM TBL_BELGE_TUTAR_DETAY WHERE BELGEID = ? "
             "ORDER BY STOKKODU");
    q.AddValue(id);
    q.Open();
    QStringList stored;
    for (; !q.Eof(); q.Next())
        stored << q.FieldByName("STOKKODU").AsString() + "=" +
                      q.FieldByName("MIKTAR").AsDecimal().ToString() + "/" +
                      q.FieldByName("TUTAR").AsDecimal().ToString();
    // A was deleted, B carries the edited quantity with its new amount, and C keeps 3 times 10.25.
    EXPECT_EQ(stored, (QStringList{"B=4/41", "C=3/30.75"}));
}

TEST_P(GridTanimLines, AValueSetOnTheDocumentFromCodeShowsInTheGrid) {
    const qint64 id = AddAmountDocument("T1", {"A", "B"});
    std::unique_ptr<F> form = NewAmountForm();
    form->edtID->setText(QString::number(id));
    std::vector<TDocumentRow> &lines = form->Document().Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The price has 21 digits, more than a double can hold, so the check also shows that the value
    // never passes through one.
    lines[1].Set("FIYAT", QVariant::fromValue(DecimalOf("123456789012345.123456")));
    EXPECT_EQ(form->grdMain->Cells(F::colFiyat, 2), "123456789012345,123456");
    EXPECT_EQ(Shown(*form, F::colFiyat, 2), "123.456.789.012.345,12");
    // Changing a value shows at once, as above; for a line deleted or added from code ShowDocument
    // is called to bring the rows into step.
    lines[0].MarkDeleted();
    form->Document().AddLine().Set("STOKKODU", "KOD");
    form->ShowDocument();
    EXPECT_TRUE(form->grdMain->IsRowHidden(1));
    EXPECT_EQ(form->grdMain->Cells(F::colStokKodu, 3), "KOD");
    // The first line is hidden, so B is number 1 and the new line in row 3 is number 2.
    EXPECT_EQ(form->grdMain->Cells(0, 3), "2") << "numbered among the lines shown";
}

TEST_P(GridTanimLines, ImportedLinesGoIntoTheDocumentOrNoneOfThemWhenACellIsNoValue) {
    QTemporaryDir dir;
    // After the first line of the file, each line gives a column, a row and a value. Only the
    // first two commas separate, so 5,1,1,5 is the price 1,5 of row 1; with the quantity 2 the
    // amount is 3. B has no price, so its amount is 0.
    struct TCase {
        const char *Name;
        QString Content;
        QStringList Stocks;
        QString Error;
    } cases[] = {
        {"values", "8,3\r\n1,1,A\r\n4,1,2\r\n5,1,1,5\r\n1,2,B\r\n4,2,3\r\n", {"A=3", "B=0"}, ""},
        {"a quantity that is no number",
         "8,3\r\n1,1,A\r\n4,1,2\r\n1,2,B\r\n4,2,abc\r\n",
         {},
         "2. Satırdaki 'abc' Değeri Geçersiz.!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The distance from the start of the table is the index of the case, which gives each its
        // own file.
        const QString name = dir.filePath(QString("satir%1.txt").arg(&c - cases));
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file is written as UTF-16 with a byte order mark, the encoding the import has to
            // read here.
            QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
            f.write(enc.encode(c.Content));
        }
        std::unique_ptr<F> form = NewAmountForm();
        Scripted().ClearCalls();
        // The file name is queued before the menu item is triggered, since the import asks for it
        // while it runs.
        Scripted().AnswerFile(name);
        form->mnuIceriAl->trigger();
        QStringList stocks;
        for (const TDocumentRow &line : form->Document().Lines())
            stocks << line.Text("STOKKODU") + "=" + line.Decimal("TUTAR").ToString();
        // In the second case row 1 is valid and only row 2 is not, yet no line may remain: the
        // import takes all lines or none.
        EXPECT_EQ(stocks, c.Stocks);
        EXPECT_EQ(Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(),
                  c.Error.isEmpty() ? 0u : 1u);
        if (!c.Error.isEmpty())
            EXPECT_EQ(Scripted().LastMessage(), c.Error);
        EXPECT_EQ(form->grdMain->Cells(F::colStokKodu, 1), c.Stocks.isEmpty() ? "" : "A");
    }
}

// The derived fixture needs an instantiation of its own; the one for GridTanim does not cover its
// tests.
INSTANTIATE_TEST_SUITE_P(Backends, GridTanimLines, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

INSTANTIATE_TEST_SUITE_P(Backends, GridTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

} // namespace
