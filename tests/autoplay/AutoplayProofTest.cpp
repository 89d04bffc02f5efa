// The proofs of the level design, played by the autoplayer on the real game binary: every
// designed block crossed on its own for a fixed set of seeds, and the whole game played from
// the home screen into the closing sequence for five seeds in a row. The sweep is split into
// shards so that CTest can run them side by side.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "autoplay/AutoplayBatch.h"

using autoplay::AutoplayBatch;

namespace {
// Two seeds keep the sweep within CI's minutes; umbrawood-autoplay sweeps more (see DESIGN.md).
constexpr uint64_t kSweepSeeds[] = {1, 2};
constexpr int kShard = 10;
// Games run side by side within a test.
constexpr int kJobs = 2;

struct Shard {
    int first, last;
};
void PrintTo(const Shard& s, std::ostream* os) { *os << "blocks " << s.first << " to " << s.last; }

std::vector<Shard> shards() {
    std::vector<Shard> out;
    for (int first = 1; first <= 160; first += kShard) out.push_back({first, first + kShard - 1});
    return out;
}

class BlockSweep : public ::testing::TestWithParam<Shard> {};
class WholeGame : public ::testing::TestWithParam<uint64_t> {};
}  // namespace

TEST_P(BlockSweep, EveryBlockIsCrossedOnItsOwnForEachSeed) {
    const Shard shard = GetParam();
    std::vector<AutoplayBatch::Game> games;
    for (int b = shard.first; b <= shard.last; ++b)
        for (uint64_t seed : kSweepSeeds) games.push_back(AutoplayBatch::block(b, seed));
    const auto results = AutoplayBatch(UMBRAWOOD_BINARY).run(games, kJobs);
    ASSERT_EQ(results.size(), games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        const int block = shard.first + static_cast<int>(i / std::size(kSweepSeeds));
        EXPECT_EQ(results[i].status, 0) << games[i].label;
        EXPECT_TRUE(results[i].blockCrossed(block)) << games[i].label << ": " << results[i].cause();
    }
}

INSTANTIATE_TEST_SUITE_P(Autoplay, BlockSweep, ::testing::ValuesIn(shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                             return "blocks_" + std::to_string(info.param.first) + "_" +
                                    std::to_string(info.param.last);
                         });

TEST_P(WholeGame, ReachesTheClosingSequenceWithoutDying) {
    const auto results = AutoplayBatch(UMBRAWOOD_BINARY).run({AutoplayBatch::wholeGame(GetParam())}, 1);
    ASSERT_EQ(results.size(), 1u);
    const AutoplayBatch::Result& r = results[0];
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.cause(), "all_levels_finished") << "ended in level " << r.end.value("level", -1);
    // Every level from the start stretch to the last one, in order, and never out of energy.
    const auto levels = r.of("level");
    ASSERT_EQ(levels.size(), 17u);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].value("level", -1), static_cast<int>(i));
        EXPECT_GT(levels[i].value("minEnergy", 0.0), 0.1);
    }
    // The game marks the end of the finale in its own trace.
    bool finale = false;
    for (const auto& e : r.runs)
        finale = finale || (e.value("event", "") == "ended" && e.value("cause", "") == "all_levels_finished");
    EXPECT_TRUE(finale);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, WholeGame, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });
