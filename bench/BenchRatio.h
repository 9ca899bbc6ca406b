#pragma once
// What every benchmark here prints after its table: the time of one run
// against another of the same run, so that a goal is a ratio, not a figure
// that depends on the machine.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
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
