#pragma once

#include <functional>
#include <string>

#include "engine/Group.h"
#include "engine/Shapes.h"

namespace game {

// Small building blocks shared by the simpler screens: a dimmed backdrop, a title, a labelled
// button that reports a tap.
namespace ScreenKit {
engine::Rect* dim(engine::Group* g, float alpha = 0.75f);
engine::Text* title(engine::Group* g, const std::string& text, float y);
engine::Text* label(engine::Group* g, const std::string& text, float x, float y, float size);
// A text button over a rounded plate; fn runs on a tap.
engine::Group* textButton(engine::Group* g, const std::string& text, float x, float y, std::function<void()> fn,
                          float w = 150.f, float h = 40.f);
}  // namespace ScreenKit

}  // namespace game
