// What a document costs through the document model and the posting ledger,
// in SQLite and, when TALVO_TEST_PG names a server, in PostgreSQL:
// (a) saving one 20-line document with its stock and account postings against
//     raw prepared inserts of the same rows (header, lines, stock movements,
//     the account movement and its balance) in one transaction;
// (b) 10,000 such documents saved from code one after another, as the day-end
//     transfer saves a day's receipts, against the same raw inserts;
// (c) loading a 200-line document against a bare read of its header and lines.
// Goal: (a) and (b) at most 3 times the raw inserts, (c) at most 2 times the
// bare read.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "posting/PostedDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Saves and loads sale documents in two ways over the same connection and master data: through a
// document kind that calculates amounts and hands over postings, and through prepared statements
// that write or read the tables directly. RunFor opens a database, inserts one account, fifty
// stocks and one long document, and only then runs the benchmarks, which share these through
// globals. NewDocument and the raw Save derive quantities, prices and stocks from the line number
// by the same formulas, so a change to one has to be made in the other or the ratios compare
// different work.
constexpr int kLines = 20;
constexpr int kDayEnd = 10000;
constexpr int kLongLines = 200;
const QString kHeader = QStringLiteral("TBL_BENCH_BELGE_MAIN");
const QString kLineTable = QStringLiteral("TBL_BENCH_BELGE_DETAY");

void RegisterBenchTables() {
    // A repeated call returns here, so the tables and their procedures are registered once.
    if (!FirstRegistration(&RegisterBenchTables))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {kHeader,
         {C{QStringLiteral("BELGEKODU"), T::Text, 20},
          C{QStringLiteral("BELGETARIHI"), T::DateTime}, C{QStringLiteral("CARIID"), T::Integer},
          DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0)},
         {}});
    schema.AddTable({kLineTable,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("STOKID"), T::Integer},
                      DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("FIYAT"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("TUTAR"), 21, 6, false, 0)},
                     {TIndexDef{{QStringLiteral("BELGEID")}, false}}});
    for (const QString &table : {kHeader, kLineTable})
        RegisterCrudProcedures(*schema.Table(table), TProcCatalogue::Company());
}

// A sale as a family declares it: lines, their amounts, stock and account postings.
class TBenchKind : public TPostedDocumentKind {
public:
    // Names the header fields, the line table with the column that points back to the header, and
    // the movement type. A field added here needs its column in RegisterBenchTables and its value
    // in the raw inserts.
    TBenchKind() : TPostedDocumentKind(kHeader) {
        Code(QStringLiteral("BELGEKODU"));
        Date(QStringLiteral("BELGETARIHI"));
        Field(QStringLiteral("CARIID"));
        Field(QStringLiteral("TOPLAMTUTAR"));
        TDocumentSet &lines = Lines(kLineTable, QStringLiteral("BELGEID"));
        for (const char *column : {"STOKID", "MIKTAR", "FIYAT", "TUTAR"})
            lines.Field(QLatin1String(column));
        Movement(HareketTip::SatisFaturasi);
    }

protected:
    // Works out what NewDocument leaves unset: each line's TUTAR from quantity times price, then
    // the header total. The multiplication gets the same last argument, 2, as in the raw Save, so
    // both ways arrive at the same amounts.
    void Calculate(TDocument &D) const override {
        TDecimal total;
        for (TDocumentRow &line : D.Lines()) {
            line.Set(QStringLiteral("TUTAR"), QVariant::fromValue(TDecimal::Multiply(
                                                  line.Decimal(QStringLiteral("MIKTAR")),
                                                  line.Decimal(QStringLiteral("FIYAT")), 2)));
            total += line.Decimal(QStringLiteral("TUTAR"));
        }
        D.Set(QStringLiteral("TOPLAMTUTAR"), QVariant::fromValue(total));
    }
    // Turns the document into ledger rows: one stock movement for each line, with the quantity
    // going out, and one account movement for the whole. A 20-line document gives 20 and 1. It
    // relies on the amounts Calculate has set.
    void Post(const TDocument &D, TPostings &APostings) const override {
        for (const TDocumentRow &line : D.Lines()) {
            TStokHareketRow r = StockMovement(D, line);
            r.CikanMiktar = line.Decimal(QStringLiteral("MIKTAR"));
            r.Fiyat = line.Decimal(QStringLiteral("FIYAT"));
            r.Tutar = line.Decimal(QStringLiteral("TUTAR"));
            APostings.Stock.push_back(r);
        }
        TCariHareketRow account = AccountMovement(D);
        account.Borc = D.Decimal(QStringLiteral("TOPLAMTUTAR"));
        APostings.Account.push_back(account);
    }
};

const TBenchKind &Kind() {
    // Built on first use, after the table name constants it reads, and then shared by every
    // document.
    static const TBenchKind kind;
    return kind;
}

