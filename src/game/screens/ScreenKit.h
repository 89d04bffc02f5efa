#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/Group.h"
#include "engine/Shapes.h"

namespace game {

class ViewGroup;
class BgGlare;
class TitleLeaf;
class Button;

// Small building blocks shared by the menu screens: the backdrop glare and title leaf every
// overlay opens with, centred texts, icon buttons, and the entrance moves they share.
namespace ScreenKit {
// The backdrop glare as the parent's next child.
BgGlare* backdrop(ViewGroup* parent);
// A title leaf of the frame at (CENTER_X, TOP + half its height + margin).
TitleLeaf* titleLeaf(ViewGroup* parent, const std::string& frame, float margin);
// A centred text in the font (a FontManager name) at (x, y); wrapWidth 0 keeps it on one line.
engine::Text* text(engine::Group* g, const std::string& text, const std::string& font, float size,
                   engine::Color fill, float x, float y, float wrapWidth = 0.f);
// A screen title in the default font at size 50, its centre `gap` below the bottom of `above`
// (so a negative gap tucks it under the leaf).
engine::Text* screenTitle(engine::Group* g, const std::string& text, const engine::DisplayObject* above,
                          float gap, engine::Color fill);
// Shows the title at size 50, or smaller when that would not fit the title room.
void fitTitle(engine::Text* t, const std::string& title);
// The width a screen title may take: 85 % of the screen's, so it reads as a title, not a border.
float titleRoom();
// The colour of screen titles: pale leaf green, bright against the dark backdrop.
engine::Color titleColor();
// An atlas icon button at (x, y), its display object named after the id; touchSize enlarges its
// touch area to a square.
Button* iconButton(ViewGroup* parent, const std::string& id, const std::string& frame, float x, float y,
                   float alpha, std::optional<float> touchSize,
                   std::function<void(engine::TouchEvent&)> onTouch);

// The bottom edge of an object in its parent's coordinates, and its vertical centre.
float bottomOf(const engine::DisplayObject* o);

// Entrance moves. The backdrop dims to alpha 0.005 at once and returns to the alpha it had
// after `delay`, over the tween facility's default time.
void dimAndReturn(engine::DisplayObject* backdrop, double delay = 250.0);
// From alpha 0 back to the present alpha after `delay`, over the default time.
void fromTransparent(engine::DisplayObject* o, double delay);
// From alpha 0 and 50 units lower back to the present place and alpha.
void riseIn(engine::DisplayObject* o, double delay, double time = 350.0, std::function<void()> done = {});
}  // namespace ScreenKit

}  // namespace game
