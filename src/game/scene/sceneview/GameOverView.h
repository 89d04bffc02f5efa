#pragma once

#include <functional>

#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The game-over screen: the score of the run, the best score, restart and home.
class GameOverView : public ViewGroup {
public:
    struct Opts : Options {
        engine::Scene* scene = nullptr;
    };
    // True once the entrance is over; the back key goes home only then.
    bool enableInput = false;

    void onCreate(const Options& options) override;
    void reload(const engine::SceneParams& params);

private:
    engine::Scene* scene_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::Text* best_ = nullptr;
};

}  // namespace game
