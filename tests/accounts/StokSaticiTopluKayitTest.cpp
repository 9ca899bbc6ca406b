// The supplier bulk form: stocks dropped on a supplier are linked to it, and
// the supplier's stocks are those its card names and those linked to it.
#include "accounts/bulk/StokSaticiTopluKayit.h"
#include "core/forms/ListMain.h"
#include "core/widgets/ListGrid.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QProgressBar>
#include <latch>
#include <mutex>
#include <thread>

namespace {

// Sets up four accounts and three stocks: two accounts that belong in the supplier list, two that
// must stay out of it, and one stock that already has a supplier on its card but no link.
class StokSaticiTopluKayit : public CariMainDb {
public:
    void SetUp() override {
        CariMainDb::SetUp(); // its account type "T" is the buyer-seller
        const qint64 satici =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "S"}, {"@ACIKLAMA", "SATICI"}});
        const qint64 alici =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "A"}, {"@ACIKLAMA", "ALICI"}});
        // The two wanted suppliers sort by name in the opposite order to their codes. C3 is only a
        // buyer and C4 is inactive, so each tests one reason for being left out.
        toptanci = NewCari("C1", "Zeytin Toptan", {{"@TIPID", satici}});
        ciftci = NewCari("C2", "Ayva Çiftliği"); // buyer-seller
        NewCari("C3", "Müşteri", {{"@TIPID", alici}});
        NewCari("C4", "Eski Satıcı", {{"@TIPID", satici}, {"@AKTIF", false}});
        // The ids are stored in code order: stoks[0] is S1, stoks[1] is S2 and stoks[2] is S3.
        for (const char *kod : {"S1", "S2", "S3"})
            stoks.push_back(CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                     {{"@STOKKODU", kod},
                                      {"@STOKADI", QStringLiteral("Ad ") + kod},
                                      {"@FIYAT", "12.50"}}));
        // The third stock names the buyer-seller on its card.
        conn->Exec("UPDATE TBL_STOK_MAIN SET CARIID = ? WHERE ID = ?", {ciftci, stoks[2]}).finish();
    }
    // Finds an entry by account id, because its row depends on how the names sort. Returns -1 when
    // it is absent; that is also the id of the "all" entry, so the two must not be mixed up.
    static int RowOf(const TfrmTopluKayit &AForm, qint64 AID) {
        for (int r = 0; r < AForm.lstGrup->count(); ++r)
            if (AForm.EntryID(r) == AID)
                return r;
        return -1;
    }
    // Gives the codes in grid order, so comparisons check the sorting as well as the content.
    static QStringList Codes(const TfrmTopluKayit &AForm) {
        QStringList codes;
        for (int r = 0; r < AForm.grdList->RowCount(); ++r)
            codes << AForm.grdList->Model()->Value(r, "STOKKODU").toString();
        return codes;
    }
    // The suppliers linked to a stock, by account code.
    QStringList Links(qint64 AStokID) {
        // Only the link table is read. A supplier named just on the stock's card does not appear,
        // so S3 starts with an empty list although its card names C2.
        return Column("SELECT C.CARIKODU FROM TBL_CARI_STOK X JOIN TBL_CARI_MAIN C "
                      "ON C.ID = X.CARIID WHERE X.STOKID = ? ORDER BY C.CARIKODU",
                      {AStokID});
    }
    // Selects the grid rows of the given stock codes.
    static void Select(TfrmTopluKayit &AForm, const QStringList &ACodes) {
        // The old selection is cleared first, since the Select flag below adds rows to whatever is
        // already selected. A code that is not in the grid is skipped silently.
        AForm.grdList->clearSelection();
        for (int r = 0; r < AForm.grdList->RowCount(); ++r)
            if (ACodes.contains(AForm.grdList->Model()->Value(r, "STOKKODU").toString()))
                AForm.grdList->selectionModel()->select(AForm.grdList->model()->index(r, 0),
                                                        QItemSelectionModel::Select |
                                                            QItemSelectionModel::Rows);
    }

    TPromptScope prompt;
    qint64 toptanci = 0, ciftci = 0;
    std::vector<qint64> stoks;
};

