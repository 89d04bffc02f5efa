/*
 * Builds the row of buttons and binds each to a method that passes the work to a service of the
 * game context. Two local helpers in onCreate make the two kinds of button, switches and plain
 * images. The switches start from the saved preferences, and their setters write the new state
 * back, so the next panel built opens with the same state.
 */
#include "game/ui/GlobalSettings.h"

#include <algorithm>

#include "engine/ImageSheet.h"
#include "engine/Runtime.h"
#include "game/ui/Button.h"
#include "game/core/GameContext.h"
#include "game/services/Achievements.h"
#include "game/services/Analytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/GameService.h"
#include "game/persist/Preferences.h"
#include "game/services/RatingManager.h"
#include "game/core/Screen.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
const char* onOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

float GlobalSettings::placeX(int i) {
    // Six places, symmetric around the centre; the outer ones keep their touch area on screen.
    const float fit = (Screen::WIDTH - 2.f * SIDE_MARGIN) / 5.f;
    // A 320 wide screen gives (320 - 48) / 5 = 54.4, which is used as it is; a 480 wide one gives
    // 86.4, so the step is capped at PLACE_SPACING.
    const float step = std::min(PLACE_SPACING, fit);
    // Places 0 and 5 lie 2.5 steps either side of the centre, which itself falls between places 2
    // and 3.
    return Screen::CENTER_X + (static_cast<float>(i) - 2.5f) * step;
}

void GlobalSettings::onCreate(const Options&) {
    const float y = Screen::BOTTOM - ROW_ABOVE_BOTTOM;
    engine::Weak<GlobalSettings> self = engine::weak(this);
    Preferences& prefs = context().prefs();

    auto toggle = [&](const char* id, const char* off, const char* on, bool state, int place,
                      void (GlobalSettings::*set)(bool)) {
        ButtonToggle::Opts o;
        o.parent = this;
        o.id = id;
        // Without sheet information both states fall back to frame 0.
        o.frameOff = sheetInfo ? sheetInfo->indexOf(off) : 0;
        o.frameOn = sheetInfo ? sheetInfo->indexOf(on) : 0;
        o.initialSwitchState = state;
        ButtonToggle* t = add<ButtonToggle>(o);
        engine::Weak<ButtonToggle> wt = engine::weak(t);
        // The setter gets the state the button reports at that moment, so nothing is flipped here.
        // The weak references turn a late touch into nothing once the panel or the button is gone.
        t->press.touchListener = [self, wt, set](engine::TouchEvent&) {
            GlobalSettings* g = self.get();
            ButtonToggle* bt = wt.get();
            if (g && bt) (g->*set)(bt->isOn());
        };
        // Drawn at a fixed size whatever the frame's own.
        const float w = t->view->width();
        // A view 54 wide is scaled by 0.5. The check avoids dividing by zero, and one factor for
        // both axes keeps the proportions.
        const float s = w > 0.f ? SWITCH_SIZE / w : 1.f;
        t->view->setScale(s, s);
        t->view->setPosition(placeX(place), y);
        t->view->alpha = 0.8f;
        return t;
    };
    auto image = [&](const std::string& id, const char* frame, float alpha, int place,
                     void (GlobalSettings::*act)()) {
        Button::Opts o;
        o.parent = this;
        o.id = id;
        o.frameName = frame;
        o.touchSize = TOUCH_SIZE;
        o.onTouch = calls(this, act);
        Button* b = add<Button>(o);
        b->view->setPosition(placeX(place), y);
        b->view->alpha = alpha;
        return b;
    };

    // With nothing saved yet, sound and music both count as on.
    btnSound = toggle("btnSound", "ic_soundoff", "ic_soundon", prefs.getBool("soundOn", true), 0,
                      &GlobalSettings::setSoundPreference);
    btnMusic = toggle("btnMusic", "ic_musicoff", "ic_musicon", prefs.getBool("musicOn", true), 1,
                      &GlobalSettings::setMusicPreference);
    btnLeaderboard = image("btnLeaderboard", "ic_leaderboard", 0.7f, 2, &GlobalSettings::gotoLeaderboard);
    btnAchievement = image("btnAchievement", "ic_achievement", 0.8f, 3, &GlobalSettings::gotoAchievements);
    // Each panel asks the player either to rate or to share, and keeps to it while it exists.
    const bool rateIt = runtime().random().next(2) == 1;
    // The id, the picture and the action all hang on the same draw and must stay in step. btnRate
    // points to the button either way.
    btnRate = image(rateIt ? "btnRate" : "btnShare", rateIt ? "ic_heart" : "ic_share", 0.8f, 5,
                    rateIt ? &GlobalSettings::rate : &GlobalSettings::share);
}

// The choice is saved first, then the music starts or stops at once.
void GlobalSettings::setMusicPreference(bool isOn) {
    context().prefs().putValueAndSave("musicOn", isOn);
    if (isOn)
        context().sound().playBackground();
    else
        context().sound().stopBackground();
    Analytics::event("Options", "Music", onOff(isOn));
}

// Unlike the music setter, this only stores and reports the choice; nothing is started or stopped
// here.
void GlobalSettings::setSoundPreference(bool isOn) {
    context().prefs().putValueAndSave("soundOn", isOn);
    Analytics::event("Options", "Sound", onOff(isOn));
}

void GlobalSettings::gotoLeaderboard() { context().gameService().showLeaderboards(); }

void GlobalSettings::gotoAchievements() { context().gameService().showAchievements(); }

void GlobalSettings::rate() { context().rating().openRating(); }

void GlobalSettings::share() {
    // Sharing from the panel earns the share achievement once the dialog went through.
    context().facebook().showFeed([&achievements = context().achievements()](const FacebookEvent& e) {
        if (!e.isError && e.didComplete) achievements.shouldAchieveShareGame();
    });
}

}  // namespace game
