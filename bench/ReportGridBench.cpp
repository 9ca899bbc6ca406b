// What filling a report grid costs: the model takes a 200,000-row result set
// (moved in, as a report run hands it over) and groups it by one column with a
// sum in the footer and in every group footer, against a bare loop over the
// same rows that reads the grouped column and the summed amount. Prints the
// ratio; grouping should stay within 3 times the bare read.
#include "bench/BenchRatio.h"
#include "core/db/DataSet.h"
#include "core/reportgrid/ReportGridModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {
constexpr int kRows = 200000;
constexpr int kWarehouses = 40;

const TDataSet &Rows() {
    static const TDataSet rows = [] {
        TDataSet d({"DEPOKODU", "STOKKODU", "STOKADI", "MIKTAR", "TUTAR", "ADET", "TARIH"});
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i)
            d.AddRow({QStringLiteral("DEPO-%1").arg(i * 7919 % kWarehouses),
                      QStringLiteral("STK%1").arg(i, 7, 10, QLatin1Char('0')),
                      QStringLiteral("Ürün %1").arg(i % 5000), double(i % 97) / 4.0,
                      double(i % 1013) * 1.25, i % 31, start.addSecs(i * 60)});
        return d;
    }();
    return rows;
}

std::vector<TReportColumn> Columns() {
    std::vector<TReportColumn> columns;
    for (const char *field :
         {"DEPOKODU", "STOKKODU", "STOKADI", "MIKTAR", "TUTAR", "ADET", "TARIH"})
        columns.push_back(TReportColumn{QLatin1String(field)});
    columns[4].DisplayFormat = QStringLiteral("0,.#0");
    columns[4].Footer = TReportSummaryKind::Sum;
    columns[4].GroupFooter = TReportSummaryKind::Sum;
    columns[1].Footer = TReportSummaryKind::Count;
    return columns;
}

// The plainest pass a report could make over its rows: the grouped column as
// text and the summed amount, row by row.
void BM_BareRead(benchmark::State &state) {
    const TDataSet &rows = Rows();
    for (auto _ : state) {
        double sum = 0;
        qsizetype text = 0;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const std::vector<QVariant> &row = rows.Row(r);
            text += row[0].toString().size();
            sum += row[4].toDouble();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(text);
    }
}

// The rows arrive as the procedure left them; the grid takes them over (a
// report run moves its result set into the grid), orders and groups them and
// sums every group. Making the rows and freeing the grid are not timed.
void BM_FillAndGroup(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        TDataSet rows = Rows();
        auto model = std::make_unique<TReportGridModel>();
        model->SetColumns(Columns());
        model->SetGroupFields({QStringLiteral("DEPOKODU")});
        state.ResumeTiming();
        model->SetData(std::move(rows));
        // Every group footer, as a printout or an export reads them.
        double total = 0;
        for (int g = 0; g < model->GroupCount(); ++g)
            total += model->GroupValue(g, 4).toDouble();
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Rows(); // built once, outside the timings
    benchmark::RegisterBenchmark("BareRead", BM_BareRead)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("FillAndGroup", BM_FillAndGroup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    RatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = Time(reporter, "BareRead");
    std::printf("ratio fill and group %d rows / bare read: %.2f\n", kRows,
                bare > 0 ? Time(reporter, "FillAndGroup") / bare : 0.0);
    return 0;
}
