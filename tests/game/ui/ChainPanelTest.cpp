/*
 * Puts the level sign, a board hanging from two chains of links, into a physics world and follows
 * it from hidden to shown, dropped, scrolled away and hidden again. setLevel moves the current
 * level into prevLevel, and show does something only when the two differ. While the panel is
 * hidden its bodies are inactive, so it takes no part in the physics. Further tests cover the text
 * size, the length and the passing on of touches to the board.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../world/WorldTestSupport.h"
#include "game/ui/ChainPanel.h"

namespace {

using namespace game;
using world_test::World;

// World supplies the content group and the clock; gtest builds a fresh one for each test.
struct Panel : ::testing::Test, World {
    ChainPanel* make(int left = 10, int right = 11) {
        ChainPanel::Opts o;
        o.parent = content.get();
        o.leftLinks = left;
        o.rightLinks = right;
        return add<ChainPanel>(o);
    }
    // Looks at the links of both chains and at the board, so false means that the whole panel is
    // at rest. A piece without a body counts as inactive.
    static bool anyBodyActive(const ChainPanel* p) {
        for (auto* list : {&p->leftLinks, &p->rightLinks})
            for (engine::Image* l : *list)
                if (l->body && static_cast<engine::PhysicsBody*>(l->body)->isActive()) return true;
        return p->panel->body && static_cast<engine::PhysicsBody*>(p->panel->body)->isActive();
    }
};

TEST_F(Panel, StartsHiddenRightOfTheScreen) {
    ChainPanel* p = make();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(p->isPause);
    EXPECT_FALSE(anyBodyActive(p));
    EXPECT_FLOAT_EQ(p->view->x, Screen::RIGHT + 10.f);
    EXPECT_EQ(p->level, 0);
    // The start values 0 and −1 already differ, so a panel that was never given a level can be
    // shown.
    EXPECT_EQ(p->prevLevel, -1);
    ASSERT_EQ(p->leftLinks.size(), 10u);
    ASSERT_EQ(p->rightLinks.size(), 11u);
    // Links are 16 units apart, so the third one is at 3 × 16 = 48.
    EXPECT_FLOAT_EQ(p->leftLinks[2]->y, 48.f);
    EXPECT_FLOAT_EQ(p->rightLinks[0]->x, 40.f);
    EXPECT_EQ(p->levelLabel->text(), "Level 1");
}

TEST_F(Panel, ShowsOnlyWhenTheLevelDiffersFromTheOneBefore) {
    struct Case {
        const char* label;
        std::vector<int> levels;  // setLevel calls before the show
        bool resetFirst;
        bool shows;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"new level", {3}, false, true, "Level 3"},
        {"same level twice", {3, 3}, false, false, "Level 3"},
        {"two levels", {2, 3}, false, true, "Level 3"},
        {"fresh after reset", {}, true, true, "Level 1"},
    };
    for (const Case& c : cases) {
        ChainPanel* p = make();
        if (c.resetFirst) p->reset();
        // With {3, 3} the first call gives level 3 after 0, the second 3 after 3, and the panel
        // stays hidden. With {2, 3} the last pair is 3 after 2, and it shows.
        for (int n : c.levels) p->setLevel(n);
        p->show(Screen::RIGHT - 60.f, -10.f);
        EXPECT_EQ(p->isVisible(), c.shows) << c.label;
        EXPECT_EQ(anyBodyActive(p), c.shows) << c.label;
        EXPECT_EQ(p->levelLabel->text(), c.text) << c.label;
        if (c.shows) {
            EXPECT_FLOAT_EQ(p->view->x, Screen::RIGHT - 60.f) << c.label;
            EXPECT_FLOAT_EQ(p->view->y, -10.f) << c.label;
            // Every piece gathers where the fixed top links hang: at the given height.
            EXPECT_FLOAT_EQ(p->leftLinks.front()->localToContent(0, 0).y, -10.f) << c.label;
            EXPECT_FLOAT_EQ(p->rightLinks.front()->localToContent(0, 0).y, -10.f) << c.label;
            EXPECT_FLOAT_EQ(p->panel->localToContent(0, 0).y, -10.f) << c.label;
        }
    }
}

TEST_F(Panel, ShowsAgainWithoutANewLevelAndWithClosingText) {
    ChainPanel* p = make();
    p->setLevel(15);
    p->setLevel(16);
    p->show(100.f, -10.f);
    p->hide();
    EXPECT_FALSE(p->isVisible());
    // Only the text changes: level 16 and prevLevel 15 still differ, which is why the next show
    // works without a setLevel.
    p->setText("Thank you!");
    EXPECT_EQ(p->level, 16);
    EXPECT_EQ(p->prevLevel, 15);
    p->show(100.f, -10.f);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->levelLabel->text(), "Thank you!");
    // Two lines of the closing text would spill over the board: it is set smaller to fit, and
    // the next level's number gets its own size back.
    EXPECT_LE(p->levelLabel->height(), p->board->height());
    EXPECT_LT(p->levelLabel->style().size, 18.f);
    p->setLevel(2);
    EXPECT_FLOAT_EQ(p->levelLabel->style().size, 18.f);
    p->reset();
    EXPECT_EQ(p->level, 0);
    EXPECT_EQ(p->prevLevel, -1);
    EXPECT_FALSE(p->isVisible());
}

TEST_F(Panel, LengthIsTheLongerChainPlusTheBoard) {
    const struct { int left, right, longer; } cases[] = {{4, 5, 5}, {11, 11, 11}, {10, 11, 11}, {7, 3, 7}};
    for (const auto& c : cases) {
        ChainPanel* p = make(c.left, c.right);
        // Only the longer chain counts: for 4 and 5 links that is 5 × 16 = 80 plus the board's
        // height.
        EXPECT_FLOAT_EQ(p->getLength(), c.longer * 16.f + p->board->height());
    }
}

TEST_F(Panel, DropsAndHangsAtTheEndOfItsChains) {
    ChainPanel* p = make();
    p->setLevel(2);
    p->show(Screen::RIGHT - 60.f, -10.f);
    // Taken right after show, when the board and the links are gathered at one height, so the
    // later difference is the pure drop.
    const float top = p->leftLinks.front()->y;
    EXPECT_FLOAT_EQ(p->panel->y, top);
    run(5000);
    // The board has dropped to about the length of the chains below the fixed top links.
    const float drop = p->panel->y - top;
    // At least 70 percent of the shorter chain, 10 × 16 × 0.7 = 112 units. The upper bound allows
    // 20 units beyond the full length, as simulated joints may stretch a little.
    EXPECT_GT(drop, 10 * 16.f * 0.7f);
    EXPECT_LT(drop, p->getLength() + 20.f);
    EXPECT_FLOAT_EQ(p->leftLinks.front()->y, top);
    EXPECT_FLOAT_EQ(p->rightLinks.front()->y, top);
    // Pausing switches off the bodies of a visible panel, and the second call wakes them again.
    p->pausePhysic(true);
    EXPECT_FALSE(anyBodyActive(p));
    p->pausePhysic(false);
    EXPECT_TRUE(anyBodyActive(p));
}

TEST_F(Panel, ScrollsWithTheWorldThenHidesPastTheLeftEdge) {
    ChainPanel* p = make();
    p->setLevel(2);
    p->show(Screen::RIGHT - 60.f, -10.f);
    int frames = 0;
    // The frame limit ends the loop if the panel never hides; the check after it then fails.
    while (p->isVisible() && frames < 10000) {
        // A speed of −300 over 1/60 s moves the content 5 units to the left each frame.
        content->updateSpeed(-300.f);
        content->update(1.f / 60.f);
        ++frames;
    }
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(p->isPause);
    EXPECT_FALSE(anyBodyActive(p));
    // It travelled from RIGHT − 60 to past offset at 5 units a frame before hiding far right.
    EXPECT_NEAR(frames, (Screen::RIGHT - 60.f - p->offset) / 5.f, 2.f);
    // Hiding parks the panel beyond the right edge again, ready for the next show.
    EXPECT_GT(p->view->x, Screen::RIGHT);
}

TEST_F(Panel, PassesBoardTouchesOn) {
    int touches = 0;
    ChainPanel::Opts o;
    o.parent = content.get();
    o.onPanelTouch = [&](engine::TouchEvent&) { ++touches; };
    ChainPanel* p = add<ChainPanel>(o);
    engine::TouchEvent e;
    ASSERT_TRUE(p->panel->touchListener);
    // The listener is called directly, without a touch from the stage, so its return value can be
    // checked too.
    EXPECT_TRUE(p->panel->touchListener(e));
    EXPECT_EQ(touches, 1);
    ChainPanel* silent = make();
    // Even without onPanelTouch a listener is in place, but it returns false and so does not claim
    // the touch.
    EXPECT_FALSE(silent->panel->touchListener(e));
}

}  // namespace
