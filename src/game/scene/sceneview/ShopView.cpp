/*
 * Builds a titled backdrop with a button back to the home screen, and fades the view in or out
 * when asked.
 */
#include "game/scene/sceneview/ShopView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/Screen.h"

namespace game {

void ShopView::onCreate(const Options&) {
    // Darker than the kit's default of 0.75, so less shows through.
    ScreenKit::dim(group(), 0.85f);
    ScreenKit::title(group(), "HEROES", Screen::TOP + 90.f);
    ScreenKit::textButton(group(), "BACK", Screen::CENTER_X, Screen::BOTTOM - 60.f, [] { Navigator::shared().gotoHome(); });
}

// Nothing to refresh, as the content is fixed in onCreate.
void ShopView::reload() {}

void ShopView::animateIn() { AnimationUtils::fadeIn(view); }

void ShopView::animateOut(std::function<void()> onComplete) { AnimationUtils::fadeOut(view, 0, std::move(onComplete)); }

}  // namespace game
