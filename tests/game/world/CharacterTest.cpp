/*
 * Checks the table of body shapes and the character drawn with eyes that blink. The shape tests
 * load the data at a quarter scale, pass each polygon through the physics world's own validity
 * check, and feed the parser broken text to see the reason it gives. The character test runs on a
 * stepped clock, places the eyes against the hero picture, then counts blinks through start, stop
 * and destroy.
 */
#include "game/world/Character.h"

#include <gtest/gtest.h>

#include "../../TestSupport.h"
#include "engine/ImageSheet.h"
#include "game/core/Globals.h"
#include "game/world/PhysicsData.h"

using namespace game;

TEST(BodyData, ScaledOnceAndEveryPolygonIsOneTheWorldTakes) {
    auto pd = PhysicsData::physicsData(0.25f);
    ASSERT_FALSE(pd->data.empty());
    ASSERT_EQ(pd->get("saw_round_01").size(), 1u);
    EXPECT_FLOAT_EQ(pd->get("saw_round_01")[0].radius, 25.f);
    const auto& rock = pd->get("rock_3cell_01");
    ASSERT_EQ(rock.size(), 2u);
    // The values are scaled by 0.25 once; a second pass would turn -27.5 into -6.875 and the
    // radius of 25 into 6.25.
    EXPECT_FLOAT_EQ(rock[0].shape[0], -27.5f);
    EXPECT_FLOAT_EQ(rock[0].shape[1], -14.125f);
    EXPECT_EQ(pd->getFixtureId("rock_3cell_01", 1), "");
    EXPECT_TRUE(pd->get("no_such_body").empty());
    for (const auto& [name, fixtures] : pd->data) {
        for (const auto& f : pd->fixtureDefs(name)) {
            // Circles carry a radius and no polygon, so there is nothing to validate.
            if (f.polygon.empty()) continue;
            std::string why;
            EXPECT_TRUE(engine::PhysicsWorld::validPolygon(f.polygon, &why)) << name << ": " << why;
        }
    }
}

TEST(BodyData, DamagedTextIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {{"[1, 2]", "not a JSON object"},
                 {R"({"a": 3})", "not a list"},
                 {R"({"a": [{"shape": [1, 2, 3, 4]}]})", "fewer than three"},
                 {R"({"a": [{"density": 1}]})", "neither shape nor radius"}};
    for (const Case& c : cases) {
        std::string error;
        // A refusal returns null and puts the reason in error; only a fragment of it is matched.
        EXPECT_EQ(PhysicsData::parse(c.json, 1, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Character, EyesSitWhereTheTableSaysAndBlinkOnACycle) {
    testing_support::Clocked c;
    GameContext context{c.rt};
    Character::Opts o;
    o.frameName = "hero_04";
    o.scale = 0.4f;
    auto ch = testing_support::createIn<Character>(context, o);
    ASSERT_GT(ch->hero->width(), 0.f) << "the atlas has hero_04";
    EXPECT_EQ(ch->eyes->frameIndex(), ch->eyes->sheet()->indexOf("eyes_04"));
    // Positions are centres, so half of each size is taken off to compare left edges, then top
    // edges. The 0.4 scale sits on the view and does not enter these offsets.
    float left = ch->eyes->x - ch->eyes->width() / 2 - (ch->hero->x - ch->hero->width() / 2);
    float top = ch->eyes->y - ch->eyes->height() / 2 - (ch->hero->y - ch->hero->height() / 2);
    EXPECT_FLOAT_EQ(left, 48.5f);
    EXPECT_FLOAT_EQ(top, 42.5f);
    EXPECT_FLOAT_EQ(ch->view->xScale, 0.4f);

    ch->startBlink();
    ch->startBlink();  // one cycle only
    EXPECT_FLOAT_EQ(ch->eyes->alpha, 0.2f);
    c.run(120);
    EXPECT_FLOAT_EQ(ch->eyes->alpha, 1.f);
    int closes = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        float before = ch->eyes->alpha;
        c.frame();
        // Counts only the step from open to closed, so a blink that stays closed for several
        // frames counts once.
        closes += before == 1.f && ch->eyes->alpha == 0.2f;
    }
    EXPECT_GE(closes, 4);  // every 2 to 2.5 s over 10 s
    EXPECT_LE(closes, 5);
    ch->stopBlink();
    c.run(3000);
    EXPECT_FLOAT_EQ(ch->eyes->alpha, 1.f);
    ch->destroy();
    // Three seconds outlast the longest gap of 2.5 s between blinks.
    c.run(3000);  // pending steps find nothing to do
    EXPECT_EQ(ch->eyes, nullptr);
}
