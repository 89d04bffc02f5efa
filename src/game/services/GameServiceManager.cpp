#include "game/services/GameServiceManager.h"

#include "engine/Runtime.h"
#include "engine/services/RuntimeBound.h"
#include "game/services/GameServiceAmazon.h"
#include "game/services/GameServiceDefault.h"

namespace game {

std::unique_ptr<GameService> GameServiceManager::makeFor(const std::string& store) {
    if (store == "amazon") return std::make_unique<GameServiceAmazon>();
    return std::make_unique<GameServiceDefault>();
}

GameService& GameServiceManager::shared() {
    static std::unique_ptr<GameService> made;
    static engine::services::RuntimeBound bound;
    if (!made || !bound.isCurrent()) {
        // The old one's listeners went with its runtime; it is dropped before the new one is made.
        made.reset();
        made = makeFor(engine::Runtime::exists() ? engine::Runtime::current().platform().store : "");
        bound.bind();
    }
    return *made;
}

}  // namespace game
