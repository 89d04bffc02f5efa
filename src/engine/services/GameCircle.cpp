/*
 * Simulates a game network whose records are one JSON object with a leaderboards and an
 * achievements section. The first init settles readiness and sign-in after a delay; until a player
 * is signed in, scores and progress are traced but not kept. Methods that touch the records call
 * ensureLoaded first, and each kept change is saved at once. The overlays and queries work without
 * a signed-in player.
 */
#include "engine/services/GameCircle.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/services/ServiceOverlay.h"

namespace engine::services {

namespace {
void trace(nlohmann::json fields) {
    fields["provider"] = "gamecircle";
    Trace::emit("standin", std::move(fields));
}
}  // namespace

GameCircle::GameCircle(const StandInSettings& settings, std::string folder)
    : settings_(settings), file_("standin-gamecircle.json", std::move(folder)) {}

// Const queries load the file too, which is why records_ and loaded_ are mutable.
void GameCircle::ensureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    records_ = file_.load();
    // A missing or wrongly typed section becomes an empty object, so the other methods can search
    // it and add to it without checking its type.
    if (!records_["leaderboards"].is_object()) records_["leaderboards"] = nlohmann::json::object();
    if (!records_["achievements"].is_object()) records_["achievements"] = nlohmann::json::object();
}

void GameCircle::saveRecords() { file_.save(records_); }

void GameCircle::init(bool leaderboards, bool achievements, bool whispersync) {
    trace({{"op", "init"},
           {"leaderboards", leaderboards},
           {"achievements", achievements},
           {"whispersync", whispersync}});
    // A repeated init is traced but neither draws another login answer nor starts another delay.
    if (initialised_) return;
    initialised_ = true;
    // The player signs in through the system's own app; the stand-in takes the next answer.
    const LoginAnswer a = StandInSettings::nth(settings_.login, logins_++);
    Weak<GameCircle> self = weak(this);
    Runtime::current().performWithDelay(settings_.replyMs, [self, a]() {
        if (!self) return;
        // The service becomes ready whatever the answer; a failure or cancel only leaves it
        // without a player.
        self->ready_ = true;
        self->signedIn_ = a == LoginAnswer::Success;
        trace({{"op", "ready"}, {"signedIn", self->signedIn_}, {"answer", StandInSettings::name(a)}});
    });
}

void GameCircle::submitScore(const std::string& leaderboard, double value) {
    ensureLoaded();
    bool recorded = false;
    if (isPlayerSignedIn()) {
        nlohmann::json& boards = records_["leaderboards"];
        auto it = boards.find(leaderboard);
        // Only a strictly higher score is written: with 1200 stored, another 1200 leaves the file
        // alone and 1250 replaces it. An entry that is not a number gives way to the new score.
        if (it == boards.end() || !it->is_number() || value > it->get<double>()) {
            boards[leaderboard] = value;
            saveRecords();
            recorded = true;
        }
    }
    trace({{"op", "submitScore"},
           {"leaderboard", leaderboard},
           {"value", value},
           {"signedIn", isPlayerSignedIn()},
           {"recorded", recorded}});
}

void GameCircle::setAchievementProgress(const std::string& id, double percent) {
    ensureLoaded();
    if (isPlayerSignedIn()) {
        records_["achievements"][id] = percent;
        saveRecords();
    }
    trace({{"op", "setAchievementProgress"},
           {"id", id},
           {"percent", percent},
           {"signedIn", isPlayerSignedIn()}});
}

void GameCircle::showLeaderboardOverlay(const std::string& leaderboard) {
    ensureLoaded();
    trace({{"op", "showLeaderboardOverlay"}, {"leaderboard", leaderboard}});
    std::vector<std::string> lines;
    auto best = bestScore(leaderboard);
    lines.push_back(leaderboard);
    // Rounding is for display only, with halves going away from zero: 1234.5 shows as 1235 while
    // the record keeps its fraction.
    lines.push_back(best ? "Best: " + std::to_string(static_cast<long long>(std::llround(*best)))
                         : "No score has been submitted yet.");
    ServiceOverlay::show(Runtime::current(), "standin.leaderboards", "GameCircle - Leaderboard", lines,
                         {{"Close", {}}});
}

void GameCircle::showAchievementsOverlay() {
    ensureLoaded();
    trace({{"op", "showAchievementsOverlay"}});
    const nlohmann::json& all = records_["achievements"];
    std::vector<std::string> lines{std::to_string(all.size()) + " unlocked"};
    std::string ids;
    // The separator goes before each id but the first, so none is left trailing.
    for (const auto& [id, percent] : all.items()) ids += (ids.empty() ? "" : ", ") + id;
    if (!ids.empty()) lines.push_back(ids);
    ServiceOverlay::show(Runtime::current(), "standin.achievements", "GameCircle - Achievements", lines,
                         {{"Close", {}}});
}

std::optional<double> GameCircle::bestScore(const std::string& leaderboard) const {
    ensureLoaded();
    auto it = records_["leaderboards"].find(leaderboard);
    // An unknown leaderboard and an entry that is not a number both give no score.
    if (it == records_["leaderboards"].end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

bool GameCircle::hasAchievement(const std::string& id) const {
    ensureLoaded();
    // Presence of the id is enough, whatever percentage is stored with it.
    return records_["achievements"].contains(id);
}

}  // namespace engine::services
