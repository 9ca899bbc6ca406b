// The suppliers of a stock: links added from the account list, deletion marks
// that the save carries out, a link written over, and saves that fail whole.
#include "core/db/DbError.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "stock/db/StockDatabase.h"
#include "stock/lookups/StokCariTanim.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestAccounts.h"

#include <QPointer>
#include <map>

namespace {
using TForm = TfrmStokCariTanim;

// Two stocks serve the tests: the form is opened on stok, while other holds links that no action
// on stok may touch. Rows are pointed at by setting fActiveRow, and answers to prompts are queued
// before the click that asks.
class StokTedarikci : public StokKartDb {
protected:
    void SetUp() override {
        RegisterStockDatabase();
        StokKartDb::SetUp();
        stok = NewStok("T1");
        other = NewStok("T2");
    }
    // PickAccounts is a process-wide hook that Choose replaces, so it is emptied here; otherwise
    // the next test would still get this test's accounts.
    void TearDown() override { Hooks().Accounts.PickAccounts = nullptr; }
    // Account number ANo of the test ("K" + number, "Cari " + number), made
    // when first named: its ID.
    qint64 Cari(int ANo) {
        // try_emplace inserts the 0 only when the number is new, and fresh reports it. Cari(11)
        // called twice therefore inserts one account and returns the same ID both times, which
        // lets Link(stok, 11) and Ids({11}) be compared.
        auto [at, fresh] = accounts.try_emplace(ANo, 0);
        if (fresh)
            at->second = NewTestCari(*conn, QStringLiteral("K%1").arg(ANo),
                                     QStringLiteral("Cari %1").arg(ANo));
        return at->second;
    }
    // The IDs of the test's accounts, as the table and the grid show them.
    QStringList Ids(std::initializer_list<int> ANos) {
        // Order is kept as given, so a comparison with Links or Shown also checks the sequence.
        // Naming an unused number here creates that account as a side effect.
        QStringList out;
        for (int no : ANos)
            out << QString::number(Cari(no));
        return out;
    }
    // The account as the account list hands it over.
    TCariSecim Secim(int ANo) {
        return {QString::number(Cari(ANo)), QStringLiteral("K%1").arg(ANo),
                QStringLiteral("Cari %1").arg(ANo)};
    }
    // The procedure's result is the ID of the new link, not of the account; tests match it against
    // colID and TBL_CARI_STOK.ID.
    qint64 Link(qint64 AStok, int ACari) {
        return CallProc(*conn, "SP_CARI_STOK_INSERT;1",
                        {{"@CARIID", Cari(ACari)}, {"@STOKID", AStok}});
    }
    // The accounts linked to a stock, in the order of the links.
    QStringList Links(qint64 AStok) {
        TQuery q(conn.get());
        q.SetSQL("SELECT CARIID FROM TBL_CARI_STOK WHERE STOKID = ? ORDER BY ID");
        q.AddValue(AStok);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName("CARIID").AsString();
        return out;
    }
    // The accounts the grid shows, top to bottom.
    static QStringList Shown(const TForm &AForm) {
        // Row 0 is the header. Rows hidden by a deletion mark are skipped, and so are rows without
        // an account ID, whether empty or holding only a typed code.
        QStringList out;
        for (int row = 1; row < AForm.grdMain->RowCount(); ++row)
            if (!AForm.grdMain->IsRowHidden(row) &&
                !AForm.grdMain->Cells(TForm::colCariID, row).isEmpty())
                out << AForm.grdMain->Cells(TForm::colCariID, row);
        return out;
    }
    void Choose(std::vector<TCariSecim> AAccounts) {
        // The accounts are captured by value because the hook runs long after Choose has returned.
        // The same choice is handed out at each click until Choose is called again.
        Hooks().Accounts.PickAccounts = [AAccounts](QWidget *) { return std::optional(AAccounts); };
    }
    // The QPointer turns null if the form is destroyed on its own, so the closing delete in each
    // test then does nothing instead of deleting twice.
    QPointer<TForm> NewForm() { return new TForm(QString::number(stok), conn.get()); }
    // Makes every insert of account 999 fail inside the database.
    void BreakAccount999() {
        // The account is made first, since its ID is written into the trigger text. The trigger
        // sits on the link table alone, so account 999 itself exists and can be picked; only
        // linking it fails. Each backend needs its own trigger syntax.
        const qint64 bozuk = Cari(999);
        if (GetParam() == TTestBackend::SQLite)
            conn->ExecScript(QStringLiteral("CREATE TRIGGER TRG_BOZUK BEFORE INSERT ON "
                                            "TBL_CARI_STOK WHEN NEW.CARIID = %1 BEGIN SELECT "
                                            "RAISE(ABORT, 'bozuk cari'); END;")
                                 .arg(bozuk));
        else
            conn->ExecScript(
                QStringLiteral(
                    "CREATE FUNCTION FN_BOZUK() RETURNS trigger AS $$ BEGIN IF NEW.CARIID = %1 "
                    "THEN RAISE EXCEPTION 'bozuk cari'; END IF; RETURN NEW; END; $$ LANGUAGE "
                    "plpgsql; CREATE TRIGGER TRG_BOZUK BEFORE INSERT ON TBL_CARI_STOK FOR EACH "
                    "ROW EXECUTE FUNCTION FN_BOZUK();")
                    .arg(bozuk));
    }
    TTempHome home;
    TPromptScope prompts;
    qint64 stok = 0, other = 0;
    std::map<int, qint64> accounts;
};

TEST_P(StokTedarikci, LoadsTheLinksWithTwoEmptyRows) {
    const qint64 l1 = Link(stok, 11);
    Link(stok, 12);
    Link(other, 13);
    QPointer<TForm> form = NewForm();
    EXPECT_EQ(form->windowTitle(), "Stok Satıcı Kodları");
    // Two links plus three: the header and the two empty rows kept for new entries.
    EXPECT_EQ(form->grdMain->RowCount(), 2 + 3);
    EXPECT_EQ(Shown(*form), Ids({11, 12}));
    EXPECT_EQ(form->grdMain->Cells(TForm::colID, 1), QString::number(l1));
    EXPECT_EQ(form->grdMain->Cells(TForm::colNo, 2), "2");
    delete form.data();
}

TEST_P(StokTedarikci, SavesAddedAccountsAndCarriesOutTheDeletionMarks) {
    Link(stok, 11);
    Link(stok, 12);
    Link(other, 11);
    QPointer<TForm> form = NewForm();
    // Deleting a saved supplier hides it; the link goes only with the save.
    form->fActiveRow = 1;
    // Row 1 is the saved link of account 11. It is only hidden, so the row numbers below it stay
    // as they were and row 3 is still the first empty one.
    form->SatirSilClick();
    EXPECT_TRUE(form->grdMain->IsRowHidden(1));
    EXPECT_EQ(Links(stok), Ids({11, 12}));
    // Accounts chosen in the list go into the empty rows after the focused one.
    form->fActiveRow = 3;
    Choose({Secim(21), Secim(22)});
    // Row 3 takes account 21 and row 4 takes 22, which is why deleting row 4 below drops 22.
    form->btnCariListClick();
    EXPECT_EQ(Shown(*form), Ids({12, 21, 22}));
    // An unsaved row goes at once.
    const int rows = form->grdMain->RowCount();
    form->fActiveRow = 4;
    form->SatirSilClick();
    // The row count shrinks here, unlike for a saved link, because there is nothing in the table
    // left to delete at save time.
    EXPECT_EQ(form->grdMain->RowCount(), rows - 1);
    // A code typed without an account from the list is left out.
    form->grdMain->SetCells(TForm::colCariKodu, 5, "ELLE");

    prompts.Scripted().AnswerQuestion(true);
    EXPECT_TRUE(form->btnSaveClick());
    // Account 11 went by its mark, 12 was untouched, 21 is new, 22 was removed before the save,
    // and the typed ELLE row had no account ID.
    EXPECT_EQ(Links(stok), Ids({12, 21}));
    // The other stock is linked to account 11 too; its link survives, so the deletion must not go
    // by account alone.
    EXPECT_EQ(Links(other), Ids({11}));
    EXPECT_EQ(Shown(*form), Ids({12, 21}));
    EXPECT_TRUE(form->grdMain->FilterActive());
    const auto questions = prompts.Scripted().CallsOf(TPromptCall::TKind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "UYARI");
    EXPECT_EQ(questions[0].text, "Satıcı Bilgilerini Kaydetmek İstiyor musunuz?");
    delete form.data();
}

TEST_P(StokTedarikci, ALinkWrittenOverIsDeletedNotLeftBehind) {
    const qint64 old = Link(stok, 11);
    Link(stok, 12);
    QPointer<TForm> form = NewForm();
    form->fActiveRow = 1; // the saved supplier 11
    Choose({Secim(31), Secim(32)});
    form->btnCariListClick();
    // The choice starts on the focused row even though it is filled: 31 replaces 11 in row 1 and
    // 32 replaces 12 in row 2.
    EXPECT_EQ(Shown(*form), Ids({31, 32}));
    prompts.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Links(stok), Ids({31, 32}));
    // Looks for the old link's own ID. Finding none shows that the old row was deleted and not
    // merely given another account.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_CARI_STOK WHERE ID = ?", {old}), 0);
    delete form.data();
}

