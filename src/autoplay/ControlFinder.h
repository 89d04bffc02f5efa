#pragma once

#include <optional>
#include <string>

#include "engine/Affine.h"

namespace engine {
class DisplayObject;
}

namespace autoplay {

// Finds a control on screen the way a player sees it: a shown display object whose view (its
// owner) carries the id, or whose own name is the id, and that takes touches. Answers the
// centre of its content bounds, where a finger would go.
namespace ControlFinder {
std::optional<engine::Point> find(const engine::DisplayObject& root, const std::string& id);
}

}  // namespace autoplay