std::unique_ptr<TConnection> gConn;
qint64 gCari = 0, gLongID = 0;
// Has to be filled before NewDocument or the raw Save runs, since both take a line number modulo
// its size.
std::vector<qint64> gStocks;
// Counts on through both ways of saving and from one database to the next, so no code repeats
// within a run: B1, B2, B3.
int gSerial = 0;
const QDate kDay(2026, 3, 10);

QString NextCode() {
    return QStringLiteral("B%1").arg(++gSerial);
}

TDocument NewDocument(int ALines) {
    TDocument d(Kind());
    d.Set(QStringLiteral("BELGEKODU"), NextCode());
    d.Set(QStringLiteral("BELGETARIHI"), kDay);
    d.Set(QStringLiteral("CARIID"), gCari);
    for (int i = 0; i < ALines; ++i) {
        TDocumentRow &line = d.AddLine();
        // With 50 stocks, a 20-line document uses the first 20, and a 200-line one uses each stock
        // four times: index 53 falls on stock index 3 again.
        line.Set(QStringLiteral("STOKID"), gStocks[size_t(i % gStocks.size())]);
        line.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(TDecimal(1 + i % 5)));
        line.Set(QStringLiteral("FIYAT"), QVariant::fromValue(TDecimal::FromParts(1250 + i, 2)));
    }
    return d;
}

// The document is built inside the timed call, so filling it counts too. A save that doesn't
// succeed stops the run, as its time would mean nothing.
void SaveModel(int ALines) {
    TSilentPrompt prompt;
    TDocument d = NewDocument(ALines);
    if (!d.Save(*gConn, TDocumentAccess(), prompt).Saved)
        std::abort();
}

// The same rows as raw prepared statements.
struct TRawInserts {
    // Prepared once in the constructor and reused by every Save, so preparing stays outside the
    // timed loops. They belong to gConn's database and must not outlive that connection; the
    // benchmarks keep their object local.
    QSqlQuery Header, Line, Stock, Account, Balance;
    explicit TRawInserts(const QSqlDatabase &ADb)
        : Header(ADb), Line(ADb), Stock(ADb), Account(ADb), Balance(ADb) {
        Header.prepare(QStringLiteral(
            "INSERT INTO TBL_BENCH_BELGE_MAIN (BELGEKODU, BELGETARIHI, CARIID, TOPLAMTUTAR, "
            "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?, 1) RETURNING ID"));
        // The returned ID becomes DETAYID in the line's stock movement.
        Line.prepare(QStringLiteral("INSERT INTO TBL_BENCH_BELGE_DETAY (BELGEID, STOKID, MIKTAR, "
                                    "FIYAT, TUTAR, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, "
                                    "?, ?, 1) RETURNING ID"));
        // The literals 0 and 1 fill GIRENMIKTAR and CREATEUSERID, which leaves ten values to bind,
        // in column order.
        Stock.prepare(QStringLiteral(
            "INSERT INTO TBL_STOK_HAREKET (STOKID, HAREKETTIPID, BELGEID, DETAYID, BELGEKODU, "
            "TARIH, GIRENMIKTAR, CIKANMIKTAR, FIYAT, TUTAR, CREATEDATE, CREATEUSERID) VALUES (?, "
            "?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1)"));
        Account.prepare(QStringLiteral(
            "INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, BELGEKODU, BELGETARIHI, "
            "BORC, ALACAK, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 1)"));
        Balance.prepare(
            QStringLiteral("UPDATE TBL_CARI_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?"));
    }
    static qint64 Run(QSqlQuery &AQuery, std::initializer_list<QVariant> AValues) {
        return RunPrepared(AQuery, AValues);
    }
    void Save(int ALines) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime day = kDay.startOfDay();
        const QString kod = NextCode();
        TDecimal total;
        std::vector<std::pair<TDecimal, TDecimal>> amounts;
        // The header is inserted before its lines and carries the total, so the amounts are added
        // up in a pass of their own.
        for (int i = 0; i < ALines; ++i) {
            const TDecimal miktar(1 + i % 5), fiyat = TDecimal::FromParts(1250 + i, 2);
            amounts.emplace_back(miktar, fiyat);
            total += TDecimal::Multiply(miktar, fiyat, 2);
        }
        // One transaction for each document. With 20 lines it holds 43 statements: the header, 20
        // lines, 20 stock movements, the account movement and the balance.
        gConn->Database().transaction();
        const qint64 id = Run(Header, {kod, day, gCari, total.ToString(), now});
        for (int i = 0; i < ALines; ++i) {
            const auto &[miktar, fiyat] = amounts[size_t(i)];
            const QString tutar = TDecimal::Multiply(miktar, fiyat, 2).ToString();
            const qint64 stok = gStocks[size_t(i % gStocks.size())];
            const qint64 line =
                Run(Line, {id, stok, miktar.ToString(), fiyat.ToString(), tutar, now});
            Run(Stock, {stok, int(HareketTip::SatisFaturasi), id, line, kod, day, miktar.ToString(),
                        fiyat.ToString(), tutar, now});
        }
        Run(Account, {gCari, int(HareketTip::SatisFaturasi), id, kod, day, total.ToString(), now});
        Run(Balance, {total.ToString(), gCari});
        gConn->Database().commit();
    }
};

