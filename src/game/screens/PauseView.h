#pragma once

#include <functional>

#include "engine/Events.h"
#include "engine/Scene.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Text;
}

namespace game {

class BgGlare;
class Button;
class GlobalSettings;
class TitleLeaf;

// The pause screen over the paused run: continue, restart and home, and the options panel.
// Built afresh each time the overlay shows; its buttons answer from the start.
class PauseView : public ViewGroup {
public:
    struct Opts : Options {
        // params.parent is the pause scene, which continues or restarts the run.
        engine::SceneParams params;
    };

    BgGlare* background = nullptr;
    TitleLeaf* leaf = nullptr;
    engine::Text* title = nullptr;
    GlobalSettings* globalSettings = nullptr;
    Button* btnContinue = nullptr;
    Button* btnRestart = nullptr;
    Button* btnHome = nullptr;

    void onCreate(const Options& options) override;
    // The entrance; the pause scene calls it in the "will" phase of its show.
    void startAnimation();
    // The three buttons: back to the run, a new run, the home screen.
    void continueGame();
    void restartGame();
    void goHome();
    // Fades the whole view out over 350 ms, then calls onComplete.
    void animateOut(std::function<void()> onComplete);

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace game
