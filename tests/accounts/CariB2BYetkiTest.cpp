// An account's B2B rights: the forms offered and every warehouse, the header
// click, a save that writes every row, and a save that fails whole.
#include "accounts/CariB2BYetki.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
using TForm = TfrmCariB2BYetki;

// Seeds two accounts, four forms and four warehouses but no rights, so each test states the rights
// it starts from. cari is the account under test; other is there to show that its rights stay out
// of the dialog.
class CariB2BYetki : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        // A new database for each test and backend, so the row counts and whole-table comparisons
        // below see only what the test stored.
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        cari = NewTestCari(*conn, "B001", "Bayi Ticaret");
        other = NewTestCari(*conn, "B002", "Öteki Bayi");
        // Two forms a portal shows, in the catalogue in another order than
        // the dialog's, and one it does not.
        faturaForm = Form("frmFaturaKayitSatis", "Satış Faturası");
        Form("frmBirimTanim", "Birim Tanımları");
        siparisForm = Form("frmSiparisKayitSatis", "Satış Siparişi");
        ekstreForm = Form("frmCariHesapEkstreRapor", "Cari Hesap Ekstresi");
        const qint64 sube = AddSube(*conn, "S1", true);
        for (const char *kod : {"D1", "D2", "D3", "D4"})
            depots.push_back(AddDepo(*conn, TDepoSpec{kod, sube}));
    }
    // Returns the procedure's result, which the tests use as the form's ID.
    qint64 Form(const char *AName, const char *ACaption) {
        return CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}, {"@ACIKLAMA", ACaption}});
    }
    // Writes through the stored procedure rather than the dialog, so the starting rights don't
    // depend on the save being tested.
    void Right(qint64 ACari, qint64 AForm, bool ABrowse) {
        CallProc(*conn, "SP_CARI_B2B_PERMISSION_INSERT_UPDATE",
                 {{"@CARIID", ACari}, {"@FORMID", AForm}, {"@ISBROWSE", ABrowse}});
    }
    void DepoRight(qint64 ACari, qint64 ADepo, bool AAktif) {
        CallProc(*conn, "SP_CARI_B2B_DEPO_PERMISSION_INSERT_UPDATE;1",
                 {{"@CARIID", ACari}, {"@DEPOID", ADepo}, {"@AKTIF", AAktif}});
    }
    // "account:form:0/1" of every stored form right, then "account:warehouse:0/1"
    // of every warehouse right.
    QStringList Stored() {
        // Reads both tables for all accounts, so a row written to the wrong account shows up too.
        // A ticked right of account 1 on form 5 becomes F1:5:1.
        QStringList rows;
        // The aliases K and V give both queries the same column names, so one loop can read either
        // table. The letter in front keeps a form ID from being confused with an equal warehouse
        // ID.
        const std::pair<const char *, const char *> tables[] = {
            {"SELECT CARIID, FORMID AS K, ISBROWSE AS V FROM TBL_CARI_B2B_PERMISSION "
             "ORDER BY CARIID, FORMID",
             "F"},
            {"SELECT CARIID, DEPOID AS K, AKTIF AS V FROM TBL_CARI_B2B_DEPO_PERMISSION "
             "ORDER BY CARIID, DEPOID",
             "D"}};
        for (const auto &[sql, kind] : tables) {
            TQuery q(conn.get());
            q.SetSQL(QLatin1String(sql));
            q.Open();
            for (; !q.Eof(); q.Next())
                rows << QStringLiteral("%1%2:%3:%4")
                            .arg(QLatin1String(kind), q.FieldByName("CARIID").AsString(),
                                 q.FieldByName("K").AsString(),
                                 q.FieldByName("V").AsBoolean() ? "1" : "0");
        }
        return rows;
    }
    // What the dialog shows: "caption=0/1" per form row, "code=0/1" per warehouse.
    static QStringList Shown(const TForm &AForm) {
        // Rows come in the dialog's own order, forms before warehouses, so comparing the whole
        // list also checks that order.
        QStringList out;
        for (int r = 0; r < AForm.grdYetki->rowCount(); ++r)
            out << AForm.grdYetki->item(r, TForm::colForm)->text() + "=" +
                       (AForm.grdYetki->item(r, TForm::colYetki)->checkState() == Qt::Checked
                            ? "1"
                            : "0");
        for (int i = 0; i < AForm.lstDepo->count(); ++i)
            out << AForm.lstDepo->item(i)->text() + "=" +
                       (AForm.lstDepo->item(i)->checkState() == Qt::Checked ? "1" : "0");
        return out;
    }
    // Raises the header's signal directly, so the dialog need not be shown and no mouse position
    // is involved.
    static void ClickYetkiHeader(TForm &AForm) {
        emit AForm.grdYetki->horizontalHeader()->sectionClicked(TForm::colYetki);
    }

    TPromptScope prompt;
    TdmdPrj module;
    // db is declared before conn because members are destroyed in reverse order: the connection
    // goes first, then the database it belongs to.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 cari = 0, other = 0, faturaForm = 0, siparisForm = 0, ekstreForm = 0;
    std::vector<qint64> depots;
};

