// The stock lists over many stocks: a search shows its first rows at once
// and reads the rest as the grid is scrolled, in the order and with the rows
// a whole read gives.
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "core/widgets/ListGrid.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokListProcedures.h"
#include "stock/lookups/StokLists.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kStocks = 6000;

// How much the database works on a statement, counted, not timed: on SQLite
// the steps of its virtual machine, on PostgreSQL the rows the server read
// from the stock table (within a transaction, where the server counts them).
class TWorkCounter {
public:
    explicit TWorkCounter(TConnection &AConn) : fConn(AConn) {
        if (fConn.Provider() == TProvider::SQLite) {
            const QVariant handle = fConn.Database().driver()->handle();
            fDb = *static_cast<sqlite3 *const *>(handle.data());
            sqlite3_progress_handler(fDb, 100, &TWorkCounter::Step, this);
        } else {
            fConn.BeginTrans();
        }
    }
    ~TWorkCounter() {
        if (fDb)
            sqlite3_progress_handler(fDb, 0, nullptr, nullptr);
        else
            fConn.RollbackTrans();
    }
    qint64 Work() {
        if (fDb)
            return fSteps;
        QSqlQuery &q = fConn.Exec(
            QStringLiteral("SELECT COALESCE(seq_tup_read, 0) + COALESCE(idx_tup_fetch, 0) "
                           "FROM pg_stat_xact_user_tables WHERE relname = 'tbl_stok_main'"));
        return q.next() ? q.value(0).toLongLong() : -1;
    }

private:
    static int Step(void *ASelf) {
        ++static_cast<TWorkCounter *>(ASelf)->fSteps;
        return 0;
    }
    TConnection &fConn;
    sqlite3 *fDb = nullptr;
    qint64 fSteps = 0;
};

