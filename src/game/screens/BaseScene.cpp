/*
 * Routes scene events to their handlers and ties the back-key listener to visibility: registered
 * in the did phase of a show, removed on hide and again on destroy.
 */
#include "game/screens/BaseScene.h"

namespace game {

void BaseScene::onSceneEvent(const engine::SceneEvent& ev) {
    switch (ev.name) {
        case engine::SceneEventName::Create: create(ev); break;
        case engine::SceneEventName::Show: show(ev); break;
        case engine::SceneEventName::Hide: hide(ev); break;
        case engine::SceneEventName::Destroy: destroy(ev); break;
    }
}

void BaseScene::show(const engine::SceneEvent& ev) {
    if (ev.phase == engine::ScenePhase::Did) keyEvent.registerListener(this);
    onShow(ev);
}

void BaseScene::hide(const engine::SceneEvent& ev) {
    // No phase is checked here, unlike in show, so the first hide event already drops the
    // listener.
    keyEvent.unregister();
    onHide(ev);
}

void BaseScene::destroy(const engine::SceneEvent& ev) {
    keyEvent.unregister();
    onDestroy(ev);
}

}  // namespace game
