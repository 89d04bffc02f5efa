/*
 * Acts as the game network locally: init starts a timer that makes the service ready and settles
 * whether the player is signed in. Until then, and after an unsuccessful login, scores and
 * progress are traced but not stored. Accepted ones go to ScoreRecords, which the two overlays and
 * the queries read whether or not anyone is signed in.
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
    : settings_(settings), records_("standin-gamecircle.json", std::move(folder)) {}

void GameCircle::init(bool leaderboards, bool achievements, bool whispersync) {
    trace({{"op", "init"},
           {"leaderboards", leaderboards},
           {"achievements", achievements},
           {"whispersync", whispersync}});
    // Later calls are traced and otherwise ignored, so an object uses up one login answer at most.
    if (initialised_) return;
    initialised_ = true;
    // The player signs in through the system's own app; the stand-in takes the next answer.
    const LoginAnswer a = StandInSettings::nth(settings_.login, logins_++);
    Weak<GameCircle> self = weak(this);
    Runtime::current().performWithDelay(settings_.replyMs, [self, a]() {
        if (!self) return;
        // Ready even when the login failed or was cancelled; only signedIn_ depends on the answer.
        self->ready_ = true;
        self->signedIn_ = a == LoginAnswer::Success;
        trace({{"op", "ready"}, {"signedIn", self->signedIn_}, {"answer", StandInSettings::name(a)}});
    });
}

void GameCircle::submitScore(const std::string& leaderboard, double value) {
    // Loaded here because the && below skips submit, and the load inside it, when nobody is signed
    // in.
    records_.load();
    const bool recorded = isPlayerSignedIn() && records_.submit(leaderboard, value);
    trace({{"op", "submitScore"},
           {"leaderboard", leaderboard},
           {"value", value},
           {"signedIn", isPlayerSignedIn()},
           {"recorded", recorded}});
}

void GameCircle::setAchievementProgress(const std::string& id, double percent) {
    records_.load();
    // Replaces the stored progress even with a lower one: 100 and then 40 leaves 40.
    if (isPlayerSignedIn()) records_.setAchievement(id, percent);
    trace({{"op", "setAchievementProgress"},
           {"id", id},
           {"percent", percent},
           {"signedIn", isPlayerSignedIn()}});
}

void GameCircle::showLeaderboardOverlay(const std::string& leaderboard) {
    records_.load();
    trace({{"op", "showLeaderboardOverlay"}, {"leaderboard", leaderboard}});
    std::vector<std::string> lines;
    auto best = records_.bestScore(leaderboard);
    lines.push_back(leaderboard);
    // Rounded to a whole number, halves away from zero: 1234.5 shows as 1235.
    lines.push_back(best ? "Best: " + std::to_string(static_cast<long long>(std::llround(*best)))
                         : "No score has been submitted yet.");
    ServiceOverlay::show(Runtime::current(), "standin.leaderboards", "GameCircle - Leaderboard", lines,
                         {{"Close", {}}});
}

void GameCircle::showAchievementsOverlay() {
    records_.load();
    trace({{"op", "showAchievementsOverlay"}});
    const nlohmann::json& all = records_.achievements();
    // Every recorded id is counted here, whatever its percentage.
    std::vector<std::string> lines{std::to_string(all.size()) + " unlocked"};
    std::string ids;
    // The ids come out sorted, as nlohmann::json objects keep their keys; no separator goes before
    // the first, which gives "a, b".
    for (const auto& [id, percent] : all.items()) ids += (ids.empty() ? "" : ", ") + id;
    if (!ids.empty()) lines.push_back(ids);
    ServiceOverlay::show(Runtime::current(), "standin.achievements", "GameCircle - Achievements", lines,
                         {{"Close", {}}});
}

std::optional<double> GameCircle::bestScore(const std::string& leaderboard) const {
    return records_.bestScore(leaderboard);
}

// True for partial progress too, as it only asks whether the id is recorded.
bool GameCircle::hasAchievement(const std::string& id) const { return records_.hasAchievement(id); }

}  // namespace engine::services
