#include <gtest/gtest.h>

#include "HomeSupport.h"
#include "engine/Display.h"
#include "engine/ScrollView.h"
#include "game/core/Screen.h"
#include "game/ui/Button.h"
#include "game/ui/ButtonShop.h"
#include "game/ui/ScrollList.h"
#include "game/screens/ShopScene.h"
#include "game/world/Character.h"
#include "game/world/Hero.h"
#include "game/screens/ShopItem.h"
#include "game/screens/ShopView.h"

using game::ShopItem;
using game::ShopView;
using home_test::Home;

namespace {

// The home screen ready, then the hero selection opened from its carousel.
struct Shop : Home {
    // device: the screen the hero selection is laid out for (the default phone without one).
    explicit Shop(const char* playing = nullptr, const engine::Display* device = nullptr) {
        if (playing) prefs->putValue("playing_hero", ShopView::keyOf(playing));
        untilInteractive();
        if (device) {
            rt.display = *device;
            game::Screen::reset(rt.display);
        }
        tapOn(home()->btnShop->view);
        run(1200);  // the entrance is over
    }
    ShopView* view() {
        auto* s = overlay<game::ShopScene>();
        return s ? s->shopView.get() : nullptr;
    }
    ShopItem* item(int i) { return static_cast<ShopItem*>(view()->shopList->getItemAt(i)); }
    std::vector<int> marked() {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i)
            if (item(i)->playingMark->alpha > 0.5f) out.push_back(i);
        return out;
    }
};

}  // namespace

TEST(ShopView, OpensAtTheFirstHeroWithTheCheckMarkUnderThePlayingOneOnly) {
    Shop w("hero_03");
    ASSERT_NE(w.view(), nullptr);
    EXPECT_EQ(w.marked(), std::vector<int>{3});
    EXPECT_EQ(w.item(3)->itemName, "Brain");
    EXPECT_FLOAT_EQ(w.view()->shopList->scrollView->contentX(), 0.f);
    engine::Point first = w.item(1)->view->localToContent(0, 0);
    // The strip starts at the screen's left edge and the first item CENTER_X into it.
    EXPECT_NEAR(first.x, game::Screen::LEFT + game::Screen::CENTER_X, 0.01f);
}

TEST(ShopView, ChoosingMongooSavesItsKeyAndTheHomeScreenAndTheNextRunShowIt) {
    Shop w;
    ShopView* v = w.view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(w.marked(), std::vector<int>{1}) << "the default hero plays";
    // A quick swipe to the left: 130 units in 50 ms is 2.6 units per ms, six pages on, so
    // "Mongoo" (8) stands beside the middle, on its right.
    float y = v->shopList->scrollView->y + 60.f;
    w.rt.postTouch(engine::TouchPhase::Began, 250.f, y);
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Moved, 190.f, y);
    w.frame();
    w.frame();
    w.rt.postTouch(engine::TouchPhase::Ended, 120.f, y);
    w.frame();  // three frames, 50 ms, after the press
    w.run(700);
    ASSERT_EQ(v->shopList->currentPage, 7);
    const float stripX = v->shopList->scrollView->contentX();

    ASSERT_EQ(w.item(8)->itemName, "Mongoo");
    w.tapOn(w.item(8)->figure->view);
    w.run(50);
    EXPECT_EQ(w.prefs->getString("playing_hero", ""), "com.quillory.marrowglen.nonconsume.hero_08");
    game::Preferences reread(w.folder);
    EXPECT_EQ(reread.getString("playing_hero", ""), "com.quillory.marrowglen.nonconsume.hero_08")
        << "saved at once";
    EXPECT_EQ(w.marked(), std::vector<int>{8});
    EXPECT_FLOAT_EQ(v->shopList->scrollView->contentX(), stripX) << "the strip stays where it was";

    w.tapOn(v->btnBack->view);
    w.run(1000);
    ASSERT_EQ(w.scenes.overlay(), nullptr);
    EXPECT_EQ(w.home()->hero->frameName, "hero_08");
    w.untilInteractive();
    w.tapOn(w.home()->hero->view);
    w.run(1200);
    EXPECT_EQ(w.scenes.currentSceneName(), game::Navigator::GAME);
    EXPECT_EQ(w.gameView()->hero->frameName, "hero_08") << "the next run plays the chosen hero";
}

