#pragma once

#include <string>

#include "app/CommandLine.h"

namespace game {
class GameContext;
}  // namespace game

namespace app {

// What start-up does, in order, once the runtime and scene manager exist: the developer
// flags and debug log, the system bars, the display metrics and game-wide constants, the
// analytics client and the play-time measurement, then the splash scene. False, with the line
// in error, when a shipped data file is damaged (nothing is shown then).
bool startUp(const CommandLine& cl, game::GameContext& context, std::string& error);

// One foreground period's play time goes to analytics when the application is suspended.
class PlayTime {
public:
    void begin();
    ~PlayTime();

private:
    double stamp_ = 0;
    int listener_ = 0;
};

}  // namespace app
