/*
 * Checks the energy meter: its steady drain, the leaves and creatures that change it, and the
 * flares that a leaf sets spinning. Meter runs it on a clock with a chosen frame rate and counts
 * the run-out callbacks; the tests call a few methods, let time pass where needed and read the
 * size, the tint and that count.
 */
#include "game/world/Energy.h"

#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "game/ui/ColorUtils.h"

using namespace game;

namespace {
struct Meter : testing_support::Clocked {
    GameContext context{rt};
    int runouts = 0;
    std::unique_ptr<Energy> energy;
    explicit Meter(int fpsRate = 60) {
        frameMs = 1000.0 / fpsRate;
        context.fps();
        Energy::Opts o;
        o.context = &context;
        o.onRunoutEnergy = [this] { ++runouts; };
        energy = create<Energy>(o);
        energy->reset();
    }
    ~Meter() {
        energy->destroy();
    }
};
}  // namespace

TEST(Energy, DrainsFromFullToEmptyInTwentyFiveSecondsAtAnyFrameRate) {
    for (int rate : {60, 30}) {
        Meter m(rate);
        m.energy->startDraining();
        // Full is 100 and goes in 25 s, so 4 a second: after 15.1 s, 100 - 60.4 = 39.6.
        m.run(15100);
        EXPECT_NEAR(m.energy->size, 39.6f, 0.5f) << rate;
        EXPECT_EQ(m.energy->capacity->tint, ColorUtils::orange()) << "orange from 40 down";
        m.run(9800);
        EXPECT_EQ(m.runouts, 0) << rate;
        m.run(200);
        EXPECT_EQ(m.runouts, 1) << rate;
        EXPECT_FALSE(m.energy->draining);
        EXPECT_FLOAT_EQ(m.energy->size, Energy::FLOOR);
    }
}

TEST(Energy, LeavesAddCreaturesTakeAndTheCountIsSigned) {
    Meter m;
    m.energy->updateCapacity(-2);  // 98
    // A leaf gives 4, but 98 + 4 stops at the full 100.
    m.energy->add(1);
    EXPECT_FLOAT_EQ(m.energy->size, 100);
    m.energy->updateCapacity(-60);  // 40: orange
    m.energy->add(1);
    EXPECT_FLOAT_EQ(m.energy->size, 44);
    EXPECT_EQ(m.energy->capacity->tint, (engine::Color{1, 1, 1, 1}));
    m.energy->updateCapacity(-29);  // 15
    m.energy->add(-5);
    EXPECT_FLOAT_EQ(m.energy->size, Energy::FLOOR);
    EXPECT_EQ(m.runouts, 1);
    // 1 + 1 - 5 = -3: the count takes the signed numbers, whatever was lost at the full mark.
    EXPECT_FLOAT_EQ(m.energy->getCollectedEnergy(), -3);
    m.energy->reset();
    EXPECT_FLOAT_EQ(m.energy->getCollectedEnergy(), 0);
    EXPECT_FLOAT_EQ(m.energy->capacity->xScale, 1);
}

TEST(Energy, EachLeafSpinsAFlareAndThePoolGrowsWhenAllAreOut) {
    Meter m;
    for (int i = 0; i < 4; ++i) m.energy->add(1);
    EXPECT_EQ(m.energy->flares->size(), 4);
    // Four leaves in the same frame need four flares at once. At 60 frames a second their 60
    // updates take 1000 ms, so 1100 is enough.
    m.run(1100);  // 60 updates each
    EXPECT_EQ(m.energy->flares->stackSize(), 4) << "each went back after its 60 updates";
    for (BasePoolObject* f : m.energy->flares->objects()) EXPECT_FALSE(f->displayObject()->isVisible);
    m.energy->drainAll();
    EXPECT_EQ(m.runouts, 1) << "drainAll empties even a meter that is not draining";
}
