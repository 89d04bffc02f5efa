#pragma once

#include "engine/Events.h"
#include "engine/Stroke.h"
#include "engine/physics/Physics.h"
#include "game/core/ViewGroup.h"
#include "game/level/Block.h"
#include "game/core/FPSManager.h"

namespace engine {
class Rect;
class Sprite;
}  // namespace engine

namespace game {

// A spider on a thread from the top of the content area, a creature: touching its sprite costs
// the hero energy once per placement; the thread has no body. It starts at the bottom end of
// its thread (3 sprite heights below its placed y), climbs to the top in 2 seconds, waits
// 1 second, lets itself down in 2 seconds, waits 1 second, and so on. The climbing runs on the
// frame ticker, so it goes on while the world is paused.
//
// The thread and the sprite live in the display group of the spider's parent (the content
// layer), not in the spider's own group, which stays empty; both have the spider as owner.
// Pooled: preRecycle leaves it paused, hidden (its group, thread and sprite), parked at
// x = WIDTH + 200, not climbing and its body inactive; resume clears hit, shows it and
// reactivates the body.
class Spider : public ViewGroup, public Placeable, public FrameListener {
public:
    // A silk thread the cave's light falls on: thick and pale enough to be seen at a glance.
    static constexpr float THREAD_WIDTH = 1.4f;
    static constexpr float CLIMB_DURATION = 2.f;
    static constexpr float PAUSE_SECONDS = 1.f;  // at each end of the thread
    static constexpr float THREAD_BELOW = 3.f;   // sprite heights below the placed y
    static constexpr float CRAWL_MS = 400.f;     // one pass of the four frames

    engine::Rect* string = nullptr;  // the thread, anchored at its top
    engine::Sprite* spider = nullptr;
    engine::PhysicsBody* body = nullptr;  // on the sprite
    float offset = 0.f;                   // recycle limit for the sprite's x
    float stringLong = 0.f;               // full thread length of this placement
    bool running = false;
    // The thread's length, eased inOutQuad; the pause is counted down on the frame ticker's
    // time, with no delayed call each turn.
    engine::Stroke runningAnimator{0.f, CLIMB_DURATION};

    ~Spider() override;

    // Thread, sprite and body at (0, 0) of the parent's group.
    void onCreate(const Options& options) override;
    // Thread and sprite at x; the thread hangs from y = 0 to 3 sprite heights below y.
    void setPosition(float x, float y) override;
    // Starts climbing, whatever the attribute.
    void setAttribute(int attribute) override;

    void startRun();
    // One frame of the climb: the thread's length, turned with a pause at either end.
    void run(float dt);
    void stop();
    // Scrolls thread and sprite; asks to be recycled once the sprite is past offset.
    void onUpdate(float dt) override;
    void onEnterFrame(const engine::FrameEvent& event, float dt) override;

    void resume() override;
    void preRecycle() override;
    void preDestroy() override;
    void displayObjectDeleted(engine::DisplayObject* obj) override;

private:
    void removePieces();
    bool ticking_ = false;
};

}  // namespace game
