#include "game/core/KeyEvent.h"

#include "engine/Runtime.h"
#include "game/screens/BaseScene.h"

namespace game {

KeyEvent::~KeyEvent() { unregister(); }

void KeyEvent::listen() {
    if (registerRuntime) return;
    handle_ = engine::Runtime::current().addKeyListener([this](const engine::KeyEvent& e) { return key(e); });
    registerRuntime = true;
}

void KeyEvent::registerListener(BaseScene* scene) {
    listener = scene;
    functionListener = nullptr;
    listen();
}

void KeyEvent::registerListener(std::function<bool(const engine::KeyEvent&)> fn) {
    listener = nullptr;
    functionListener = std::move(fn);
    listen();
}

void KeyEvent::unregister() {
    if (registerRuntime && engine::Runtime::exists()) engine::Runtime::current().removeKeyListener(handle_);
    registerRuntime = false;
    listener = nullptr;
    functionListener = nullptr;
}

bool KeyEvent::key(const engine::KeyEvent& event) {
    if (event.phase != "up") return false;
    if (!listener && !functionListener) return false;
    if (event.keyName == "back") {
        if (listener) return listener->onBackPressed(event);
        return functionListener(event);
    }
    if (listener) listener->onKeyEvent(event);
    else functionListener(event);
    return false;
}

}  // namespace game
