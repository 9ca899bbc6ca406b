// A new company as the program creates it: its first customer, stock (with a
// barcode and a price), cash box and bank are saved through their own cards,
// with no code table filled in by hand first.
#include "accounts/CariTanim.h"
#include "app/common/DatabaseObjects.h"
#include "app/common/Forms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/outside/LabelPrinting.h"
#include "core/print/PrintService.h"
#include "core/report/ReportRender.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "devices/DevicesForms.h"
#include "money/BankaTanim.h"
#include "money/KasaTanim.h"
#include "shell/LoginRow.h"
#include "stock/card/StokKartFiyat.h"
#include "stock/card/StokKartPages.h"
#include "stock/card/StokKartPagesBarkod.h"
#include "stock/card/StokTanim.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {
// The sheets the program sent to the printer.
class TPrintedPages : public TReportOutput {
public:
    // The sheets are kept the same way whether the program previews or prints, so a test sees them
    // by either path. The assignment replaces what an earlier call left.
    void Preview(const TPreparedPages &APages, const QString &) override { Printed = APages; }
    // Returning true tells the caller that the printing succeeded, though no printer is touched.
    bool PrintPages(const TPreparedPages &APages, const QString &, int, bool) override {
        Printed = APages;
        return true;
    }
    // Holds the sheets of the latest call only. A caller that wants to know whether one particular
    // print produced anything must clear it first.
    TPreparedPages Printed;
};

// Every test runs once per database backend, against a company created anew in SetUp and removed
// in TearDown, so tests share no rows.
class FirstDay : public ::testing::TestWithParam<TTestBackend> {
protected:
    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown, which
    // therefore has to cope with a half-finished setup such as a null conn.
    void SetUp() override {
        RegisterDatabaseObjects();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(folder.isValid());
        // The path is set for the whole process: user-scope INI settings opened from here on live
        // in the temporary folder, not in the settings of whoever runs the tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        if (GetParam() == TTestBackend::SQLite) {
            cs = "Provider=SQLite;Data Source=" + folder.filePath("Firma.db");
        } else {
            // The process ID keeps two test runs on one server apart: process 4711 uses
            // talvo_ilkgun_4711. Tests within one process share the name, so each must drop its
            // database before the next creates it. A filled pgName also tells TearDown that there
            // is something to drop.
            pgName = QString("talvo_ilkgun_%1").arg(QCoreApplication::applicationPid());
            cs = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=" + pgName;
        }
        const TSetupResult made = CreateCompanyDatabase(cs, "Ilk-Gun-1");
        ASSERT_TRUE(made.Ok) << made.Error.toStdString();
        // Ok alone is not enough, because an existing company also gives Ok. Created proves that
        // this test starts from a fresh one and not from a leftover.
        ASSERT_TRUE(made.Created);
        conn = std::make_unique<TConnection>();
        conn->ConnectionString = cs;
        ASSERT_TRUE(conn->Open());
        const qint64 admin =
            Value("SELECT ID FROM TBL_USER_MAIN WHERE USERCODE = 'ADMIN'").toLongLong();
        ASSERT_GT(admin, 0);
        // The connection's session and the global CurrentUser have to name the same user, so both
        // take the ID just read.
        conn->Session().UserID = int(admin);
        CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", true);
        // Logged in as the login leaves it, the data module's company connection
        // open and this workstation's login row written: the shell's hooks stay
        // installed for the rest of the process once a test registered every
        // form, and a card's save then checks the login row.
        module.connDB->ConnectionString = cs;
        ASSERT_TRUE(module.connDB->Open());
        CurrentLoginSession() = WriteLoginRow(*module.connDB, int(admin), TWorkstation::This());
    }
    // The login session and the current user are global and would outlive the fixture, so they are
    // reset here. Both connections are closed before the database is dropped.
    void TearDown() override {
        CurrentLoginSession() = TLoginSession{};
        CurrentUser.reset();
        module.connDB->Close();
        conn.reset();
        // With SQLite there is nothing to drop: the file lies in the temporary folder, which is
        // deleted together with the fixture.
        if (pgName.isEmpty())
            return;
        // PostgreSQL cannot drop the database a session is connected to, so the drop goes through
        // the server's postgres database. FORCE ends sessions that are still connected to the
        // test's database.
        TConnection server;
        server.ConnectionString = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS \"" + pgName + "\" WITH (FORCE)");
    }

    QString Value(const QString &ASql, const std::vector<QVariant> &ABinds = {}) {
        TQuery q(conn.get());
        q.SetSQL(ASql);
        for (const QVariant &b : ABinds)
            q.AddValue(b);
        q.Open();
        return q.Eof() ? QString("<none>") : q.Data().Value(0, q.Data().Columns().at(0)).AsString();
    }
    qint64 ID(const QString &ATable, const QString &AColumn, const QString &AValue) {
        return Value(QString("SELECT ID FROM %1 WHERE %2 = ?").arg(ATable, AColumn), {AValue})
            .toLongLong();
    }
    // The row of a list whose ID is AID, chosen as the user would.
    void AnswerList(qint64 AID) {
        // The answer is only queued here and runs when the list opens, so this must be called
        // before the step that opens it. AID is captured by value because this function has
        // returned by then.
        prompt.Scripted().AnswerModal(
            [AID](QDialog &d) { return Choose(d, "ID", QString::number(AID)); });
    }
    // Streamed after an expectation, it is evaluated only when that expectation fails, and then
    // shows the last message the program gave the user.
    std::string Failure() { return prompt.Scripted().LastMessage().toStdString(); }
    int Count(const char *ATable) { return CountRows(*conn, QString::fromLatin1(ATable)); }

    // Members are destroyed in reverse order, so the connection and the data module go before the
    // temporary folders that hold their files.
    TTempHome home;
    QTemporaryDir folder;
    TPromptScope prompt;
    TdmdPrj module;
    QString cs, pgName;
    std::unique_ptr<TConnection> conn;
};

