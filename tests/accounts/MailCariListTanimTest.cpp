// An account's e-mail addresses: the dialog's load, a save that carries out
// removals, emptied addresses and new rows, the default group, a save that
// fails whole, and the address procedures the messaging part shares.
#include "accounts/mail/CariMailListTanim.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DocumentGrid.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
using TForm = TfrmCariMailListTanim;

// Each test gets a database with two accounts: cari, whose dialog is opened, and other, whose
// addresses must stay as they are. The tests edit the dialog's grid cells directly, answer its
// question through the scripted prompt, then read the stored rows back with Addresses and the
// visible ones with Shown.
class MailCariListTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        cari = NewCari("C001", "Deniz Ticaret");
        other = NewCari("C002", "Kara Gıda");
    }
    qint64 NewCari(const QString &AKod, const QString &AAd) {
        return CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", AKod}, {"@CARIADI", AAd}});
    }
    qint64 AddGroup(const QString &AName) {
        return CallProc(*conn, "SP_MAIL_GRUP_INSERT;1", {{"@GRUPADI", AName}});
    }
    // The name stored here differs from the account's, so a save that writes the account's name
    // over it can be seen.
    qint64 AddAddress(qint64 ACari, const QString &AEmail, qint64 AGrup,
                      const QString &AAciklama = QString(), bool AKep = false) {
        return CallProc(*conn, "SP_MAIL_LIST_INSERT;1",
                        {{"@EMAIL", AEmail},
                         {"@ACIKLAMA", AAciklama},
                         {"@ISKEP", AKep},
                         {"@CARIID", ACari},
                         {"@ADISOYADI", "Elle Yazılan"},
                         {"@GRUPID", AGrup}});
    }
    // EMAIL|ACIKLAMA|ISKEP|GRUPID|ADISOYADI of the account's addresses in ID
    // order, as the list procedure returns them.
    QStringList Addresses(qint64 ACari) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_MAIL_LIST_LIST;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@CARIID") = ACari;
        sp.Open();
        QStringList rows;
        for (sp.First(); !sp.Eof(); sp.Next())
            rows << QStringList{sp.FieldByName("EMAIL").AsString(),
                                sp.FieldByName("ACIKLAMA").AsString(),
                                sp.FieldByName("ISKEP").AsBoolean() ? "1" : "0",
                                sp.FieldByName("GRUPID").AsString(),
                                sp.FieldByName("ADISOYADI").AsString()}
                        .join('|');
        return rows;
    }
    // The addresses the grid shows, top to bottom.
    static QStringList Shown(const TForm &AForm) {
        // Row 0 holds the headers. A removed stored address stays in the grid as a hidden row and
        // is skipped, as are rows with no address.
        QStringList out;
        for (int row = 1; row < AForm.grdMain->RowCount(); ++row)
            if (!AForm.grdMain->IsRowHidden(row) &&
                !AForm.grdMain->Cells(TForm::colEmail, row).isEmpty())
                out << AForm.grdMain->Cells(TForm::colEmail, row);
        return out;
    }
    // QPointer does not own the dialog: the test that takes it deletes it, before the connection
    // it uses goes with the fixture.
    QPointer<TForm> NewForm() { return new TForm(cari, "Deniz Ticaret", conn.get()); }
    // Makes every insert of the address "bozuk@ornek.com" fail inside the database.
    void BreakAddress() {
        // Other addresses still go in: SQLite's WHEN keeps the trigger from them, and on
        // PostgreSQL RETURN NEW is needed because a BEFORE trigger that returns null would skip
        // the row silently.
        if (GetParam() == TTestBackend::SQLite)
            conn->ExecScript("CREATE TRIGGER TRG_BOZUK BEFORE INSERT ON TBL_MAIL_LIST "
                             "WHEN NEW.EMAIL = 'bozuk@ornek.com' BEGIN "
                             "SELECT RAISE(ABORT, 'bozuk adres'); END;");
        else
            conn->ExecScript("CREATE FUNCTION FN_BOZUK() RETURNS trigger AS $$ BEGIN IF "
                             "NEW.EMAIL = 'bozuk@ornek.com' THEN RAISE EXCEPTION 'bozuk adres'; "
                             "END IF; RETURN NEW; END; $$ LANGUAGE plpgsql; "
                             "CREATE TRIGGER TRG_BOZUK BEFORE INSERT ON TBL_MAIL_LIST FOR EACH ROW "
                             "EXECUTE FUNCTION FN_BOZUK();");
    }

    // Members are destroyed in reverse order: the connection goes first, then the database, and
    // the prompt script last.
    TPromptScope prompts;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 cari = 0, other = 0;
};

