#include "game/fx/CaveGrade.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace game {

namespace {

struct Key {
    float level;
    engine::Color light;
};
constexpr Key kKeys[] = {
    {1.f, {0.50f, 0.80f, 1.00f, 1.f}},   // cold water-light
    {6.f, {0.55f, 1.00f, 0.62f, 1.f}},   // moss
    {11.f, {1.00f, 0.72f, 0.42f, 1.f}},  // embers
    {16.f, {0.78f, 0.55f, 1.00f, 1.f}},  // violet deep
};
// How much of the way to its target the light goes each frame.
constexpr float kEase = 0.025f;
// The far background and each tree row as a share of the light: the back row stands in mist,
// the front one is nearly black.
constexpr float kDepth = 0.07f;
constexpr float kRows[] = {0.42f, 0.26f, 0.13f};

engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

}  // namespace

engine::Color CaveGrade::at(float level) {
    if (level <= kKeys[0].level) return kKeys[0].light;
    for (size_t i = 1; i < std::size(kKeys); ++i)
        if (level <= kKeys[i].level)
            return mix(kKeys[i - 1].light, kKeys[i].light,
                       (level - kKeys[i - 1].level) / (kKeys[i].level - kKeys[i - 1].level));
    return kKeys[std::size(kKeys) - 1].light;
}

engine::Color CaveGrade::depth(engine::Color light) {
    return {light.r * kDepth, light.g * kDepth, light.b * kDepth, 1.f};
}

engine::Color CaveGrade::treeRow(engine::Color light, int row) {
    float k = kRows[std::clamp(row, 0, static_cast<int>(std::size(kRows)) - 1)];
    return {light.r * k, light.g * k, light.b * k, 1.f};
}

void CaveGrade::aim(float level) { target_ = at(level); }

void CaveGrade::reset(float level) { light_ = target_ = at(level); }

bool CaveGrade::step() {
    if (light_ == target_) return false;
    light_ = mix(light_, target_, kEase);
    if (std::abs(light_.r - target_.r) + std::abs(light_.g - target_.g) + std::abs(light_.b - target_.b) < 0.002f)
        light_ = target_;
    return true;
}

}  // namespace game