// The sellers and buyer-sellers that are active, by name.
TEST_P(StokSaticiTopluKayit, TheListHoldsTheActiveSuppliers) {
    TfrmStokSaticiTopluKayit form(nullptr, conn.get());
    EXPECT_EQ(form.objectName(), "frmStokSaticiTopluKayit");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Stok Satıcı Kodu Atamaları"));
    QStringList entries;
    for (int r = 0; r < form.lstGrup->count(); ++r)
        entries << form.lstGrup->item(r)->text();
    // The "all" entry stands first with id -1, then the suppliers by name, which puts C2 before
    // C1.
    EXPECT_EQ(entries, (QStringList{"00 TÜM SATICILAR", "Ayva Çiftliği", "Zeytin Toptan"}));
    EXPECT_EQ(form.EntryID(0), -1);
    EXPECT_EQ(form.EntryID(2), toptanci);
    EXPECT_EQ(form.grdList->VisibleFields(),
              (QStringList{"STOKKODU", "BARKOD", "STOKADI", "GRUPADI", "FIYAT", "BAKIYE"}));
}

TEST_P(StokSaticiTopluKayit, ADropLinksTheStocksAndListsTheSuppliersStocks) {
    TfrmStokSaticiTopluKayit form(nullptr, conn.get());
    // Clicking the "all" entry fills the grid with all three stocks. Later steps repeat it before
    // selecting, because a drop takes its stocks from the grid.
    form.lstGrupClick(0);
    ASSERT_EQ(Codes(form), (QStringList{"S1", "S2", "S3"}));
    // Compared as decimals, so a price entered as 12.50 equals 12.5 however many zeros the backend
    // returns.
    EXPECT_EQ(form.grdList->Model()->Data().Value(0, "FIYAT").AsDecimal(),
              *TDecimal::Parse("12.5"));

    // The card's own supplier counts as well as the links.
    form.lstGrupClick(RowOf(form, ciftci));
    EXPECT_EQ(Codes(form), QStringList{"S3"});

    form.lstGrupClick(0);
    Select(form, {"S1", "S2"});
    // The drop links the selected rows to the supplier at the given list row, then makes that
    // supplier current and reloads the grid with its stocks, leaving out S3.
    form.lstGrupDragDrop(RowOf(form, toptanci));
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Atama İşlemi Tamamlandı."});
    EXPECT_EQ(Links(stoks[0]), QStringList{"C1"});
    EXPECT_EQ(Links(stoks[1]), QStringList{"C1"});
    EXPECT_TRUE(Links(stoks[2]).isEmpty());
    EXPECT_EQ(form.lstGrup->currentRow(), RowOf(form, toptanci));
    EXPECT_EQ(Codes(form), (QStringList{"S1", "S2"})) << "the stocks that now carry it";
    // The progress bar is back at zero once the drop is over.
    EXPECT_EQ(form.pBar->value(), 0);

    // Dropped again with a stock the other supplier's card names: one link
    // each, and the buyer-seller lists its card's stock with the linked one.
    form.lstGrupClick(0);
    Select(form, {"S1", "S3"});
    form.lstGrupDragDrop(RowOf(form, ciftci));
    form.lstGrupClick(0);
    Select(form, {"S1"});
    form.lstGrupDragDrop(RowOf(form, ciftci));
    // S1 was dropped on C2 twice and has one C2 link. Its C1 link is still there, so a drop adds a
    // supplier and does not replace the earlier one.
    EXPECT_EQ(Links(stoks[0]), (QStringList{"C1", "C2"}));
    EXPECT_EQ(Links(stoks[2]), QStringList{"C2"});
    // S3 now names this supplier both on its card and by a link, yet it is listed once.
    EXPECT_EQ(Codes(form), (QStringList{"S1", "S3"}));

    // The browse on its own: either way of naming the supplier.
    auto browse = Open("SP_STOK_MAIN_BROWSE;1", {{"@CARIID", toptanci}});
    QStringList found;
    // The data set is held by reference, so Next moves the same cursor that Eof tests.
    for (TDataSet &rows = browse->Data(); !rows.Eof(); rows.Next())
        found << rows.FieldByName("STOKKODU").AsString();
    EXPECT_EQ(found, (QStringList{"S1", "S2"}));

    // The "all" entry takes the dropped stocks' supplier links away.
    prompt.Scripted().ClearCalls();
    form.lstGrupClick(0);
    Select(form, {"S1", "S2"});
    // S1 loses both its links, C1 and C2, and S2 its only one. S3 was not selected and keeps its
    // link.
    form.lstGrupDragDrop(0);
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Atama İşlemi Tamamlandı."});
    EXPECT_TRUE(Links(stoks[0]).isEmpty());
    EXPECT_TRUE(Links(stoks[1]).isEmpty());
    EXPECT_EQ(Links(stoks[2]), QStringList{"C2"});
    form.lstGrupClick(RowOf(form, toptanci));
    // No stock card names this supplier, so with the links gone nothing is left to list.
    EXPECT_TRUE(Codes(form).isEmpty());
}

