#pragma once

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

// "", "fade" (out, then in: half the time each) or "crossFade" (both at once).
struct Transition {
    std::string effect;
    double time = 500.0;
};

// The scene manager: full scenes that replace each other, and one overlay at a time drawn
// over the current scene. Scenes are made by the factories registered under their module
// names. Every event is traced as a "scene" event, every overlay show and hide as "overlay".
//
// Events of gotoScene(B) from A: A hide "will"; B create (first time); B show "will"; the
// transition; A hide "did"; B show "did". Touches are blocked while a transition runs.
class SceneManager {
public:
    explicit SceneManager(Runtime& rt);
    ~SceneManager();

    using Factory = std::function<std::unique_ptr<Scene>()>;
    void registerScene(const std::string& name, Factory f);

    void gotoScene(const std::string& name, Transition t = {}, SceneParams params = {});
    // A new overlay replaces the one that is up (hidden and destroyed at once).
    void showOverlay(const std::string& name, bool modal, Transition t = {}, SceneParams params = {});
    // Hides the overlay and destroys it once hidden.
    void hideOverlay(Transition t = {});
    // Creates a scene without showing it.
    Scene* loadScene(const std::string& name, SceneParams params = {});
    // Destroys a scene that is not shown; a scene still on its way out goes when its
    // transition ends.
    void removeScene(const std::string& name);

    Scene* getScene(const std::string& name) const;
    Scene* currentScene() const { return current_; }
    Scene* overlay() const { return overlay_.get(); }
    std::string currentSceneName() const { return current_ ? current_->sceneName : std::string(); }
    bool inTransition() const { return transitions_ > 0; }

private:
    std::unique_ptr<Scene> make(const std::string& name);
    void send(Scene* s, SceneEventName n, ScenePhase phase, const SceneParams& p, Scene* parent);
    void destroyScene(std::unique_ptr<Scene> s);
    void destroyOverlayNow();
    void beginTransition();
    void endTransition();

    Runtime& rt_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    Scene* current_ = nullptr;
    std::unique_ptr<Scene> overlay_;
    std::vector<std::unique_ptr<Scene>> leavingOverlays_;
    std::set<std::string> removeWhenHidden_;
    Group* sceneLayer_ = nullptr;
    Group* overlayLayer_ = nullptr;
    int transitions_ = 0;
    bool overlayModal_ = false;
};

}  // namespace engine
