/*
 * Declares a view that onCreate fills and whose owner starts the fades in and out.
 */
#pragma once

#include <functional>

#include "engine/Scene.h"
#include "game/comp/ViewGroup.h"

namespace game {

// The hero-selection screen.
class ShopView : public ViewGroup {
public:
    void onCreate(const Options& options) override;
    void reload();
    void animateIn();
    void animateOut(std::function<void()> onComplete);
};

}  // namespace game
