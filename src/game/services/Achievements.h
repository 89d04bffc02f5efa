#pragma once

#include <string>
#include <vector>

#include "engine/Tracked.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace game {

class GameService;
class Preferences;

// Decides which achievements the player has earned, sends each newly earned one to the game
// network, and records in the preferences (key = the platform's id, value "unlocked") the ones
// that went through, so that a recorded one is never sent again.
//
// One id table is chosen at construction by platform and store: Google Play Games on "Android"
// with "google", GameCircle on "Android" with "amazon", Game Center on "iPhone OS" and
// "Mac OS X"; anything else has no table and every check does nothing.
class Achievements : public engine::Tracked {
public:
    enum class Table { None, Android, Amazon, Ios };
    // One achievement: its field name and threshold in its family.
    struct Entry {
        const char* field;
        int threshold;
    };
    // Delay between staggered unlocks: the i-th id of a list goes after i × this.
    static constexpr double STAGGER_MS = 200;

    // A given table, recording in prefs. The game's is its context's, over the context's network
    // (a network that records unlocks itself needs the achievements first, so the service may be
    // handed over after: useService). The staggered unlocks wait on rt, which outlives them.
    Achievements(engine::Runtime& rt, Table table, Preferences& prefs, GameService* service = nullptr);
    void useService(GameService& service) { service_ = &service; }

    static Table tableFor(const std::string& platform, const std::string& store);
    static const std::vector<Entry>& levels();
    static const std::vector<Entry>& games();
    static const std::vector<Entry>& leaves();
    static constexpr const char* SHARE_FIELD = "ACH_THE_GREATER";

    Table table() const { return table_; }
    // The id of a field in this table; empty without a table or for an unknown field.
    std::string idOf(const std::string& field) const;
    static std::string idOf(Table table, const std::string& field);

    // Sets preference id to "unlocked" and saves at once.
    void unlock(const std::string& id);
    bool hasUnlocked(const std::string& id) const;
    // The i-th id (from 1) goes to the game network after i × 200 ms; a reply carrying an
    // "achievementId" records that id.
    void submitUnlock(const std::vector<std::string>& ids);
    // The family checks: every threshold reached and not recorded, in ascending order.
    void shouldAchieveLevel(int levelNum);
    void shouldAchieveGames();
    void shouldAchieveLeaves();
    void shouldAchieveShareGame();

private:
    void checkFamily(const std::vector<Entry>& family, double value, const char* familyName);
    GameService& service() const;
    Preferences& prefs() const { return prefs_; }

    engine::Runtime& rt_;
    Table table_;
    GameService* service_ = nullptr;
    Preferences& prefs_;
};

}  // namespace game
