#pragma once

#include <memory>
#include <string>

#include "game/services/GameService.h"

namespace game {

class Achievements;

// The game network the rest of the game talks to: GameServiceAmazon for the "amazon" store,
// GameServiceDefault for any other. The game's is its context's, made for the runtime's store.
struct GameServiceManager {
    // A new service of the kind the store asks for; achievements: where GameCircle's unlocks
    // are recorded.
    static std::unique_ptr<GameService> makeFor(const std::string& store, Achievements* achievements = nullptr);
};

}  // namespace game
