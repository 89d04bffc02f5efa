/*
 * Builds a dimmed form with two buttons, which lead through the Navigator to the about screen or
 * back home. Showing and hiding are left to the owner, which calls animateIn and animateOut.
 */
#include "game/scene/sceneview/SettingsView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/Screen.h"

namespace game {

void SettingsView::onCreate(const Options&) {
    ScreenKit::dim(group());
    ScreenKit::title(group(), "SETTINGS", Screen::TOP + 90.f);
    ScreenKit::textButton(group(), "ABOUT", Screen::CENTER_X, Screen::CENTER_Y, [] { Navigator::shared().gotoInfo(); });
    ScreenKit::textButton(group(), "BACK", Screen::CENTER_X, Screen::BOTTOM - 60.f, [] { Navigator::shared().gotoHome(); });
}

void SettingsView::animateIn() { AnimationUtils::fadeIn(view); }

// The callback moves into the fade, so steps that need the screen gone belong there and not after
// this call.
void SettingsView::animateOut(std::function<void()> onComplete) { AnimationUtils::fadeOut(view, 0, std::move(onComplete)); }

}  // namespace game
