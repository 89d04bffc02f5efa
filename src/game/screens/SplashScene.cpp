#include "game/screens/SplashScene.h"

#include "engine/Runtime.h"
#include "game/core/GameContext.h"
#include "game/persist/Preferences.h"
#include "game/screens/Navigator.h"
#include "game/core/Display.h"
#include "game/core/Screen.h"
#include "game/services/SoundManager.h"

namespace game {

SplashScene::~SplashScene() {
    // Stops a pending change to the home scene when the splash goes early; at shutdown the Runtime
    // may already be gone.
    if (timer_ && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(timer_);
}

void SplashScene::onSceneEvent(const engine::SceneEvent& ev) {
    engine::Runtime& rt = runtime();
    if (ev.name == engine::SceneEventName::Create) {
        rt.stage().background = engine::Color{0.1f, 0.1f, 0.1f, 1.f};
        Props p;
        p.width = 112.f;
        p.height = 126.f;
        Display::newImage(view, Screen::CENTER_X, Screen::CENTER_Y - 20.f, "asset/images/logo.png", p);
        return;
    }
    if (ev.name == engine::SceneEventName::Show && ev.phase == engine::ScenePhase::Did) {
        context().sound().init();
        // The game scene is built now, behind the logo, so the first run starts at once.
        context().nav().scenes().loadScene(Navigator::GAME);
        engine::Weak<engine::Scene> self = engine::weak<engine::Scene>(this);
        timer_ = rt.performWithDelay(DELAY, [self, &nav = context().nav()]() {
            if (!self) return;
            nav.scenes().gotoScene(Navigator::HOME, {"fade", FADE_TIME});
            nav.scenes().removeScene(Navigator::SPLASH);
        });
    }
}

}  // namespace game
