#include "game/services/Achievements.h"

#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "game/core/Constants.h"
#include "game/core/Fatal.h"
#include "game/core/Helper.h"
#include "game/persist/Preferences.h"
#include "game/services/GameService.h"

namespace game {

namespace {
// The value saved under an achievement's id. Changing it would make marks already saved read as
// locked.
constexpr const char* UNLOCKED = "unlocked";

// The ids registered with GameCircle and Game Center, exactly as each service knows them.
struct Ids {
    const char* amazon;
    const char* ios;
};
// Keyed by the same field names as the threshold tables. A field missing here gives no id on these
// two networks, and the checks then pass it over.
const std::map<std::string, Ids>& fixedIds() {
    static const std::map<std::string, Ids> ids = {
        {"ACH_FIRST_LEVEL", {"level1", "com.quillory.marrowglen.ach.firstlevel"}},
        {"ACH_GOT_LEVEL_2", {"level2", "com.quillory.marrowglen.ach.level2"}},
        {"ACH_WOW_LEVEL_3", {"level3", "com.quillory.marrowglen.ach.level3"}},
        {"ACH_GOOD_LEVEL_4", {"level4", "com.quillory.marrowglen.ach.level4"}},
        {"ACH_GREAT_LEVEL_5", {"level5", "com.quillory.marrowglen.ach.level5"}},
        {"ACH_EXCELLENT_LEVEL_7", {"level7", "com.quillory.marrowglen.ach.level7"}},
        {"ACH_MASTER_LEVEL_10", {"level10", "com.quillory.marrowglen.ach.level10"}},
        {"ACH_GURU_LEVEL_12", {"level12", "com.quillory.marrowglen.ach.level12"}},
        {"ACH_THE_KING_LEVEL_15", {"level15", "com.quillory.marrowglen.ach.level15"}},
        {"ACH_5_GAMES", {"games5", "com.quillory.marrowglen.ach.game5"}},
        {"ACH_10_GAMES", {"games10", "com.quillory.marrowglen.ach.game10"}},
        {"ACH_20_GAMES", {"games20", "com.quillory.marrowglen.ach.game20"}},
        {"ACH_50_GAMES", {"games50", "com.quillory.marrowglen.ach.game50"}},
        {"ACH_100_GAMES", {"games100", "com.quillory.marrowglen.ach.game100"}},
        {"ACH_150_GAMES", {"games150", "com.quillory.marrowglen.ach.game150"}},
        {"ACH_200_GAMES", {"game200", "com.quillory.marrowglen.ach.game200"}},
        {"ACH_300_GAMES", {"games300", "com.quillory.marrowglen.ach.game300"}},
        {"ACH_500_GAMES", {"games500", "com.quillory.marrowglen.ach.game500"}},
        {"ACH_COLLECT_200_LEAVES", {"leaves200", "com.quillory.marrowglen.ach.leaves200"}},
        {"ACH_COLLECT_500_LEAVES", {"leaves500", "com.quillory.marrowglen.ach.leaves500"}},
        {"ACH_COLLECT_800_LEAVES", {"leaves800", "com.quillory.marrowglen.ach.leaves800"}},
        {"ACH_COLLECT_1000_LEAVES", {"leaves1000", "com.quillory.marrowglen.ach.leaves1000"}},
        {"ACH_COLLECT_1500_LEAVES", {"leaves1500", "com.quillory.marrowglen.ach.leaves1500"}},
        {"ACH_COLLECT_2000_LEAVES", {"leaves2000", "com.quillory.marrowglen.ach.leaves2000"}},
        {"ACH_COLLECT_3000_LEAVES", {"leaves3000", "com.quillory.marrowglen.ach.leaves3000"}},
        {"ACH_COLLECT_5000_LEAVES", {"leaves5000", "com.quillory.marrowglen.ach.leaves5000"}},
        {"ACH_COLLECT_8000_LEAVES", {"leaves8000", "com.quillory.marrowglen.ach.leaves8000"}},
        {"ACH_THE_GREATER", {"greatershare", "com.quillory.marrowglen.ach.thegreater"}},
    };
    return ids;
}
}  // namespace

Achievements::Achievements(engine::Runtime& rt, Table table, Preferences& prefs, GameService* service)
    : rt_(rt), table_(table), service_(service), prefs_(prefs) {
    // The tables are made now, not at the first check (a level's end in play).
    levels();
    games();
    leaves();
}

Achievements::Table Achievements::tableFor(const std::string& platform, const std::string& store) {
    using Helper::Platform;
    using Helper::Store;
    const Platform p = Helper::platformOf(platform);
    const Store s = Helper::storeOf(store);
    if (p == Platform::Android && s == Store::Google) return Table::Android;
    if (p == Platform::Android && s == Store::Amazon) return Table::Amazon;
    if (p == Platform::Ios) return Table::Ios;
    return Table::None;
}

const std::vector<Achievements::Entry>& Achievements::levels() {
    // Thresholds must rise from entry to entry, here and in the two tables below, because
    // checkFamily stops at the first one not reached.
    static const std::vector<Entry> e = {
        {"ACH_FIRST_LEVEL", 1},      {"ACH_GOT_LEVEL_2", 2},    {"ACH_WOW_LEVEL_3", 3},
        {"ACH_GOOD_LEVEL_4", 4},     {"ACH_GREAT_LEVEL_5", 5},  {"ACH_EXCELLENT_LEVEL_7", 7},
        {"ACH_MASTER_LEVEL_10", 10}, {"ACH_GURU_LEVEL_12", 12}, {"ACH_THE_KING_LEVEL_15", 15}};
    return e;
}

const std::vector<Achievements::Entry>& Achievements::games() {
    static const std::vector<Entry> e = {
        {"ACH_5_GAMES", 5},     {"ACH_10_GAMES", 10},   {"ACH_20_GAMES", 20},
        {"ACH_50_GAMES", 50},   {"ACH_100_GAMES", 100}, {"ACH_150_GAMES", 150},
        {"ACH_200_GAMES", 200}, {"ACH_300_GAMES", 300}, {"ACH_500_GAMES", 500}};
    return e;
}

const std::vector<Achievements::Entry>& Achievements::leaves() {
    static const std::vector<Entry> e = {{"ACH_COLLECT_200_LEAVES", 200},   {"ACH_COLLECT_500_LEAVES", 500},
                                         {"ACH_COLLECT_800_LEAVES", 800},   {"ACH_COLLECT_1000_LEAVES", 1000},
                                         {"ACH_COLLECT_1500_LEAVES", 1500}, {"ACH_COLLECT_2000_LEAVES", 2000},
                                         {"ACH_COLLECT_3000_LEAVES", 3000}, {"ACH_COLLECT_5000_LEAVES", 5000},
                                         {"ACH_COLLECT_8000_LEAVES", 8000}};
    return e;
}

// Gives an empty string when there is no table or the table lacks the field; callers take that as
// nothing to send.
std::string Achievements::idOf(Table table, const std::string& field) {
    if (table == Table::None) return {};
    if (table == Table::Android) {
        // The Android ids come from the shared Constants, not from the fixed table.
        const auto& ids = Constants::shared().GPG_ACHIEVEMENT_IDS;
        auto it = ids.find(field);
        return it == ids.end() ? std::string() : it->second;
    }
    auto it = fixedIds().find(field);
    if (it == fixedIds().end()) return {};
    return table == Table::Amazon ? it->second.amazon : it->second.ios;
}

std::string Achievements::idOf(const std::string& field) const { return idOf(table_, field); }

GameService& Achievements::service() const {
    // The constructor accepts a null network, so its absence shows here, when the first unlock is
    // due to be sent.
    if (!service_) fatal("Achievements has no game network to send to: hand it one (useService), as GameContext does");
    return *service_;
}

void Achievements::unlock(const std::string& id) {
    prefs().putValueAndSave(id, UNLOCKED);
    engine::Trace::emit("achievement", {{"op", "recorded"}, {"id", id}});
}

// An id never saved counts as locked, and so does one saved with a value other than the mark.
bool Achievements::hasUnlocked(const std::string& id) const { return prefs().getString(id, "") == UNLOCKED; }

void Achievements::submitUnlock(const std::vector<std::string>& ids) {
    engine::Weak<Achievements> self = engine::weak(this);
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string id = ids[i];
        rt_.performWithDelay(STAGGER_MS * double(i + 1), [self, id]() {
            Achievements* a = self.get();
            if (!a) return;
            a->service().unlockAchievement(id, [self](const ServiceEvent& e) {
                // Recorded only when the network's reply names the achievement.
                Achievements* a = self.get();
                if (!a || !e.data.is_object()) return;
                auto it = e.data.find("achievementId");
                if (it != e.data.end() && it->is_string() && !it->get<std::string>().empty())
                    a->unlock(it->get<std::string>());
            });
        });
    }
}