TEST_P(StokTedarikci, NoOrAFailedSaveLeavesTheLinksAsTheyWere) {
    Link(stok, 11);
    Link(stok, 12);
    BreakAccount999();
    QPointer<TForm> form = NewForm();
    form->fActiveRow = 2;
    form->SatirSilClick();
    // Row 2 (account 12) is now marked, row 3 will take 41 and row 4 the failing 999, so the save
    // has a deletion, a good insert and a bad insert to carry out.
    form->fActiveRow = 3;
    Choose({Secim(41), {QString::number(Cari(999)), "K999", "Bozuk"}});
    form->btnCariListClick();

    prompts.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Links(stok), Ids({11, 12}));

    // Drops the calls of the declined save, so the message checks below see only the second
    // attempt.
    prompts.Scripted().ClearCalls();
    prompts.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(form->btnSaveClick());
    // Account 12 is still linked and 41 is not: neither the deletion nor the good insert may
    // outlast the failed one.
    EXPECT_EQ(Links(stok), Ids({11, 12}));
    EXPECT_FALSE(conn->InTransaction());
    // The number in the message is the grid row with hidden rows counted: 11 is row 1, the marked
    // 12 row 2, 41 row 3 and 999 row 4, though the user sees only three.
    EXPECT_TRUE(prompts.Scripted().LastMessage().startsWith(
        "4 Nolu Satırda K999 Kodlu Caride Hata Oluştu.!\r\nHata : "))
        << prompts.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompts.Scripted().LastMessageType(), mtError);
    // The grid keeps the user's rows.
    EXPECT_EQ(Shown(*form), Ids({11, 41, 999}));
    EXPECT_TRUE(form->grdMain->FilterActive());
    delete form.data();
}

