// What the invoice list costs on a large database: 200,000 invoices of the
// four kinds (purchase, sales and their returns) over two years, for 500
// accounts and 5 warehouses, one in a hundred locked, in SQLite and, when
// TALVO_TEST_PG names a server, in PostgreSQL. The list of one movement type
// runs as the user's search runs it (its procedure and the fill of its grid
// model, the first page): without the date filter, with the last 30 days
// (also read to its last page) and searched by a document-code prefix. Each
// is held against a bare prepared query on the same indexes that returns
// the same rows and reads every value of them. Prints each time and the
// ratio.
// The waybill list runs on the same company beside 200,000 waybills of the
// four kinds, a third of them turned into the invoices and so closed: the
// list of the sales waybills that are open (the list's paged first search)
// and of those of the last eight days (read to its last page), each against
// a bare query that finds the same rows with their invoice codes.
// Goal: each within 3 times its bare query.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/text/Regional.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "documents/invoices/FaturaList.h"
#include "documents/waybills/IrsaliyeList.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kInvoices = 200000;
constexpr int kDays = 730;
constexpr int kAccounts = 500;
constexpr int kWarehouses = 5;
constexpr int kTip = 2; // the sales invoices listed
// The codes "SF012300" to "SF012399": a hundred sales invoices.
const QString kPrefix = QStringLiteral("SF0123");

std::unique_ptr<TConnection> gConn;
std::unique_ptr<TfrmlstFatura> gList;
std::unique_ptr<TfrmlstIrsaliye> gWaybills;
int gRows[6] = {};
std::vector<qint64> gDepots, gAccounts;
constexpr int kWaybills = 200000;
constexpr int kWaybillTip = 8; // the sales waybills listed

const char *const kCodeLetters[] = {"AF", "SF", "AI", "SI"};

