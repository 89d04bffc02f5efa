#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "engine/Display.h"
#include "engine/sdl/ContentMapping.h"

namespace engine {
class Runtime;
}

namespace engine::sdl {

// Turns SDL events into the runtime's touches, keys and lifecycle calls, as a phone would
// deliver them. Window coordinates become content coordinates through the current letter-box
// of the window, which follows resizes.
//
// - Left mouse button: a touch with id 0 (press, drag while held, release). Mouse events that
//   SDL makes up from touches are ignored, so one finger is one touch.
// - Fingers on a touch screen: touches with id 1 + the finger's id.
// - Escape, Backspace, AC Back: the "back" key. Other keys: their lower-case SDL name
//   ("space", "return", "up", "p" ...); what they do is the game's. Key repeats are ignored.
// - Game controllers, plugged in before or while the game runs: the d-pad is the arrow keys
//   ("up", "down", "left", "right"), B is "back", A is "gamepad a", Start is "gamepad start",
//   every other button "gamepad " and SDL's name for it ("gamepad x", "gamepad leftshoulder").
// - Focus lost or minimised, or the app sent to the background: suspend; the reverse: resume.
//   The click that gives the window its focus back (a left press at most kFocusClickMs after
//   the focus came, by the events' own time stamps) only focuses it: neither it nor its
//   release reaches the game.
class SdlInput {
public:
    enum class Action { None, Quit, ToggleFullscreen };

    // A window manager delivers the focusing click right after the focus, well inside this.
    static constexpr Uint32 kFocusClickMs = 250;

    explicit SdlInput(const Display& display) : display_(display) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The key name a controller's button gives ("back" for B, "up" for the d-pad's up).
    static std::string controllerKeyName(int button);
    // Controllers open now.
    int controllers() const { return static_cast<int>(controllers_.size()); }

    // The window's size in window coordinates (what mouse events use).
    void setWindowSize(int w, int h);
    const ContentMapping& mapping() const { return mapping_; }

    // Delivers one event to the runtime; answers what the window itself must do (F11 and
    // quitting are not the game's).
    Action handle(const SDL_Event& e, Runtime& rt);

private:
    void handleKey(const SDL_KeyboardEvent& k, Runtime& rt);
    void handleWindow(const SDL_WindowEvent& w, Runtime& rt);
    void handleControllerDevice(const SDL_ControllerDeviceEvent& d);

    Display display_;
    ContentMapping mapping_;
    int windowW_ = 0, windowH_ = 0;
    bool mouseHeld_ = false;
    // The focus came back at focusGainedAt_ and no press has arrived since.
    bool focusJustGained_ = false;
    Uint32 focusGainedAt_ = 0;
    // The focusing click's press was swallowed; so is its release.
    bool swallowRelease_ = false;
    // Open controllers by their joystick instance id.
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine::sdl
