/*
 * Runs the registered benchmarks and adds a table of ratios below the usual console output.
 * RatioReporter stores counter values as runs are reported, then Finalize() takes medians and
 * divides each game figure by its baseline.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <map>
#include <string>
#include <vector>

// The benchmarks' own main: the console report, then the ratio of each of the game's frame
// benchmarks to the bare baseline's (FrameRatioBench.cpp), from the medians of the repetitions.

namespace {
struct Ratio {
    const char* game;      // function name and arguments, "BM_PlayUpdate/1"
    const char* baseline;  // the bare benchmark it is divided by
    const char* counter;
};
// The names must equal the keys that ReportRuns() builds, or the row is silently left out.
const Ratio kRatios[] = {
    {"BM_PlayUpdate/1", "BM_BareUpdate", "update_cpu_us"},  {"BM_PlayUpdate/9", "BM_BareUpdate", "update_cpu_us"},
    {"BM_PlayUpdate/10", "BM_BareUpdate", "update_cpu_us"}, {"BM_PlayUpdate/13", "BM_BareUpdate", "update_cpu_us"},
    {"BM_PlayFrame/1", "BM_BareFrame", "frame_cpu_us"},
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Aggregate rows such as means would distort the medians, and failed runs have no
            // usable figures.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            // Values are appended across calls, so repetitions may arrive interleaved with other
            // benchmarks.
            for (const auto& [counter, value] : r.counters) samples_[name][counter].push_back(value);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        bool any = false;
        for (const Ratio& q : kRatios) {
            double game = 0, base = 0;
            size_t n = 0;
            // A pair is skipped when either side has no samples, as when a filter excluded it, or
            // when the baseline can't be divided by.
            if (!medianOf(q.game, q.counter, game, n) || !medianOf(q.baseline, q.counter, base, n) || base <= 0)
                continue;
            if (!any) GetOutputStream() << "\nRatios to the bare baseline (medians of the repetitions):\n";
            any = true;
            char line[200];
            std::snprintf(line, sizeof(line), "  %-18s %-14s %8.1f / %8.1f us = %.2fx\n", q.game, q.counter, game,
                          base, game / base);
            GetOutputStream() << line;
        }
    }

private:
    bool medianOf(const std::string& name, const std::string& counter, double& out, size_t& n) {
        auto b = samples_.find(name);
        if (b == samples_.end()) return false;
        auto c = b->second.find(counter);
        if (c == b->second.end() || c->second.empty()) return false;
        // Sorts a copy, so the stored samples keep their order. An even count averages the middle
        // two: 10 and 14 give 12.
        std::vector<double> v = c->second;
        std::sort(v.begin(), v.end());
        n = v.size();
        out = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        return true;
    }
    std::map<std::string, std::map<std::string, std::vector<double>>> samples_;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows, so anything left over is a mistake and ends the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
