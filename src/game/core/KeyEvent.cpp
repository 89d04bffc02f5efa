/*
 * Keeps at most one key subscription and passes key releases to the registered scene. Registering
 * again only swaps the scene, and unregistering, which the destructor also does, ends the
 * subscription and forgets the scene.
 */
#include "game/core/KeyEvent.h"

#include "engine/Runtime.h"
#include "game/screens/BaseScene.h"

namespace game {

KeyEvent::~KeyEvent() { unregister(); }

void KeyEvent::listen() {
    // An existing subscription stays on the runtime of the scene that made it.
    if (registerRuntime) return;
    rt_ = &listener->runtime();
    handle_ = rt_->addKeyListener([this](const engine::KeyEvent& e) { return key(e); });
    registerRuntime = true;
}

void KeyEvent::registerListener(BaseScene* scene) {
    listener = scene;
    listen();
}

void KeyEvent::unregister() {
    if (registerRuntime) rt_->removeKeyListener(handle_);
    registerRuntime = false;
    listener = nullptr;
}

bool KeyEvent::key(const engine::KeyEvent& event) {
    if (event.phase != engine::KeyPhase::Up) return false;
    if (!listener) return false;
    if (event.keyName == "back") return listener->onBackPressed(event);
    listener->onKeyEvent(event);
    return false;
}

}  // namespace game
