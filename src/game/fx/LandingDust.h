#pragma once

#include <array>

#include "engine/Color.h"
#include "engine/Events.h"
#include "game/core/FPSManager.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Image;
}

namespace game {

// The puff of dust a landing kicks up: a few soft clouds that burst out sideways along the
// ground from under the hero, rise a little, swell and fade in under half a second. They lie
// in the world and scroll with it. The clouds are made once and reused, their paths come from
// a fixed table (no random number is drawn), and a puff allocates nothing.
class LandingDust : public ViewGroup, public FrameListener {
public:
    static constexpr int PUFFS = 8;
    static constexpr float LIFE = 0.45f;  // seconds

    ~LandingDust() override;

    void onCreate(const Options& options) override;
    // A puff at (x, y) of this group, the ground under the hero; strength 0 to 1 (how hard the
    // landing was) sets how far and how big. A puff still out starts again from there.
    void play(float x, float y, float strength, engine::Color color);
    // Hides every cloud at once.
    void clear();
    bool playing() const { return age_ < LIFE; }

    void onUpdate(float dt) override;
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void preDestroy() override;

private:
    struct Puff {
        engine::Image* image = nullptr;
        float vx = 0.f, vy = 0.f, scale = 1.f;
    };
    std::array<Puff, PUFFS> puffs_{};
    float age_ = LIFE;
    float strength_ = 0.f;
    bool ticking_ = false;
};

}  // namespace game
