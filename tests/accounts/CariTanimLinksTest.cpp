// The account card's links: the B2B password kept as a hash, the picture
// read safely, the fuel buttons by account type, the forms of other folders
// reached through their hooks, the keys, and the definition router's "C".
#include "accounts/CariTanimForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/Password.h"
#include "core/db/Procedures.h"
#include "core/forms/FormRouter.h"
#include "core/hooks/Hooks.h"
#include "core/record/Pictures.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/accounts/CariTanimTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
using TKind = TPromptCall::TKind;

// These tests fill a process-wide hook table with lambdas, some of which capture a test's locals
// by reference. The fixture therefore keeps a copy of the table and writes the touched groups
// back, so that no later test can call into a finished one.
class CariTanimLinks : public CariTanimFixture {
protected:
    void SetUp() override {
        CariTanimFixture::SetUp();
        // A fatal assertion leaves just the function it stands in, so the override has to ask for
        // it; otherwise it would go on after a failed base set-up.
        if (HasFatalFailure())
            return;
        // Copied before a test can assign a hook, so TearDown puts back what was registered
        // outside the test.
        saved = Hooks();
    }
    // Restores the four groups the tests assign. A test that assigns a hook of another group must
    // add that group here. The hooks go back before the base tears down the rest.
    void TearDown() override {
        Hooks().Finance = saved.Finance;
        Hooks().Fuel = saved.Fuel;
        Hooks().Purchasing = saved.Purchasing;
        Hooks().Ledger = saved.Ledger;
        // The empty function takes out the one OpenCompany sets, which would otherwise go on
        // answering true for later tests.
        SetFormActionVisibility({});
        CariTanimFixture::TearDown();
    }
    // Reads the column straight from the table, since the list procedure does not return it. Three
    // results can be told apart: the stored text, '<null>' for an account without a password, and
    // a null string when there is no such account.
    QString StoredPassword(qint64 ACari) {
        const QStringList rows =
            Column("SELECT COALESCE(PASSWORD, '<null>') FROM TBL_CARI_MAIN WHERE ID = ?", {ACari});
        return rows.isEmpty() ? QString() : rows.front();
    }
    // The card's key as the user presses it.
    bool Press(TfrmCariTanim &ACard, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
        // The event goes straight to the handler without the event loop, so the return value tells
        // whether the card took the key.
        QKeyEvent key(QEvent::KeyPress, AKey, AMods);
        return ACard.FormKeyDown(&key);
    }
    // The company connection on the test database (the rights read there).
    void OpenCompany() {
        // module.connDB is a connection of its own beside the fixture's conn. Given the same
        // connection string, it sees the accounts and rights that conn writes. Tests that call
        // this close it themselves at their end.
        module.connDB->ConnectionString = db->ConnectionString();
        // On failure this returns from the helper alone; the calling test runs on.
        ASSERT_TRUE(module.connDB->Open());
        // The same user that AllowBrowse grants to; with another ID the granted rights would not
        // be found.
        module.connDB->Session().UserID = kUser;
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
    }
    void AllowBrowse(const char *AForm) {
        // The insert procedure returns the ID of the form's record, and the rights are granted on
        // that ID. Until this has run for a form, the purchasing keys answer with their refusal.
        GrantEveryRight(*conn, kUser,
                        int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AForm}})));
    }
    qint64 NewPersonel(const QString &AKod) {
        // The account's type is what makes it staff: a type row with TIP "P" is inserted first and
        // its ID passed on as @TIPID. For "P1" the account is named "P1 Personel". Accounts made
        // by plain NewCari calls in these tests pass no type.
        const qint64 tip =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "P"}, {"@ACIKLAMA", "PERSONEL"}});
        return NewCari(AKod, AKod + " Personel", {{"@TIPID", tip}});
    }

    // A stand-in for a form of a folder the program does not have: named as
    // that form, holding what it was made with.
    static QDialog *StandIn(QWidget *AParent, const char *AName, const QStringList &AArgs) {
        // The dialog belongs to the parent the card hands to the hook, so the test does not delete
        // it.
        auto *form = new QDialog(AParent);
        form->setObjectName(QLatin1String(AName));
        // Kept as a dynamic property because a plain QDialog has no member for it;
        // RecordShownForms reads it back under the same name.
        form->setProperty("args", AArgs);
        return form;
    }
    // Each modal form the card shows, with what it was made with.
    QStringList &RecordShownForms() {
        // Answers each modal dialog with Accepted and notes one line for it: the object name, a
        // space, then the arguments joined by spaces, as in "frmTaksitRaporu 5 Bir Ltd.". Callers
        // must bind the result as a reference; a copy would stay empty while the dialogs are added
        // to the member.
        Scripted().AnswerEveryModal([this](QDialog &AForm) {
            shown << AForm.objectName() + " " +
                         AForm.property("args").toStringList().join(QLatin1Char(' '));
            return int(QDialog::Accepted);
        });
        return shown;
    }

    // Filled at the end of SetUp and read in TearDown.
    THooks saved;
    // Grows through the handler that RecordShownForms installs, in the order the dialogs were
    // shown.
    QStringList shown;
};

