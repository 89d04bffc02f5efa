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

// One hero of the hero-selection strip: its name, its blinking figure below, and a check mark
// under the hero that plays. x = 0 is the item's centre line, y = 0 the top of its name.
class ShopItem : public ViewGroup {
public:
    static constexpr float NAME_SIZE = 16.f;
    static constexpr float FIGURE_BOTTOM = 85.f;
    static constexpr float MARK_Y = 100.f;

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