TEST_P(CariB2BYetki, OffersThePortalsFormsAndEveryWarehouseWithTheAccountsTicks) {
    Right(cari, faturaForm, true);
    Right(other, siparisForm, true);
    DepoRight(cari, depots[1], true);
    // A right stored as false must look the same as no right at all: D3 and D4 both show 0.
    DepoRight(cari, depots[2], false);
    DepoRight(other, depots[0], true);
    TForm form(QString::number(cari), nullptr, conn.get());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cari B2B Yetkileri"));
    EXPECT_EQ(form.grdYetki->horizontalHeaderItem(TForm::colYetki)->text(), "Yetki");
    EXPECT_TRUE(form.grdYetki->isColumnHidden(TForm::colID));
    // The order form comes first although it was added after the invoice form, and frmBirimTanim
    // is absent. The other account's rights on the order form and D1 must not show here.
    EXPECT_EQ(Shown(form), (QStringList{"Satış Siparişi=0", "Satış Faturası=1",
                                        "Cari Hesap Ekstresi=0", "D1=0", "D2=1", "D3=0", "D4=0"}));
    EXPECT_EQ(form.grdYetki->item(0, TForm::colNo)->text(), "1");
    // The form's ID sits in the hidden column and the warehouse's in the item's user data, so both
    // have to stay in step with the displayed order.
    EXPECT_EQ(form.grdYetki->item(0, TForm::colID)->text(), QString::number(siparisForm));
    EXPECT_EQ(form.lstDepo->item(3)->data(Qt::UserRole).toString(), QString::number(depots[3]));

    // An account that is not there has no lists; its save only commits.
    const QStringList before = Stored();
    TForm none(QStringLiteral("999999"), nullptr, conn.get());
    EXPECT_EQ(none.grdYetki->rowCount(), 0);
    EXPECT_EQ(none.lstDepo->count(), 0);
    EXPECT_TRUE(none.btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Stored(), before);
}

TEST_P(CariB2BYetki, ASaveWithoutChangesWritesEveryRowAsShown) {
    Right(cari, ekstreForm, true);
    DepoRight(cari, depots[3], true);
    TForm form(QString::number(cari), nullptr, conn.get());
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("İşlem Tamamlandı."));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QString c = QString::number(cari);
    QStringList expected;
    // Unticked rows are expected as well: three forms and four warehouses give seven rows, of
    // which only ekstreForm and D4 end in 1.
    for (const qint64 f : {faturaForm, siparisForm, ekstreForm})
        expected << QStringLiteral("F%1:%2:%3").arg(c).arg(f).arg(f == ekstreForm ? 1 : 0);
    for (const qint64 d : depots)
        expected << QStringLiteral("D%1:%2:%3").arg(c).arg(d).arg(d == depots[3] ? 1 : 0);
    // Sorted as text on both sides, since the ID order of the queries can differ from text order,
    // as with 9 and 10.
    expected.sort();
    QStringList stored = Stored();
    stored.sort();
    EXPECT_EQ(stored, expected);
}

TEST_P(CariB2BYetki, TheHeaderTicksEveryFormThenNoneAndTheMenuEveryWarehouse) {
    Right(cari, siparisForm, true);
    DepoRight(cari, depots[0], true);
    TForm form(QString::number(cari), nullptr, conn.get());
    // Starts from a mixed state, one form of three ticked. This click ticks them all; the second
    // one, made when all are ticked, clears them.
    ClickYetkiHeader(form);
    form.mnuTumunuSec->trigger();
    EXPECT_EQ(Shown(form), (QStringList{"Satış Siparişi=1", "Satış Faturası=1",
                                        "Cari Hesap Ekstresi=1", "D1=1", "D2=1", "D3=1", "D4=1"}));
    ClickYetkiHeader(form);
    form.mnuSecimiTemizle->trigger();
    EXPECT_EQ(Shown(form), (QStringList{"Satış Siparişi=0", "Satış Faturası=0",
                                        "Cari Hesap Ekstresi=0", "D1=0", "D2=0", "D3=0", "D4=0"}));
    EXPECT_EQ(form.mnuTumunuSec->text(), QStringLiteral("Tümünü Seç"));
    EXPECT_EQ(form.mnuTumunuSec->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(form.mnuSecimiTemizle->text(), QStringLiteral("Seçimi Temizle"));
    EXPECT_EQ(form.mnuSecimiTemizle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    ASSERT_TRUE(form.btnSaveClick());
    // Clearing everything stores false rows rather than deleting them, hence the three form rows
    // and four warehouse rows expected below.
    for (const QString &row : Stored())
        EXPECT_TRUE(row.endsWith(":0")) << row.toStdString();
    EXPECT_EQ(Stored().size(), 3 + 4);
}

// The third warehouse goes while the dialog is open: its right cannot be
// written, and nothing of the save stays, neither the form rights nor the
// first two warehouses; the dialog keeps the user's ticks.
TEST_P(CariB2BYetki, AFailureOnTheThirdWarehouseLeavesTheDatabaseAsItWas) {
    Right(cari, faturaForm, true);
    DepoRight(cari, depots[0], false);
    DepoRight(cari, depots[1], true);
    TForm form(QString::number(cari), nullptr, conn.get());
    // Deleted only after the dialog has read its list, so the dialog still holds this warehouse
    // and tries to write its right.
    CallProc(*conn, "SP_DEPO_MAIN_DELETE;1", {{"@ID", depots[2]}});
    // Taken after the deletion, so whatever that changes isn't counted against the save.
    const QStringList before = Stored();
    // The ticks are changed first, so that a partly kept save would differ from the stored rows
    // and be noticed.
    ClickYetkiHeader(form);
    form.mnuTumunuSec->trigger();
    const QStringList ticks = Shown(form);

    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(QStringLiteral("Hata Oluştu : ")))
        << prompt.Scripted().LastMessage().toStdString();
    // The prefix alone isn't enough; the reason for the failure must follow it.
    EXPECT_GT(prompt.Scripted().LastMessage().size(), QStringLiteral("Hata Oluştu : ").size());
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    EXPECT_EQ(Stored(), before);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(Shown(form), ticks);
    // An open transaction would still hold the partial writes and draw later work on this
    // connection into it.
    EXPECT_FALSE(conn->InTransaction());
}

// Runs the suite once for each backend, with the backend's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, CariB2BYetki, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