// ---------------------------------------------------------------------------
// The B2B password

TEST_P(CariTanimLinks, TheProceduresStoreTheB2BPasswordOnlyAsAHash) {
    // The password is handed over in plain text as a procedure parameter, so the hashing has to
    // happen between this call and the stored row.
    const qint64 cari = NewCari("C1", "Bir", {{"@PASSWORD", "portal-1"}});
    const QString hash = StoredPassword(cari);
    EXPECT_NE(hash, "portal-1");
    // An encoded Argon2 hash starts with the name of its variant and carries its own salt and cost
    // settings, which is why VerifyPassword needs nothing but the hash and the candidate.
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_TRUE(VerifyPassword(hash, "portal-1"));
    EXPECT_FALSE(VerifyPassword(hash, "portal-2"));
    // No read gives the hash back, not even the card's own.
    EXPECT_FALSE(
        CariMainDb::Open("SP_CARI_MAIN_LIST;1", {{"@ID", cari}})->Data().HasField("PASSWORD"));

    // Left out, or given empty, the update keeps the stored hash; a new one
    // replaces it.
    Exec("SP_CARI_MAIN_UPDATE;1", {{"@ID", cari}, {"@CARIADI", "Bir A.Ş."}});
    // Comparing the whole text is stricter than verifying the password: it shows that the stored
    // value was left alone and not written anew.
    EXPECT_EQ(StoredPassword(cari), hash);
    Exec("SP_CARI_MAIN_UPDATE;1", {{"@ID", cari}, {"@PASSWORD", ""}});
    EXPECT_EQ(StoredPassword(cari), hash);
    Exec("SP_CARI_MAIN_UPDATE;1", {{"@ID", cari}, {"@PASSWORD", "portal-2"}});
    EXPECT_TRUE(VerifyPassword(StoredPassword(cari), "portal-2"));
    // An account made without one has none.
    EXPECT_EQ(StoredPassword(NewCari("C2", "İki")), "<null>");
}

// The password edit works in one direction: typed text goes to the save and nothing comes back
// into the edit. The hash is read before the card opens, so the saves below can be measured
// against it.
TEST_P(CariTanimLinks, TheCardNeverShowsThePasswordAndSendsOnlyANewOne) {
    const qint64 cari = NewCari("C1", "Bir", {{"@PASSWORD", "portal-1"}});
    const QString hash = StoredPassword(cari);
    TfrmCariTanim &form = Open(cari);
    EXPECT_TRUE(form.edtPassword->text().isEmpty());
    // A placeholder would be another place for the card to give something away, so it must be
    // empty too, although this account has a password.
    EXPECT_TRUE(form.edtPassword->placeholderText().isEmpty());
    EXPECT_EQ(form.edtPassword->echoMode(), QLineEdit::Password);

    // Changes another field, so that this is a real save with the password edit left empty.
    form.edtCariAdi->setText("Bir Ltd.");
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join("|").toStdString();
    EXPECT_EQ(StoredPassword(cari), hash) << "an empty edit keeps the stored hash";
    EXPECT_TRUE(form.edtPassword->text().isEmpty());

    form.edtPassword->setText("portal-3");
    ASSERT_TRUE(form.btnSaveClick());
    EXPECT_TRUE(VerifyPassword(StoredPassword(cari), "portal-3"));
    EXPECT_TRUE(form.edtPassword->text().isEmpty()) << "not read back after the save";
    // The typed text must not turn up in a recorded prompt either.
    EXPECT_FALSE(Scripted().Contains("portal-3"));
}