// Each card is filled through its own widgets and saved with its own button. The rows are then
// read back with plain SQL, so the checks do not depend on what the card shows.
TEST_P(FirstDay, TheFirstCustomerStockCashBoxAndBankSaveThroughTheirCardsAlone) {
    // The account card starts a new account on the default rows by itself.
    {
        // The QPointer becomes null if the card is deleted elsewhere, which keeps the delete at
        // the end of the block harmless.
        QPointer<TfrmCariTanim> card = new TfrmCariTanim(nullptr, conn.get());
        card->btnNewClick();
        card->edtCariKodu->setText("M001");
        card->edtCariAdi->setText("Ayşe Yılmaz");
        EXPECT_TRUE(card->btnSaveClick()) << Failure();
        delete card.data();
    }
    // The test never entered a type or a currency, so this row and the next one show what the card
    // filled in by itself.
    EXPECT_EQ(Value("SELECT T.TIP FROM TBL_CARI_MAIN C JOIN TBL_CARI_TIP T ON T.ID = C.TIPID "
                    "WHERE C.CARIKODU = 'M001'"),
              "T");
    EXPECT_EQ(Value("SELECT D.DOVIZKODU FROM TBL_CARI_MAIN C JOIN TBL_DOVIZ_MAIN D "
                    "ON D.ID = C.DOVIZID WHERE C.CARIKODU = 'M001'"),
              "TL");

    // The stock card keeps no defaults of its own: its lists offer the rows.
    const qint64 kdv20 = Value("SELECT ID FROM TBL_KDV_MAIN WHERE KDV = 20").toLongLong();
    const qint64 kdv1 = Value("SELECT ID FROM TBL_KDV_MAIN WHERE KDV = 1").toLongLong();
    const qint64 perakende = ID("TBL_FIYAT_TIP", "ACIKLAMA", "PERAKENDE");
    {
        QPointer<TfrmStokTanim> card = new TfrmStokTanim(nullptr, conn.get());
        card->btnNewClick();
        card->edtStokKodu->setText("S0001");
        card->edtStokAdi->setText("Deterjan 1 KG");
        card->edtKisaAdi->setText("DETERJAN");
        // Each answer is queued right before the signal that opens its list. Swapping two of these
        // pairs would offer a row ID to the wrong list.
        AnswerList(ID("TBL_STOK_GRUP", "GRUPNO", "001"));
        emit card->edtGrupAdi->LookupRequested();
        AnswerList(kdv1);
        emit card->edtToptanKDV->LookupRequested();
        AnswerList(kdv20);
        emit card->edtPerakendeKDV->LookupRequested();
        AnswerList(ID("TBL_KDV_DEPARTMAN", "DEPTNO", "1"));
        emit card->edtPosDepartmani->LookupRequested();
        AnswerList(ID("TBL_BIRIM", "BIRIM", "ADET"));
        emit card->edtBirim->LookupRequested();
        card->edtFiyat->SetValue(12.5);
        // This is an ASSERT because the barcode and price sheets below belong to the saved stock
        // and make no sense without it.
        ASSERT_TRUE(card->btnSaveClick()) << Failure();
        ASSERT_FALSE(card->edtID->text().isEmpty());

        // The page is changed first, since the same New and Save buttons are then used for a
        // barcode instead of the stock itself.
        card->pgMain->setCurrentIndex(pgBarkod);
        // The cast gives null if the page holds another kind of sheet, or none, and the next line
        // stops the test before it is used.
        auto *barkod = qobject_cast<TStokBarkodPage *>(card->Sheets()[pgBarkod].Sheet);
        ASSERT_TRUE(barkod);
        card->btnNewClick();
        barkod->edtBarkod->setText("8690000000019");
        // The type is set directly as ID and text, without opening its list, so both edits have to
        // be filled to match.
        barkod->edtBarkodTipID->setText(
            QString::number(ID("TBL_STOK_BARKOD_TIP", "TIPADI", "EAN13")));
        barkod->edtBarkodTipi->setText("EAN13");
        EXPECT_EQ(barkod->edtBarkodBirim->text(), "ADET"); // the stock's own unit
        ASSERT_TRUE(card->btnSaveClick()) << Failure();

        card->pgMain->setCurrentIndex(pgFiyat);
        auto *fiyat = qobject_cast<TStokFiyatPage *>(card->Sheets()[pgFiyat].Sheet);
        ASSERT_TRUE(fiyat);
        card->btnNewClick();
        // The currency of a new price is already there before the test enters anything on the
        // sheet.
        EXPECT_EQ(fiyat->edtDovizAdi->text(), "TÜRK LİRASI");
        fiyat->edtStokFiyatTipID->setText(QString::number(perakende));
        fiyat->edtStokFiyatTipi->setText("PERAKENDE");
        fiyat->edtStokFiyat->SetValue(12.5);
        ASSERT_TRUE(card->btnSaveClick()) << Failure();
        delete card.data();
    }
    const QString stok = Value("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = 'S0001'");
    EXPECT_EQ(Value("SELECT B.BIRIM FROM TBL_STOK_BARKOD SB JOIN TBL_BIRIM B ON B.ID = SB.BIRIMID "
                    "WHERE SB.BARKOD = '8690000000019' AND SB.STOKID = ?",
                    {stok}),
              "ADET");
    // COUNT(*) returns a row even when nothing matches, so a missing price shows as "0" and a
    // doubled one as "2".
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ?",
                    {stok, perakende}),
              "1");

    // The cash box takes the head office's warehouse and the lira by itself,
    // its type from the one type there is.
    {
        QPointer<TfrmKasaTanim> card = new TfrmKasaTanim(nullptr, conn.get());
        card->btnNewClick();
        card->edtKasaKodu->setText("K2");
        card->edtKasaAdi->setText("İKİNCİ KASA");
        AnswerList(ID("TBL_KASA_TIP", "TIPADI", "NORMAL"));
        card->edtKasaTipiButtonClick();
        EXPECT_TRUE(card->btnSaveClick()) << Failure();
        delete card.data();
    }
    // The warehouse was never entered on the card. The join yields its name only if the saved
    // DEPOID points to an existing row.
    EXPECT_EQ(Value("SELECT D.DEPOADI FROM TBL_KASA_MAIN K JOIN TBL_DEPO_MAIN D ON D.ID = K.DEPOID "
                    "WHERE K.KASAKODU = 'K2'"),
              "MERKEZ DEPO");
    {
        // No list is answered for this card, so the account type checked below can only come from
        // its defaults.
        QPointer<TfrmBankaTanim> card = new TfrmBankaTanim(nullptr, conn.get());
        card->btnNewClick();
        card->edtBankaKodu->setText("B1");
        card->edtBankaAdi->setText("ZİRAAT");
        card->edtHesapNo->setText("12345");
        EXPECT_TRUE(card->btnSaveClick()) << Failure();
        delete card.data();
    }
    EXPECT_EQ(Value("SELECT T.TIPADI FROM TBL_BANKA_MAIN B JOIN TBL_BANKA_HESAP_TIP T "
                    "ON T.ID = B.HESAPTIPID WHERE B.BANKAKODU = 'B1'"),
              "VADESİZ");

    // The default label designs print the new stock's name, barcode and price
    // through the program's own label printing.
    InstallPrintHooks();
    InstallDevicesHooks();
    // Declared before the scope that uses it, so the scope ends first and never refers to an
    // output that is already gone.
    TPrintedPages output;
    TReportOutputScope scope(output);
    for (const char *etiket : {"ETİKET", "RAF ETİKET"}) {
        // Without this, a design that printed nothing would pass on the sheets the previous design
        // left behind.
        output.Printed.clear();
        QString error;
        PrintBarcodeLabels(
            "8690000000019", int(ID("TBL_STOK_BARKOD_TIP", "TIPADI", "EAN13")),
            int(ID("TBL_STOK_BARKOD_ETIKET", "ETIKETADI", QString::fromUtf8(etiket))), TDecimal(1),
            *TDecimal::Parse("12.5"), TDecimal(0), -1, {}, error, conn.get());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // Must stop the test on failure, because the next step reads the first sheet.
        ASSERT_EQ(output.Printed.size(), 1u) << etiket;
        // contains() on a string list compares whole entries, so each expected text must stand
        // alone in an object: "12,50 TL" would not be found inside a longer text.
        QStringList texts;
        for (const TPreparedObject &o : output.Printed[0].Objects)
            texts << o.Object.Text;
        EXPECT_TRUE(texts.contains("Deterjan 1 KG")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("8690000000019")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("12,50 TL")) << texts.join('|').toStdString();
    }
}

