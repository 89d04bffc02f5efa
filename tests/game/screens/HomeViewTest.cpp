/*
 * Runs the home screen on the virtual clock and checks its timed behaviour: the leaf's fall, the
 * intro, the hero carousel, the back key and the zoom into the game. The Home fixture plays the
 * splash up to the first showing, and the tests then step to marks set from the showing, the
 * leaf's landing or a tap. A test that wants its taps answered calls untilInteractive first. The
 * carousel test needs no scenes and drives a ButtonShop alone.
 */
#include <gtest/gtest.h>

#include "HomeSupport.h"
#include "engine/services/ServiceOverlay.h"
#include "game/ui/Alert.h"
#include "game/ui/ButtonShop.h"
#include "game/screens/ShopScene.h"
#include "game/world/Character.h"
#include "game/world/Hero.h"
#include "game/fx/TitleLeaf.h"
#include "game/screens/HomeView.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

using game::HomeView;
using game::Navigator;
using home_test::Home;

TEST(HomeView, TouchesDoNothingDuringTheLeafsFallAndTheFirst1300msOfTheIntro) {
    Home w;
    HomeView* h = w.home();
    float leafTop = h->leaf->view->y;
    w.runTo(Home::HOME_SHOWN + 1000);
    EXPECT_FALSE(h->leafFallen);
    EXPECT_GT(h->leaf->view->y, leafTop) << "the leaf is on its way down";
    EXPECT_LT(h->hero->view->alpha, 0.01f) << "the hero waits for the leaf";
    EXPECT_FLOAT_EQ(h->title->alpha, 1.f) << "the title came up while the leaf falls onto it";
    w.tapOn(h->hero->view);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::HOME);

    // The sequence starts when the leaf lands; 1200 ms into it the screen still waits.
    w.runTo(w.leafLanded() + 1200);
    EXPECT_TRUE(h->leafFallen);
    EXPECT_FALSE(h->interactive);
    w.tapOn(h->btnShop->view);
    w.tapOn(h->hero->view);
    // These 400 ms run past the 1300 ms mark, so a tap stored up and answered late would show
    // here.
    w.run(400);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::HOME);
    EXPECT_EQ(w.scenes.overlay(), nullptr);

    w.runTo(w.leafLanded() + 1300 + 20);
    EXPECT_TRUE(h->interactive);
    EXPECT_FLOAT_EQ(h->content->view->alpha, 1.f);
    w.tapOn(h->hero->view);
    EXPECT_EQ(w.scenes.currentSceneName(), Navigator::GAME);
}

TEST(HomeView, TheLeafFallsOnTheFirstShowingOnlyAndLaterFadesInFromAbove) {
    Home w;
    w.untilInteractive();
    HomeView* h = w.home();
    const float restY = h->leaf->view->y;
    // The leaf starts at minus half its height. One 200 units high would start at -100 and come to
    // rest at 50.
    EXPECT_NEAR(restY, -h->leaf->view->height() / 2.f + 150.f, 0.01f) << "150 units below its start";

    w.tapOn(h->btnShop->view);  // a later showing follows when the hero selection closes
    w.run(400);
    ASSERT_NE(w.overlay<game::ShopScene>(), nullptr);
    EXPECT_LT(h->content->view->alpha, 0.01f) << "the content made way for the overlay";
    w.back();  // the hero selection fades out, then home
    // Stepping frame by frame catches the first frame without the overlay, from which the second
    // showing is timed; 60 frames cap the wait.
    for (int i = 0; i < 60 && w.scenes.overlay(); ++i) w.frame();
    ASSERT_EQ(w.scenes.overlay(), nullptr);
    const double shownAgain = w.rt.now();
    w.frame();
    EXPECT_FALSE(h->interactive);
    // fadeInDown: from 50 units higher, never from above the screen.
    EXPECT_LT(h->leaf->view->y, restY);
    EXPECT_GT(h->leaf->view->y, restY - 50.f);
    // Counted from the showing itself, where the first showing counts from leafLanded. The 20 ms
    // either side allow for the frame grid.
    w.runTo(shownAgain + HomeView::INTERACTIVE_AFTER - 20);
    EXPECT_FALSE(h->interactive);
    w.runTo(shownAgain + HomeView::INTERACTIVE_AFTER + 20);
    EXPECT_TRUE(h->interactive) << "1300 ms after the showing, no fall first";
    EXPECT_FLOAT_EQ(h->leaf->view->y, restY);
    EXPECT_FLOAT_EQ(h->content->view->alpha, 1.f) << "the content came back";
}

