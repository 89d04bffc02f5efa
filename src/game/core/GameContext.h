#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace engine {
class Runtime;
class SceneManager;
}  // namespace engine

namespace game {

class FPSManager;
class Navigator;

// What the game's screens and objects share. Whoever stands the game up (the simulator, a test
// fixture) makes one on its runtime and drops it before the runtime. Everything it holds is
// made with it and goes with it, scenes before the ticker their views listen to; nothing in it
// is made on first use. The game's objects are handed it and never reach for it: a scene gets it
// from the navigator that makes the scene, a view from its options or else from its parent.
class GameContext {
public:
    explicit GameContext(engine::Runtime& rt);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The ticker subscribes to the runtime's frame event when first asked for, so its place
    // among the runtime's frame listeners is where the game first needs it.
    FPSManager& fps();
    engine::SceneManager& scenes() { return *scenes_; }
    Navigator& nav() { return *nav_; }

private:
    std::unique_ptr<FPSManager> fps_;
    std::unique_ptr<engine::SceneManager> scenes_;
    std::unique_ptr<Navigator> nav_;
};

// For what is handed a context after it is made (the scenes).
class HasContext {
public:
    virtual ~HasContext() = default;
    void setContext(GameContext& c) { context_ = &c; }
    // Stops with the fix when no context was handed over.
    GameContext& context() const;

private:
    GameContext* context_ = nullptr;
};

// A missing context is a programming error: this names the fix and stops, in every build
// type. `who` says what went without one.
[[noreturn]] void noContext(const char* who);
// The class name of a type as written in code, for such messages.
std::string readableName(const std::type_info& type);

}  // namespace game
