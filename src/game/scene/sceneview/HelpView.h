#pragma once

#include <functional>

#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The help screen over the paused game; its continue button continues the run.
class HelpView : public ViewGroup {
public:
    struct Opts : Options {
        engine::SceneParams params;
    };
    void onCreate(const Options& options) override;
    // What the continue button and the back key do.
    void goBack();

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace game
