#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Group.h"
#include "engine/Tracked.h"

namespace engine {

class Scene;

// Parameters handed to a scene by a navigation step, unchanged. parent is the scene an
// overlay calls back into (help and pause set it to themselves before building their view).
struct SceneParams {
    nlohmann::json data = nlohmann::json::object();
    Scene* parent = nullptr;
    bool empty() const { return data.empty() && parent == nullptr; }
};

enum class SceneEventName { Create, Show, Hide, Destroy };
const char* sceneEventName(SceneEventName n);
// Show and hide come twice: before the transition (Will) and after it (Did). The trace
// names them "will" and "did"; create and destroy have none.
enum class ScenePhase { None, Will, Did };
const char* scenePhaseName(ScenePhase p);

struct SceneEvent {
    SceneEventName name = SceneEventName::Create;
    ScenePhase phase = ScenePhase::None;
    SceneParams params;
    // For an overlay's show and hide: the scene underneath.
    Scene* parent = nullptr;
};

// A scene of the scene manager: one display group and its events.
class Scene : public Tracked {
public:
    ~Scene() override = default;
    // The scene's display group; owned by the scene manager's layer.
    Group* view = nullptr;
    // The module name the scene was made under ("game.scene.HomeScene").
    std::string sceneName;
    bool isOverlay = false;

    virtual void onSceneEvent(const SceneEvent& ev) { (void)ev; }
};

}  // namespace engine