class StokListPaging : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        // Stock i has i % 3 barcodes: none (one row with an empty barcode),
        // one or two; one in ten is named "... ELMA".
        conn->BeginTrans();
        conn->Write(
            QStringLiteral("INSERT INTO TBL_STOK_MAIN (STOKKODU, STOKADI, CALISMASEKLI, TARTILI, "
                           "CREATEDATE, CREATEUSERID) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL "
                           "SELECT I + 1 FROM N WHERE I < ?) SELECT 'P' || (100000 + I), "
                           "CASE WHEN I % 10 = 4 THEN 'URUN ELMA ' || I ELSE 'URUN ' || I END, "
                           "'T', 'H', ?, 1 FROM N"),
            {kStocks, conn->NowStamp()});
        conn->Write(
            QStringLiteral("INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BARKODMIKTAR, CREATEDATE, "
                           "CREATEUSERID) SELECT S.ID, '86' || S.ID || K.K, 1, ?, 1 "
                           "FROM TBL_STOK_MAIN S JOIN (SELECT 1 AS K UNION ALL SELECT 2) K "
                           "ON K.K <= S.ID % 3"),
            {conn->NowStamp()});
        conn->CommitTrans();
        conn->ExecScript(QStringLiteral("ANALYZE"));
    }

    // The rows of a whole read, without pages: "ID/barcode" in the browse's order.
    QStringList WholeRead(const QString &AStokAdi = QString()) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
        if (!AStokAdi.isEmpty())
            sp.ParamByName(QStringLiteral("@STOKADI")) = AStokAdi;
        sp.Open();
        return Keys(sp.Data());
    }
    static QStringList Keys(const TDataSet &AData) {
        QStringList out;
        for (int r = 0; r < AData.RecordCount(); ++r)
            out << AData.Value(r, QStringLiteral("ID")).AsString() + QLatin1Char('/') +
                       AData.Value(r, QStringLiteral("BARKOD")).AsString();
        return out;
    }
    static void Search(TfrmlstMain &AList, const QString &AField, const QString &AText) {
        for (QLineEdit *e : AList.SearchEdits())
            e->clear();
        if (!AField.isEmpty())
            AList.SearchEdit(AField)->setText(AText);
        AList.Search();
    }
    // Scrolls the grid to its end, as the user drags the scroll bar down.
    static void ScrollToEnd(TListGrid &AGrid) {
        QApplication::processEvents(); // the grid lays out the rows it was given
        AGrid.verticalScrollBar()->setValue(AGrid.verticalScrollBar()->maximum());
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// A search over every stock reads one page from the database, a small part
// of the work of reading them all.
TEST_P(StokListPaging, TheFirstPageArrivesWithoutReadingTheRest) {
    const QStringList all = WholeRead();
    ASSERT_EQ(all.size(), kStocks * 4 / 3);

    qint64 whole = 0;
    {
        TWorkCounter counter(*conn);
        const qint64 before = counter.Work();
        WholeRead();
        whole = counter.Work() - before;
    }
    TfrmlstStok list(true, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.resize(800, 400);
    list.show();
    list.EnsureCreated(); // the first run: 50 rows, as always, and no more
    EXPECT_EQ(list.grdList->RowCount(), 50);
    EXPECT_FALSE(list.CanFetchMore());

    qint64 page = 0;
    {
        TWorkCounter counter(*conn);
        const qint64 before = counter.Work();
        Search(list, QString(), QString());
        page = counter.Work() - before;
    }
    const int first = list.grdList->RowCount();
    EXPECT_GT(first, 50);
    EXPECT_LE(first * 10, all.size());
    EXPECT_TRUE(list.CanFetchMore());
    EXPECT_EQ(Keys(list.grdList->Model()->Data()), all.mid(0, first));
    EXPECT_EQ(list.StatusText(1), QString::number(first));
    EXPECT_GT(page, 0);
    EXPECT_LT(page * 5, whole) << "page " << page << ", whole " << whole;
}

// Scrolling to the end reads the next page, until every row is there, in the
// order and with the rows (stocks without and with several barcodes, a page
// ending inside a stock's barcodes) of the whole read; a name search pages
// the same way.
TEST_P(StokListPaging, ScrollingReadsTheRestInOrder) {
    TfrmlstStok list(true, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.resize(800, 400);
    list.show();
    list.EnsureCreated();
    for (const QString &name : {QString(), QStringLiteral("*ELMA*")}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList all = WholeRead(StokSearchPattern(name));
        Search(list, name.isEmpty() ? QString() : QStringLiteral("STOKADI"), name);
        int pages = 1;
        while (list.CanFetchMore() && pages < 100) {
            const int before = list.grdList->RowCount();
            ScrollToEnd(*list.grdList);
            ASSERT_GT(list.grdList->RowCount(), before);
            ++pages;
        }
        EXPECT_GT(pages, 1);
        EXPECT_EQ(Keys(list.grdList->Model()->Data()), all);
        EXPECT_EQ(list.StatusText(1), QString::number(all.size()));

        // Read to the end at once (in larger pages), the same rows again,
        // and scrolling then reads the first page's size again.
        Search(list, name.isEmpty() ? QString() : QStringLiteral("STOKADI"), name);
        const int first = list.grdList->RowCount();
        list.FetchAll();
        EXPECT_EQ(Keys(list.grdList->Model()->Data()), all);
        EXPECT_FALSE(list.CanFetchMore());
        Search(list, name.isEmpty() ? QString() : QStringLiteral("STOKADI"), name);
        ScrollToEnd(*list.grdList);
        EXPECT_EQ(list.grdList->RowCount(), std::min<int>(2 * first, all.size()));
    }

    // Rows of later pages are chosen like those of the first.
    const int last = list.grdList->RowCount() - 1;
    list.grdList->FocusRow(last, true);
    list.TransferSelection();
    ASSERT_EQ(list.csSubList().RecordCount(), 1);
    EXPECT_EQ(list.csSubList().Value(0, QStringLiteral("ID")).AsString(),
              list.grdList->Model()->Data().Value(last, QStringLiteral("ID")).AsString());
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

// The card's jump list pages by stock.
TEST_P(StokListPaging, JumpListPagesByStock) {
    TfrmlstStokF11 list(nullptr, conn.get());
    list.resize(800, 400);
    list.show();
    list.EnsureCreated();
    Search(list, QString(), QString());
    EXPECT_LT(list.grdList->RowCount(), kStocks);
    EXPECT_TRUE(list.CanFetchMore());
    list.FetchAll();
    const TDataSet &rows = list.grdList->Model()->Data();
    ASSERT_EQ(rows.RecordCount(), kStocks);
    for (int r = 1; r < rows.RecordCount(); ++r)
        ASSERT_LT(rows.Value(r - 1, QStringLiteral("ID")).AsLargeInt(),
                  rows.Value(r, QStringLiteral("ID")).AsLargeInt());
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, StokListPaging, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
