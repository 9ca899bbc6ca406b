#include "core/forms/FormRouter.h"
#include "app/common/DatabaseObjects.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/Tanim.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {
constexpr int kUser = 7;

// The ledger accounts belong to a folder of their own; where it is not part
// of the build, the tests declare the columns the routers read.
void DeclareStandIns() {
    RegisterDatabaseObjects();
    TSchema &s = TSchema::Company();
    using C = TColumnDef;
    // SetUp calls this before every test, so the table is added only when the schema does not know
    // it yet.
    if (!s.Table("TBL_MUHASEBE_HESAP_PLANI"))
        s.AddTable(
            TTableDef{"TBL_MUHASEBE_HESAP_PLANI", {C{"MUHASEBEKODU", TColumnType::Text, 50}}, {}});
}

// A card over a table every database has, to see FindID reach the record.
class TTestCard : public TfrmTanim {
public:
    // The name, the table and the browse procedure are in place before FormCreate runs, so that it
    // can already work with them.
    explicit TTestCard(QWidget *parent) : TfrmTanim(parent) {
        setObjectName("frmCariTanim");
        fTableName = "EVRAK_KILIT";
        spBrowse->SetProcedureName("SP_EVRAK_KILIT_LIST;1");
        FormCreate();
    }
};

class FormRouterTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends user settings in INI format to a temporary folder, so that the tests neither read
        // nor change those of the person running them.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        DeclareStandIns();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // A second connection to the same database, opened for the module. The routers are given
        // no connection by their callers, so the user's ID has to be set on this session.
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "SELIN", "", "Selin", false);
        // Answers yes for any form name, so that what decides in these tests is the browse right
        // in the database and not an action's visibility.
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        SetFormHost(nullptr);
    }
    void TearDown() override {
        // Deleting a form that was never opened is a null delete and does nothing. A test that
        // registers a factory by hand must add the name to this list itself, as the card test
        // does.
        for (const QString &form : factories) {
            delete FormRegistry().Instance(form);
            FormRegistry().RemoveFormFactory(form);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFormActionVisibility({});
        CurrentUser.reset();
    }
    // Creates the form's catalogue row and ties the user's rights to the ID it returns. Only the
    // browse right varies; the others stay off, so a form that opens did so on that right alone.
    void Allow(const QString &form, bool browse) {
        const qint64 id = CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", form}});
        EnsureUser(*conn, kUser);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", kUser},
                  {"@FORMID", id},
                  {"@ISBROWSE", browse},
                  {"@ISINSERT", false},
                  {"@ISUPDATE", false},
                  {"@ISDELETE", false},
                  {"@ISPRINT", false}});
    }
    // A stand-in entry form: a window with the ID field the routers fill.
    void AddDocumentForm(const QString &form) {
        factories << form;
        FormRegistry().RegisterFormFactory(form, [this, form](QWidget *p) {
            ++created[form];
            auto *w = new QWidget(p);
            w->setObjectName(form);
            (new QLineEdit(w))->setObjectName("edtID");
            return w;
        });
    }
    // A form that is not open gives a marker text, so it cannot be mistaken for one that is open
    // with an empty ID. The form must have an edtID child, as AddDocumentForm gives it.
    QString IdShown(const QString &form) {
        QWidget *w = FormRegistry().Instance(form);
        if (!w)
            return "<not open>";
        return w->findChild<QLineEdit *>("edtID")->text();
    }
    qint64 Insert(const char *table, std::vector<std::pair<QString, QVariant>> values) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table(table), values);
    }
    TScriptedPrompt &Script() { return prompt.Scripted(); }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QStringList factories;
    std::map<QString, int> created;
};

