#pragma once

#include <functional>

#include "engine/Events.h"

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
    int handle_ = 0;
};

}  // namespace game