TEST_P(StokSaticiTopluKayit, AFailingStockRollsTheWholeDropBack) {
    TfrmStokSaticiTopluKayit form(nullptr, conn.get());
    form.lstGrupClick(0);
    form.grdList->selectAll();
    // S3 is deleted after the grid was filled and selected, so the drop still tries to link it and
    // fails on a stock that no longer exists.
    conn->Exec("DELETE FROM TBL_STOK_MAIN WHERE ID = ?", {stoks[2]}).finish();
    form.lstGrupDragDrop(RowOf(form, toptanci));
    EXPECT_FALSE(conn->InTransaction());
    // S1 and S2 still exist and could have been linked, but one failing stock leaves no link from
    // the drop.
    EXPECT_TRUE(Links(stoks[0]).isEmpty());
    EXPECT_TRUE(Links(stoks[1]).isEmpty());
    // The whole drop gives one error box, not one per stock, and the completion message is not
    // shown.
    ASSERT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_FALSE(prompt.Scripted().Contains("Atama İşlemi Tamamlandı."));
}

// F10 copies every stock the stock list shows, not its selection.
TEST_P(StokSaticiTopluKayit, F10TakesEveryStockTheListShows) {
    TfrmStokSaticiTopluKayit form(nullptr, conn.get());
    // Starts at a value other than the 0 expected below, so the test proves that LoadPicked sets
    // it before the list opens.
    LookupGrupTipi = 3;
    int opened = 0, grupTipi = -1;
    // Plays the user for each modal dialog and notes how many opened and what LookupGrupTipi was
    // at that moment. The cast is unchecked, so the stock list must be the only dialog opened
    // here.
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        ++opened;
        grupTipi = LookupGrupTipi;
        auto &list = static_cast<TfrmlstMain &>(AModal);
        list.EnsureCreated();
        // Only one row is focused, yet three stocks are expected in the form, which shows that the
        // transfer ignores the selection.
        list.grdList->FocusRow(0, true);
        list.TransferSelection();
        list.Confirm();
        return list.result();
    });
    // No supplier is chosen yet, so the form asks for one and does not open the list.
    form.LoadPicked();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8("Lütfen Bir Satıcı Seçiniz.!"));

    // This supplier has no stocks of its own, so the three codes found afterwards can only come
    // from the stock list.
    form.lstGrup->setCurrentRow(RowOf(form, toptanci));
    form.LoadPicked();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(grupTipi, 0);
    EXPECT_EQ(Codes(form), (QStringList{"S1", "S2", "S3"}));
    // The copied rows carry the stock's id along with its code.
    EXPECT_EQ(form.grdList->Model()->Value(1, "ID").toLongLong(), stoks[1]);
    EXPECT_EQ(form.grdList->Model()->Data().Value(2, "BAKIYE").AsDecimal(), TDecimal(0));
    EXPECT_EQ(form.pBar->value(), 0);
}

// Workstations linking the same stock to the same supplier at once: one
// link, and no workstation gets an error.
TEST_P(StokSaticiTopluKayit, WorkstationsLinkingAtOnceLeaveOneLink) {
    constexpr int kStations = 8;
    // The latch opens when all eight threads have arrived. Each connects before waiting, so the
    // time spent connecting does not spread the calls out.
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&] {
        // Each thread has its own connection, as a separate workstation would.
        auto c = db->Connect();
        c->Session().UserID = 1;
        start.arrive_and_wait();
        // An exception that leaves a std::thread ends the whole process, so database errors are
        // caught here and collected as text.
        try {
            TStoredProc sp(c.get());
            sp.SetProcedureName("SP_CARI_STOK_INSERT_UPDATE;1");
            // The parameters are loaded from the procedure before they are set by name.
            sp.Parameters.Refresh();
            sp.ParamByName("@STOKID") = stoks[0];
            sp.ParamByName("@CARIID") = toptanci;
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            // Several threads may add to the list at once, hence the lock. The test reads it
            // without one, but only after all of them have been joined.
            const std::lock_guard<std::mutex> lock(mutex);
            errors << e.Message;
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station);
    // The threads use the test's local variables by reference, so they must finish before the
    // results are read or the test returns.
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Eight calls for the same pair leave a single row; a second link would show up as another
    // "C1" in the list.
    EXPECT_EQ(Links(stoks[0]), QStringList{"C1"});
}

CARI_MAIN_BACKENDS(StokSaticiTopluKayit);
} // namespace
