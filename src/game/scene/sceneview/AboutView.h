/*
 * Declares a ViewGroup whose onCreate builds the content and whose reload replays the entrance
 * fade.
 */
#pragma once

#include <functional>

#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The about screen.
class AboutView : public ViewGroup {
public:
    void onCreate(const Options& options) override;
    void reload(const engine::SceneParams& params);
};

}  // namespace game