// ---------------------------------------------------------------------------
// The picture

TEST_P(CariTanimLinks, OnlyARegularPictureFileWithinTheLimitIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("resim.png");
    // Width and height differ, so the size check below would notice exchanged sides.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    // The name says picture and the content is plain text, so the refusal has to come from the
    // content and not from the extension.
    const QString text = dir.filePath("resim.jpg");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture in here");
    }
    const QString huge = dir.filePath("buyuk.bmp");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit is the smallest size that has to be refused. resize sets the
        // length without the test having to build that much content.
        ASSERT_TRUE(f.resize(kPictureFileLimit + 1));
    }
    // Besides the bad contents, the table covers paths that are no readable file at all: a
    // directory, a missing file and an empty path.
    const struct {
        QString File;
        bool Loads;
    } cases[] = {{good, true},
                 {text, false},
                 {huge, false},
                 {dir.path(), false},
                 {dir.filePath("yok.png"), false},
                 {QString(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        QString reason;
        const QImage read = ReadPictureFile(c.File, &reason);
        // Image and reason exclude each other: a file that loads leaves the reason empty, and a
        // refused one gives a null image with a reason. A caller can therefore test either of
        // them.
        EXPECT_EQ(!read.isNull(), c.Loads);
        EXPECT_EQ(reason.isEmpty(), c.Loads);
        if (c.Loads)
            EXPECT_EQ(read.size(), QSize(4, 3));
    }

    // "Resim Yükle": the path stays in the caption; a file that does not load
    // is refused with its reason and shows nothing.
    const qint64 cari = NewCari("C1", "Bir", {{"@RESIM", text}});
    // The stored path leads to the text file. The same unreadable content is passed over in
    // silence when an account is loaded, while a file picked through LoadPicture is reported.
    TfrmCariTanim &form = Open(cari);
    EXPECT_EQ(form.pnlImage->text(), text);
    EXPECT_TRUE(form.ImgResim->pixmap().isNull());
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << "an account's load says nothing";
    // The answer for the file dialog has to be queued before LoadPicture asks for it.
    Scripted().AnswerFile(huge);
    form.LoadPicture();
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith("Resim Yüklenemedi.!\r\nHata : "))
        << Errors()[0].toStdString();
    // Being longer than the fixed words proves that a reason follows them, without tying the test
    // to its wording.
    EXPECT_GT(Errors()[0].size(), QString("Resim Yüklenemedi.!\r\nHata : ").size());
    // The caption takes the new path even though the picture was refused, so a path in the caption
    // is no sign that a picture is shown.
    EXPECT_EQ(form.pnlImage->text(), huge);
    EXPECT_TRUE(form.ImgResim->pixmap().isNull());

    Scripted().AnswerFile(good);
    form.LoadPicture();
    EXPECT_FALSE(form.ImgResim->pixmap().isNull());
    ASSERT_TRUE(form.btnSaveClick());
    // What is saved is the path from the caption, not the image data.
    EXPECT_EQ(Column("SELECT RESIM FROM TBL_CARI_MAIN WHERE ID = ?", {cari}), QStringList{good});
    // No save follows, so these checks cover the screen alone and not the stored RESIM.
    form.DeletePicture();
    EXPECT_TRUE(form.pnlImage->text().isEmpty());
    EXPECT_TRUE(form.ImgResim->pixmap().isNull());
}

