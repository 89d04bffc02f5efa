#pragma once

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Tracked.h"

namespace engine {
class DisplayObject;
class Group;
class Rect;
class Runtime;
class SceneManager;
}  // namespace engine

namespace game {

// The keyboard's and a game controller's way through the game's screens, for players without a
// mouse or a touch screen. It listens to the runtime's keys, after the window turned them into
// names (a controller's d-pad into the arrows' names, its A into "gamepad a", Start into
// "gamepad start", B into "back"):
//
// - "up", "down", "left", "right": move a visible ring to the nearest control that way (the
//   first press shows it on the control nearest the screen's centre). Controls are the display
//   objects marked focusable that are shown, on screen, and that a finger pressed at their
//   centre would reach, so a modal overlay's controls are the only ones while it is up.
// - "return", "keypad enter", and "gamepad a" away from play: press the focused control, as a
//   finger pressed and lifted at its centre; with no ring yet, show it first.
// - "space" always, and "gamepad a" during play (the play scene with no overlay): the finger,
//   pressed at the centre of the screen while the key is held.
//
// The ring follows its control every frame and goes when the control can no longer be reached
// (its screen went, or an overlay came over it). Nothing of it exists until a key asks for it,
// so mouse players never see it and runs without these keys are the same as before.
class ControlFocus {
public:
    // Touch ids of the presses it makes; the window's mouse and fingers use 0 and up.
    static constexpr int kFingerTouchId = 100, kPressTouchId = 101;

    ControlFocus(engine::Runtime& rt, engine::SceneManager& scenes, std::string playScene);
    ~ControlFocus();
    ControlFocus(const ControlFocus&) = delete;
    ControlFocus& operator=(const ControlFocus&) = delete;

    // The control the ring is on, or null when it is not shown.
    engine::DisplayObject* focused() const;
    // The controls that can be focused now, in the order they are drawn.
    std::vector<engine::DisplayObject*> controls() const;

private:
    bool onKey(const engine::KeyEvent& e);
    void onFrame();
    bool inPlay() const;
    void move(float dx, float dy);
    void press();
    void show(engine::DisplayObject* control);
    void hide();
    bool reachable(engine::DisplayObject* control) const;
    engine::DisplayObject* nearestToCentre() const;
    void collect(engine::DisplayObject* obj, std::vector<engine::DisplayObject*>& out) const;

    engine::Runtime& rt_;
    engine::SceneManager& scenes_;
    std::string playScene_;
    int keyListener_ = 0, frameListener_ = 0;
    engine::Weak<engine::DisplayObject> focused_;
    engine::Weak<engine::DisplayObject> ring_;
    bool fingerHeld_ = false;
    // "gamepad a" went down as the finger: its release lifts the finger even if play ended.
    bool padFinger_ = false;
};

}  // namespace game
