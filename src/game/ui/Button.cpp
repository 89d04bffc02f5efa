/*
 * Turns raw touches on three kinds of control into single, finished presses. Each onCreate builds
 * the display objects and hangs on the view an engine listener that reaches the control through a
 * weak reference. Events then go to ButtonPress::handle, which clicks, bounces the view and calls
 * the stored listener when the bounce ends. The animating flag ties these steps together: set at
 * the accepted press and cleared by the bounce's callback, it turns away whatever arrives in
 * between.
 */
#include "game/ui/Button.h"

#include "engine/Log.h"
#include "engine/Shapes.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/ui/FontManager.h"
#include "game/core/GameContext.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {
// Puts a logging listener in place of an empty one, so a control built without onTouch still
// clicks and bounces.
ButtonListener orLog(ButtonListener fn) {
    if (fn) return fn;
    return [](engine::TouchEvent&) { engine::Log::debug("Not implemented touch listener"); };
}

// A single size makes a square and wins over separate sides. With one side given the other is 40,
// so a width of 60 alone yields 60 by 40; with none the result is empty and no hit area is built.
std::optional<std::pair<float, float>> touchArea(std::optional<float> size, std::optional<float> w,
                                                 std::optional<float> h) {
    if (size) return std::make_pair(*size, *size);
    if (w || h) return std::make_pair(w.value_or(40.f), h.value_or(40.f));
    return std::nullopt;
}

// An invisible rectangle that still takes touches.
void hitArea(engine::Group* g, float w, float h) {
    Props p;
    p.w = w;
    p.h = h;
    p.fill = engine::Paint::solid(engine::Color{1, 1, 1, 0.005f});
    Display::newRect(g, 0, 0, p);
}
}  // namespace

bool ButtonPress::handle(engine::TouchEvent& event, engine::DisplayObject* target, SoundManager& sound) {
    if (event.phase != engine::TouchPhase::Ended) return true;
    // A press counts where it ends: a finger slid off the control does nothing.
    if (target && !target->hits({event.x, event.y}) && event.numTaps == 0) return true;
    if (animating) return true;
    animating = true;
    sound.playClick();
    // The event is borrowed from the caller and the listener runs about 320 ms later, so the
    // callback carries its own copy.
    engine::TouchEvent copy = event;
    copy.target = target;
    ButtonListener listener = touchListener;
    // Points into the control's own ButtonPress, so the callback must check alive before writing
    // through it.
    bool* flag = &animating;
    engine::Weak<engine::DisplayObject> alive = engine::weak(target);
    AnimationUtils::tapBounce(target, -0.07f, 80, [flag, alive, copy, listener]() mutable {
        if (!alive) return;  // the control went while it bounced
        *flag = false;
        if (listener) listener(copy);
    });
    return true;
}

void Button::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    press.touchListener = orLog(o.onTouch);
    auto area = touchArea(o.touchSize, o.touchSizeW, o.touchSizeH);
    // The image joins the hit rectangle in a group that becomes the view, so the listener and the
    // bounce act on both. The cast is unchecked: the view must be an engine::Image here.
    if (area && view) {
        engine::Group* g = Display::newGroup(nullptr);
        hitArea(g, area->first, area->second);
        content = static_cast<engine::Image*>(view);
        g->insert(content);
        content->setPosition(0, 0);
        g->anchorChildren = true;
        view = g;
    } else {
        content = dynamic_cast<engine::Image*>(view);
    }
    press.animating = false;
    engine::Weak<Button> self = engine::weak(this);
    if (view) view->focusable = true;
    if (view)
        view->touchListener = [self](engine::TouchEvent& e) {
            Button* b = self.get();
            return b ? b->touch(e) : false;
        };
}

bool Button::touch(engine::TouchEvent& event) { return press.handle(event, view, context().sound()); }

void ButtonText::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    auto area = touchArea(o.touchSize, o.touchSizeW, o.touchSizeH);
    if (area) hitArea(group(), area->first, area->second);
    engine::TextStyle s;
    s.font = FontManager::fontFile(o.font.empty() ? FontManager::getDefault() : o.font);
    s.size = o.fontSize;
    s.align = engine::TextStyle::Align::Center;
    btnText = Display::newText(group(), o.text, 0, 0, s, o.color.value_or(ColorUtils::accent()));
    group()->anchorChildren = true;
    press.animating = false;
    press.touchListener = orLog(o.onTouch);
    engine::Weak<ButtonText> self = engine::weak(this);
    view->focusable = true;
    view->touchListener = [self](engine::TouchEvent& e) {
        ButtonText* b = self.get();
        return b ? b->touch(e) : false;
    };
}

bool ButtonText::touch(engine::TouchEvent& event) { return press.handle(event, view, context().sound()); }

void ButtonToggle::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    frameOff_ = o.frameOff;
    frameOn_ = o.frameOn;
    on_ = o.initialSwitchState;
    engine::Group* g = Display::newGroup(nullptr);
    // show() relies on this image being the group's first child.
    g->add(std::make_unique<engine::Image>(sheetInfo, on_ ? frameOn_ : frameOff_));
    g->anchorChildren = true;
    view = g;
    press.touchListener = orLog(o.onTouch);
    press.animating = false;
    engine::Weak<ButtonToggle> self = engine::weak(this);
    view->focusable = true;
    view->tapListener = [self](engine::TouchEvent& e) {
        ButtonToggle* t = self.get();
        return t ? t->tap(e) : false;
    };
    view->touchListener = [](engine::TouchEvent&) { return true; };
}

void ButtonToggle::show() {
    auto* g = static_cast<engine::Group*>(view);
    if (g && g->numChildren() > 0) static_cast<engine::Image*>(g->child(0))->setFrame(on_ ? frameOn_ : frameOff_);
}

bool ButtonToggle::tap(engine::TouchEvent& event) {
    // The switch flips itself before the toggle hears of the tap.
    if (!press.animating) {
        // Skipped during a bounce, because handle drops that tap too and the listener would never
        // hear of the change. When it is told, isOn() already gives the new state.
        on_ = !on_;
        show();
    }
    // handle acts on ended touches only, so the tap is passed on as one.
    event.phase = engine::TouchPhase::Ended;
    return press.handle(event, view, context().sound());
}

}  // namespace game