TEST(FormRoutes, MovementTypesMapToTheirEntryForms) {
    struct Case {
        QString Tip;
        QString Form; // empty: opens nothing
        bool Receipt;
    };
    const Case cases[] = {
        {"1", "frmFaturaKayitAlis", false},
        {"20", "frmDepoFisKayitTransfer", false},
        {"31", "frmSayimKayit", false},
        {"32", "frmSayimKayit", false},
        {"38", "frmCekMakbuzKayit", true},
        {"46", "frmCekMakbuzKayit", true},
        {"55", "frmCekMakbuzKayit", true},
        {"56", "frmCekMakbuzKayit", true},
        {"62", "frmSenetMakbuzKayit", true},
        {"72", "frmSenetMakbuzKayit", true},
        {"48", "frmMuhasebeFisKayit", false},
        {"95", "frmAkaryakitTankFisKayitTransfer", false},
        {"100", "frmSatinalmaFiyatDonusumTopluKayit", false},
        {" 7 ", "frmIrsaliyeKayitAlis", false},
        {"0", "", false},
        {"23", "", false},
        {"29", "", false},
        {"47", "frmMasrafFisKayitCarisiz", false},
        {"54", "", false},
        {"57", "", false},
        {"59", "", false},
        {"73", "frmKrediKartOdemeFisKayit", false},
        {"78", "", false},
        {"88", "", false},
        {"96", "frmBankaPosBlokeKayit", false},
        {"99", "", false},
        {"101", "", false},
        {"-2", "", false},
        {"fatura", "", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tip.toStdString());
        // The type arrives as text: blanks around it are ignored, so \" 7 \" finds the route of 7,
        // while \"fatura\" and the empty text end up without a route.
        const TDocumentRoute *r = DocumentRouteOf(HareketTipOf(c.Tip));
        if (c.Form.isEmpty()) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->FormName, c.Form);
        // Only the receipt forms name a detail table. It marks the routes whose number is a
        // receipt line that must first be turned into its receipt.
        EXPECT_EQ(!r->ReceiptDetailTable.isEmpty(), c.Receipt);
    }
    // One row per movement type.
    std::map<int, int> seen;
    // A count starts at 0, so the first row of a type gives 1 and a second row of the same type
    // gives 2 and fails.
    for (const TDocumentRoute &r : DocumentRoutes())
        EXPECT_EQ(++seen[r.HareketTipID], 1) << r.HareketTipID;
}

TEST(FormRoutes, LettersMapToTheirCards) {
    const std::pair<QChar, QString> cases[] = {{'B', "frmBankaTanim"},
                                               {'C', "frmCariTanim"},
                                               {'M', "frmMuhasebeHesapPlanTanim"},
                                               {'S', "frmStokTanim"},
                                               {'U', "frmUserTanim"},
                                               {'c', ""},
                                               {'A', ""},
                                               {'X', ""},
                                               {' ', ""}};
    for (const auto &[type, form] : cases) {
        SCOPED_TRACE(QString(type).toStdString());
        const TDefinitionRoute *r = DefinitionRouteOf(type);
        // A letter without a route yields a null QString, which compares equal to the empty text
        // in the table. The lower-case c shows that letters are matched by case.
        EXPECT_EQ(r ? r->FormName : QString(), form);
    }
}

TEST_P(FormRouterTest, OpensTheEntryFormWithTheDocumentAndReusesIt) {
    AddDocumentForm("frmSayimKayit");
    Allow("frmSayimKayit", true);
    EXPECT_TRUE(OpenDocumentForm("31", "15"));
    EXPECT_EQ(IdShown("frmSayimKayit"), QString("15"));
    QWidget *first = FormRegistry().Instance("frmSayimKayit");
    // Types 31 and 32 share one form, so the second call must find the open window and only put 16
    // in place of 15.
    EXPECT_TRUE(OpenDocumentForm("32", "16"));
    EXPECT_EQ(FormRegistry().Instance("frmSayimKayit"), first);
    EXPECT_EQ(created["frmSayimKayit"], 1);
    EXPECT_EQ(IdShown("frmSayimKayit"), QString("16"));
    EXPECT_TRUE(Script().Messages().isEmpty());
}

