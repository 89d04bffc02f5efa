/*
 * Translates SDL events into touches, keys and suspend or resume calls on the runtime. The window
 * loop passes events to handle(), which deals with pointers itself, sends keys, window changes and
 * controller arrivals to helpers, and returns an action for what the window must do. Pointer
 * positions go through a mapping refreshed by setWindowSize(), so a size has to be set before the
 * first pointer event. A few flags carry state between events: whether the button is held, and
 * whether a click is merely the one that focused the window.
 */
#include "engine/sdl/SdlInput.h"

#include <cctype>
#include <string>

#include "engine/Runtime.h"

namespace engine::sdl {

namespace {

void suspend(Runtime& rt) {
    // Focus loss and minimising often come together; the game hears of it once.
    if (!rt.suspended()) rt.suspend();
}

void resume(Runtime& rt) {
    if (rt.suspended()) rt.resume();
}

}  // namespace

// Closes the controllers still plugged in; those removed earlier were closed and erased at that
// time.
SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// The cases give the d-pad and B the names that handleKey() gives the arrow keys and Escape, so
// the game need not tell the devices apart.
std::string SdlInput::controllerKeyName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        case SDL_CONTROLLER_BUTTON_B:
            return "back";
        default:
            break;
    }
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    // A button SDL has no name for gives an empty string, which handle() takes as nothing to post.
    return name ? std::string("gamepad ") + name : std::string();
}

void SdlInput::handleControllerDevice(const SDL_ControllerDeviceEvent& d) {
    if (d.type == SDL_CONTROLLERDEVICEADDED) {
        // Added carries the device index; everything after it the instance id.
        SDL_GameController* c = SDL_GameControllerOpen(d.which);
        if (!c) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // The same controller can be announced twice. SDL counts opens, so closing here gives back
        // only the extra one and the stored handle stays usable.
        if (controllers_.count(id)) {
            SDL_GameControllerClose(c);
            return;
        }
        controllers_[id] = c;
    } else if (d.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = controllers_.find(d.which);
        if (it == controllers_.end()) return;
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
}

// The raw size is kept beside the mapping because finger positions arrive as fractions of the
// window.
void SdlInput::setWindowSize(int w, int h) {
    windowW_ = w;
    windowH_ = h;
    mapping_ = ContentMapping::fit(display_, w, h);
}

SdlInput::Action SdlInput::handle(const SDL_Event& e, Runtime& rt) {
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = e.button;
            // Leaving the switch here still returns Action::None; the event is simply not passed
            // on.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                // Time stamps are in milliseconds: with the focus at 1000, a press at 1200 is
                // swallowed (200 <= 250) and one at 1300 goes to the game.
                bool focusing = focusJustGained_ && b.timestamp - focusGainedAt_ <= kFocusClickMs;
                // The first left press uses the flag up whether or not it is swallowed, so a quick
                // second click gets through.
                focusJustGained_ = false;
                if (focusing) {
                    // mouseHeld_ stays false for a swallowed press, so dragging before its release
                    // posts no moves either.
                    swallowRelease_ = true;
                    break;
                }
            } else if (swallowRelease_) {
                swallowRelease_ = false;
                break;
            }
            if (down == mouseHeld_) break;  // a release whose press went elsewhere, or a double press
            mouseHeld_ = down;
            rt.postTouch(down ? TouchPhase::Began : TouchPhase::Ended,
                         mapping_.toContentX(static_cast<float>(b.x)),
                         mapping_.toContentY(static_cast<float>(b.y)), 0);
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = e.motion;
            // Hovering is not a touch; moves count only between a posted press and its release.
            if (m.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            rt.postTouch(TouchPhase::Moved, mapping_.toContentX(static_cast<float>(m.x)),
                         mapping_.toContentY(static_cast<float>(m.y)), 0);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            // Touchpads report fingers too, in pad coordinates; only a screen's fingers are touches.
            SDL_TouchDeviceType type = SDL_GetTouchDeviceType(f.touchId);
            if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
                break;
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // SDL gives fingers as fractions from 0 to 1: 0.5 in a window 800 wide is 400, which
            // then maps to content like a mouse position. The id is shifted by one because 0 is
            // the mouse's.
            rt.postTouch(phase, mapping_.toContentX(f.x * static_cast<float>(windowW_)),
                         mapping_.toContentY(f.y * static_cast<float>(windowH_)),
                         1 + static_cast<int>(f.fingerId));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_F11) {
                // Repeats are left out so that holding F11 switches once; its releases and repeats
                // are kept from the game as well.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) return Action::ToggleFullscreen;
                break;
            }
            handleKey(e.key, rt);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window, rt);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            handleControllerDevice(e.cdevice);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            std::string name = controllerKeyName(e.cbutton.button);
            if (!name.empty())
                rt.postKey(name, e.type == SDL_CONTROLLERBUTTONDOWN ? KeyPhase::Down : KeyPhase::Up);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            suspend(rt);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            resume(rt);
            break;
        default:
            break;
    }
    return Action::None;
}

// Sends a press and its release under the same name, so the game can pair them.
void SdlInput::handleKey(const SDL_KeyboardEvent& k, Runtime& rt) {
    // A phone's keys do not repeat into the game; a held key is one press.
    if (k.repeat) return;
    bool down = k.type == SDL_KEYDOWN;
    SDL_Keycode sym = k.keysym.sym;
    const KeyPhase phase = down ? KeyPhase::Down : KeyPhase::Up;
    if (sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_AC_BACK) {
        rt.postKey("back", phase);
        return;
    }
    std::string name = SDL_GetKeyName(sym);
    // SDL returns an empty name for a key it does not know, and such a key is dropped.
    if (name.empty()) return;
    // "Left Shift" becomes "left shift". The cast to unsigned char matters for names beyond ASCII,
    // since tolower() is undefined for negative values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rt.postKey(name, phase);
}

void SdlInput::handleWindow(const SDL_WindowEvent& w, Runtime& rt) {
    switch (w.event) {
        // Sent for resizes by the user and by the program alike, so the mapping follows both.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(w.data1, w.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            suspend(rt);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Starts the time in which a press counts as the focusing click; handle() compares the
            // press's own stamp with this one.
            focusJustGained_ = true;
            focusGainedAt_ = w.timestamp;
            resume(rt);
            break;
        // May arrive along with the focus event; resume() does nothing when the runtime is already
        // running.
        case SDL_WINDOWEVENT_RESTORED:
            resume(rt);
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
