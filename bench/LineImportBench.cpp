// What the document line import costs: a separated file of 100,000 lines
// (5,000 barcodes) read, parsed, stored in the work table, summed per
// barcode and left as result rows, against inserting the same rows raw with
// one prepared statement each and running the bare grouping query, in the
// same run. Prints lines per second of both and the ratio. Goals: at least
// 20,000 lines a second, and at most 2 times the raw path. SQLite always;
// PostgreSQL too when TALVO_TEST_PG names a server.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/text/Regional.h"
#include "documents/import/LineImport.h"
#include "documents/import/LineImportParse.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int kLines = 100000;
constexpr int kBarcodes = 5000;

QByteArray FileBytes() {
    QByteArray bytes;
    bytes.reserve(kLines * 24);
    for (int i = 0; i < kLines; ++i)
        bytes += QStringLiteral("86%1;%2;%3,25\r\n")
                     .arg(i % kBarcodes, 11, 10, QLatin1Char('0'))
                     .arg(1 + i % 7)
                     .arg(i % 13)
                     .toLatin1();
    return bytes;
}

std::vector<TImportField> Fields() {
    std::vector<TImportField> fields = DefaultImportFields();
    fields[0].SetLength(QStringLiteral("13"));
    fields[1].SetLength(QStringLiteral("5"));
    fields[2].SetLength(QStringLiteral("8"));
    return fields;
}

// The layer: the file's bytes to the result rows.
int Import(TConnection &AConn, const QByteArray &ABytes) {
    const QStringList text = ImportFileText(ABytes);
    const TImportSigns signs{QStringLiteral("."), QStringLiteral(","), DecimalSeparator()};
    std::vector<TImportLine> lines;
    lines.reserve(size_t(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        QStringList values = SplitImportLine(text[i], QLatin1Char(';'));
        for (QString &value : values)
            value = CleanImportValue(value, signs);
        lines.push_back({i, text[i], std::move(values)});
    }
    TQuery result;
    TLineImportRun run(AConn, Fields(), {});
    run.Run(lines, result);
    if (!run.Log().isEmpty())
        std::abort();
    return result.RecordCount();
}

// The raw path: the same rows, already split, one prepared insert each in
// one transaction, and the bare grouping query read row by row.
int Raw(TConnection &AConn, const std::vector<std::vector<QVariant>> &ARows) {
    const bool pg = AConn.Provider() == TProvider::PostgreSQL;
    const QString decimal = pg ? QStringLiteral("NUMERIC(19,4) NOT NULL")
                               : QStringLiteral("DECIMAL_TEXT(19,4) COLLATE DECIMAL NOT NULL");
    AConn.BeginTrans();
    AConn.ExecScript(
        QStringLiteral("DROP TABLE IF EXISTS RAWIMPORT; CREATE TEMP TABLE RAWIMPORT "
                       "(ID INTEGER PRIMARY KEY, c1 %1, c2 %1, c3 %1, BKEY TEXT NOT "
                       "NULL, QTY %2, PRC %2)")
            .arg(pg ? QStringLiteral("VARCHAR(13)") : QStringLiteral("TEXT"), decimal));
    QSqlQuery insert(AConn.Database());
    insert.prepare(QStringLiteral("INSERT INTO RAWIMPORT (ID, c1, c2, c3, BKEY, QTY, PRC) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?)"));
    for (const std::vector<QVariant> &row : ARows) {
        for (int i = 0; i < int(row.size()); ++i)
            insert.bindValue(i, row[size_t(i)]);
        if (!insert.exec())
            std::abort();
    }
    AConn.CommitTrans();
    QSqlQuery group(AConn.Database());
    group.setForwardOnly(true);
    if (!group.exec(QStringLiteral("SELECT BKEY, SUM(QTY), MAX(PRC), MIN(ID) FROM RAWIMPORT "
                                   "GROUP BY BKEY ORDER BY MIN(ID)")))
        std::abort();
    int rows = 0;
    while (group.next()) {
        benchmark::DoNotOptimize(group.value(1));
        ++rows;
    }
    return rows;
}

bool RunFor(const QString &ACs, const char *ALabel) {
    auto conn = OpenBenchDatabase(ACs, ALabel);
    if (!conn)
        return false;
    const QByteArray bytes = FileBytes();
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(kLines);
    int id = 0;
    for (const QString &line : ImportFileText(bytes)) {
        const QStringList v = SplitImportLine(line, QLatin1Char(';'));
        const QString price = QString(v[2]).replace(',', '.');
        rows.push_back({++id, v[0], v[1], v[2], v[0], TDecimal::Parse(v[1])->ToString(),
                        TDecimal::Parse(price)->ToString()});
    }
    int importRows = 0, rawRows = 0;
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("LineImport",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         importRows = Import(*conn, bytes);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("RawInsertsAndGrouping",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         rawRows = Raw(*conn, rows);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (importRows != kBarcodes || rawRows != kBarcodes)
        std::fprintf(stderr, "%s: result rows differ: import %d, raw %d\n", ALabel, importRows,
                     rawRows);
    const double import = Time(reporter, "LineImport");
    const double raw = Time(reporter, "RawInsertsAndGrouping");
    // The reporter's times are in the benchmarks' unit, milliseconds.
    std::printf("%s lines per second: import %.0f (goal >= 20000), raw %.0f\n", ALabel,
                import > 0 ? kLines / (import / 1000) : 0.0, raw > 0 ? kLines / (raw / 1000) : 0.0);
    std::printf("%s ratio import / raw inserts and grouping: %.2f (goal <= 2)\n", ALabel,
                Ratio(reporter, "LineImport", "RawInsertsAndGrouping"));
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterDatabaseObjects();
    return RunOnEachDatabase(QStringLiteral("line_import"), RunFor) ? 0 : 1;
}
