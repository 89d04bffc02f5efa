#pragma once

#include <string>
#include <vector>

#include "engine/Affine.h"
#include "engine/Color.h"

namespace engine {
class DisplayObject;
class Text;
}  // namespace engine

namespace app {

// What a screenshot shows, beside its pixels: every text on screen and every control a finger
// can press, for tools that judge a screen's legibility or find their way through the menus.
//
// The texts are told by screen, in drawing order: each scene of the scene manager's "scenes"
// layer, each overlay of its "overlays" layer, then each other object at the top of the stage
// (an alert, a service's stand-in screen). A screen is modal when something in it takes every
// touch over the whole content area (an overlay's blocker, an alert's dimmed backdrop): what
// lies under the top modal screen is not what the player is reading.
struct ScreenLayers {
    struct ScreenEntry {
        std::string name;  // the screen group's name, or its view's id
        bool modal = false;
    };
    struct TextEntry {
        engine::Text* text = nullptr;
        float x = 0.f, y = 0.f, w = 0.f, h = 0.f;  // content bounds
        float size = 0.f;                          // font size in content units
        engine::Color color{};                     // fill times the tints above, alpha included
        bool control = false;                      // it or a near ancestor takes touches
        int screen = 0;                            // index into screens
    };
    struct ControlEntry {
        std::string id;
        float x = 0.f, y = 0.f;  // centre in content units
    };
    std::vector<ScreenEntry> screens;
    std::vector<TextEntry> texts;
    std::vector<ControlEntry> controls;

    // Walks the display tree from the stage; hidden and fully transparent objects are left out.
    // area is the content area in content units, which a modal screen's touch catcher covers.
    static ScreenLayers collect(engine::DisplayObject& stage, const engine::Bounds& area);
    // The last modal screen's index, or -1 when none is.
    int topModal() const;
    // The layers as JSON, with the content-to-pixel mapping (pixel = content × scale + offset)
    // of the screenshot they go with.
    std::string toJson(float scale, float offsetX, float offsetY) const;
};

}  // namespace app
