#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Group.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"

namespace game {

// The visual properties the display-object factory applies. `scale` sets both scales unless
// xScale or yScale is given; `w`/`h` (or `size`) size rectangles and scale sprites.
struct Props {
    std::string frameName;
    std::optional<float> w, h, size;
    std::optional<float> scale, xScale, yScale;
    std::optional<float> alpha, rotation, anchorX, anchorY, width, height;
    std::optional<bool> isVisible;
    std::optional<engine::Paint> fill;
    std::optional<engine::Color> stroke;
    std::optional<float> strokeWidth;
    float cornerRadius = 0.f;
    // Sprites.
    std::string sequence;
    int frameNum = 0;
    bool autoPlay = true;
};

// The game's display-object factory and delayed call. Objects made with no group go to the
// top level of the scene graph; adding their view to a parent later moves them.
namespace Display {

engine::Group* newGroup(engine::Group* group);
// An image of an atlas frame (props.frameName) of the atlas image at `path`, or, without a
// frame name, the plain image file at `path` at its own size.
engine::Image* newImage(engine::Group* group, float x, float y, const std::string& path, const Props& props);
// A rectangle (w × h, or size × size, default 40 × 40), rounded when cornerRadius > 0.
engine::Rect* newRect(engine::Group* group, float x, float y, const Props& props);
// An animated sprite playing sequences of atlas frames.
engine::Sprite* newSprite(engine::Group* group, float x, float y, const std::string& path,
                          const std::vector<engine::Sequence>& sequences, const Props& props);
engine::Text* newText(engine::Group* group, const std::string& text, float x, float y, const engine::TextStyle& style,
                      engine::Color fill = engine::Color{});

// Applies the props to an object (what the factory does after placing it).
void apply(engine::DisplayObject& obj, const Props& props);

}  // namespace Display

}  // namespace game
