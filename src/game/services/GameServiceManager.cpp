/*
 * Maps a store name to its service; only the Amazon one is given achievements, since the default
 * one reports unlocks through the caller's callback.
 */
#include "game/services/GameServiceManager.h"

#include "game/core/Helper.h"
#include "game/services/GameServiceAmazon.h"
#include "game/services/GameServiceDefault.h"

namespace game {

std::unique_ptr<GameService> GameServiceManager::makeFor(const std::string& store, Achievements* achievements) {
    if (Helper::storeOf(store) == Helper::Store::Amazon)
        return std::make_unique<GameServiceAmazon>(nullptr, achievements);
    return std::make_unique<GameServiceDefault>();
}

}  // namespace game
