#pragma once

#include <optional>
#include <string>

#include "game/core/ViewGroup.h"

namespace engine {
class Image;
}

namespace game {

// A hero's drawing: its body with its eyes over it, the eyes blinking every 2 to 2.5 s.
class Character : public ViewGroup {
public:
    struct Opts : Options {
        std::optional<float> scale;
    };

    engine::Image* hero = nullptr;
    engine::Image* eyes = nullptr;
    bool blinking = false;

    void onCreate(const Options& options) override;
    void startBlink();
    void stopBlink();
    void blink();
    void postDestroy() override;
    // "hero_03" gives "eyes_03".
    static std::string eyesFrameOf(const std::string& heroFrame);
};

}  // namespace game
