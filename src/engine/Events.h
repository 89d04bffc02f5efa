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

// A key goes down, then up; traces and replays write the phases as "down" and "up".
enum class KeyPhase { Down, Up };
const char* keyPhaseName(KeyPhase p);
// The phase of "down" or "up"; false for any other text.
bool parseKeyPhase(const std::string& name, KeyPhase& out);

// A hardware key; the back key is named "back".
struct KeyEvent {
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
};

enum class SystemEventType { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit };
const char* systemEventName(SystemEventType t);

struct SystemEvent {
    SystemEventType type;
};

}  // namespace engine
