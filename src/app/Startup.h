#pragma once

#include "app/CommandLine.h"

namespace game {
class GameContext;
}  // namespace game

namespace app {

// What start-up does, in order, once the runtime and scene manager exist: the developer
// flags and debug log, the system bars, the display metrics and game-wide constants, the
// analytics client and the play-time measurement, then the splash scene.
void startUp(const CommandLine& cl, game::GameContext& context);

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
