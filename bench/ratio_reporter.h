#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A console reporter that also keeps the time per iteration of every run,
// so that a benchmark can be reported as a ratio against a baseline that ran
// in the same process. With --benchmark_repetitions the ratio is that of the
// medians, steadier on a shared machine than any single run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            Times &times = m_times[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration) {
                times.real.push_back(run.GetAdjustedRealTime());
                times.cpu.push_back(run.GetAdjustedCPUTime());
                times.repeated = times.real.size() > 1;
            } else if (run.aggregate_name == "median") {
                times.medianReal = run.GetAdjustedRealTime();
                times.medianCpu = run.GetAdjustedCPUTime();
                times.repeated = true;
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
        if (a == m_times.end() || b == m_times.end() || !a->second.measured()
            || !b->second.measured() || b->second.realMedian() <= 0 || b->second.cpuMedian() <= 0) {
            std::printf("%s: not measured\n", label);
            return;
        }
        std::printf("%s = %.2f (CPU time %.2f)%s\n", label,
                    a->second.realMedian() / b->second.realMedian(),
                    a->second.cpuMedian() / b->second.cpuMedian(),
                    a->second.repeated ? ", medians of the repetitions" : "");
    }

private:
    struct Times
    {
        std::vector<double> real;
        std::vector<double> cpu;
        // From the median aggregate, when the single runs are not reported.
        double medianReal = -1;
        double medianCpu = -1;
        bool repeated = false;

        bool measured() const { return !real.empty() || medianReal >= 0; }
        double realMedian() const { return medianReal >= 0 ? medianReal : median(real); }
        double cpuMedian() const { return medianCpu >= 0 ? medianCpu : median(cpu); }
    };

    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    std::map<std::string, Times> m_times;
};
