#pragma once
// What every benchmark here prints after its table: the time of one run
// against another of the same run, so that a goal is a ratio, not a figure
// that depends on the machine.
#include "core/platform/Memory.h"
#include "core/platform/TimeZone.h"

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// With --benchmark_repetitions a benchmark's time is its fastest repetition:
// on a shared machine the slower ones measure the neighbours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Aggregate)
                continue;
            const auto [at, added] = times.try_emplace(r.benchmark_name(), r.GetAdjustedRealTime());
            if (!added)
                at->second = std::min(at->second, r.GetAdjustedRealTime());
        }
    }
    std::map<std::string, double> times;
};

// The time of the first benchmark whose name begins with AName (0 when none ran).
inline double Time(const RatioReporter &r, const char *AName) {
    for (const auto &[name, t] : r.times)
        if (name.rfind(AName, 0) == 0)
            return t;
    return 0;
}

// ALayer's time over ARaw's (0 when either did not run).
inline double Ratio(const RatioReporter &r, const char *ALayer, const char *ARaw) {
    const double raw = Time(r, ARaw);
    return raw > 0 ? Time(r, ALayer) / raw : 0;
}

// A report's first call in a process takes memory the process has not used
// before, and on a virtual machine shared with other work each new page costs
// tens of microseconds: the first run of a statement of 20,000 lines touched
// 14,000 new pages and took 0.8 s of processor time where every later run
// took 0.1 s, and which leg came first after the fill decided which one paid.
// The program keeps the memory it frees (KeepFreedMemory), so a user's later
// runs find it; a leg is measured as they are, after one call not measured.
template <class F> void MeasureAfterOneCall(benchmark::State &state, F &&ACall) {
    ACall();
    for (auto _ : state)
        ACall();
}

// The bare query the layer above is measured against: prepared once, run with
// its bound values, its rows read as they come. Its row count is compared
// with the layer's (AExpectedRows), so both are seen to find the same rows.
// APlannedPerCall prepares it anew at every run, so that PostgreSQL plans it
// for its values as the program's piece searches are planned, instead of
// settling on one generic plan after five runs. AEveryColumn reads every
// value of a row, as a layer that keeps all its columns must, instead of two.
inline void RunBareQuery(benchmark::State &state, const QSqlDatabase &ADatabase, const QString &sql,
                         const std::vector<QVariant> &binds, int AExpectedRows,
                         bool APlannedPerCall = false, bool AEveryColumn = false) {
    QSqlQuery q(ADatabase);
    q.setForwardOnly(true);
    q.prepare(sql);
    int rows = 0;
    MeasureAfterOneCall(state, [&] {
        if (APlannedPerCall)
            q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        if (!q.exec())
            std::abort();
        rows = 0;
        const int columns = AEveryColumn ? q.record().count() : 0;
        while (q.next()) {
            if (AEveryColumn) {
                for (int i = 0; i < columns; ++i)
                    benchmark::DoNotOptimize(q.value(i));
            } else {
                benchmark::DoNotOptimize(q.value(0));
                benchmark::DoNotOptimize(q.value(2));
            }
            ++rows;
        }
        q.finish();
    });
    state.counters["rows"] = rows;
    if (rows != AExpectedRows)
        std::fprintf(stderr, "row counts differ: layer %d, bare %d\n", AExpectedRows, rows);
}

// The programs pin the local time zone and set how freed memory is kept
// first thing in main; a benchmark measures the same, set before its main runs.
inline const bool kTimeZonePinned = (PinLocalTimeZone(), KeepFreedMemory(), true);
