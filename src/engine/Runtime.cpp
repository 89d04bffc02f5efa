/*
 * Drives the game one frame at a time: frame() moves the clock, then runs frame listeners,
 * steppers, queued input, timers, tweens and sprites, in that order. Posted touches and keys wait
 * in a queue for the next frame, while suspend and resume act at once. The listener lists share
 * one scheme: a removal empties the slot and a sweep after the dispatch drops it, so the positions
 * a running loop counts on do not shift.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Shapes.h"
#include "engine/Trace.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;

// The handle is the counter's value before it moves on, so handles within a list are not reused.
// The callable sits in a shared_ptr, which lets a dispatch hold it while the list changes.
template <class L, class F>
int addListener(L& l, F fn) {
    using Fn = typename decltype(l.items)::value_type::second_type::element_type;
    l.items.emplace_back(l.next, std::make_shared<Fn>(std::move(fn)));
    return l.next++;
}

// Removal clears the slot so a dispatch in progress skips it; empty slots are swept later.
template <class L>
void removeListener(L& l, int handle) {
    for (auto& [h, fn] : l.items)
        if (h == handle) fn.reset();
}

template <class L>
void sweep(L& l) {
    l.items.erase(std::remove_if(l.items.begin(), l.items.end(), [](const auto& p) { return !p.second; }),
                  l.items.end());
}
}  // namespace

Runtime::Runtime(PlatformInfo platform, int fps)
    : platform_(std::move(platform)), fps_(fps > 0 ? fps : 60), stage_(std::make_unique<Stage>()) {
    touch_ = std::make_unique<TouchDispatcher>(*stage_);
    // Runtimes nest: a second one takes over current() and its destructor hands the place back,
    // which relies on the inner one ending first.
    previous_ = gCurrent;
    gCurrent = this;
    input_.reserve(16);
    inputScratch_.reserve(16);
}

Runtime::~Runtime() {
    // The scene graph goes before the timers and tweens that may refer to it.
    stage_->clear();
    // Comes after the clear, so that code run by dying display objects can still reach current().
    if (gCurrent == this) gCurrent = previous_;
}

namespace {
// Reaching the runtime before one is made (or after it is gone) is a programming error that
// would otherwise read through a null pointer in a Release build.
[[noreturn]] void noRuntime() {
    std::fputs("umbrawood: no engine::Runtime is alive: make one (as app::Simulator and the test "
               "fixtures do) before the game's code runs, and keep it alive while it runs\n",
               stderr);
    std::abort();
}
}  // namespace

Runtime& Runtime::current() {
    if (!gCurrent) noRuntime();
    return *gCurrent;
}

bool Runtime::exists() { return gCurrent != nullptr; }

TimerId Runtime::performWithDelay(double delayMs, std::function<void(int)> fn, int iterations) {
    return timers_.after(now_, delayMs, std::move(fn), iterations);
}

TimerId Runtime::performWithDelay(double delayMs, std::function<void()> fn) {
    return timers_.once(now_, delayMs, std::move(fn));
}

int Runtime::addFrameListener(FrameListener fn) { return addListener(frameListeners_, std::move(fn)); }
void Runtime::removeFrameListener(int handle) { removeListener(frameListeners_, handle); }
// Adding the same stepper twice keeps one entry, so it steps once a frame. The pointer is not
// owned: it must be removed before its object is destroyed.
void Runtime::addStepper(Stepper* s) {
    if (std::find(steppers_.begin(), steppers_.end(), s) == steppers_.end()) steppers_.push_back(s);
}
void Runtime::removeStepper(Stepper* s) { steppers_.erase(std::remove(steppers_.begin(), steppers_.end(), s), steppers_.end()); }
int Runtime::addKeyListener(std::function<bool(const KeyEvent&)> fn) { return addListener(keyListeners_, std::move(fn)); }
void Runtime::removeKeyListener(int handle) { removeListener(keyListeners_, handle); }
int Runtime::addSystemListener(SystemListener fn) { return addListener(systemListeners_, std::move(fn)); }
void Runtime::removeSystemListener(int handle) { removeListener(systemListeners_, handle); }

void Runtime::postTouch(TouchPhase phase, float x, float y, int id) {
    input_.push_back(Input{false, phase, x, y, id, {}, {}});
    // Input posted by a handler during delivery is queued without being reported to onInput.
    if (onInput && !dispatchingInput_) {
        InputEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.id = id;
        onInput(e);
    }
}

void Runtime::postKey(const std::string& keyName, KeyPhase phase) {
    input_.push_back(Input{true, TouchPhase::Began, 0.f, 0.f, 0, keyName, phase});
    if (onInput && !dispatchingInput_) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = keyName;
        e.keyPhase = phase;
        onInput(e);
    }
}

void Runtime::post(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            postTouch(e.phase, e.x, e.y, e.id);
            break;
        case InputEvent::Kind::Key:
            postKey(e.key, e.keyPhase);
            break;
        case InputEvent::Kind::Suspend:
            suspend();
            break;
        case InputEvent::Kind::Resume:
            resume();
            break;
    }
}

void Runtime::frame(double nowMs) {
    if (suspended_) return;
    double dt = nowMs - now_;
    // A clock that steps back, say from 520 to 500, gives dt 0, but now_ still takes 500.
    if (dt < 0) dt = 0;
    now_ = nowMs;
    ++frame_;
    frameEvent_.time = now_;
    frameEvent_.frame = frame_;

    // Listeners added during the frame wait for the next one.
    const size_t nListeners = frameListeners_.items.size();
    for (size_t i = 0; i < nListeners; ++i) {
        // The copied shared_ptr keeps the callable alive if it removes itself, or if an addition
        // moves the list's storage.
        if (auto fn = frameListeners_.items[i].second) (*fn)(frameEvent_);
    }
    sweep(frameListeners_);

    // The size is read again on each pass, so a stepper added by another one's step also runs in
    // this frame.
    for (size_t i = 0; i < steppers_.size(); ++i) steppers_[i]->step(dt);

    if (!input_.empty()) {
        // Handlers may post more input during the loop; after the swap it goes to the other vector
        // and waits for the next frame.
        inputScratch_.swap(input_);
        dispatchingInput_ = true;
        for (const Input& in : inputScratch_) {
            if (in.isKey) dispatchKey(KeyEvent{in.keyName, in.keyPhase});
            else touch_->dispatch(in.phase, in.x, in.y, in.id, now_);
        }
        dispatchingInput_ = false;
        inputScratch_.clear();
    }

    timers_.advance(now_);
    tweens_.advance(now_);
    Sprite::advanceAll(dt);
}

void Runtime::dispatchKey(const KeyEvent& ev) {
    bool handled = false;
    // Newest first: the screen on top registered last, and a key it takes goes no further.
    for (size_t i = keyListeners_.items.size(); i-- > 0 && !handled;) {
        if (auto fn = keyListeners_.items[i].second) handled = (*fn)(ev);
    }
    sweep(keyListeners_);
    // Told of handled and unhandled keys alike, before any exit request. An unhandled back key
    // asks to exit on Up, not on Down.
    if (onKeyDispatched) onKeyDispatched(ev, handled);
    // A phone's back key leaves the app unless the app takes it.
    if (!handled && ev.keyName == "back" && ev.phase == KeyPhase::Up) requestExit();
}

void Runtime::dispatchSystem(SystemEventType t) {
    SystemEvent ev{t};
    const size_t n = systemListeners_.items.size();
    for (size_t i = 0; i < n; ++i) {
        if (auto fn = systemListeners_.items[i].second) (*fn)(ev);
    }
    sweep(systemListeners_);
}

void Runtime::start() { dispatchSystem(SystemEventType::ApplicationStart); }

void Runtime::suspend() {
    if (suspended_) return;
    if (onInput) {
        InputEvent e;
        e.kind = InputEvent::Kind::Suspend;
        onInput(e);
    }
    dispatchSystem(SystemEventType::ApplicationSuspend);
    // Set last, so the listeners run before the state changes. From here frame() returns at once,
    // leaving the clock and the queued input as they are.
    suspended_ = true;
}

void Runtime::resume() {
    if (!suspended_) return;
    if (onInput) {
        InputEvent e;
        e.kind = InputEvent::Kind::Resume;
        onInput(e);
    }
    suspended_ = false;
    dispatchSystem(SystemEventType::ApplicationResume);
}

void Runtime::sendExit() { dispatchSystem(SystemEventType::ApplicationExit); }

bool Runtime::openURL(const std::string& url) {
    if (url.empty()) return false;
    Trace::emit("url", {{"url", url}});
    // With no opener set, a non-empty link counts as opened.
    return urlOpener ? urlOpener(url) : true;
}

}  // namespace engine