// ---------------------------------------------------------------------------
// Buttons and hooks

TEST_P(CariTanimLinks, TheFuelButtonsFollowTheAccountTypeAndWantASavedAccount) {
    // One account of each kind: this one has no staff type and gets the plate button, the next has
    // type "P" and gets the automation button.
    const qint64 musteri = NewCari("C1", "Müşteri");
    const qint64 personel = NewPersonel("P1");
    Hooks().Fuel.AutomationCodes = [](QWidget *AParent, TConnection *, const QString &AID) {
        return StandIn(AParent, "frmAkaryakitPersonelOtomasyonKodTanim", {AID});
    };
    Hooks().Fuel.KeyPlates = [](QWidget *AParent, TConnection *, const QString &AID) {
        return StandIn(AParent, "frmAkaryakitKeyPlakaTanim", {AID});
    };
    const QStringList &opened = RecordShownForms();
    TfrmCariTanim &form = Open(personel);
    // isHidden reports the button's own state. isVisible would also be false while a parent is not
    // shown, and could not tell the two buttons apart.
    EXPECT_FALSE(form.btnOtomasyonList->isHidden());
    EXPECT_TRUE(form.btnPlaka->isHidden());
    form.btnOtomasyonList->click();
    // Moves the open card to the other account, so the buttons must be set again on each load and
    // not just when the card is built.
    form.FindID(QString::number(musteri));
    EXPECT_TRUE(form.btnOtomasyonList->isHidden());
    EXPECT_FALSE(form.btnPlaka->isHidden());
    form.btnPlaka->click();
    EXPECT_EQ(opened,
              (QStringList{"frmAkaryakitPersonelOtomasyonKodTanim " + QString::number(personel),
                           "frmAkaryakitKeyPlakaTanim " + QString::number(musteri)}));

    // The card now holds no saved account, so neither button fits.
    form.btnNewClick();
    EXPECT_TRUE(form.btnOtomasyonList->isHidden());
    EXPECT_TRUE(form.btnPlaka->isHidden());
    // click() works on a hidden button as long as it is enabled, so this reaches the guard inside
    // the handlers, which must hold without the hiding.
    for (QPushButton *b : {form.btnOtomasyonList, form.btnPlaka}) {
        Scripted().ClearCalls();
        b->click();
        EXPECT_EQ(Scripted().Messages(), QStringList{"Lütfen Kayıtlı Bir Personel Çağırınız.!"});
        EXPECT_EQ(Scripted().LastMessageType(), mtWarning);
    }
    // Still the two dialogs from before: the warning came in place of the hooks.
    EXPECT_EQ(opened.size(), 2);
}

