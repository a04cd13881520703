#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A console reporter that also keeps the time per iteration of every run,
// so that a benchmark can be reported as a ratio against a baseline that ran
// in the same process.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_times[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                       run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label = x.x (CPU time y.y)": real and CPU time of run divided
    // by those of base. CPU time is the steadier one on a shared machine.
    void PrintRatio(const char *label, const char *run, const char *base) const
    {
        const auto a = m_times.find(run);
        const auto b = m_times.find(base);
        if (a == m_times.end() || b == m_times.end() || b->second.first <= 0 || b->second.second <= 0) {
            std::printf("%s: not measured\n", label);
            return;
        }
        std::printf("%s = %.2f (CPU time %.2f)\n", label, a->second.first / b->second.first,
                    a->second.second / b->second.second);
    }

private:
    std::map<std::string, std::pair<double, double>> m_times;
};
