/*
 * Drives app::PlayTime through suspends, resumes, a start and an exit on a hand-set clock, then
 * reads its timing hits back from the captured trace.
 */
#include <gtest/gtest.h>

#include "../TestSupport.h"
#include "../game/persist/PersistenceTestSupport.h"
#include "app/Startup.h"
#include "engine/services/Services.h"

namespace {
// A matching hit without a value yields -1, so it fails the comparison instead of vanishing.
std::vector<double> playTimes(const persistence_testing::TraceCapture& trace) {
    std::vector<double> out;
    for (const auto& e : trace.events("analytics"))
        if (e.value("hit", "") == "timing" && e.value("category", "") == "Game" &&
            e.value("name", "") == "Play time")
            out.push_back(e.value("value", -1.0));
    return out;
}
}  // namespace

TEST(PlayTime, EachSuspendReportsTheTimeSinceTheLastStartOrResume) {
    testing_support::Clocked c;
    persistence_testing::TempDocuments docs;
    persistence_testing::TraceCapture trace(docs.root());
    engine::services::Services services({}, docs.path());
    engine::services::Services::install(&services);
    {
        c.at(400);
        app::PlayTime p;
        p.begin();
        c.at(1400);
        c.rt.suspend();  // 1000 ms since the measurement began
        c.rt.resume();
        c.rt.suspend();  // at once again: nothing played since the resume
        c.rt.resume();
        c.at(1650);
        c.rt.suspend();
        c.rt.resume();
        c.rt.start();  // an application start resets it too
        c.at(1700);
        c.rt.suspend();
        c.rt.sendExit();  // nothing at exit
    }
    // The installed pointer is to a local, so it is cleared before services goes out of scope.
    engine::services::Services::install(nullptr);
    // In order: 1400 - 400, 1400 - 1400, 1650 - 1400 and 1700 - 1650. A fifth value would mean the
    // exit reported too.
    EXPECT_EQ(playTimes(trace), (std::vector<double>{1000, 0, 250, 50}));
}