void BM_Save20(benchmark::State &state) {
    for (auto _ : state)
        SaveModel(kLines);
}

void BM_RawSave20(benchmark::State &state) {
    TRawInserts raw(gConn->Database());
    for (auto _ : state)
        raw.Save(kLines);
}

void BM_DayEnd(benchmark::State &state) {
    // One pass is the whole day, 10,000 documents with 200,000 lines, so RunFor asks for a single
    // iteration.
    for (auto _ : state)
        for (int i = 0; i < kDayEnd; ++i)
            SaveModel(kLines);
}

void BM_RawDayEnd(benchmark::State &state) {
    TRawInserts raw(gConn->Database());
    for (auto _ : state)
        for (int i = 0; i < kDayEnd; ++i)
            raw.Save(kLines);
}

void BM_Load200(benchmark::State &state) {
    for (auto _ : state) {
        TDocument d(Kind());
        // Checking the line count keeps a partial load from passing as a fast one.
        if (!d.Load(*gConn, gLongID) || d.Lines().size() != size_t(kLongLines))
            std::abort();
        benchmark::DoNotOptimize(d.Lines().back().Decimal(QStringLiteral("TUTAR")));
    }
}

void BM_BareLoad200(benchmark::State &state) {
    QSqlQuery header(gConn->Database()), lines(gConn->Database());
    // Forward-only spares Qt from caching rows already passed, which keeps the yardstick lean.
    header.setForwardOnly(true);
    lines.setForwardOnly(true);
    header.prepare(QStringLiteral("SELECT * FROM TBL_BENCH_BELGE_MAIN WHERE ID = ?"));
    lines.prepare(
        QStringLiteral("SELECT * FROM TBL_BENCH_BELGE_DETAY WHERE BELGEID = ? ORDER BY ID"));
    for (auto _ : state) {
        for (QSqlQuery *q : {&header, &lines}) {
            q->addBindValue(gLongID);
            if (!q->exec())
                std::abort();
            const int columns = q->record().count();
            // Reads every value of every row, since a driver may leave columns unconverted until
            // they are asked for.
            while (q->next())
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q->value(c));
            q->finish();
        }
    }
}

// Returns false if the database can't be opened or the long document can't be saved. Missing a
// goal is only printed and still returns true.
bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    // IDs from the previous database would otherwise stay at the front and be picked for the new
    // lines.
    gStocks.clear();
    auto insert = [&](const char *AProc,
                      std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        return BenchCall(*gConn, AProc, AValues);
    };
    gCari = insert("SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Müşteri"}});
    for (int i = 0; i < 50; ++i)
        gStocks.push_back(
            insert("SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", QStringLiteral("S%1").arg(i)},
                                             {"@STOKADI", QStringLiteral("Stok %1").arg(i)},
                                             {"@KISAADI", QStringLiteral("S%1").arg(i)}}));
    {
        // Saved before the benchmarks start, because both load benchmarks read this document by
        // its ID.
        TSilentPrompt prompt;
        TDocument d = NewDocument(kLongLines);
        if (!d.Save(*gConn, TDocumentAccess(), prompt).Saved)
            return false;
        gLongID = d.ID();
    }
    std::printf("== %s: %d-line documents, %d for the day-end, a %d-line load ...\n", label, kLines,
                kDayEnd, kLongLines);

    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("Save20", BM_Save20)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.3);
    benchmark::RegisterBenchmark("RawSave20", BM_RawSave20)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.3);
    benchmark::RegisterBenchmark("DayEnd", BM_DayEnd)->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RegisterBenchmark("RawDayEnd", BM_RawDayEnd)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Load200", BM_Load200)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.3);
    benchmark::RegisterBenchmark("BareLoad200", BM_BareLoad200)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.3);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[layer, raw, goal] :
         {std::tuple{"Save20", "RawSave20", 3.0}, std::tuple{"DayEnd", "RawDayEnd", 3.0},
          std::tuple{"Load200", "BareLoad200", 2.0}}) {
        const double ratio = Ratio(reporter, layer, raw);
        // A pair without a positive ratio prints nothing. 6 ms against 2.5 ms gives 2.40, which
        // meets a goal of 3.
        if (ratio > 0)
            std::printf("%s %s against %s: ratio %5.2f, goal <= %.0f: %s\n", label, layer, raw,
                        ratio, goal, ratio <= goal ? "met" : "NOT met");
    }
    // Closes the connection while the application object still exists; left to the global's
    // destructor, it would close after main.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    RegisterBenchTables();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("document"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