TEST(ShopView, TappingThePlayingHeroAgainChangesNothingVisible) {
    Shop w("hero_01");
    w.tapOn(w.item(1)->figure->view);
    w.run(50);
    EXPECT_EQ(w.prefs->getString("playing_hero", ""), ShopView::keyOf("hero_01"));
    EXPECT_EQ(w.marked(), std::vector<int>{1});
    EXPECT_FLOAT_EQ(w.view()->shopList->scrollView->contentX(), 0.f);
}

// A tablet's 3:4 screen is shorter in content units than the phone's: the leaf above the title
// gives up room, so that the playing hero stands as large as on the phone, and nothing overlaps.
TEST(ShopView, ThePlayingHeroStandsAsLargeOnATabletAsOnAPhone) {
    const struct {
        const char* what;
        engine::Display device;
    } cases[] = {{"phone", engine::Display::letterBox(1080, 1920, 320, 569)},
                 {"tablet", engine::Display::letterBox(1536, 2048, 360, 480)}};
    float phoneShare = 0.f;  // the showcase's height over the strip figure's, on the phone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop w(nullptr, &c.device);
        ShopView* v = w.view();
        ASSERT_NE(v, nullptr);
        const engine::Bounds leaf = v->leaf->view->contentBounds(), title = v->title->contentBounds();
        const engine::Bounds big = v->showcase->hero->contentBounds();
        const engine::Bounds small = w.item(1)->figure->hero->contentBounds();
        EXPECT_GE(leaf.yMin, game::Screen::TOP);
        EXPECT_LT(leaf.yMin, title.yMin) << "the leaf above the title";
        EXPECT_GE(title.yMin, v->btnBack->content->contentBounds().yMax) << "the title under the back arrow";
        EXPECT_LE(title.yMax, v->shopList->scrollView->y) << "the strip under the title";
        EXPECT_GE(big.yMin, v->shopList->scrollView->y + ShopView::STRIP_HEIGHT);
        EXPECT_LE(v->showcaseName->contentBounds().yMax, game::Screen::BOTTOM);
        const float share = (big.yMax - big.yMin) / (small.yMax - small.yMin);
        EXPECT_GT(share, 1.8f) << "large";
        if (phoneShare == 0.f) phoneShare = share;
        EXPECT_GE(share, 0.85f * phoneShare) << "about as large as on the phone";
    }
    game::Screen::reset(engine::Display::letterBox(1080, 1920, 320, 569));
}

TEST(ShopView, EachFigureStaysInsideTheStripAboveItsNameAndThePlayingHeroStandsLargeBelow) {
    Shop w("hero_04");
    ShopView* v = w.view();
    ASSERT_NE(v, nullptr);
    const float stripTop = v->shopList->scrollView->y;
    for (int i = 1; i <= 10; ++i) {
        ShopItem* it = w.item(i);
        SCOPED_TRACE(it->itemName);
        const engine::Bounds figure = it->figure->hero->contentBounds(), name = it->nameText->contentBounds();
        // Flames, crowns and bows reach up: nothing of the figure is cut by the strip's top
        // edge, and nothing of it reaches down into the name.
        EXPECT_GE(figure.yMin, stripTop);
        EXPECT_LE(figure.yMax, name.yMin);
        EXPECT_LE(name.yMax, stripTop + ShopView::STRIP_HEIGHT);
    }
    ASSERT_NE(v->showcase, nullptr);
    EXPECT_EQ(v->showcaseName->text(), "Fiir");
    const engine::Bounds big = v->showcase->hero->contentBounds();
    EXPECT_NEAR((big.xMin + big.xMax) / 2.f, game::Screen::CENTER_X, 0.5f);
    EXPECT_GE(big.yMin, stripTop + ShopView::STRIP_HEIGHT) << "below the strip";
    EXPECT_LE(v->showcaseName->contentBounds().yMax, game::Screen::BOTTOM);
    EXPECT_GT(big.yMax - big.yMin, 1.4f * (w.item(4)->figure->hero->contentBounds().yMax -
                                          w.item(4)->figure->hero->contentBounds().yMin));
    // Choosing another hero puts it in the showcase.
    w.tapOn(w.item(2)->figure->view);
    w.run(50);
    EXPECT_EQ(v->showcaseName->text(), "Rony");
}