TEST_P(FormRouterTest, WithoutTheBrowseRightNothingOpens) {
    AddDocumentForm("frmFaturaKayitSatis");
    Allow("frmFaturaKayitSatis", false);
    AddDocumentForm("frmKasaFisKayitOdeme"); // no rights row at all
    for (const char *tip : {"2", "11"}) {
        SCOPED_TRACE(tip);
        // Messages pile up over the loop, so they are cleared for the check to see just this
        // round's refusal.
        Script().ClearCalls();
        EXPECT_FALSE(OpenDocumentForm(tip, "3"));
        EXPECT_EQ(Script().Messages(), QStringList{"Belgeyi Görme Yetkiniz Yok.!"});
        EXPECT_EQ(Script().LastMessageType(), mtWarning);
    }
    EXPECT_TRUE(created.empty());
}

TEST_P(FormRouterTest, FormsTheProgramLacksOpenNothing) {
    // The right is granted but no factory is registered, so a missing right cannot be the reason
    // that nothing opens. The types 23 and abc have no route at all.
    Allow("frmBankaFisKayitOdeme", true);
    for (const char *tip : {"13", "23", "abc"}) {
        SCOPED_TRACE(tip);
        EXPECT_FALSE(OpenDocumentForm(tip, "1"));
    }
    EXPECT_FALSE(OpenDefinitionForm('B', "1"));
    EXPECT_FALSE(OpenDefinitionForm('Z', "1"));
    EXPECT_TRUE(Script().Calls().empty());
}

TEST_P(FormRouterTest, ReceiptsOpenTheDocumentOfTheirLine) {
    AddDocumentForm("frmCekMakbuzKayit");
    AddDocumentForm("frmSenetMakbuzKayit");
    Allow("frmCekMakbuzKayit", true);
    Allow("frmSenetMakbuzKayit", true);
    // A receipt row names its receipt and its cheque (note), which names its
    // voucher and the voucher's account.
    const qint64 cari = Insert("TBL_CARI_MAIN", {{"CARIKODU", "C1"}, {"CARIADI", "CARİ"}});
    const QDateTime day(QDate(2026, 5, 4), QTime());
    // Builds one chain of voucher, voucher line, receipt and receipt line, and returns the IDs of
    // the last two. The stem makes the names: CEK gives TBL_CEK_MAIN, TBL_CEK_MAKBUZ_DETAY and the
    // columns CEKNO and CEKID.
    auto receipt = [&](const QString &AStem, int AVoucherTip, int AReceiptTip) {
        const qint64 fis =
            Insert(qPrintable("TBL_" + AStem + "_MAIN"),
                   {{"BELGETARIHI", day}, {"CARIID", cari}, {"HAREKETTIPID", AVoucherTip}});
        const qint64 line = Insert(qPrintable("TBL_" + AStem + "_DETAY"),
                                   {{"BELGEID", fis}, {AStem + "NO", "1"}, {"VADETARIHI", day}});
        const qint64 makbuz =
            Insert(qPrintable("TBL_" + AStem + "_MAKBUZ_MAIN"),
                   {{"BELGETARIHI", day}, {"ISLEMTIPI", 1}, {"HAREKETTIPID", AReceiptTip}});
        const qint64 row = Insert(qPrintable("TBL_" + AStem + "_MAKBUZ_DETAY"),
                                  {{"BELGEID", makbuz}, {AStem + "ID", line}});
        return std::pair(row, makbuz);
    };
    const auto [cekLine, cekMakbuz] = receipt("CEK", 21, 38);
    const auto [senetLine, senetMakbuz] = receipt("SENET", 60, 62);
    // A second note receipt, so that the lookup has to go by the line's ID; taking the newest
    // receipt would give the wrong one.
    receipt("SENET", 60, 62);

    struct Case {
        QString Tip, Line, Form, Document;
    };
    // A line that is found gives its receipt's ID. An ID that no line has, or a text such as 1 OR
    // 1=1 that is no number, still opens the form, but with an empty ID.
    const Case cases[] = {
        {"40", QString::number(cekLine), "frmCekMakbuzKayit", QString::number(cekMakbuz)},
        {"55", QString::number(cekLine + 1000), "frmCekMakbuzKayit", ""},
        {"56", "1 OR 1=1", "frmCekMakbuzKayit", ""},
        {"66", QString::number(senetLine), "frmSenetMakbuzKayit", QString::number(senetMakbuz)},
        // A cheque line's ID names no note receipt's line.
        {"62", QString::number(senetLine + 5), "frmSenetMakbuzKayit", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.Tip + " " + c.Line).toStdString());
        // Overwrites what the previous case left, so an empty ID afterwards was written by this
        // call and is no leftover.
        if (QWidget *w = FormRegistry().Instance(c.Form))
            w->findChild<QLineEdit *>("edtID")->setText("<old>");
        EXPECT_TRUE(OpenDocumentForm(c.Tip, c.Line));
        EXPECT_EQ(IdShown(c.Form), c.Document);
    }
}

