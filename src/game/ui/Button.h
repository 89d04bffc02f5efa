#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Events.h"
#include "game/core/View.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SoundManager;

// Who hears of a press: the event's phase is "ended" and its target the control's display
// object, whose owner is the control.
using ButtonListener = std::function<void(engine::TouchEvent&)>;

// A control's listener that calls act on view, unless the view has gone by the time the press
// lands (the control bounces first). Each control has its own, so none is told apart by its id.
template <class V>
ButtonListener calls(V* view, void (V::*act)()) {
    engine::Weak<V> self = engine::weak(view);
    return [self, act](engine::TouchEvent&) {
        if (V* v = self.get()) (v->*act)();
    };
}

// The shared feel of the game's controls: a press clicks, the control bounces (320 ms), and only
// then is the listener told; presses during the bounce are swallowed.
class ButtonPress {
public:
    bool animating = false;
    ButtonListener touchListener;
    // Handles one touch event of the control, clicking on sound; every phase is consumed.
    bool handle(engine::TouchEvent& event, engine::DisplayObject* target, SoundManager& sound);
};

// An atlas icon button, optionally with a larger invisible touch area around it.
class Button : public View {
public:
    struct Opts : Options {
        ButtonListener onTouch;
        std::optional<float> touchSize, touchSizeW, touchSizeH;
    };
    ButtonPress press;
    engine::Image* content = nullptr;

    void onCreate(const Options& options) override;
    bool touch(engine::TouchEvent& event);
};

// A text button.
class ButtonText : public ViewGroup {
public:
    struct Opts : Options {
        ButtonListener onTouch;
        std::optional<float> touchSize, touchSizeW, touchSizeH;
        std::string text = "Lorem Ipsum";
        std::string font;  // the default font when empty
        float fontSize = 14;
        std::optional<engine::Color> color;  // the palette's accent by default
    };
    ButtonPress press;
    engine::Text* btnText = nullptr;

    void onCreate(const Options& options) override;
    bool touch(engine::TouchEvent& event);
    void postDestroy() override { btnText = nullptr; }
};

// A two-frame check box: taps flip it, then it bounces and tells the listener.
class ButtonToggle : public View {
public:
    struct Opts : Options {
        ButtonListener onTouch;
        int frameOff = 0, frameOn = 0;  // atlas frame indices
        bool initialSwitchState = false;
    };
    ButtonPress press;

    void onCreate(const Options& options) override;
    bool tap(engine::TouchEvent& event);
    bool isOn() const { return on_; }

private:
    void show();
    bool on_ = false;
    int frameOff_ = 0, frameOn_ = 0;
};

}  // namespace game
