#pragma once

#include <memory>
#include <string>

#include "game/services/GameService.h"

namespace game {

// The game network the rest of the game talks to: GameServiceAmazon for the "amazon" store,
// GameServiceDefault for any other. Chosen when first used (the splash selects it).
struct GameServiceManager {
    // The service of the running game, made on first use for the runtime's store (and made anew
    // when a new runtime has taken over).
    static GameService& shared();
    // Replaces the shared service (tests); null goes back to the one made for the store.
    // A new service of the kind the store asks for.
    static std::unique_ptr<GameService> makeFor(const std::string& store);
};

}  // namespace game
