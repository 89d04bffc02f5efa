// The working database ("saws.sqlite" in the documents directory) as the file's bytes: opened by
// the game's database layer, its player row and runs read, and a run saved.
#include "FuzzSupport.h"
#include "game/persist/SQLiteManager.h"
#include "game/persist/Score.h"
#include "game/persist/User.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::clearFolder();
    const std::string& dir = fuzzing::folder();
    fuzzing::writeFile(dir + "/" + game::SQLiteManager::kDefaultName, fuzzing::text(data, size));
    game::SQLiteManager db(std::string(UMBRAWOOD_SOURCE_DIR) + "/asset/saws.sqlite", dir);
    game::User user(db);
    game::Score score(db);
    user.load();
    score.load();
    // A working copy the layer cannot use is replaced by the shipped one, so it always opens.
    if (!db.isOpen()) __builtin_trap();
    for (const auto& [key, record] : score.records()) {
        score.find(key);
        record.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    }
    user.setNewScore(user.getNewScore() + 10);
    user.persist();
    game::Score::Record run = {{"levelId", "#3"}, {"achieveGoldBags", 2}, {"totalScore", 40}, {"bonus", 0}};
    score.persist(run);
    return 0;
}
