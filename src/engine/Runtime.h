#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Group.h"
#include "engine/Random.h"
#include "engine/Timers.h"
#include "engine/Touch.h"
#include "engine/Tweens.h"

namespace engine {

// The root of the scene graph, with the colour drawn behind everything.
class Stage : public Group {
public:
    Color background{0.f, 0.f, 0.f, 1.f};
};

// One thing that reached the game from outside, as it arrived: a touch, a key, or the
// application going to the background and coming back. What a replay holds.
struct InputEvent {
    enum class Kind { Touch, Key, Suspend, Resume };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    float x = 0.f, y = 0.f;
    int id = 0;
    std::string key;
    KeyPhase keyPhase = KeyPhase::Down;
};

// Who the game runs as, from the command line.
struct PlatformInfo {
    std::string platformName = "Android";
    std::string osVersion = "13";
    std::string store = "google";
};

// Something the runtime steps once per frame after the frame event (the physics world).
class Stepper {
public:
    virtual ~Stepper() = default;
    virtual void step(double dtMs) = 0;
};

// The one-threaded heart of the engine: the clock, the per-frame event, delayed calls, tweens,
// input, keys and the application lifecycle. Each frame runs, in order: the frame event, the
// steppers (physics), touches and keys that arrived since the last frame, delayed calls,
// tweens, sprite animations. While suspended it runs no frames and its clock holds.
//
// One runtime is current at a time (the one made last and still alive); the game's code reaches
// it through Runtime::current().
class Runtime {
public:
    explicit Runtime(PlatformInfo platform = {}, int fps = 60);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    // Milliseconds since start on the runtime's clock.
    double now() const { return now_; }
    int fps() const { return fps_; }
    long frameCount() const { return frame_; }
    const PlatformInfo& platform() const { return platform_; }

    Stage& stage() { return *stage_; }
    // The device and its letter-boxed content area.
    Display display;
    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }
    TouchDispatcher& touch() { return *touch_; }
    Random& random() { return random_; }

    // Delayed call on this clock (see Timers).
    TimerId performWithDelay(double delayMs, std::function<void(int)> fn, int iterations = 1);
    TimerId performWithDelay(double delayMs, std::function<void()> fn);
    void cancelTimer(TimerId id) { timers_.cancel(id); }

    TweenId tweenTo(DisplayObject* obj, TweenParams p) { return tweens_.to(now_, obj, std::move(p)); }
    TweenId tweenFrom(DisplayObject* obj, TweenParams p) { return tweens_.from(now_, obj, std::move(p)); }

    using FrameListener = std::function<void(const FrameEvent&)>;
    int addFrameListener(FrameListener fn);
    void removeFrameListener(int handle);
    void addStepper(Stepper* s);
    void removeStepper(Stepper* s);

    // Key listeners are called newest first (the screen on top registered last) until one
    // answers true: the key is handled and goes no further. An unhandled "back" key "up" asks
    // the application to close, as a phone's back key leaves an app.
    int addKeyListener(std::function<bool(const KeyEvent&)> fn);
    void removeKeyListener(int handle);
    using SystemListener = std::function<void(const SystemEvent&)>;
    int addSystemListener(SystemListener fn);
    void removeSystemListener(int handle);
    // Called after every key dispatch, with whether it was handled (the trace hears of keys).
    std::function<void(const KeyEvent&, bool)> onKeyDispatched;

    // Input from the window or a script; delivered in the next frame, in arrival order.
    void postTouch(TouchPhase phase, float x, float y, int id = 0);
    void postKey(const std::string& keyName, KeyPhase phase);
    // The same, from its record (a suspend or resume takes effect at once).
    void post(const InputEvent& e);
    // Hears every input as it is posted, and every suspend and resume that takes effect; not
    // the input the game posts while an input is dispatched (the focus ring's touch for a key),
    // which follows from that input again when it is played back.
    std::function<void(const InputEvent&)> onInput;

    // Runs one frame with the clock at nowMs (the driver's clock; headless: frame × 1000 / fps).
    void frame(double nowMs);

    // Application lifecycle.
    void start();  // sends applicationStart
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }
    // A request to close the application; the driver sends applicationExit and stops.
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    void sendExit();

    // Opens a link in the system browser; headless runs only record it. Answers false when the
    // link could not be handed over (an empty link, or the opener failed).
    std::function<bool(const std::string&)> urlOpener;
    bool openURL(const std::string& url);

private:
    struct Input {
        bool isKey;
        TouchPhase phase;
        float x, y;
        int id;
        std::string keyName;
        KeyPhase keyPhase;
    };
    // Listeners are held by shared_ptr so one can be removed, or others added, while it runs.
    template <class F>
    struct Listeners {
        std::vector<std::pair<int, std::shared_ptr<F>>> items;
        int next = 1;
    };
    void dispatchKey(const KeyEvent& ev);
    void dispatchSystem(SystemEventType t);

    PlatformInfo platform_;
    int fps_;
    double now_ = 0.0;
    long frame_ = 0;
    bool suspended_ = false;
    bool dispatchingInput_ = false;
    bool exitRequested_ = false;
    std::unique_ptr<Stage> stage_;
    Timers timers_;
    Tweens tweens_;
    std::unique_ptr<TouchDispatcher> touch_;
    Random random_;
    Listeners<FrameListener> frameListeners_;
    Listeners<std::function<bool(const KeyEvent&)>> keyListeners_;
    Listeners<SystemListener> systemListeners_;
    std::vector<Stepper*> steppers_;
    std::vector<Input> input_, inputScratch_;
    FrameEvent frameEvent_;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
