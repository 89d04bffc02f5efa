#pragma once

#include <string>
#include <vector>

namespace look {

// One thing a route does at a moment of the game's clock. Taps name a control and are placed
// where the game shows it; shots may hang on the first trace event of a kind after the step
// before (the hero's landing, the run's end), so a route needs no coordinates or times that
// change when the layout or the level design does.
struct Step {
    enum class Kind { Tap, Jump, Back, Shot } kind = Kind::Shot;
    double ms = 0;              // for event steps: the offset from the event
    std::string control;        // Tap: the control's id
    double holdMs = 180;        // Jump: how long the centre is pressed
    std::string name;           // Shot: the picture's name
    // When set, ms counts from the first trace event after the previous step whose type is
    // eventType and whose field eventField has the text eventValue (a prefix of it).
    std::string eventType, eventField, eventValue;
    // The nth such event (from 0), for "the second landing".
    int eventIndex = 0;
};

// A run of the game from start-up: its extra options and its steps in order.
struct Route {
    std::string name;
    std::vector<std::string> options;
    std::vector<Step> steps;
    double endMs = 0;  // quit time after the last step (0: the last step + 100 ms)
};

// Every screen of the game, a jump, a landing, a death, the finale, and mid-level play frames
// on levels 1, 8 and 16 ("play_L<n>_<i>").
std::vector<Route> allRoutes();

}  // namespace look