// The rows come with the creation only: bringing the company up to date again,
// through either routine, adds none and keeps what the user changed.
TEST_P(FirstDay, AnUpgradeAddsNoDefaultRows) {
    // There is no WHERE, so every group gets the new name. The check at the end would notice if
    // either routine put the default name back.
    conn->Exec("UPDATE TBL_CARI_GRUP SET GRUPADI = 'PERAKENDE MÜŞTERİ'").finish();
    const char *tables[] = {
        "TBL_KDV_MAIN",   "TBL_BIRIM",           "TBL_FIYAT_TIP",          "TBL_CARI_TIP",
        "TBL_CARI_GRUP",  "TBL_BOLGE",           "TBL_STOK_GRUP",          "TBL_KDV_DEPARTMAN",
        "TBL_DOVIZ_MAIN", "TBL_SUBE_MAIN",       "TBL_DEPO_MAIN",          "TBL_KASA_TIP",
        "TBL_KASA_MAIN",  "TBL_BANKA_HESAP_TIP", "TBL_STOK_BARKOD_ETIKET", "TBL_STOK_BARKOD_DOSYA"};
    // Runs parallel to tables: before[k] is the count of tables[k].
    std::vector<int> before;
    for (const char *t : tables) {
        before.push_back(Count(t));
        // An empty table would make the later comparison pass as 0 against 0, so each one must
        // have rows to begin with.
        EXPECT_GT(before.back(), 0) << t;
    }
    EXPECT_EQ(Value("SELECT EFATURAKODU FROM TBL_BIRIM WHERE BIRIM = 'KG'"), "KGM");
    // Four rows for four rates means that, with none missing, none is doubled either.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TBL_KDV_MAIN WHERE KDV IN (0, 1, 10, 20)"), "4");
    for (const QFileInfo &design : {QFileInfo(home.FilePath("Print/ETIKET.fr3")),
                                    QFileInfo(home.FilePath("Print/RAFETIKETI.fr3"))})
        EXPECT_TRUE(design.isFile()) << design.filePath().toStdString();
    conn->Close();

    // Running the creation on an existing company counts as success, but must report that nothing
    // was created.
    const TSetupResult again = CreateCompanyDatabase(cs, "Ilk-Gun-2");
    ASSERT_TRUE(again.Ok) << again.Error.toStdString();
    EXPECT_FALSE(again.Created);
    const TSetupResult upgrade = CreateOrUpgradeDatabase(cs);
    ASSERT_TRUE(upgrade.Ok) << upgrade.Error.toStdString();
    ASSERT_TRUE(conn->Open());
    // EXPECT lets the loop go on after a mismatch, so one run names all the tables that gained or
    // lost rows.
    for (size_t k = 0; k < std::size(tables); ++k)
        EXPECT_EQ(Count(tables[k]), before[k]) << tables[k];
    EXPECT_EQ(Value("SELECT GRUPADI FROM TBL_CARI_GRUP"), "PERAKENDE MÜŞTERİ");
}