TEST_P(MailCariListTanim, LoadsTheAccountsAddressesWithThreeEmptyRows) {
    const qint64 grup = AddGroup("Müşteriler");
    const qint64 first = AddAddress(cari, "satis@deniz.com", grup, "Satış", true);
    AddAddress(cari, "muhasebe@deniz.com", grup);
    AddAddress(other, "info@kara.com", grup);
    QPointer<TForm> form = NewForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari E-Posta Tanımları"));
    EXPECT_EQ(form->fDefaultGrupID, grup);
    const QStringList headers{"No", "E-Posta Adresi", "Açıklama", "Kep Adresi", "ID"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(form->grdMain->Cells(c, 0), headers[c]);
    // The ID column has no width, but its cells still hold the stored IDs, as the check of row 1
    // below shows.
    EXPECT_EQ(form->grdMain->ColWidth(TForm::colID), 0);
    EXPECT_TRUE(form->grdMain->IsHiddenColumn(TForm::colSilindi));
    // Row 0 is counted too: the addresses take rows 1 and 2, and rows 3 and 4 are empty.
    EXPECT_EQ(form->grdMain->RowCount(), 2 + 3);
    EXPECT_EQ(Shown(*form), (QStringList{"satis@deniz.com", "muhasebe@deniz.com"}));
    EXPECT_EQ(form->grdMain->Cells(TForm::colID, 1), QString::number(first));
    EXPECT_EQ(form->grdMain->Cells(TForm::colAciklama, 1), QStringLiteral("Satış"));
    EXPECT_EQ(form->grdMain->Cells(TForm::colNo, 2), QStringLiteral("2"));
    // Every row has its check box: ticked as stored, unticked where no address is.
    const QStringList kep{"1", "0", "0", "0"};
    for (int row = 1; row <= kep.size(); ++row)
        EXPECT_EQ(form->grdMain->Cells(TForm::colKep, row), kep[row - 1]) << row;
    EXPECT_TRUE(form->grdMain->FilterActive());
    // Enter at the end of the last row adds a row with its check box.
    form->grdMain->SelectCell(TForm::colKep, 4);
    // The check box of row 4 is the last cell to visit, so advancing from it appends row 5 and the
    // count goes from 5 to 6.
    ASSERT_TRUE(form->grdMain->AdvanceCell());
    ASSERT_EQ(form->grdMain->RowCount(), 6);
    EXPECT_EQ(form->grdMain->Cells(TForm::colKep, 5), QStringLiteral("0"));
    delete form.data();
}

// The fixture of one save: a stored address removed, one whose address was
// emptied, one changed, a new one, and one added and removed again.
TEST_P(MailCariListTanim, TheSaveCarriesOutEveryChangeOfTheGrid) {
    // The first group made is the default, while the stored addresses are in the second, so a kept
    // group and a defaulted one give different results below.
    const qint64 grup1 = AddGroup("Müşteriler");
    const qint64 grup2 = AddGroup("Bayiler");
    const qint64 removed = AddAddress(cari, "eski@deniz.com", grup2);
    const qint64 emptied = AddAddress(cari, "bos@deniz.com", grup2);
    AddAddress(cari, "satis@deniz.com", grup2, "Satış");
    AddAddress(other, "info@kara.com", grup2);
    QPointer<TForm> form = NewForm();
    ASSERT_EQ(form->fDefaultGrupID, grup1);

    // SatirSilClick works on the row in fActiveRow. Row 1 is stored, so it is only hidden until
    // the save deletes it.
    form->fActiveRow = 1;
    form->SatirSilClick();
    EXPECT_TRUE(form->grdMain->IsRowHidden(1));
    form->grdMain->SetCells(TForm::colEmail, 2, QString());
    form->grdMain->SetCells(TForm::colAciklama, 3, "Satış Bölümü");
    form->grdMain->SetCells(TForm::colKep, 3, "1");
    form->grdMain->SetCells(TForm::colEmail, 4, "yeni@deniz.com");
    form->grdMain->SetCells(TForm::colAciklama, 4, "Yeni");
    // An unsaved row goes from the grid at once.
    form->SatirEkleClick();
    // Three stored addresses load as six rows, so the appended row has index 6, and the count of 7
    // falls back to 6 when it is removed.
    const int added = form->grdMain->RowCount() - 1;
    EXPECT_EQ(form->grdMain->Cells(TForm::colKep, added), QStringLiteral("0"));
    form->grdMain->SetCells(TForm::colEmail, added, "gecici@deniz.com");
    form->fActiveRow = added;
    form->SatirSilClick();
    EXPECT_EQ(form->grdMain->RowCount(), added);

    prompts.Scripted().AnswerQuestion(true);
    const int alerts = module.AlertOk()->ShownCount();
    ASSERT_TRUE(form->btnSaveClick()) << prompts.Scripted().LastMessage().toStdString();
    // The changed address keeps its group and takes the account's name; the
    // new one gets the default group.
    EXPECT_EQ(
        Addresses(cari),
        (QStringList{QStringLiteral("satis@deniz.com|Satış Bölümü|1|%1|Deniz Ticaret").arg(grup2),
                     QStringLiteral("yeni@deniz.com|Yeni|0|%1|Deniz Ticaret").arg(grup1)}));
    EXPECT_EQ(Addresses(other).size(), 1);
    TQuery q(conn.get());
    // Looking by ID also finds a row that was merely cut off from its account, which the account's
    // list would no longer show.
    q.SetSQL("SELECT COUNT(*) AS N FROM TBL_MAIL_LIST WHERE ID IN (?, ?) OR EMAIL = ?");
    q.AddValue(removed);
    q.AddValue(emptied);
    q.AddValue(QStringLiteral("gecici@deniz.com"));
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
    EXPECT_EQ(Shown(*form), (QStringList{"satis@deniz.com", "yeni@deniz.com"}));
    EXPECT_TRUE(form->grdMain->FilterActive());
    EXPECT_EQ(module.AlertOk()->ShownCount(), alerts + 1);
    const auto questions = prompts.Scripted().CallsOf(TPromptCall::TKind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "UYARI");
    EXPECT_EQ(questions[0].text, "E-Posta Bilgilerini Kaydetmek İstiyor musunuz?");
    delete form.data();
}

TEST_P(MailCariListTanim, WithoutAMailGroupNewAddressesComeWithGroupZero) {
    QPointer<TForm> form = NewForm();
    EXPECT_EQ(form->fDefaultGrupID, 0);
    form->grdMain->SetCells(TForm::colEmail, 1, "ilk@deniz.com");
    prompts.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form->btnSaveClick()) << prompts.Scripted().LastMessage().toStdString();
    // The empty field is the description; the two zeros after it are the KEP flag and the group,
    // so a missing group is stored as 0 and the address is still listed.
    EXPECT_EQ(Addresses(cari), QStringList{"ilk@deniz.com||0|0|Deniz Ticaret"});
    // A group made afterwards is the default of the next dialog only.
    const qint64 grup = AddGroup("Müşteriler");
    // fDefaultGrupID is set when the dialog is made, so the one already open still has 0.
    EXPECT_EQ(form->fDefaultGrupID, 0);
    QPointer<TForm> next = NewForm();
    EXPECT_EQ(next->fDefaultGrupID, grup);
    delete next.data();
    delete form.data();
}

