#pragma once

#include <functional>
#include <string>

#include "engine/Events.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Character;

// One hero of the hero-selection strip: its blinking figure, its name below it, and a check
// mark under the hero that plays. x = 0 is the item's centre line, y = 0 the strip's top.
// Flames, horns, crowns and bows reach up from the ball, so the name stands under the figure,
// where nothing of it reaches, and the figure's tallest art (Fiir's flames) stays inside the
// strip.
class ShopItem : public ViewGroup {
public:
    static constexpr float NAME_SIZE = 16.f;
    static constexpr float FIGURE_Y = 54.f;  // the centre of the figure's image
    static constexpr float NAME_TOP = 106.f;
    static constexpr float MARK_Y = 142.f;

    struct Opts : Options {
        int index = 1;         // position in the strip, 1 to 10
        std::string itemName;  // the hero's name
        bool isPlaying = false;
        std::function<void(engine::TouchEvent&)> onItemTouch;
    };

    // The hero's key is the view's `id`.
    int index = 1;
    std::string itemName;
    bool isPlaying = false;
    engine::Image* playingMark = nullptr;
    engine::Text* nameText = nullptr;
    Character* figure = nullptr;
    // Hears taps on the item; the event's target is the item's group.
    std::function<void(engine::TouchEvent&)> touchHanlder;

    void onCreate(const Options& options) override;
    // The check mark shows when the item's hero plays.
    void show();
    void postDestroy() override;
};

}  // namespace game
