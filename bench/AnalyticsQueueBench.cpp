#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Runtime.h"
#include "engine/services/AnalyticsClient.h"

// One screen view with the queue file full: what a scene show pays for analytics.
static void BM_AnalyticsHitWithAFullQueue(benchmark::State& state) {
    char tmpl[] = "/tmp/umbrawood-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    engine::Runtime rt;
    engine::services::AnalyticsClient client(dir);
    for (size_t i = 0; i < engine::services::AnalyticsClient::MAX_QUEUE; ++i)
        client.logScreenName("Home Scene");
    for (auto _ : state) client.logScreenName("Game Scene");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsHitWithAFullQueue)->Unit(benchmark::kMicrosecond);
