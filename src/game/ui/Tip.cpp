/*
 * Shows one tip at a time in a single text object that is reused for each. tryShowTip either
 * starts an endless cycle or decides from the saved play count whether a tip is due; both ways end
 * in display, which sets the text, places it and fades it in. The preferences carry the schedule
 * from one panel to the next, while the two timers belong to this object and are cancelled before
 * it is destroyed.
 */
#include "game/ui/Tip.h"

#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/ui/FontManager.h"
#include "game/core/GameContext.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"

namespace game {

const std::array<const char*, Tip::TIP_COUNT> Tip::TIPS = {
    "Touch a bit longer after falling to jump further and move continuously",
    "Aim closer to the obstacles/traps and jump over",
    "Jump from the rock's edge to fall further distance",
    "Jump before falling off",
    "Tap-tap faster to get small jump",
    "Collect leaves before energy runs out",
    "Don't be too tough. Just feel the falling.",
};

namespace {
// The longest tips are wider than a phone: they break into centred lines inside this margin.
constexpr float kSideMargin = 15.f;
// Quiet beside the titles, yet readable over the darkened screens it sits on.
constexpr float kInk = 0.75f;
}  // namespace

void Tip::onCreate(const Options& options) {
    // Plain Options are accepted as well and leave growUp_ false.
    const auto* o = dynamic_cast<const Opts*>(&options);
    growUp_ = o && o->growUp;
    engine::TextStyle s;
    s.font = FontManager::fontFile(FontManager::getAccentFont());
    s.size = FONT_SIZE;
    s.align = engine::TextStyle::Align::Center;
    s.wrapWidth = Screen::WIDTH - 2.f * kSideMargin;
    engine::Text* t =
        Display::newText(nullptr, "", Screen::CENTER_X, Screen::TOP + 100.f, s, ColorUtils::white(kInk));
    t->alpha = 0.f;
    // Anchored at its bottom edge, wrapped text grows upwards; at its top edge, downwards.
    t->anchorY = growUp_ ? 1.f : 0.f;
    // A throwaway text in the same style gives the height of one line, which place needs.
    lineHeight_ = engine::Text("Tg", s).height();
    view = t;
}

void Tip::place() {
    if (!placed_) {
        // viewData has placed the view by now: that is where the tip's line belongs.
        placeY_ = view->y;
        placed_ = true;
    }
    // With a line height of 20 and placeY_ at 100, a tip growing up has its bottom edge at 110:
    // one line spans 90 to 110, centred on 100, and further lines go above it.
    view->setPosition(view->x, placeY_ + (growUp_ ? 0.5f : -0.5f) * lineHeight_);
}

const std::string& Tip::text() const {
    // Static, so that a reference to it stays valid after the return.
    static const std::string none;
    const auto* t = dynamic_cast<const engine::Text*>(view);
    return t ? t->text() : none;
}

void Tip::tryShowTip(bool cycle) {
    if (cycle) {
        showNextInCycle();
        return;
    }
    Preferences& prefs = context().prefs();
    const double played = prefs.getNumber("played_times", 0);
    const double range = prefs.getNumber("tip_range", 3);
    engine::Random& rnd = runtime().random();
    // Until this flag is saved, the random tips below are not reached.
    if (!prefs.getBool("initialTipShown", false)) {
        // The introductory tip comes once, early in the player's first games.
        if (played > 1 && played <= 3) {
            display(TIPS[0], true);
            prefs.putValueAndSave("initialTipShown", true);
        }
        return;
    }
    const long long n = static_cast<long long>(played), r = static_cast<long long>(range);
    // The r > 0 test guards the remainder against a zero range. With a range of 3, a tip comes
    // after 9 games but not after 10, and the range is then drawn anew.
    if (r > 0 && n % r == 0) {
        display(TIPS[static_cast<size_t>(rnd.next(TIP_COUNT) - 1)], true);
        prefs.putValueAndSave("tip_range", rnd.next(2, 3));
    }
}

void Tip::showNextInCycle() {
    if (!view) return;
    // The index counts from 1, so after TIP_COUNT it returns to 1 and the array access subtracts
    // one.
    lastTipIdx = lastTipIdx + 1 > TIP_COUNT ? 1 : lastTipIdx + 1;
    display(TIPS[static_cast<size_t>(lastTipIdx - 1)], false);
    engine::Weak<Tip> self = engine::weak(this);
    // Each call schedules the next, so the cycle runs until the timer is cancelled or the tip is
    // gone.
    cycleTimer_ = runtime().performWithDelay(CYCLE_TIME, [self]() {
        if (Tip* t = self.get()) t->showNextInCycle();
    });
}

void Tip::display(const std::string& text, bool autoFadeOut) {
    auto* t = dynamic_cast<engine::Text*>(view);
    if (!t) return;
    engine::Runtime& rt = runtime();
    // A fade still running from the previous tip would go on changing the alpha set below.
    rt.tweens().cancel(t);
    t->setText(text);
    t->balanceLines(Screen::WIDTH - 2.f * kSideMargin);
    place();
    t->alpha = 0.f;
    AnimationUtils::fadeIn(t, SHOW_DELAY);
    if (!autoFadeOut) return;
    // The previous tip's timer would otherwise fade this one out too early.
    if (fadeTimer_) rt.cancelTimer(fadeTimer_);
    engine::Weak<Tip> self = engine::weak(this);
    fadeTimer_ = rt.performWithDelay(VISIBLE_TIME, [self]() {
        Tip* tip = self.get();
        if (tip && tip->view) AnimationUtils::fadeOut(tip->view);
    });
}

void Tip::preDestroy() {
    if (!engine::Runtime::exists()) return;
    engine::Runtime& rt = engine::Runtime::current();
    if (cycleTimer_) rt.cancelTimer(cycleTimer_);
    if (fadeTimer_) rt.cancelTimer(fadeTimer_);
    // With the ids cleared, a second call cancels nothing.
    cycleTimer_ = fadeTimer_ = 0;
}

}  // namespace game
