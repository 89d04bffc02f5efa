#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {
class DisplayObject;
class Text;
}  // namespace engine

namespace app {

// What a screenshot shows, beside its pixels: every text on screen and every control a finger
// can press, for tools that judge a screen's legibility or find their way through the menus.
struct ScreenLayers {
    struct TextEntry {
        engine::Text* text = nullptr;
        float x = 0.f, y = 0.f, w = 0.f, h = 0.f;  // content bounds
        float size = 0.f;                          // font size in content units
        engine::Color color{};                     // fill times the tints above, alpha included
        bool control = false;                      // it or a near ancestor takes touches
    };
    struct ControlEntry {
        std::string id;
        float x = 0.f, y = 0.f;  // centre in content units
    };
    std::vector<TextEntry> texts;
    std::vector<ControlEntry> controls;

    // Walks the display tree from root; hidden and fully transparent objects are left out.
    static ScreenLayers collect(engine::DisplayObject& root);
    // The layers as JSON, with the content-to-pixel mapping (pixel = content × scale + offset)
    // of the screenshot they go with.
    std::string toJson(float scale, float offsetX, float offsetY) const;
};

}  // namespace app
