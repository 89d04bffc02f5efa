/*
 * Turns event enums into fixed words and reads key phases back from theirs. The functions keep no
 * state, and the names they return are string literals, so callers may hold the pointers without
 * freeing them.
 */
#include "engine/Events.h"

#include "engine/Scene.h"

namespace engine {

const char* touchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

const char* keyPhaseName(KeyPhase p) { return p == KeyPhase::Down ? "down" : "up"; }

// Matching is exact and case-sensitive: "up" sets Up and answers true, while "Up" or an empty
// string answers false and leaves out as it was.
bool parseKeyPhase(const std::string& name, KeyPhase& out) {
    if (name == "down")
        out = KeyPhase::Down;
    else if (name == "up")
        out = KeyPhase::Up;
    else
        return false;
    return true;
}

const char* systemEventName(SystemEventType t) {
    switch (t) {
        case SystemEventType::ApplicationStart: return "applicationStart";
        case SystemEventType::ApplicationSuspend: return "applicationSuspend";
        case SystemEventType::ApplicationResume: return "applicationResume";
        case SystemEventType::ApplicationExit: return "applicationExit";
    }
    return "";
}

const char* sceneEventName(SceneEventName n) {
    switch (n) {
        case SceneEventName::Create: return "create";
        case SceneEventName::Show: return "show";
        case SceneEventName::Hide: return "hide";
        case SceneEventName::Destroy: return "destroy";
    }
    return "";
}

const char* scenePhaseName(ScenePhase p) {
    switch (p) {
        case ScenePhase::Will: return "will";
        case ScenePhase::Did: return "did";
        // None takes the empty string below, so the answer is never null.
        case ScenePhase::None: break;
    }
    return "";
}

}  // namespace engine
