/*
 * Declares the shared colours as functions that return an engine::Color by value, so a caller can
 * alter its copy without changing the palette.
 */
#pragma once

#include <optional>

#include "engine/Color.h"

namespace game {

// The palette. Each entry takes an optional alpha.
namespace ColorUtils {
// From here down to black, leaving alpha out gives an opaque colour; blackOverlay has its own
// default.
engine::Color background(std::optional<float> alpha = std::nullopt);
engine::Color primary(std::optional<float> alpha = std::nullopt);
engine::Color accent(std::optional<float> alpha = std::nullopt);
engine::Color accentGreen(std::optional<float> alpha = std::nullopt);
engine::Color accentGreen2(std::optional<float> alpha = std::nullopt);
engine::Color orange(std::optional<float> alpha = std::nullopt);
engine::Color white(std::optional<float> alpha = std::nullopt);
engine::Color black(std::optional<float> alpha = std::nullopt);
engine::Color blackOverlay(std::optional<float> alpha = std::nullopt);  // 0.7 by default
engine::Color transparent();                                             // always alpha 0.01
}  // namespace ColorUtils

}  // namespace game