// The menu offers every form the program has to a user with the right: the
// actions that open a form of their own once it is registered, and the special
// ones (the imports, the bulk labels) once their folder gave them a handler,
// although the folders install their hooks before the login makes the actions.
TEST_P(FirstDay, EveryFormThereIsCanBeOpenedFromTheMenu) {
    RegisterAllForms();
    QObject owner;
    const QList<TKemviraAction *> actions = CreateActionList(&owner, conn.get());
    ActionList().Assign(actions);
    RegisterFormsInCatalogue(*conn, actions, conn->Session().UserID, true, nullptr);
    QStringList offered, withheld;
    // Every action lands in exactly one of the two lists, depending on whether it is enabled after
    // the registration.
    for (const TKemviraAction *a : actions)
        (a->isEnabled() ? offered : withheld) << a->objectName();
    // The loop over the definitions skips special actions, so the imports and the bulk labels are
    // checked by name here.
    for (const char *name : {"actUrunImport", "actCariImport", "actTopluEtiketBasimi",
                             "actDovizKurTanim", "actBankaPosTanim", "actStokTanim"})
        EXPECT_TRUE(offered.contains(name)) << name;
    for (const TActionDef &def : ActionDefs()) {
        // Only a definition that opens a form with a registered factory must be offered. One whose
        // form has no factory is not judged by this loop.
        const bool hasForm = def.Opening != TOpening::Special &&
                             def.Opening != TOpening::NoHandler &&
                             FormRegistry().HasFactory(def.OpenedFormName());
        if (hasForm)
            EXPECT_TRUE(offered.contains(def.ActionName())) << def.Name;
    }
    // Forms that are not part of the program yet stay out of the menu.
    EXPECT_TRUE(withheld.contains("actFaturaKayitTaksitSatis"));

    // The right decides: a user without it is not offered the import.
    const qint64 form =
        ID("TBL_FORMS", "FORMADI", ActionList().FindByName("actUrunImport")->FormName());
    // The update is not limited to one user: it takes the browse right for this form from everyone
    // who has a row for it.
    conn->Exec("UPDATE TBL_USER_PERMISSION SET ISBROWSE = ? WHERE FORMID = ?", {false, form})
        .finish();
    TKemviraAction *urun = ActionList().FindByName("actUrunImport");
    // The action was enabled by the registration above, so its state has to be worked out again
    // after the right changed.
    urun->Check();
    EXPECT_FALSE(urun->isEnabled());
    // The list is global while the actions belong to this test, so it is emptied before owner goes
    // out of scope.
    ActionList().Assign({});
}