TEST_P(StokTedarikci, ClearAllRemovesEveryLinkOfTheStock) {
    Link(stok, 11);
    Link(stok, 12);
    Link(other, 11);
    QPointer<TForm> form = NewForm();
    prompts.Scripted().AnswerQuestion(false);
    form->btnClearAllClick();
    // Answering No must leave both links in place.
    EXPECT_EQ(Links(stok).size(), 2);
    prompts.Scripted().AnswerQuestion(true);
    form->btnClearAllClick();
    EXPECT_TRUE(Links(stok).isEmpty());
    EXPECT_EQ(Links(other), Ids({11}));
    EXPECT_TRUE(Shown(*form).isEmpty());
    EXPECT_EQ(prompts.Scripted().LastMessage(), "Stok İle İlişkili Tüm Satıcılar Silindi");
    EXPECT_EQ(prompts.Scripted().LastMessageType(), mtOk);
    delete form.data();
}

TEST_P(StokTedarikci, SearchesTheGrid) {
    QPointer<TForm> form = NewForm();
    // These IDs are made up and have no account behind them, which is fine because this test saves
    // nothing. With no links loaded, the choice fills rows 1 and 2.
    Choose({{"51", "ABC1", "Deniz Ticaret"}, {"52", "XYZ2", "Kara Gıda"}});
    form->btnCariListClick();
    struct TCase {
        const char *Text;
        int Row; // 0: not found
    };
    // "kara" finds "Kara Gıda" by name in spite of the capital, "ABC" finds ABC1 by part of its
    // code, and "yok" matches neither row.
    for (const TCase &c : {TCase{"kara", 2}, TCase{"ABC", 1}, TCase{"yok", 0}}) {
        prompts.Scripted().ClearCalls();
        // Focus goes back to row 3 before each search, so a hit cannot be left over from the
        // previous case, and the search has to reach rows above the focus.
        form->grdMain->SelectCell(TForm::colCariKodu, 3);
        prompts.Scripted().AnswerInput(QString::fromUtf8(c.Text));
        form->btnSearchClick();
        if (c.Row == 0) {
            EXPECT_EQ(prompts.Scripted().LastMessage(), "Aradığınız Kelime Bulunamadı.!");
            EXPECT_EQ(prompts.Scripted().LastMessageType(), mtWarning);
        } else {
            EXPECT_TRUE(prompts.Scripted().Messages().isEmpty()) << c.Text;
            EXPECT_EQ(form->grdMain->Row(), c.Row) << c.Text;
        }
    }
    delete form.data();
}
} // namespace

STOK_KART_BACKENDS(StokTedarikci);