void Fill(TConnection &c) {
    // The master data through the procedures, as the program makes it.
    auto insert = [&](const char *AProc,
                      std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        return BenchCall(c, AProc, AValues);
    };
    const qint64 doviz =
        insert("SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    const qint64 sube = insert("SP_SUBE_MAIN_INSERT;1",
                               {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    std::vector<qint64> &depots = gDepots, &accounts = gAccounts;
    depots.clear();
    accounts.clear();
    for (int i = 0; i < kWarehouses; ++i)
        depots.push_back(
            insert("SP_DEPO_MAIN_INSERT;1", {{"@SUBEID", sube},
                                             {"@DEPOKODU", QStringLiteral("D%1").arg(i)},
                                             {"@DEPOADI", QStringLiteral("DEPO %1").arg(i)},
                                             {"@ISMERKEZ", i == 0}}));

    // The bulk raw, prepared, in one transaction.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate first = QDate::currentDate().addDays(-kDays + 1);
    c.Database().transaction();
    {
        QSqlQuery cari(c.Database());
        cari.prepare(QStringLiteral("INSERT INTO TBL_CARI_MAIN (CARIKODU, CARIADI, CREATEDATE, "
                                    "CREATEUSERID) VALUES (?, ?, ?, 1) RETURNING ID"));
        for (int i = 0; i < kAccounts; ++i)
            accounts.push_back(
                RunPrepared(cari, {QStringLiteral("C%1").arg(i, 5, 10, QChar('0')),
                                   QStringLiteral("ÖRNEK CARİ %1 LTD").arg(i), now}));
        QSqlQuery fatura(c.Database());
        fatura.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_MAIN (ID, BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, "
            "HAREKETTIPID, DEPOID, DOVIZID, DOVIZKURU, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1)"));
        QSqlQuery lock(c.Database());
        lock.prepare(QStringLiteral("INSERT INTO TBL_LOCKED_FORMS (TABLENAME, BELGEID, ISLOCK, "
                                    "CREATEDATE, CREATEUSERID) VALUES ('FATURA_MAIN', ?, 1, ?, "
                                    "1)"));
        int serial[4] = {};
        for (int i = 1; i <= kInvoices; ++i) {
            const int kind = i % 4;
            // The days in a scattered order, as invoices are entered late.
            const QDateTime day = first.addDays(qint64(i) * 7919 % kDays).startOfDay();
            const QString amount =
                TDecimal::FromParts(qint64(i) * 37 % 1000000 + 100, 2).ToString();
            RunPrepared(fatura, {i,
                                 QStringLiteral("%1%2")
                                     .arg(QLatin1String(kCodeLetters[kind]))
                                     .arg(serial[kind]++, 6, 10, QChar('0')),
                                 accounts[size_t(i % kAccounts)], day, day, kind + 1,
                                 depots[size_t(i % kWarehouses)], doviz, amount, now});
            if (i % 100 == 7)
                RunPrepared(lock, {QString::number(i), now});
        }
    }
    c.Database().commit();
    if (c.Provider() == TProvider::PostgreSQL)
        c.ExecScript(QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('tbl_fatura_main', 'id'), 200000)"));
    c.ExecScript(QStringLiteral("ANALYZE"));
}

// The waybills raw, in one transaction, as the invoices: every third one
// turned into the invoice of its number (the link closes it).
void FillWaybills(TConnection &c) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate first = QDate::currentDate().addDays(-kDays + 1);
    const char *const letters[] = {"AI", "SI", "AD", "SD"};
    c.Database().transaction();
    {
        QSqlQuery irsaliye(c.Database());
        irsaliye.prepare(QStringLiteral(
            "INSERT INTO TBL_IRSALIYE_MAIN (ID, BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, "
            "HAREKETTIPID, DEPOID, DURUMU, ISBOZUK, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"));
        QSqlQuery link(c.Database());
        link.prepare(QStringLiteral("INSERT INTO TBL_DONUSUM_MAIN (KAYNAKID, HEDEFID, TIP, "
                                    "CREATEDATE, CREATEUSERID) VALUES (?, ?, 'IF', ?, 1)"));
        int serial[4] = {};
        for (int i = 1; i <= kWaybills; ++i) {
            const int kind = i % 4;
            const bool invoiced = i % 3 == 0;
            const QDateTime day = first.addDays(qint64(i) * 7907 % kDays).startOfDay();
            const QString amount =
                TDecimal::FromParts(qint64(i) * 41 % 1000000 + 100, 2).ToString();
            RunPrepared(irsaliye, {i,
                                   QStringLiteral("%1%2")
                                       .arg(QLatin1String(letters[kind]))
                                       .arg(serial[kind]++, 6, 10, QChar('0')),
                                   gAccounts[size_t(i % kAccounts)], day, day, kind + 7,
                                   gDepots[size_t(i % kWarehouses)],
                                   invoiced ? QStringLiteral("K") : QStringLiteral("A"),
                                   i % 50 == 0 ? 1 : 0, amount, now});
            if (invoiced)
                RunPrepared(link, {i, i, now});
        }
    }
    c.Database().commit();
    if (c.Provider() == TProvider::PostgreSQL)
        c.ExecScript(QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('tbl_irsaliye_main', 'id'), 200000)"));
    c.ExecScript(QStringLiteral("ANALYZE"));
}

// The waybill list's bare query: its rows with the account, the warehouse
// and the invoice each waybill was turned into, on the waybill table's
// indexes, every value read.
const QString kBareWaybills = QStringLiteral(
    "SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.CARIID, C.CARIKODU, C.CARIADI, M.TOPLAMTUTAR, "
    "M.DEPOID, D.DEPOADI, M.HAREKETTIPID, M.DURUMU, M.ISBOZUK, F.ID AS FATURAID, "
    "F.BELGEKODU AS FATURAKODU FROM TBL_IRSALIYE_MAIN M "
    "LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID "
    "LEFT JOIN TBL_DONUSUM_MAIN L ON L.KAYNAKID = M.ID AND L.TIP = 'IF' "
    "LEFT JOIN TBL_FATURA_MAIN F ON F.ID = L.HEDEFID "
    "WHERE M.HAREKETTIPID = ? AND M.DURUMU = 'A' ");
const QString kWaybillOrder = QStringLiteral(" ORDER BY M.BELGETARIHI DESC, M.ID DESC");

QDateTime WaybillRangeStart() {
    return QDate::currentDate().addDays(-8).startOfDay();
}

// The bare query: the list's rows and columns as one plain statement reads
// them, on the indexes of the invoice table, every value of a row read.
const QString kBareSelect = QStringLiteral(
    "SELECT F.ID, F.BELGEKODU, F.BELGETARIHI, C.CARIKODU, C.CARIADI, F.TOPLAMTUTAR, D.DEPOADI, "
    "F.HAREKETTIPID, COALESCE(L.ISLOCK, 0) AS ISLOCK FROM TBL_FATURA_MAIN F "
    "LEFT JOIN TBL_CARI_MAIN C ON C.ID = F.CARIID LEFT JOIN TBL_DEPO_MAIN D ON D.ID = F.DEPOID "
    "LEFT JOIN TBL_LOCKED_FORMS L ON L.TABLENAME = 'FATURA_MAIN' AND L.BELGEID = "
    "CAST(F.ID AS VARCHAR(50)) WHERE F.HAREKETTIPID = ? ");
