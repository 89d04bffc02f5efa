#pragma once

#include <vector>

#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/Timers.h"
#include "game/core/ViewGroup.h"

namespace game {

class BgGlare;
class Button;
class Tip;
class TutPanel;

// The help screen over the paused run. From the moment it is built: the help counts as seen;
// after 300 ms three tutorial boards drop in on chains; after 4000 ms a continue button slides
// in; after 6000 ms the tips start cycling. Continue (or the back key) pulls the boards up and
// the run goes on half a second later.
class HelpView : public ViewGroup {
public:
    static constexpr double PANELS_AT = 300.0, CONTINUE_AT = 4000.0, TIPS_AT = 6000.0;  // ms
    static constexpr double CONTINUE_DELAY = 500.0;  // ms from the press to the run going on

    struct Opts : Options {
        // params.parent is the help scene, which continues the run.
        engine::SceneParams params;
    };

    BgGlare* background = nullptr;
    TutPanel* tutPanel = nullptr;
    Button* btnContinue = nullptr;  // id "btnContinue"; none before CONTINUE_AT
    Tip* tips = nullptr;            // none before TIPS_AT

    void onCreate(const Options& options) override;
    // What the continue button does, also the help screen's answer to the back key: the boards
    // go up with the chain sound, and the help scene continues the run CONTINUE_DELAY later.
    void goBack();
    void preDestroy() override;

private:
    void showPanels();
    void showContinue();
    void showTips();

    engine::Scene* scene_ = nullptr;
    bool leaving_ = false;
    std::vector<engine::TimerId> timers_;
};

}  // namespace game
