/*
 * Builds its content once in onCreate, over a dimmed backdrop, and fades the whole view in on each
 * reload. The one way out is the BACK button, which asks the Navigator for the settings.
 */
#include "game/scene/sceneview/AboutView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/Screen.h"

namespace game {

void AboutView::onCreate(const Options&) {
    // Added first, so the texts and the button lie above it.
    ScreenKit::dim(group(), 0.85f);
    ScreenKit::title(group(), "ABOUT", Screen::TOP + 90.f);
    ScreenKit::label(group(), "Umbrawood v1.1", Screen::CENTER_X, Screen::CENTER_Y, 18.f);
    ScreenKit::textButton(group(), "BACK", Screen::CENTER_X, Screen::BOTTOM - 60.f, [] { Navigator::shared().gotoSettings(); });
}

void AboutView::reload(const engine::SceneParams&) { AnimationUtils::fadeIn(view); }

}  // namespace game
