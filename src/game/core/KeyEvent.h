#pragma once

#include <functional>

#include "engine/Events.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace game {

class BaseScene;

// Routes the hardware keys to the scene that registered: "back" to its onBackPressed, other
// keys to its onKeyEvent (never reported handled). Only the "up" phase counts.
class KeyEvent {
public:
    KeyEvent() = default;
    ~KeyEvent();
    KeyEvent(const KeyEvent&) = delete;
    KeyEvent& operator=(const KeyEvent&) = delete;

    BaseScene* listener = nullptr;
    bool registerRuntime = false;

    void registerListener(BaseScene* scene);
    void unregister();
    // Answers whether the key was handled.
    bool key(const engine::KeyEvent& event);

private:
    void listen();
    // The runtime of the scene that registered; the scene goes before it.
    engine::Runtime* rt_ = nullptr;
    int handle_ = 0;
};

}  // namespace game