void Achievements::checkFamily(const std::vector<Entry>& family, double value, const char* familyName) {
    if (table_ == Table::None) return;
    std::vector<std::string> earned;
    for (const Entry& e : family) {
        // Rising thresholds let the walk end here. Level 6 passes 1 to 5 and stops at 7; level 7
        // is equal to its threshold and earns it.
        if (value < e.threshold) break;
        const std::string id = idOf(e.field);
        // Lower thresholds are looked at every time, so an achievement missed earlier is caught up
        // on: at level 5 an unmarked level 3 is sent too.
        if (!id.empty() && !hasUnlocked(id)) earned.push_back(id);
    }
    // Asked first because the trace's arguments, the list of ids among them, would be built even
    // with no trace open.
    if (engine::Trace::isOpen())
        engine::Trace::emit("achievement",
                            {{"op", "check"}, {"family", familyName}, {"value", value}, {"ids", earned}});
    submitUnlock(earned);
}

void Achievements::shouldAchieveLevel(int levelNum) { checkFamily(levels(), levelNum, "level"); }

void Achievements::shouldAchieveGames() {
    // The count is read from the preferences, so the finished game must have been added to it
    // before this call; with none saved it is 0 and earns nothing.
    checkFamily(games(), prefs().getNumber("played_times", 0), "games");
}

void Achievements::shouldAchieveLeaves() {
    checkFamily(leaves(), prefs().getNumber("collected_leaves", 0), "leaves");
}

void Achievements::shouldAchieveShareGame() {
    if (table_ == Table::None) return;
    const std::string id = idOf(SHARE_FIELD);
    // Sharing has no threshold: the one achievement is sent on any call until it is marked. The
    // trace below is written either way, with an empty list when there is nothing to send.
    const bool send = !id.empty() && !hasUnlocked(id);
    engine::Trace::emit("achievement",
                        {{"op", "check"},
                         {"family", "share"},
                         {"ids", send ? std::vector<std::string>{id} : std::vector<std::string>{}}});
    if (send) submitUnlock({id});
}

}  // namespace game
