/*
 * Tests the settings window as a form over the ini file, then the small widgets it is built from.
 * The usual path is a round trip: keys are written, the window is created and shown so that it
 * loads them, Save is answered with Yes, and the keys are read back. Prompts, printers and the
 * connection dialog are scripted through the fixture, which also checks after each test that no
 * answer is left over. The picker tests extend that fixture with a procedure catalogue, which has
 * to be attached before the window is shown. The widget tests at the end need neither a window nor
 * a database.
 */
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "setup-tool/Settings.h"
#include "setup-tool/SettingsWidgets.h"
#include "setup-tool/SetupMessage.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/setup-tool/SetupTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString Db(const char *key) {
    return ReadIni("DB", key);
}

// The settings window with the prompt and the desktop scripted.
class SettingsWindow : public ::testing::Test {
protected:
    // An unplanned dialog or a leftover answer fails the test here, so the test bodies need not
    // check for either.
    void TearDown() override {
        EXPECT_TRUE(prompt.UnexpectedCalls().isEmpty())
            << prompt.UnexpectedCalls().join('|').toStdString();
        EXPECT_EQ(prompt.UnusedAnswers(), 0);
    }

    // The window as it opens: created, then shown.
    std::unique_ptr<TfrmSettings> Open() {
        auto form = std::make_unique<TfrmSettings>();
        form->FormShow();
        return form;
    }
    // Saves with "Yes" to the question.
    void Save(TfrmSettings &form) {
        // Only for saves that get as far as the question. After a refused save the queued Yes
        // would remain and TearDown would fail.
        prompt.AnswerQuestion(true);
        form.btnSaveClick();
    }

    // Reverse destruction ends the two scopes before the objects they refer to, and removes the
    // temporary home last.
    TTempHome home;
    TScriptedPrompt prompt;
    TPromptScope promptScope{prompt};
    TTestPlatform platform;
    TPlatformScope platformScope{platform};
    TTestDatabase db;
};

