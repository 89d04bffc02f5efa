/*
 * Declares the pause menu, which gets its scene through the options and leaves the start of both
 * fades to its owner.
 */
#pragma once

#include <functional>

#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The pause screen: continue, restart, home.
class PauseView : public ViewGroup {
public:
    struct Opts : Options {
        engine::SceneParams params;
    };
    void onCreate(const Options& options) override;
    void startAnimation();
    void animateOut(std::function<void()> onComplete);

private:
    // Borrowed from params.parent and null until onCreate.
    engine::Scene* scene_ = nullptr;
};

}  // namespace game