const QString kOrder = QStringLiteral(" ORDER BY F.BELGETARIHI DESC, F.ID DESC");

QDateTime RangeStart() {
    return QDate::currentDate().addDays(-30).startOfDay();
}
QDateTime RangeEnd() {
    return QDate::currentDate().addDays(1).startOfDay();
}

// The search as the user runs it, its grid filled.
template <class F> void ListLeg(benchmark::State &state, int ASlot, F &&ASearch) {
    MeasureAfterOneCall(state, [&] {
        ASearch();
        benchmark::DoNotOptimize(gList->grdList->RowCount());
    });
    gRows[ASlot] = gList->grdList->RowCount();
    state.counters["rows"] = gRows[ASlot];
}

void SearchWithoutDates() {
    gList->SearchEdit(QStringLiteral("BELGEKODU"))->clear();
    gList->btnFilterClearClick();
}
void SearchLastDays() {
    gList->SearchEdit(QStringLiteral("BELGEKODU"))->clear();
    gList->btnFilterClick();
}

void BM_ListType(benchmark::State &s) {
    ListLeg(s, 0, SearchWithoutDates);
}
void BM_BareType(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 kBareSelect + kOrder + QStringLiteral(" LIMIT %1").arg(gRows[0]), {kTip}, gRows[0],
                 false, true);
}
void BM_ListLastDays(benchmark::State &s) {
    ListLeg(s, 1, SearchLastDays);
}
void BM_BareLastDays(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 kBareSelect + QStringLiteral("AND F.BELGETARIHI >= ? AND F.BELGETARIHI < ?") +
                     kOrder + QStringLiteral(" LIMIT %1").arg(gRows[1]),
                 {kTip, RangeStart(), RangeEnd()}, gRows[1], false, true);
}
void BM_ListLastDaysWhole(benchmark::State &s) {
    ListLeg(s, 2, [] {
        SearchLastDays();
        gList->FetchAll();
    });
}
void BM_BareLastDaysWhole(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 kBareSelect + QStringLiteral("AND F.BELGETARIHI >= ? AND F.BELGETARIHI < ?") +
                     kOrder,
                 {kTip, RangeStart(), RangeEnd()}, gRows[2], false, true);
}
void BM_ListPrefix(benchmark::State &s) {
    ListLeg(s, 3, [] {
        gList->pnlTarih->setProperty("tag", 0);
        gList->SearchEdit(QStringLiteral("BELGEKODU"))->setText(kPrefix);
        gList->Search();
    });
}
// The codes' own index (type and code) on the code as stored.
void BM_BarePrefix(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 kBareSelect + QStringLiteral("AND F.BELGEKODU >= ? AND F.BELGEKODU < ?") + kOrder,
                 {kTip, kPrefix, kPrefix + QString::fromUcs4(U"\U0010FFFF")}, gRows[3], false,
                 true);
}

// The waybill list's searches with the filters a bulk conversion sets: the
// kind and the open status (the invoice list's kind back afterwards).
template <class F> void WaybillLeg(benchmark::State &state, int ASlot, F &&ASearch) {
    ListHareketTipID = kWaybillTip;
    ListDurumu = QStringLiteral("A");
    struct TBack {
        ~TBack() {
            ListHareketTipID = kTip;
            ListDurumu.clear();
        }
    } back;
    MeasureAfterOneCall(state, [&] {
        ASearch();
        benchmark::DoNotOptimize(gWaybills->grdList->RowCount());
    });
    gRows[ASlot] = gWaybills->grdList->RowCount();
    state.counters["rows"] = gRows[ASlot];
}

