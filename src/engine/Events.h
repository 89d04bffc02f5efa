#pragma once

#include <string>

namespace engine {

class DisplayObject;

struct FrameEvent {
    double time = 0.0;  // ms since start
    long frame = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase p);

// A touch or tap, in content coordinates. target is the object the event is delivered to.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0.f, y = 0.f;
    float xStart = 0.f, yStart = 0.f;
    int id = 0;
    double time = 0.0;
    int numTaps = 0;  // tap events only
    DisplayObject* target = nullptr;
};

// A hardware key. phase is "down" or "up"; the back key is named "back".
struct KeyEvent {
    std::string keyName;
    std::string phase;
};

enum class SystemEventType { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit };
const char* systemEventName(SystemEventType t);

struct SystemEvent {
    SystemEventType type;
};

}  // namespace engine