TEST_P(MailCariListTanim, AnAccountNameLongerThanTheAddresseeIsCutToFit) {
    // 60 letters against a limit of 50. Each Ş takes two bytes in UTF-8, so a cut counted in bytes
    // would leave only 25 and fail the comparison.
    const QString name = QString(60, QChar(u'Ş'));
    const qint64 uzun = NewCari("C003", name);
    TForm form(uzun, name, conn.get());
    form.grdMain->SetCells(TForm::colEmail, 1, "uzun@ornek.com");
    prompts.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnSaveClick()) << prompts.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Addresses(uzun), QStringList{"uzun@ornek.com||0|0|" + name.left(50)});
}

// Row numbers count the grid's rows, the removed (hidden) ones included; the
// failed save leaves the database and the user's rows as they were.
TEST_P(MailCariListTanim, AFailingRowRollsTheWholeSaveBack) {
    const qint64 grup = AddGroup("Müşteriler");
    AddAddress(cari, "eski@deniz.com", grup);
    AddAddress(cari, "satis@deniz.com", grup, "Satış");
    BreakAddress();
    QPointer<TForm> form = NewForm();
    form->fActiveRow = 1;
    form->SatirSilClick();
    // With row 1 removed, row 2 changed, row 3 new and row 4 failing, a save that goes down the
    // grid has a delete, an update and an insert to undo.
    form->grdMain->SetCells(TForm::colAciklama, 2, "Değişti");
    form->grdMain->SetCells(TForm::colEmail, 3, "yeni@deniz.com");
    form->grdMain->SetCells(TForm::colEmail, 4, "bozuk@ornek.com");
    // The number column skips the hidden row, so grid row 4 shows 3, while the error text below
    // names row 4.
    EXPECT_EQ(form->grdMain->Cells(TForm::colNo, 4), QStringLiteral("3")) << "shown as line 3";
    const QStringList before = Addresses(cari);

    // Answering no ends the save with the stored addresses unchanged.
    prompts.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Addresses(cari), before);

    prompts.Scripted().ClearCalls();
    prompts.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Addresses(cari), before);
    // The failed save must also end its transaction, or later work on this connection would become
    // part of it.
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_TRUE(prompts.Scripted().LastMessage().startsWith(
        "4 Nolu Satırda bozuk@ornek.com Mailinde Hata Oluştu.!\r\nHata : "))
        << prompts.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompts.Scripted().LastMessageType(), mtError);
    // The edits are still in the grid after the failure, with the removed row hidden, so the user
    // can correct the bad address without typing the rest again.
    EXPECT_EQ(Shown(*form), (QStringList{"satis@deniz.com", "yeni@deniz.com", "bozuk@ornek.com"}));
    EXPECT_EQ(form->grdMain->Cells(TForm::colAciklama, 2), QStringLiteral("Değişti"));
    EXPECT_TRUE(form->grdMain->FilterActive());
    delete form.data();
}