TEST(HomeView, TheCarouselShowsHero2AtOnceThenTheNextEvery5sAndHero1AfterHero10) {
    testing_support::Clocked c;
    game::GameContext context{c.rt};
    std::unique_ptr<game::ButtonShop> shop = testing_support::createIn<game::ButtonShop>(context);
    ASSERT_EQ(shop->characterList.size(), 10u);
    // The index counts heroes from 1 while characterList counts from 0, so hero 2 is
    // characterList[1].
    EXPECT_EQ(shop->currentCharacterIndex, 2);
    EXPECT_TRUE(shop->characterList[1]->blinking);
    EXPECT_FALSE(shop->characterList[0]->blinking);
    // Looked at halfway between steps, when the fades are long over.
    const int order[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
    // A pass runs one whole interval and looks at its middle, at 0.5, 1.5 and so on up to 10.5
    // intervals. Eleven passes cover the ten heroes, the step from 10 back to 1 and the return to
    // 2.
    for (int expected : order) {
        c.run(game::ButtonShop::ROTATE_INTERVAL / 2);
        ASSERT_EQ(shop->currentCharacterIndex, expected);
        for (int i = 1; i <= 10; ++i)
            EXPECT_FLOAT_EQ(shop->characterList[static_cast<size_t>(i - 1)]->view->alpha,
                            i == expected ? 1.f : 0.f)
                << "hero " << i << " while " << expected << " shows";
        c.run(game::ButtonShop::ROTATE_INTERVAL / 2);
    }
    // At 11.5 intervals hero 3 is up. The 6000 ms after the stop exceed one 5 s interval, so a
    // timer left running would move it on.
    c.run(game::ButtonShop::ROTATE_INTERVAL / 2);
    ASSERT_EQ(shop->currentCharacterIndex, 3);
    shop->stopRotateCharacters();
    c.run(6000);
    EXPECT_EQ(shop->currentCharacterIndex, 3) << "stopped, it stays";
    shop->destroy();
}

TEST(HomeView, BackAsksToExitWithNoOverlayAndIsTakenWhileAnOverlayIsUp) {
    Home w;
    w.untilInteractive();
    HomeView* h = w.home();
    w.tapOn(h->btnShop->view);
    w.run(400);
    engine::KeyEvent up{"back", engine::KeyPhase::Up};
    // Called directly to read the answer: true means the view keeps the key, while false, as
    // below, leaves it to the scene, which then asks to exit.
    EXPECT_TRUE(h->onBackPressed(up)) << "the content is hidden for the overlay";
    w.back();
    EXPECT_FALSE(w.homeScene()->alertActive) << "the home screen asks nothing while the overlay is up";
    w.run(2000);
    ASSERT_EQ(w.scenes.overlay(), nullptr) << "the hero selection took the key and went home";
    EXPECT_FALSE(h->onBackPressed(up));
    w.back();
    EXPECT_TRUE(w.homeScene()->alertActive);
    EXPECT_TRUE(w.homeScene()->alert);
}

// A service's own screen over home (the share dialog) takes the back key, and home underneath
// hears nothing of it: no exit question.
TEST(HomeView, BackOnTheShareDialogClosesOnlyTheDialog) {
    Home w;
    w.untilInteractive();
    bool closed = false;
    engine::services::ServiceOverlay::show(w.rt, "standin.facebook.feed", "Facebook", {"Share your score?"},
                                           {{"Cancel", [&] { closed = true; }}, {"Post", {}}});
    w.back();
    w.run(500);
    EXPECT_TRUE(closed) << "the back key pressed the dialog's first button";
    EXPECT_EQ(engine::services::ServiceOverlay::find(w.rt, "standin.facebook.feed"), nullptr);
    EXPECT_FALSE(w.homeScene()->alertActive) << "no exit question";
    EXPECT_FALSE(w.rt.exitRequested());
    w.back();
    EXPECT_TRUE(w.homeScene()->alertActive) << "with the dialog gone, back asks to exit again";
}

TEST(HomeView, TheZoomEndsWithTheHeroWhereTheGamesHeroStands) {
    Home w;
    w.untilInteractive();
    HomeView* h = w.home();
    // The zoom changes this same view, so its resting place is noted before the tap.
    const float restY = h->hero->view->y;
    w.tapOn(h->hero->view);
    double started = w.rt.now();
    // The home hero is gone before the game's hero fades in: never two heroes at once.
    w.runTo(started + HomeView::HERO_GONE + 20);
    EXPECT_FLOAT_EQ(h->hero->view->alpha, 0.f);
    w.runTo(started + HomeView::ZOOM_TIME + 1);
    // On screen: the home hero's centre and size against the game hero at the start of a run.
    engine::Affine homeHero = h->hero->view->contentTransform();
    game::Hero* gameHero = w.gameView()->hero;
    engine::Affine gameHeroT = gameHero->character->view->contentTransform();
    engine::Point a = homeHero.apply({0, 0}), b = gameHero->view->localToContent(0, 0);
    EXPECT_NEAR(a.x, game::Screen::LEFT + 150.f, 0.05f);
    EXPECT_NEAR(a.y, game::Screen::BOTTOM - 5 * game::Globals::_CELL_SIZE_ - 16.f, 0.05f);
    EXPECT_NEAR(a.x, b.x, 0.05f);
    EXPECT_NEAR(a.y, b.y, 0.05f);
    EXPECT_NEAR(homeHero.a, gameHeroT.a, 1e-4f) << "drawn at 0.7, as the game's hero";
    // 300 ms later the home screen is back at rest for its next showing.
    w.run(HomeView::ZOOM_RESET_AFTER + 20);
    EXPECT_FLOAT_EQ(h->view->xScale, 1.f);
    EXPECT_FLOAT_EQ(h->view->x, 0.f);
    EXPECT_FLOAT_EQ(h->hero->view->xScale, 1.f);
    EXPECT_FLOAT_EQ(h->hero->view->x, game::Screen::CENTER_X);
    EXPECT_FLOAT_EQ(h->hero->view->y, restY);
    EXPECT_FLOAT_EQ(h->hero->view->alpha, 1.f);
}