TEST_P(FormRouterTest, CardsMoveToTheRecordAndLedgerCodesAreLookedUp) {
    factories << "frmCariTanim"
              << "frmMuhasebeHesapPlanTanim";
    FormRegistry().RegisterFormFactory("frmCariTanim", [this](QWidget *p) {
        ++created["frmCariTanim"];
        return new TTestCard(p);
    });
    AddDocumentForm("frmMuhasebeHesapPlanTanim");
    Allow("frmCariTanim", true);
    Allow("frmMuhasebeHesapPlanTanim", true);
    // The date lock records need a form to belong to; its name plays no part in the test.
    const qint64 form = CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmX"}});
    std::vector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(CallProc(*conn, "SP_EVRAK_KILIT_INSERT;1",
                               {{"@FORMID", form},
                                {"@ILKTARIH", QDate(2026, 1, 1 + i)},
                                {"@SONTARIH", QDate(2026, 1, 1 + i)}}));

    // The letter C leads to the test card, which must show the first record and then move to the
    // second without being built again.
    EXPECT_TRUE(OpenDefinitionForm('C', QString::number(ids[0])));
    auto *card = qobject_cast<TfrmTanim *>(FormRegistry().Instance("frmCariTanim"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->edtID->text(), QString::number(ids[0]));
    EXPECT_TRUE(OpenDefinitionForm('C', QString::number(ids[1])));
    EXPECT_EQ(FormRegistry().Instance("frmCariTanim"), card);
    EXPECT_EQ(created["frmCariTanim"], 1);
    EXPECT_EQ(card->edtID->text(), QString::number(ids[1]));

    Insert("TBL_MUHASEBE_HESAP_PLANI", {{"MUHASEBEKODU", "100.01"}});
    // The same code is stored twice, and the lookup must give the first of the two. The row with
    // 100.01 before them makes sure that the answer is not simply the table's first row.
    const qint64 quoted = Insert("TBL_MUHASEBE_HESAP_PLANI", {{"MUHASEBEKODU", "120.O'NEIL"}});
    Insert("TBL_MUHASEBE_HESAP_PLANI", {{"MUHASEBEKODU", "120.O'NEIL"}});
    EXPECT_TRUE(OpenDefinitionForm('M', "120.O'NEIL"));
    EXPECT_EQ(IdShown("frmMuhasebeHesapPlanTanim"), QString::number(quoted));
    // The quotes belong to the code that is looked up. No account has this code, so the form opens
    // with an empty ID.
    EXPECT_TRUE(OpenDefinitionForm('M', "999' OR '1'='1"));
    EXPECT_EQ(IdShown("frmMuhasebeHesapPlanTanim"), QString());
    EXPECT_TRUE(Script().Messages().isEmpty()) << Script().Messages().join("|").toStdString();
}

// Runs each test of the fixture once per backend and puts the backend's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, FormRouterTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
