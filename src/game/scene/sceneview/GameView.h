#pragma once

#include "engine/Events.h"
#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The play screen. For now it holds the run's states and the controls that open the pause and
// help overlays; the world comes with the play world.
class GameView : public ViewGroup {
public:
    // Run states: idle (ended, paused), ready (paused, waiting for the first jump), running,
    // paused (an overlay is up), dead (ended).
    bool ended = true;
    bool allLevelsFinished = false;
    float score = 0.f;
    engine::DisplayObject* hero = nullptr;

    void onCreate(const Options& options) override;
    // Prepares a new run when none is running.
    void restart(const engine::SceneParams& params = {});
    void continueGame();
    void pauseGame();
    void gotoHelp();
    void onHide();
    // After the end of a run nothing; while paused the overlay goes and the run continues;
    // while running the run pauses.
    void onBackPressed();
    bool touch(engine::TouchEvent& event);
};

}  // namespace game
