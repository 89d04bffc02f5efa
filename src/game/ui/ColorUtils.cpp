/*
 * Defines the game's colours from 0 to 255 channel values, all passed through one helper that
 * scales them and settles the alpha.
 */
#include "game/ui/ColorUtils.h"

namespace game {
namespace ColorUtils {

namespace {
// Dividing by 255.f keeps the fraction: 51 becomes 0.2. The fallback counts only when no alpha is
// given, so an explicit 0 stays 0.
engine::Color c(int r, int g, int b, std::optional<float> alpha, float fallback) {
    return engine::Color{r / 255.f, g / 255.f, b / 255.f, alpha.value_or(fallback)};
}
}  // namespace

engine::Color background(std::optional<float> a) { return c(62, 62, 62, a, 1.f); }
engine::Color primary(std::optional<float> a) { return c(62, 62, 62, a, 1.f); }
engine::Color accent(std::optional<float> a) { return c(96, 96, 96, a, 1.f); }
engine::Color accentGreen(std::optional<float> a) { return c(165, 199, 89, a, 1.f); }
engine::Color accentGreen2(std::optional<float> a) { return c(225, 255, 164, a, 1.f); }
engine::Color orange(std::optional<float> a) { return c(231, 115, 44, a, 1.f); }
engine::Color white(std::optional<float> a) { return c(255, 255, 255, a, 1.f); }
engine::Color black(std::optional<float> a) { return c(0, 0, 0, a, 1.f); }
engine::Color blackOverlay(std::optional<float> a) { return c(0, 0, 0, a, 0.7f); }
// Passing nullopt makes the fallback the alpha in every call.
engine::Color transparent() { return c(255, 255, 255, std::nullopt, 0.01f); }

}  // namespace ColorUtils
}  // namespace game
