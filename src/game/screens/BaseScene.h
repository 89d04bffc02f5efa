#pragma once

#include <memory>

#include "engine/Scene.h"
#include "game/core/BasePoolObject.h"
#include "game/core/GameContext.h"
#include "game/core/KeyEvent.h"

namespace game {

// The scene every scene but the splash derives from: forwards the scene manager's events to
// its hooks and listens to the back key from the end of its show until its hide.
class BaseScene : public engine::Scene, public HasContext {
public:
    BaseScene() = default;

    KeyEvent keyEvent;
    // For overlays that call back into the scene underneath.
    engine::Scene* parent = nullptr;

    void onSceneEvent(const engine::SceneEvent& ev) override;
    void create(const engine::SceneEvent& ev) { onCreate(ev); }
    void show(const engine::SceneEvent& ev);
    void hide(const engine::SceneEvent& ev);
    void destroy(const engine::SceneEvent& ev);

    virtual void onCreate(const engine::SceneEvent& ev) { (void)ev; }
    virtual void onShow(const engine::SceneEvent& ev) { (void)ev; }
    virtual void onHide(const engine::SceneEvent& ev) { (void)ev; }
    virtual void onDestroy(const engine::SceneEvent& ev) { (void)ev; }
    virtual void onKeyEvent(const engine::KeyEvent& ev) { (void)ev; }
    virtual bool onBackPressed(const engine::KeyEvent& ev) {
        (void)ev;
        return false;
    }

protected:
    // The scene's view, made with the scene's context and shown in the scene's group.
    template <class V>
    std::unique_ptr<V> makeView(typename V::Opts options) {
        options.context = &context();
        std::unique_ptr<V> v = game::create<V>(options);
        view->insert(v->view);
        return v;
    }
    // Destroys the scene's view, when it has one.
    template <class V>
    static void dropView(std::unique_ptr<V>& v) {
        if (!v) return;
        v->destroy();
        v.reset();
    }
};

}  // namespace game