TEST_F(SettingsWindow, ANewFileGetsEveryKeyInOrderWithTheDefaultsAndOnlyItsOwnerMayReadIt) {
    ASSERT_FALSE(QFile::exists(home.FilePath("Ayarlar.ini")));
    auto form = Open();
    EXPECT_TRUE(prompt.Calls().empty()) << "no connection at start shows nothing";
    // The dialog's answer is queued first; the button then puts it in the field and connects,
    // without which Save would be refused.
    platform.ConnectionAnswers.push_back(db.ConnectionString());
    form->edtConnStrButtonClick();
    EXPECT_EQ(form->edtEmailPort->Text(), "25");
    EXPECT_EQ(form->edtOtoBarkodTime->Text(), "10");
    // With no printers the combo box has no current entry and its index is -1, the value expected
    // in the file further down.
    EXPECT_EQ(form->cmbBarkodPrinter->count(), 0);
    Save(*form);
    EXPECT_EQ(prompt.Messages(), QStringList()) << prompt.Messages().join('|').toStdString();

    const QByteArray file = FileBytes(home.FilePath("Ayarlar.ini"));
    QStringList keys;
    // Matches a key only at the start of a line. Section headers begin with a bracket and do not
    // match, and the equals signs inside a connection string come too late in their line.
    static const QRegularExpression key("^([A-Z0-9]+)=", QRegularExpression::MultilineOption);
    for (auto it = key.globalMatch(QString::fromUtf8(file)); it.hasNext();)
        keys << it.next().captured(1);
    // The final "1" is not a setting but the database list entry that saving adds for the
    // connected database.
    EXPECT_EQ(keys, QStringList({"CONNSTR",
                                 "CONNSTRETA",
                                 "CONNSTRMRK",
                                 "CONNSTRPUAN",
                                 "CONNSTRKVONLINE",
                                 "BARKODPORT",
                                 "EMAIL",
                                 "EMAILPORT",
                                 "EMAILHOST",
                                 "ALISFIYATTIPID",
                                 "SATISFIYATTIPID",
                                 "SATISFIYATTIPID2",
                                 "SUBEID",
                                 "AYARLAR",
                                 "TALEPDEPOID",
                                 "MASRAFMERKEZIID",
                                 "ARKAPLANGIZLE",
                                 "ARGOX",
                                 "OTOBARKOD",
                                 "OTOBARKODTIME",
                                 "PATHDATA",
                                 "PATHHAREKET",
                                 "POSKASANO",
                                 "BARKODPRINTERINDEX",
                                 "BARKODFIYAT",
                                 "KASAPORT",
                                 "GOSTERGEPORT",
                                 "CALLERIDPORTNO",
                                 "USERNAME",
                                 "PASSWORD",
                                 "WEBSERVICEPASSWORD",
                                 "SERVISADRESI",
                                 "1"}));
    EXPECT_EQ(Db("CONNSTR"), db.ConnectionString());
    EXPECT_EQ(Db("EMAILPORT"), "25");
    EXPECT_EQ(Db("OTOBARKODTIME"), "10");
    EXPECT_EQ(Db("BARKODPRINTERINDEX"), "-1");
    EXPECT_EQ(Db("AYARLAR"), "0");
    EXPECT_EQ(Db("ARGOX"), "0");
    EXPECT_EQ(Db("KASAPORT"), "") << "an empty spinner stays empty";
    const QFileDevice::Permissions mode = QFile::permissions(home.FilePath("Ayarlar.ini"));
    EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Any bit in this mask fails the test: the file holds connection strings and passwords, so
    // group and others get no access at all.
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

TEST_F(SettingsWindow, StoredValuesAreShownAndWrittenBackAsTheirControlsSay) {
    // Written is the text expected after saving; nullptr means the stored text comes back
    // unchanged.
    struct TKey {
        const char *Section, *Key, *Stored, *Written;
    };
    // Check boxes write only 0 or 1, so a stored 2 counts as ticked and returns as 1. AYARLAR is
    // the exception, as a stored 1 returns as 0. Text fields must keep their exact form, for
    // example the leading zeros of 001, and the number fields must keep an empty text and a
    // negative value.
    const TKey keys[] = {
        {"DB", "CONNSTRETA", "Provider=SQLite;Data Source=/muhasebe.db", nullptr},
        {"DB", "CONNSTRPUAN", "Provider=PostgreSQL;Host=h;Password=p", nullptr},
        {"DB", "BARKODPORT", "COM3", nullptr},
        {"DB", "EMAIL", "posta@firma.com.tr", nullptr},
        {"DB", "EMAILPORT", "587", nullptr},
        {"DB", "EMAILHOST", "smtp.firma.com.tr", nullptr},
        {"DB", "ALISFIYATTIPID", "2", nullptr},
        {"DB", "SUBEID", "14", nullptr},
        {"DB", "AYARLAR", "1", "0"},
        {"DB", "ARKAPLANGIZLE", "1", nullptr},
        {"DB", "ARGOX", "evet", "0"}, // not a number: not ticked
        {"DB", "OTOBARKOD", "2", "1"},
        {"DB", "OTOBARKODTIME", "sık", "10"}, // not a number: shown as 10
        {"DB", "PATHDATA", "/srv/data", nullptr},
        {"DB", "POSKASANO", "001", nullptr},
        {"DB", "BARKODPRINTERINDEX", "1", nullptr},
        {"DB", "BARKODFIYAT", "2555", nullptr},
        {"DB", "KASAPORT", "", nullptr},
        {"DB", "GOSTERGEPORT", "-3", nullptr},
        {"DB", "CALLERIDPORTNO", "7", nullptr},
        {"HKS", "USERNAME", "hks", nullptr},
        {"HKS", "PASSWORD", "gizli", nullptr},
        {"HKS", "WEBSERVICEPASSWORD", "çok gizli", nullptr},
        {"HKS", "SERVISADRESI", "https://kayit.example.org", nullptr},
    };
    WriteIni("DB", "CONNSTR", db.ConnectionString());
    for (const TKey &k : keys)
        WriteIni(k.Section, k.Key, QString::fromUtf8(k.Stored));
    // The printers must be known before the window opens, because the stored index 1 is turned
    // into the second name, Lazer, while loading.
    platform.PrinterNames = {"Etiket", "Lazer", "Fatura"};

    auto form = Open();
    EXPECT_EQ(form->cmbBarkodPrinter->currentText(), "Lazer");
    EXPECT_EQ(form->edtEmailPort->Value(), 587);
    EXPECT_TRUE(form->chkOtoBarkod->isChecked());
    EXPECT_FALSE(form->chkArgox->isChecked());
    // The search is case-sensitive: "=p" can only come from the password, while
    // "Provider=PostgreSQL" has a capital P after its equals sign.
    EXPECT_FALSE(form->edtConnPuan->Edit->text().contains("=p")) << "the password is not shown";
    Save(*form);
    for (const TKey &k : keys)
        EXPECT_EQ(ReadIni(k.Section, k.Key), QString::fromUtf8(k.Written ? k.Written : k.Stored))
            << k.Key;
}

TEST_F(SettingsWindow, ThePrinterChoiceStartsAtTheFirstWhenTheKeyHoldsNoNumber) {
    WriteIni("DB", "CONNSTR", db.ConnectionString());
    // A text that is no number selects entry 0, and saving then stores that choice in place of the
    // bad text.
    WriteIni("DB", "BARKODPRINTERINDEX", "yok");
    platform.PrinterNames = {"Etiket", "Lazer"};
    auto form = Open();
    EXPECT_EQ(form->cmbBarkodPrinter->currentIndex(), 0);
    Save(*form);
    EXPECT_EQ(Db("BARKODPRINTERINDEX"), "0");
}

TEST_F(SettingsWindow, TheDatabaseListGetsOneEntryPerNameInTheFirstGap) {
    WriteIni("DB", "CONNSTR", db.ConnectionString());
    // The window shows the name in capitals and lists it that way, so the expected entries are
    // built from the same form.
    const QString name = TConnectionInfo::Parse(db.ConnectionString()).DatabaseName().toUpper();
    struct TCase {
        const char *Name;
        std::vector<std::pair<int, QString>> Before;
        int ExpectedKey; // 0: nothing written
    };
    // A value without a usable name still occupies its key: "~x" and "yalnız" hold 1 and 2, so the
    // entry goes to 3. The comparison with listed names is exact, so a lower-case entry does not
    // count as the same database, while a matching name under another connection does and keeps
    // its old connection.
    const std::vector<TCase> cases{
        {"gaps", {{1, "A~x"}, {2, "B~y"}, {5, "C~z"}}, 3},
        {"a value without a name", {{1, "~x"}, {2, "yalnız"}}, 3},
        {"listed under another connection", {{1, "A~x"}, {4, name + "~eski"}}, 0},
        {"the name in other letters", {{1, name.toLower() + "~x"}}, 2},
        {"full", {}, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Resets all 100 keys, because the ini file is shared by the cases. An empty value counts
        // as a gap, so in the first case keys 3 and 4 are free and 3 is taken.
        for (int i = 1; i <= 100; ++i)
            WriteIni("DBLIST", QString::number(i),
                     QString(c.Name) == "full" ? QString("X%1~y").arg(i) : QString());
        for (const auto &[key, value] : c.Before)
            WriteIni("DBLIST", QString::number(key), value);
        auto form = Open();
        EXPECT_EQ(form->edtDBName->text(), name);
        Save(*form);
        // The temporary window lives until the end of this statement, so it stays valid throughout
        // the save.
        Save(*Open()); // a second save adds nothing
        // Compares the whole range and not just the expected key, so that a second entry or an
        // overwritten neighbour is noticed too.
        for (int i = 1; i <= 100; ++i) {
            QString expected;
            for (const auto &[key, value] : c.Before)
                if (key == i)
                    expected = value;
            if (QString(c.Name) == "full")
                expected = QString("X%1~y").arg(i);
            // Comes last so that it overrides the empty default. With an ExpectedKey of 0 it never
            // applies, since the loop starts at 1.
            if (i == c.ExpectedKey)
                expected = name + "~" + db.ConnectionString();
            EXPECT_EQ(ReadIni("DBLIST", QString::number(i)), expected) << i;
        }
        EXPECT_TRUE(prompt.Messages().isEmpty());
    }
}

TEST_F(SettingsWindow, SavingIsRefusedWithoutAConnectionAndOnTheServerItself) {
    // A folder as the SQLite data source stands for the server itself, and the window then shows
    // MASTER as the database name.
    const QString folder = home.FilePath("data");
    QDir().mkpath(folder);
    struct TCase {
        QString ConnStr;
        const char *DbName;
        const char *Refusal;
    } cases[] = {
        {"Provider=SQLite;Data Source=" + home.FilePath("yok.db"), "",
         "Veri Tabanı Bağlantısı Sağlanamadı.!"},
        {"Provider=SQLite;Data Source=" + folder, "MASTER",
         "master Veri Tabanı Geçerli Bir Veri Tabanı Değildir.!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Refusal);
        prompt.ClearCalls();
        WriteIni("DB", "CONNSTR", c.ConnStr);
        WriteIni("DB", "BARKODPORT", "COM3");
        WriteIni("DB", "EMAIL", "posta@firma.com.tr");
        auto form = Open();
        EXPECT_EQ(form->edtDBName->text(), c.DbName);
        EXPECT_EQ(form->edtBarkodPort->text(), "") << "not loaded on master nor without connection";
        // Clicked without a queued answer, since the refusal has to come before the question is
        // asked.
        form->btnSaveClick();
        EXPECT_EQ(prompt.Messages(), QStringList({c.Refusal}));
        EXPECT_TRUE(prompt.CallsOf(TPromptCall::TKind::Question).empty());
        EXPECT_EQ(ReadIni("DBLIST", "1"), "");
    }
    // On master the other keys are loaded all the same.
    EXPECT_EQ(Open()->edtEmail->text(), "posta@firma.com.tr");
}

TEST_F(SettingsWindow, TheConnectionDialogsReplaceTheirFieldAndOnlyTheCompanyOneReconnects) {
    WriteIni("DB", "CONNSTR", db.ConnectionString());
    auto form = Open();
    const QString missing = "Provider=SQLite;Data Source=" + home.FilePath("yok.db");

    // Two answers for two clicks: Cancel leaves the field alone, the second fills it. The file
    // does not exist, yet no message follows, because this field's dialog does not try to connect.
    platform.ConnectionAnswers.push_back(std::nullopt); // Cancel
    platform.ConnectionAnswers.push_back(missing);
    form->edtConnEtaStrButtonClick();
    form->edtConnEtaStrButtonClick();
    EXPECT_EQ(form->edtConnEtaStr->Text(), missing);
    EXPECT_TRUE(prompt.Messages().isEmpty());

    platform.ConnectionAnswers.push_back(missing);
    form->edtConnStrButtonClick();
    // The dialog is offered the current connection string as its starting value, here the one
    // loaded from the ini file.
    EXPECT_EQ(platform.ConnectionPresets.last(), db.ConnectionString());
    EXPECT_EQ(form->edtDBName->text(), QString::fromUtf8("BAĞLANILAMADI.!"));
    EXPECT_EQ(prompt.Messages(), QStringList({"Veri Tabanına Bağlanılamadı.!"}));
    EXPECT_EQ(prompt.CallsOf(TPromptCall::TKind::SystemMessage).size(), 1u);
}

TEST_F(SettingsWindow, AFailingHeadOfficeConnectionIsToldAndTheLoadingGoesOn) {
    WriteIni("DB", "CONNSTR", db.ConnectionString());
    // The company connection works and only this second one fails, so the single message belongs
    // to it. The HKS user name is the sample that shows the later keys were still read.
    WriteIni("DB", "CONNSTRMRK", "Provider=SQLite;Data Source=" + home.FilePath("merkez.db"));
    WriteIni("HKS", "USERNAME", "hks");
    auto form = Open();
    EXPECT_EQ(prompt.Messages(), QStringList({"Merkez Veri Tabanına Bağlanılamadı.!"}));
    EXPECT_EQ(form->edtHksUserName->text(), "hks");
    EXPECT_FALSE(QFile::exists(home.FilePath("merkez.db"))) << "a test never makes a database";
}

TEST_F(SettingsWindow, TheDatabaseNameHoldsCapitalsOnly) {
    auto form = Open();
    form->edtDBName->setText("master");
    EXPECT_EQ(form->edtDBName->text(), "MASTER");
    // Both the dotless ı and the dotted i become a plain I. Turkish case rules would turn i into İ
    // and give a different database name.
    form->edtDBName->setText(QString::fromUtf8("fırma_2i"));
    EXPECT_EQ(form->edtDBName->text(), "FIRMA_2I");
}

// ---------------------------------------------------------------- pickers

TProcParamDef Param(const char *name, TParamType type) {
    return TProcParamDef{QLatin1String(name), type, QVariant(), true, false};
}

// Adds a procedure catalogue to the window fixture so that the warehouse and cost centre fields
// can look their codes up. The base TearDown checks apply here as well.
class SettingsPickers : public SettingsWindow {
protected:
    void SetUp() override {
        // Builds a list procedure over fixed rows. The returned handler runs long after this call,
        // so it captures the rows by value; the name pointers it copies refer to string literals,
        // which last for the whole program.
        const auto list = [](const char *codeParam, const char *codeColumn,
                             std::vector<std::pair<int, QString>> rows) {
            return [=](TProcContext &ctx) {
                TDataSet set({"ID", codeColumn});
                // A null parameter does not filter, and two given ones must both match. With the
                // single row 7, Muhasebe, an @ID of 7 finds it, while an @ID of 70 gives an empty
                // result.
                for (const auto &[id, code] : rows)
                    if ((ctx.IsNull("@ID") || ctx.Int("@ID") == id) &&
                        (ctx.IsNull(codeParam) || ctx.Str(codeParam) == code))
                        set.AddRow({id, code});
                ctx.AddResult(std::move(set));
            };
        };
        // The warehouses are real ones, the cost centres (not in this program
        // yet) a stand-in.
        catalogue.Register(*TProcCatalogue::Company().Find("SP_DEPO_MAIN_LIST"));
        {
            auto conn = db.Connect();
            // The warehouses refer to a branch by its id, so the branch has to be added first.
            const qint64 sube = AddSube(*conn, "S1");
            d4 = AddDepo(*conn, {"D4", sube});
            d9 = AddDepo(*conn, {"D9", sube});
        }
        catalogue.Register(
            TProcDef{"SP_MASRAF_MERKEZI_LIST",
                     {Param("@ID", TParamType::Integer), Param("@ACIKLAMA", TParamType::String)},
                     list("@ACIKLAMA", "ACIKLAMA", {{7, "Muhasebe"}}),
                     true});
        WriteIni("DB", "CONNSTR", db.ConnectionString());
    }
    std::unique_ptr<TfrmSettings> OpenWithCatalogue() {
        auto form = std::make_unique<TfrmSettings>();
        // Must come before FormShow, which loads the stored ids and already needs the procedures
        // to turn them into codes. The window gets a pointer only; the fixture owns the catalogue
        // and outlives any window local to a test.
        form->ConnDB.Database().SetCatalogue(&catalogue);
        form->FormShow();
        return form;
    }
    // Delivers the focus loss straight to the field. The window need not be shown or active, and
    // the handler has finished when the call returns.
    static void Leave(QWidget *field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    static void Press(QWidget *field, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }
    // Filled in SetUp for each test, so a test sees only the two procedures registered there.
    TProcCatalogue catalogue;
    qint64 d4 = 0, d9 = 0;
};

TEST_F(SettingsPickers, StoredIdsShowTheirCodesAndUnknownOnesClearTheChoice) {
    // One id that exists and one that does not. The unknown 70 empties both the text and the
    // hidden id, so that a later save cannot store it again, and it does so without a message.
    WriteIni("DB", "TALEPDEPOID", QString::number(d4));
    WriteIni("DB", "MASRAFMERKEZIID", "70");
    auto form = OpenWithCatalogue();
    EXPECT_EQ(form->edtDepoKodu->text(), "D4");
    EXPECT_EQ(form->edtMasrafMerkezi->text(), "");
    EXPECT_EQ(form->edtMasrafMerkeziID->text(), "");
    EXPECT_TRUE(prompt.Messages().isEmpty());
}

TEST_F(SettingsPickers, LeavingTheFieldLooksTheChoiceUpAndARefusalClearsIt) {
    auto form = OpenWithCatalogue();
    struct TCase {
        QLineEdit *Field, *Id;
        // Message is nullptr where no warning may appear; ExpectedId is empty where the choice has
        // to be dropped.
        const char *Typed;
        QString ExpectedId;
        const char *Message;
    } cases[] = {
        {form->edtDepoKodu, form->edtDepoID, "D9", QString::number(d9), nullptr},
        {form->edtDepoKodu, form->edtDepoID, "XX", "", "Depo Bulunamadı.!"},
        {form->edtMasrafMerkezi, form->edtMasrafMerkeziID, "Muhasebe", "7", nullptr},
        {form->edtMasrafMerkezi, form->edtMasrafMerkeziID, "Satış", "",
         "Masraf Merkezi Bulunamadı.!"},
        {form->edtDepoKodu, form->edtDepoID, "", "", nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Typed);
        prompt.ClearCalls();
        // A leftover id from an earlier choice. Without it, a lookup that forgot to clear the id
        // would go unnoticed in the refused and empty cases.
        c.Id->setText("4");
        c.Field->setText(QString::fromUtf8(c.Typed));
        Leave(c.Field);
        EXPECT_EQ(c.Id->text(), c.ExpectedId);
        if (c.Message) {
            EXPECT_EQ(prompt.Messages(), QStringList({QString::fromUtf8(c.Message)}));
            EXPECT_EQ(prompt.LastMessageType(), mtWarning);
            EXPECT_EQ(c.Field->text(), "");
        } else {
            EXPECT_TRUE(prompt.Messages().isEmpty());
        }
    }
    // Makes a valid choice again, since the last case left the field empty and Backspace would
    // have nothing to remove.
    form->edtDepoKodu->setText("D9");
    Leave(form->edtDepoKodu);
    Press(form->edtDepoKodu, Qt::Key_Backspace);
    EXPECT_EQ(form->edtDepoKodu->text(), "") << "the whole choice goes, not one letter";
    EXPECT_EQ(form->edtDepoID->text(), "");
    form->edtMasrafMerkezi->setText("Muhasebe");
    Leave(form->edtMasrafMerkezi);
    // Saves both outcomes at once: the warehouse cleared by Backspace is stored as an empty text,
    // the cost centre as its id and not its name.
    Save(*form);
    EXPECT_EQ(Db("TALEPDEPOID"), "");
    EXPECT_EQ(Db("MASRAFMERKEZIID"), "7");
}

// ---------------------------------------------------------------- widgets

TEST(SettingsWidgets, TheToolsMessageWindowShowsThePictureOfItsKindAndAlwaysFocusesTamam) {
    for (TMessageType type : {mtError, mtWarning, mtOk}) {
        Yonetim::TfrmMessage form("Satır 1\r\nSatır 2", type);
        EXPECT_EQ(form.size(), QSize(493, 237));
        EXPECT_EQ(form.lblMessage->size(), QSize(309, 113));
        EXPECT_EQ(form.lblMessage->text(), "Satır 1\nSatır 2");
        // The form is never shown, so isVisible would be false for every picture. isHidden reports
        // only whether the picture itself was hidden.
        EXPECT_EQ(!form.imgError->isHidden(), type == mtError);
        EXPECT_EQ(!form.imgWarning->isHidden(), type == mtWarning);
        EXPECT_EQ(!form.imgOk->isHidden(), type == mtOk);
        // Looks the button up by object name, as this window is not to have one called btnHide.
        EXPECT_EQ(form.findChild<QPushButton *>("btnHide"), nullptr);
        EXPECT_TRUE(form.btnOk->isDefault());
    }
}

TEST(SettingsWidgets, TheSpinnerKeepsAnEmptyTextAndCountsFromZero) {
    TSpinEdit spin;
    EXPECT_EQ(spin.Text(), "");
    EXPECT_EQ(spin.Value(), 0);
    // An empty text counts as 0, so one step up gives 1 and the text is no longer empty.
    spin.stepBy(1);
    EXPECT_EQ(spin.Text(), "1");
    spin.SetText("-5");
    spin.stepBy(-2);
    EXPECT_EQ(spin.Value(), -7);
    // The largest 32-bit signed value: one more step has to stop there and not turn negative.
    spin.SetText("2147483647");
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 2147483647) << "no wrap-around";
}

TEST(SettingsWidgets, OnlyThePasswordOfAConnectionStringIsHidden) {
    // The mask runs from the equals sign to the next semicolon, so "s3cr" is replaced and ";et"
    // stays. Its eight stars do not depend on the length, and the blank before abc is covered too.
    // An empty password gets no stars, and "Password=" inside another key's value is left alone.
    const std::pair<const char *, const char *> cases[] = {
        {"Provider=PostgreSQL;Host=h;User ID=u;Password=s3cr;et", "Provider=PostgreSQL;Host=h;User "
                                                                  "ID=u;Password=********;et"},
        {"Provider=PostgreSQL;pwd = abc", "Provider=PostgreSQL;pwd =********"},
        {"Provider=PostgreSQL;Password=", "Provider=PostgreSQL;Password="},
        {"Provider=SQLite;Data Source=/a/Password=b.db",
         "Provider=SQLite;Data Source=/a/Password=b.db"},
    };
    for (const auto &[cs, shown] : cases)
        EXPECT_EQ(MaskedConnectionString(cs), shown) << cs;
    // The control keeps two forms apart: Text returns the full string for saving and connecting,
    // while the inner line edit holds only the masked one.
    TConnStrEdit edit;
    edit.SetText(cases[0].first);
    EXPECT_EQ(edit.Text(), cases[0].first);
    EXPECT_EQ(edit.Edit->text(), cases[0].second);
}

} // namespace
