#include "game/screens/HelpView.h"

#include "engine/Runtime.h"
#include "game/ui/Button.h"
#include "game/screens/HelpScene.h"
#include "game/fx/BgGlare.h"
#include "game/ui/Tip.h"
#include "game/ui/TutPanel.h"
#include "game/screens/ScreenKit.h"
#include "game/ui/AnimationUtils.h"
#include "game/core/GameContext.h"
#include "game/persist/Preferences.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
// Where the hero waits for the first jump (as the run places it), and how far its ball and glow
// reach from there: the tips stand above it, clear of it and of the play button.
float heroX() { return Screen::LEFT + 150.f; }
float heroY() { return Screen::BOTTOM - 5.f * Globals::_CELL_SIZE_ - 16.f; }
constexpr float kHeroReach = 28.f;
constexpr float kGap = 10.f;
// The play button stands beside the hero, on its way forward, past its wings, at the height it
// always had: it slides in upwards as before, so it is under a finger at the same moments.
constexpr float kPlayBesideHero = 80.f;
}  // namespace

void HelpView::onCreate(const Options& options) {
    scene_ = static_cast<const Opts&>(options).params.parent;
    // Seen once is enough, even when the player leaves at once: later runs start without it.
    context().prefs().putValueAndSave("tut_shown", true);
    background = ScreenKit::backdrop(this);
    Options to;
    to.parent = this;
    tutPanel = add<TutPanel>(to);

    engine::Runtime& rt = runtime();
    engine::Weak<HelpView> self = engine::weak(this);
    timers_.push_back(rt.performWithDelay(PANELS_AT, [self]() {
        if (HelpView* v = self.get()) v->showPanels();
    }));
    timers_.push_back(rt.performWithDelay(CONTINUE_AT, [self]() {
        if (HelpView* v = self.get()) v->showContinue();
    }));
    timers_.push_back(rt.performWithDelay(TIPS_AT, [self]() {
        if (HelpView* v = self.get()) v->showTips();
    }));
}

void HelpView::showPanels() {
    if (!view || !tutPanel) return;
    // The three boards hang from one point just above the top edge, centred on the screen.
    tutPanel->showAt(Screen::CENTER_X - 20.f, -10.f);
    context().sound().playChain();
}

void HelpView::showContinue() {
    if (!view) return;
    btnContinue = ScreenKit::iconButton(this, "btnContinue", "ic_play", heroX() + kPlayBesideHero,
                                        Screen::BOTTOM - 80.f, 0.8f, {}, calls(this, &HelpView::goBack));
    AnimationUtils::inBottom(btnContinue->view);
}

void HelpView::showTips() {
    if (!view) return;
    Tip::Opts o;
    o.parent = this;
    o.growUp = true;  // a two-line tip stays on the screen
    o.viewData = {{engine::Prop::X, Screen::CENTER_X}, {engine::Prop::Y, heroY() - kHeroReach - kGap}};
    tips = add<Tip>(o);
    tips->tryShowTip(true);
}

void HelpView::goBack() {
    // One way out: a second press while the boards go up changes nothing.
    if (leaving_ || !view) return;
    leaving_ = true;
    if (tutPanel) tutPanel->hide();
    context().sound().playChain();
    engine::Scene* scene = scene_;
    engine::Weak<HelpView> self = engine::weak(this);
    timers_.push_back(runtime().performWithDelay(CONTINUE_DELAY, [self, scene]() {
        if (!self.get()) return;
        if (auto* s = dynamic_cast<HelpScene*>(scene)) s->continueGame();
    }));
}

void HelpView::preDestroy() {
    if (engine::Runtime::exists())
        for (engine::TimerId id : timers_) engine::Runtime::current().cancelTimer(id);
    timers_.clear();
    tutPanel = nullptr;
    btnContinue = nullptr;
    tips = nullptr;
}

}  // namespace game
