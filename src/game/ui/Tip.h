#pragma once

#include <array>
#include <string>

#include "engine/Timers.h"
#include "game/core/View.h"

namespace game {

// A one-line hint under a screen. On the game-over screen it shows now and then one tip for ten
// seconds, at a rhythm set by the number of games played; on the help screen it runs through
// every tip in turn, one every three seconds, until the screen goes.
//
// Its display object is a text, empty and transparent until a tip shows; it stands at
// (CENTER_X, TOP + 100) unless viewData places it elsewhere.
class Tip : public View {
public:
    static constexpr int TIP_COUNT = 7;
    static const std::array<const char*, TIP_COUNT> TIPS;
    static constexpr double CYCLE_TIME = 3000.0;     // ms between tips on the help screen
    static constexpr double SHOW_DELAY = 350.0;      // ms before a tip fades in
    static constexpr double VISIBLE_TIME = 10000.0;  // ms a game-over tip stays
    static constexpr float FONT_SIZE = 16.f;

    struct Opts : Options {
        // A tip too long for one line breaks into more; they go downwards from the place by
        // default, upwards with growUp (for a tip near the bottom edge).
        bool growUp = false;
    };

    // Number (from 1) of the tip the cycle showed last; 0 before the first.
    int lastTipIdx = 0;

    void onCreate(const Options& options) override;
    // Without cycle: the game-over decision over "played_times", "initialTipShown" and
    // "tip_range", showing at most one tip with its automatic fade-out. With cycle: the next
    // tip now and again every CYCLE_TIME for as long as the view exists.
    void tryShowTip(bool cycle = false);
    // Shows the text: fades in after SHOW_DELAY; with autoFadeOut fades out VISIBLE_TIME later.
    void display(const std::string& text, bool autoFadeOut);
    // The text on show (empty before the first tip).
    const std::string& text() const;
    void preDestroy() override;

private:
    void showNextInCycle();
    // Keeps the first line (or with growUp the last) centred on the place the screen gave.
    void place();

    bool growUp_ = false;
    bool placed_ = false;
    float placeY_ = 0.f;
    float lineHeight_ = 0.f;

    engine::TimerId cycleTimer_ = 0;
    engine::TimerId fadeTimer_ = 0;
};

}  // namespace game
