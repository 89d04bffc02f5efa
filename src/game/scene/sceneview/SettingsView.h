#pragma once

#include <functional>

#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The settings screen (a simple form until its controls are in place).
class SettingsView : public ViewGroup {
public:
    void onCreate(const Options& options) override;
    void animateIn();
    void animateOut(std::function<void()> onComplete);
};

}  // namespace game