void BM_WaybillsOpen(benchmark::State &s) {
    WaybillLeg(s, 4, [] { gWaybills->btnFilterClear->click(); });
}
void BM_BareWaybillsOpen(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 kBareWaybills + kWaybillOrder + QStringLiteral(" LIMIT %1").arg(gRows[4]),
                 {kWaybillTip}, gRows[4], false, true);
}
void BM_WaybillsDays(benchmark::State &s) {
    WaybillLeg(s, 5, [] {
        // "Temizle" left both dates at today.
        gWaybills->edtIlkTarih->setText(
            QDate::currentDate().addDays(-8).toString(ShortDateFormat()));
        gWaybills->edtSonTarih->setText(QDate::currentDate().toString(ShortDateFormat()));
        gWaybills->btnFilter->click();
        gWaybills->FetchAll();
    });
}
void BM_BareWaybillsDays(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 kBareWaybills + QStringLiteral("AND M.BELGETARIHI >= ? AND M.BELGETARIHI < ?") +
                     kWaybillOrder,
                 {kWaybillTip, WaybillRangeStart(), RangeEnd()}, gRows[5], false, true);
}

bool Run(const QString &ACs, const char *ALabel, int argc, char **argv) {
    gConn = OpenBenchDatabase(ACs, ALabel);
    if (!gConn)
        return false;
    std::printf("== %s: filling %d invoices and %d waybills ...\n", ALabel, kInvoices, kWaybills);
    Fill(*gConn);
    FillWaybills(*gConn);
    ListHareketTipID = kTip;
    gList = std::make_unique<TfrmlstFatura>(false, QStringLiteral("ID"), QString(), QString(),
                                            nullptr, gConn.get());
    gList->resize(900, 500);
    gList->show();
    gList->EnsureCreated();
    gWaybills = std::make_unique<TfrmlstIrsaliye>(false, QStringLiteral("ID"), QString(), QString(),
                                                  nullptr, gConn.get());
    gWaybills->resize(900, 500);
    gWaybills->show();
    gWaybills->EnsureCreated();
    QApplication::processEvents();

    struct Pair {
        const char *Label, *List, *Bare;
    } pairs[] = {{"one type", "ListType", "BareType"},
                 {"last 30 days", "ListDays", "BareDays"},
                 {"30 days, all pages", "ListAllPages", "BareAllPages"},
                 {"code prefix", "ListPrefix", "BarePrefix"},
                 {"waybills, kind open", "WaybillsOpen", "BareWaybillsOpen"},
                 {"waybills, 8 days", "WaybillsDays", "BareWaybillsDays"}};
    benchmark::ClearRegisteredBenchmarks();
    const auto add = [](const char *AName, void (*AFn)(benchmark::State &), int AIterations) {
        benchmark::RegisterBenchmark(AName, AFn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(AIterations);
    };
    add("ListType", BM_ListType, 20);
    add("BareType", BM_BareType, 20);
    add("ListDays", BM_ListLastDays, 20);
    add("BareDays", BM_BareLastDays, 20);
    add("ListAllPages", BM_ListLastDaysWhole, 10);
    add("BareAllPages", BM_BareLastDaysWhole, 10);
    add("ListPrefix", BM_ListPrefix, 30);
    add("BarePrefix", BM_BarePrefix, 30);
    add("WaybillsOpen", BM_WaybillsOpen, 20);
    add("BareWaybillsOpen", BM_BareWaybillsOpen, 20);
    add("WaybillsDays", BM_WaybillsDays, 20);
    add("BareWaybillsDays", BM_BareWaybillsDays, 20);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Pair &p : pairs) {
        const double list = Time(reporter, p.List);
        if (list <= 0)
            continue;
        const double ratio = Ratio(reporter, p.List, p.Bare);
        std::printf("%s %-19s %8.3f ms, bare %8.3f ms, ratio %5.2f, goal <= 3: %s\n", ALabel,
                    p.Label, list, Time(reporter, p.Bare), ratio,
                    ratio > 0 && ratio <= 3 ? "met" : "NOT met");
    }
    ListHareketTipID = 0;
    ListDurumu.clear();
    gWaybills.reset();
    gList.reset();
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The dates go to the list in the regional short date format, set as
    // the program sets it (the Turkish one where the system has chosen none).
    ApplyRegionalSettings();
    // A message would stop the run with its text, never wait for a click.
    TSilentPrompt prompt;
    SetPrompt(&prompt);
    RegisterDatabaseObjects();
    const bool ok = RunOnEachDatabase(
        QStringLiteral("invoice_list"),
        [&](const QString &cs, const char *label) { return Run(cs, label, argc, argv); });
    SetPrompt(nullptr);
    return ok ? 0 : 1;
}
