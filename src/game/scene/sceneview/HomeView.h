#pragma once

#include "engine/Events.h"
#include "engine/Timers.h"
#include "game/comp/ViewGroup.h"

namespace game {

class LightAmbient;

// The title screen: the title, the hero to tap, the controls. Touches are ignored until the
// intro has run for 1300 ms.
class HomeView : public ViewGroup {
public:
    static constexpr double INTERACTIVE_AFTER = 1300.0;
    // Whether the screen takes touches; lives for the whole run of the application.
    static inline bool interactive = false;

    ViewGroup* content = nullptr;
    LightAmbient* lightAmbient = nullptr;
    engine::DisplayObject* hero = nullptr;
    engine::DisplayObject* title = nullptr;
    engine::DisplayObject* btnSettings = nullptr;
    engine::DisplayObject* btnShop = nullptr;
    engine::DisplayObject* promptText = nullptr;

    void onCreate(const Options& options) override;
    void preDestroy() override;
    void reload();
    void startAnimation();
    // The listener of every control; answers whether the touch was taken.
    bool touch(engine::TouchEvent& event);
    // Fades the content out when it is fully visible, then calls back.
    void hideContent(std::function<void()> onComplete);
    void animateOut(std::function<void()> onComplete) { hideContent(std::move(onComplete)); }
    // Consumed while the content is not fully visible (an overlay is up).
    bool onBackPressed(const engine::KeyEvent& event);
    void startGame();

private:
    engine::TimerId interactiveTimer_ = 0;
};

}  // namespace game