TEST_P(MailCariListTanim, RemovingEveryRowLeavesFiveRowsToTypeIn) {
    QPointer<TForm> form = NewForm();
    ASSERT_EQ(form->grdMain->RowCount(), 3);
    for (int i = 0; i < 2; ++i) {
        // Row 1 both times, because an unsaved row leaves the grid and the next one moves up.
        form->fActiveRow = 1;
        form->SatirSilClick();
    }
    // Once the last row is gone the grid is filled up again to a count of five, which includes the
    // header row.
    EXPECT_EQ(form->grdMain->RowCount(), 5);
    delete form.data();
}

TEST_P(MailCariListTanim, TheAccountCardOpensTheDialogForASavedAccountOnly) {
    AddAddress(cari, "satis@deniz.com", 0);
    QStringList seen;
    // The handler stands in for the user: it notes the dialog's name and addresses, then closes it
    // as rejected. The cast holds only while this dialog is the one modal opened here.
    prompts.Scripted().AnswerEveryModal([&seen](QDialog &ADialog) {
        auto &form = static_cast<TForm &>(ADialog);
        seen << form.objectName() << Shown(form);
        return int(QDialog::Rejected);
    });
    ShowCariMailListTanim(cari, "Deniz Ticaret", conn.get());
    // No dialog may open for account 0, so seen keeps just one name and one address.
    ShowCariMailListTanim(0, QString(), conn.get());
    // The handler holds a reference to seen, so it is taken out before seen goes out of scope.
    prompts.Scripted().AnswerEveryModal({});
    EXPECT_EQ(seen, (QStringList{"frmCariMailListTanim", "satis@deniz.com"}));
}

// The procedures as the messaging part's address card calls them: an address
// without an account stores none, an update without a group keeps it, and
// an account takes its own addresses with it.
TEST_P(MailCariListTanim, TheAddressProceduresKeepWhatIsNotSent) {
    const qint64 grup = AddGroup("Müşteriler");
    const qint64 free = CallProc(*conn, "SP_MAIL_LIST_INSERT;1",
                                 {{"@ADISOYADI", "Ali Veli"},
                                  {"@EMAIL", "ali@ornek.com"},
                                  {"@GRUPID", grup},
                                  {"@ISKEP", false}});
    // @GRUPID is left out here; a procedure that then wrote null or 0 would lose the group checked
    // below.
    CallProc(*conn, "SP_MAIL_LIST_UPDATE;1",
             {{"@ID", free}, {"@EMAIL", "ali@veli.com"}, {"@ADISOYADI", "Ali Veli"}});
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_MAIL_LIST_LIST;1");
    sp.Parameters.Refresh();
    // The list is narrowed by the address's own ID, as this address has no account to look it up
    // by.
    sp.ParamByName("@ID") = free;
    sp.Open();
    ASSERT_EQ(sp.RecordCount(), 1);
    EXPECT_EQ(sp.FieldByName("EMAIL").AsString(), QStringLiteral("ali@veli.com"));
    EXPECT_TRUE(sp.FieldByName("CARIID").IsNull());
    EXPECT_EQ(sp.FieldByName("GRUPID").AsLargeInt(), grup);
    EXPECT_EQ(sp.FieldByName("GRUPADI").AsString(), QStringLiteral("Müşteriler"));

    AddAddress(cari, "satis@deniz.com", grup);
    CallProc(*conn, "SP_CARI_MAIN_DELETE;1", {{"@ID", cari}});
    EXPECT_TRUE(Addresses(cari).isEmpty());
    // The row left is the address without an account, which deleting the account must not touch.
    EXPECT_EQ(CountRows(*conn, "TBL_MAIL_LIST"), 1);
}

// Each test runs once per backend, with the backend's name added to its own.
INSTANTIATE_TEST_SUITE_P(Backends, MailCariListTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
