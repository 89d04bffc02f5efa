/*
 * Shows one line of instructions and notes in the preferences, as soon as it is built, that the
 * help was seen. The button goes through goBack, which hands the decision to the parent scene.
 */
#include "game/scene/sceneview/HelpView.h"

#include "engine/Runtime.h"
#include "game/Navigator.h"
#include "game/scene/sceneview/ScreenKit.h"
#include "game/utils/AnimationUtils.h"
#include "game/utils/Screen.h"
#include "game/scene/HelpScene.h"
#include "game/utils/Preferences.h"

namespace game {

void HelpView::onCreate(const Options& options) {
    // The options must be a HelpView::Opts; the type of the scene is checked later, in goBack.
    scene_ = static_cast<const Opts&>(options).params.parent;
    // Seen once is enough: later runs start without the help.
    Preferences::shared().putValueAndSave("tut_shown", true);
    ScreenKit::dim(group());
    ScreenKit::title(group(), "HOW TO PLAY", Screen::TOP + 90.f);
    ScreenKit::label(group(), "Hold and release to jump", Screen::CENTER_X, Screen::CENTER_Y - 20.f, 18.f);
    ScreenKit::textButton(group(), "CONTINUE", Screen::CENTER_X, Screen::BOTTOM - 60.f, [this] { goBack(); });
}

void HelpView::goBack() {
    // With no scene, or one of another type, the cast gives null and nothing happens.
    if (auto* s = dynamic_cast<HelpScene*>(scene_)) s->continueGame();
}

}  // namespace game