// A card with changes the user has not saved asks before its tab closes or
// Esc closes it; "Hayır" keeps it open with the changes.
TEST_P(FirstDay, ACardWithUnsavedChangesAsksBeforeItCloses) {
    // Text goes in as key presses because setText() on a Qt line edit neither marks it as modified
    // nor emits textEdited, and so would not look like a user's change.
    auto type = [](QWidget *AEdit, const QString &AText) {
        AEdit->setFocus();
        for (const QChar c : AText) {
            // Qt's key codes for letters are the upper-case ones, while the text keeps the case:
            // "e" is sent as Key_E with the text "e".
            QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(AEdit, &press);
        }
    };
    enum class TClose { Esc, Tab };
    struct TCase {
        const char *Name;
        std::function<void(TfrmTanim &)> Act;
        TClose Close;
        std::optional<bool> Answer; // the question asked, with this answer; none: not asked
    };
    const qint64 grup = ID("TBL_STOK_GRUP", "GRUPNO", "001");
    const std::vector<TCase> cases{
        {"untouched, Esc", [](TfrmTanim &) {}, TClose::Esc, std::nullopt},
        {"typed a name, Esc, Hayır",
         [&](TfrmTanim &f) { type(static_cast<TfrmStokTanim &>(f).edtStokAdi, "Deterjan"); },
         TClose::Esc, false},
        {"typed a name, tab closed, Evet",
         [&](TfrmTanim &f) { type(static_cast<TfrmStokTanim &>(f).edtStokAdi, "Sabun"); },
         TClose::Tab, true},
        {"a group picked from its list, tab closed, Hayır",
         [&](TfrmTanim &f) {
             // Queued before the signal, as the list asks for its answer while it is being opened.
             AnswerList(grup);
             emit static_cast<TfrmStokTanim &>(f).edtGrupAdi->LookupRequested();
         },
         TClose::Tab, false},
        {"a weighed item chosen, Esc, Hayır",
         [](TfrmTanim &f) {
             auto &card = static_cast<TfrmStokTanim &>(f);
             // Setting the index from code does not emit activated(), which Qt reserves for a
             // choice by the user, so the signal is sent by hand.
             card.cbxTartili->setCurrentIndex(1);
             emit card.cbxTartili->activated(1);
         },
         TClose::Esc, false},
        {"typed and saved, Esc",
         [&](TfrmTanim &f) {
             // The cast holds only because the loop below creates an account card for this case.
             // The other cases get a stock card.
             auto &card = static_cast<TfrmCariTanim &>(f);
             card.btnNewClick();
             type(card.edtCariKodu, "M002");
             type(card.edtCariAdi, "Mehmet");
             // A failed ASSERT inside a lambda leaves only the lambda, so the case would still go
             // on to its closing step.
             ASSERT_TRUE(card.btnSaveClick()) << Failure();
         },
         TClose::Esc, std::nullopt},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QMdiArea area;
        // The card is chosen by the case's name: only "typed and saved, Esc" contains "saved".
        // Renaming a case can therefore give its Act the wrong kind of card.
        const bool account = QString::fromLatin1(c.Name).contains("saved");
        QPointer<TfrmTanim> card =
            account ? static_cast<TfrmTanim *>(new TfrmCariTanim(nullptr, conn.get()))
                    : new TfrmStokTanim(nullptr, conn.get());
        // Both QPointers turn null when their objects are deleted, which is how the checks below
        // tell a closed tab from an open one.
        QPointer<QMdiSubWindow> tab = area.addSubWindow(card);
        tab->setAttribute(Qt::WA_DeleteOnClose);
        tab->show();
        c.Act(*card);
        // An answer is queued only where a question is expected.
        if (c.Answer)
            prompt.Scripted().AnswerQuestion(*c.Answer);
        // The prompt lives as long as the fixture and collects the questions of all cases.
        // Counting after Act and before closing leaves just the question caused by the close.
        const size_t asked = prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size();
        if (c.Close == TClose::Esc) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            card->FormKeyDown(&esc);
        } else {
            tab->close();
        }
        // A window with WA_DeleteOnClose is deleted through deleteLater(), and no event loop runs
        // here. Without this call the tab and card would still exist when they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), asked + (c.Answer ? 1 : 0));
        if (c.Answer)
            EXPECT_EQ(questions.back().text, "Yapmış Olduğunuz Değişiklikler İptal "
                                             "Edilecek\r\nDevam Etmek İstiyor musunuz?");
        // Only a "Hayır" keeps the card: no question gives false, "Evet" gives false, and an
        // answer of false gives true. The first test also guards the access to an empty optional.
        const bool staysOpen = c.Answer && !*c.Answer;
        EXPECT_EQ(!tab.isNull(), staysOpen);
        EXPECT_EQ(!card.isNull(), staysOpen);
        if (staysOpen) {
            EXPECT_FALSE(tab->isHidden());
            delete tab.data(); // a test's own end: no question
        }
    }
}

// Makes one instance of each test per available backend and puts the backend's name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, FirstDay, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
