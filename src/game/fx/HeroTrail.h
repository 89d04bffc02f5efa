#pragma once

#include <array>

#include "engine/Color.h"
#include "engine/Events.h"
#include "engine/Tracked.h"
#include "game/core/FPSManager.h"
#include "game/core/ViewGroup.h"

namespace engine {
class DisplayObject;
class Ribbon;
}  // namespace engine

namespace game {

// One continuous band of light behind the playing hero: where the hero has been over the last
// 0.4 seconds, scrolled with the world, narrowing and fading towards its end, a soft glow
// with a bright core. It draws no random number, reads the hero's display object and nothing
// else, and once made allocates nothing.
class HeroTrail : public ViewGroup, public FrameListener {
public:
    static constexpr int KNOTS = 32;          // frames of history at most
    static constexpr float LIFE = 0.4f;       // seconds a point of the band lasts
    static constexpr float GLOW_HALF_WIDTH = 13.f, CORE_HALF_WIDTH = 3.6f;
    static constexpr float GLOW_ALPHA = 0.6f, CORE_ALPHA = 0.9f;

    ~HeroTrail() override;

    // Two ribbons in this group, registered with the frame ticker for good.
    void onCreate(const Options& options) override;
    // The band starts from this object's origin from now on; null lets it fade where it is.
    void follow(engine::DisplayObject* target);
    // The hero's colour adds light; black (hero colours turned off) draws a dark band instead.
    void setColor(engine::Color c);
    // Forgets where the hero was: no band until it moves.
    void clear();
    int points() const { return count_; }

    // Scrolls with the world, as every world object does.
    void onUpdate(float dt) override;
    // Ages the points, takes the hero's place as the newest one and lays out the ribbons.
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;
    void preDestroy() override;

private:
    struct Trace {
        float x = 0.f, y = 0.f, age = 0.f;
    };
    void layout();
    std::array<Trace, KNOTS> trace_{};  // newest first
    int count_ = 0;
    engine::Weak<engine::DisplayObject> target_;
    engine::Ribbon* glow_ = nullptr;
    engine::Ribbon* core_ = nullptr;
    bool ticking_ = false;
};

}  // namespace game
