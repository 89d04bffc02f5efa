#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "game/screens/GameOverScene.h"
#include "game/ui/GlobalSettings.h"
#include "game/screens/GameOverView.h"
#include "game/services/Achievements.h"
#include "game/services/GameServiceManager.h"

using namespace game;
using engine::services::StandInSettings;

namespace {
// Signed in to the game network, with a share dialog that posts by itself.
struct Sharing : services_testing::ServicesWorld {
    Sharing() : ServicesWorld(posting()) {
        prefs.putValue("tut_shown", true);
        scenes.gotoScene(Navigator::GAME);
        // Sign-in is not immediate: the run that follows gives it 1500 ms, and the first test
        // asserts it before sharing.
        context.gameService().init();
        run(1500);
    }
    static StandInSettings posting() {
        StandInSettings s;
        s.facebookDialog = StandInSettings::Dialog::Post;
        return s;
    }
    bool shareUnlocked() {
        // The achievement's id is also the preference key, and an empty id counts as not unlocked.
        const std::string id = context.achievements().idOf(Achievements::SHARE_FIELD);
        return !id.empty() && prefs.getString(id, "") == "unlocked";
    }
};
}  // namespace

TEST(Sharing, TheOptionsPanelEarnsTheShareAchievementTheGameOverButtonDoesNot) {
    {
        Sharing w;
        ASSERT_TRUE(w.context.gameService().isSignedIn());
        std::unique_ptr<GlobalSettings> panel = testing_support::createIn<GlobalSettings>(w.context);
        panel->share();
        w.run(3000);
        EXPECT_TRUE(w.shareUnlocked()) << "a completed share from the panel";
        panel->destroy();
    }
    {
        Sharing w;
        engine::SceneParams p;
        p.data["gotHighScore"] = false;
        w.nav.gotoGameOver(p);
        auto* scene = dynamic_cast<GameOverScene*>(w.scenes.overlay());
        ASSERT_NE(scene, nullptr);
        scene->successView->share();
        w.run(3000);
        // Without this check the next one would also pass if no share had taken place.
        EXPECT_EQ(w.standIn("showDialog").size(), 1u) << "the dialog was shown, and posted";
        EXPECT_FALSE(w.shareUnlocked()) << "the game-over screen's own share earns nothing";
    }
}