TEST_P(CariTanimLinks, TheOtherFoldersFormsOpenOnTheAccountOnceTheirHooksAreThere) {
    const qint64 cari = NewCari("C1", "Bir Ltd.");
    const QStringList &opened = RecordShownForms();
    TfrmCariTanim &form = Open(cari);
    // Nothing registered: the buttons do nothing and say nothing.
    form.btnTaksitRaporu->click();
    form.btnBakiye->click();
    form.edtMuhasebeKoduButtonClick();
    EXPECT_TRUE(Scripted().Messages().isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    // The hooks are registered while the card is already open, and the same buttons then work. The
    // card must look a hook up at the click and may not remember at construction that it was
    // empty.
    Hooks().Finance.InstalmentReport = [](QWidget *AParent, TConnection *, const QString &AID,
                                          const QString &AAdi) {
        return StandIn(AParent, "frmTaksitRaporu", {AID, AAdi});
    };
    Hooks().Fuel.AccountBalanceReport = [](QWidget *AParent, TConnection *, const QString &AID) {
        return StandIn(AParent, "frmAkaryakitCariBakiyeRaporu", {AID});
    };
    Hooks().Ledger.PickAccountCode = [](QWidget *) -> std::optional<QString> {
        return QStringLiteral("120.01.005");
    };
    form.btnTaksitRaporu->click();
    form.btnBakiye->click();
    form.edtMuhasebeKoduButtonClick();
    const QString id = QString::number(cari);
    EXPECT_EQ(opened, (QStringList{"frmTaksitRaporu " + id + " Bir Ltd.",
                                   "frmAkaryakitCariBakiyeRaporu " + id}));
    // The code returned by the hook goes straight into the edit.
    EXPECT_EQ(form.edtMuhasebeKodu->text(), "120.01.005");

    // Without an account nothing opens.
    form.btnNewClick();
    // The hooks are in place now, so the silence comes from the missing account. The fuel buttons
    // for codes and plates warn in that case; these two do not.
    form.btnTaksitRaporu->click();
    form.btnBakiye->click();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

// Ctrl+T sends the typed code to a procedure and replaces it with the answer; Delete empties the
// edit. The return value tells whether the key was used up.
TEST_P(CariTanimLinks, TheLedgerCodeKeysEmptyItAndAskForTheLastCode) {
    const qint64 cari = NewCari("C1", "Bir", {{"@MUHASEBEKODU", "120.01"}});
    TfrmCariTanim &form = Open(cari);
    ASSERT_EQ(form.edtMuhasebeKodu->text(), "120.01");
    QKeyEvent ctrlT(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);
    // Both procedures below share this parameter list, so they differ just in what they answer.
    const std::vector<TProcParamDef> params{ProcParams::P("@MUHASEBEKODU", TParamType::String)};
    {
        // A failing (or a missing) procedure: its text after the card's.
        TProcStandIn failing({"SP_MUHASEBE_GET_LAST_CODE", params,
                              [](TProcContext &ctx) { ctx.Raise("Hesap planı yok"); }, true});
        // The key counts as handled even when the procedure fails, and the code typed before stays
        // in the edit.
        EXPECT_TRUE(form.edtMuhasebeKoduKeyDown(&ctrlT));
        EXPECT_EQ(Scripted().Messages(),
                  QStringList{"Muhasebe Son Kodu Alınırkeen Hata : Hesap planı yok"});
        EXPECT_EQ(Scripted().LastMessageType(), mtError);
        EXPECT_EQ(form.edtMuhasebeKodu->text(), "120.01");
    }
    {
        // Declared before the procedure that captures it, so it outlives that capture.
        QString asked;
        TProcStandIn answering({"SP_MUHASEBE_GET_LAST_CODE", params,
                                [&asked](TProcContext &ctx) {
                                    asked = ctx.Str("@MUHASEBEKODU");
                                    // The answer comes as a result set, and its column has to
                                    // carry this name for the card to find the code.
                                    ctx.Select("SELECT '120.01.009' AS MUHASEBEKODU");
                                },
                                true});
        Scripted().ClearCalls();
        EXPECT_TRUE(form.edtMuhasebeKoduKeyDown(&ctrlT));
        // The trace: "120.01" is typed and sent, "120.01.009" comes back and takes its place.
        EXPECT_EQ(asked, "120.01");
        EXPECT_EQ(form.edtMuhasebeKodu->text(), "120.01.009");
        EXPECT_TRUE(Scripted().Messages().isEmpty());
    }
    // Without Ctrl the handler declines the key, which leaves it to the edit as an ordinary
    // letter.
    QKeyEvent alone(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier);
    EXPECT_FALSE(form.edtMuhasebeKoduKeyDown(&alone));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(form.edtMuhasebeKoduKeyDown(&del));
    EXPECT_TRUE(form.edtMuhasebeKodu->text().isEmpty());
    Scripted().ClearCalls();
    // The edit was just emptied by Delete, so Ctrl+T is declined before anything is called.
    EXPECT_FALSE(form.edtMuhasebeKoduKeyDown(&ctrlT)) << "nothing to ask for";
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

TEST_P(CariTanimLinks, PurchasingKeysCheckTheRightThenTheAccountAndFilterTheirLists) {
    OpenCompany();
    const qint64 cari = NewCari("C1", "Bir");
    // Account IDs are positive and 0 is the reset value, so -1 can mean that the pick hook has not
    // run.
    int lookupSeen = -1;
    QStringList opened;
    Hooks().Purchasing.PickPriceList = [&](QWidget *, TConnection *) -> std::optional<QString> {
        // The account reaches the list through a global and not through a parameter, so it has to
        // be read while the hook runs; afterwards it is reset.
        lookupSeen = LookupCariID;
        return QStringLiteral("77");
    };
    Hooks().Purchasing.OpenPriceList = [&](const QString &AID) { opened << "fiyat " + AID; };
    // The chosen agreement travels as a whole record, and the report hook below receives it; "5"
    // and "ANL-1" in its line show that it is the same one.
    Hooks().Purchasing.PickAgreement = [&](QWidget *,
                                           TConnection *) -> std::optional<TSatinalmaAnlasmaSecim> {
        lookupSeen = LookupCariID;
        return TSatinalmaAnlasmaSecim{"5",  "ANL-1", QDate(2026, 1, 1), QDate(2026, 6, 30),
                                      "C1", "Bir"};
    };
    Hooks().Purchasing.AgreementReport = [&](const TSatinalmaAnlasmaSecim &A) {
        opened << "anlaşma " + A.ID + " " + A.BelgeKodu;
    };
    TfrmCariTanim &form = Open(cari);

    // No right: refused, even with an account.
    const struct {
        int Key;
        const char *Refusal;
    } keys[] = {{Qt::Key_F, "Satınalma Fiyat Listesini Görme Yetkiniz Yok.!"},
                {Qt::Key_R, "Satınalma Raporunu Görme Yetkiniz Yok.!"}};
    // The card has an account here, so the missing right alone explains the refusal. The key is
    // still reported as handled.
    for (const auto &k : keys) {
        Scripted().ClearCalls();
        EXPECT_TRUE(Press(form, k.Key, Qt::ControlModifier));
        EXPECT_EQ(Scripted().Messages(), QStringList{QString::fromUtf8(k.Refusal)});
    }
    EXPECT_TRUE(opened.isEmpty());

    // Granted with the card already open, and the keys then get past the right check, so the
    // answer cannot have been fixed when the card opened.
    AllowBrowse("frmSatinalmaFiyatTanim");
    AllowBrowse("frmSatinalmaRapor");
    // With the rights given and the account gone, the second check is the one that speaks, which
    // proves the order of the two.
    form.btnNewClick();
    for (const auto &k : keys) {
        Scripted().ClearCalls();
        Press(form, k.Key, Qt::ControlModifier);
        EXPECT_EQ(Scripted().Messages(), QStringList{"Lütfen Bir Cari Çağırınız.!"});
    }
    EXPECT_TRUE(opened.isEmpty());

    form.FindID(QString::number(cari));
    Scripted().ClearCalls();
    Press(form, Qt::Key_F, Qt::ControlModifier);
    // The list must be narrowed to this account while it is open. The return to 0 matters as much,
    // or the next list that reads the global would still be narrowed to it.
    EXPECT_EQ(lookupSeen, int(cari));
    EXPECT_EQ(LookupCariID, 0) << "reset after the list";
    // Set back so that the second key has to write the value itself.
    lookupSeen = -1;
    Press(form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(lookupSeen, int(cari));
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_EQ(opened, (QStringList{"fiyat 77", "anlaşma 5 ANL-1"}));
    EXPECT_TRUE(Scripted().Messages().isEmpty());
    // Ctrl with another modifier is no purchasing key.
    EXPECT_FALSE(Press(form, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(opened.size(), 2);
    module.connDB->Close();
}

// Here the account is checked before the administrator flag: an ordinary user without an account
// gets no message, with one he gets the refusal. The purchasing keys check in the other order.
TEST_P(CariTanimLinks, TheUserAssignmentKeyIsForAdministratorsWithAnAccount) {
    const qint64 cari = NewCari("C1", "Bir");
    // The last argument is the administrator flag; the same user is made again below with true.
    CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
    // Ties the account to the user before the card opens for him. The assertion on edtID makes
    // sure it was loaded, since without an account the key would stay silent and the refusal could
    // not be tested.
    CallProc(*conn, "SP_USER_CARI_INSERT;1", {{"@USERID", kUser}, {"@CARIID", cari}});
    TfrmCariTanim &form = Open(cari);
    ASSERT_EQ(form.edtID->text().toLongLong(), cari);
    EXPECT_TRUE(Press(form, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(Scripted().Messages(),
              QStringList{"Sadece Yönetici Yetkisine Sahip Kullanıcılar İlişkilendirme İşlemini "
                          "Yapabilirler.!"});
    form.btnNewClick();
    Scripted().ClearCalls();
    Press(form, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << "no account, nothing happens";

    // An administrator gets the dialog on the account, for accounts.
    CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", true);
    form.FindID(QString::number(cari));
    QString dialog;
    // Rejected closes the dialog without a choice; its object name is all the test needs.
    Scripted().AnswerModal([&dialog](QDialog &ADialog) {
        dialog = ADialog.objectName();
        return int(QDialog::Rejected);
    });
    Press(form, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(dialog, "frmUserCariStok");
    EXPECT_TRUE(Scripted().UnexpectedCalls().isEmpty());
}

TEST_P(CariTanimLinks, AUsersAccountAssignmentsNameTheirAccounts) {
    const qint64 cari = NewCari("C7", "Yedi Ltd.");
    CallProc(*conn, "SP_USER_CARI_INSERT;1", {{"@USERID", kUser}, {"@CARIID", cari}});
    // The insert passed two IDs and nothing else, so the code and name checked below must be
    // looked up by the list procedure.
    auto list = CariMainDb::Open("SP_USER_CARI_LIST;1", {{"@USERID", kUser}});
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName("CARIID").AsLargeInt(), cari);
    EXPECT_EQ(list->FieldByName("CARIKODU").AsString(), "C7");
    EXPECT_EQ(list->FieldByName("CARIADI").AsString(), "Yedi Ltd.");
}

TEST_P(CariTanimLinks, TheDefinitionRouterOpensTheCardAtTheAccount) {
    const qint64 bir = NewCari("C1", "Bir");
    // The second account gives the router somewhere to move to and makes the count in the window
    // title 2.
    const qint64 iki = NewCari("C2", "İki");
    OpenCompany();
    RegisterCariTanimForms();
    SetFormHost(nullptr);
    ASSERT_TRUE(OpenDefinitionForm('C', QString::number(bir)));
    // A QPointer becomes null when the form is destroyed, so the delete at the end does no harm if
    // the form has already gone.
    QPointer<QWidget> opened = FormRegistry().Instance("frmCariTanim");
    // Gives null if the registry holds a form of another class under this name.
    auto *routed = qobject_cast<TfrmCariTanim *>(opened.data());
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(routed->edtID->text().toLongLong(), bir);
    EXPECT_EQ(routed->edtCariKodu->text(), "C1");
    EXPECT_EQ(routed->windowTitle(), "Cari Tanımları [ Kayıt Sayısı : 2 ]");
    ASSERT_TRUE(OpenDefinitionForm('C', QString::number(iki)));
    // The same pointer as before: the second call reuses the open card instead of building
    // another.
    EXPECT_EQ(FormRegistry().Instance("frmCariTanim"), routed) << "the open card moves";
    EXPECT_EQ(routed->edtCariAdi->text(), "İki");
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join("|").toStdString();
    // The card is deleted while the company connection is still open, and the factory is then
    // removed, so that neither outlives this test in the shared registry.
    delete opened.data();
    FormRegistry().RemoveFormFactory("frmCariTanim");
    module.connDB->Close();
}

// A TEST_P suite runs no test until it is instantiated; this line does it for the database
// backends.
CARI_MAIN_BACKENDS(CariTanimLinks);
} // namespace
