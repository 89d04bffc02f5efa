#pragma once

#include <optional>
#include <string>

#include "engine/Tracked.h"
#include "engine/services/ScoreRecords.h"
#include "engine/services/StandInSettings.h"

namespace engine::services {

// The local stand-in of the Amazon store's game network: it becomes ready the set delay after
// init, with the player signed in when the (next) login answer is a success; scores, achievement
// progress and its two overlays. Records live in a file of the documents directory; every call
// goes to the trace as a "standin" event.
class GameCircle : public Tracked {
public:
    GameCircle(const StandInSettings& settings, std::string folder = "");

    void init(bool leaderboards, bool achievements, bool whispersync);
    bool isReady() const { return ready_; }
    bool isPlayerSignedIn() const { return ready_ && signedIn_; }
    void submitScore(const std::string& leaderboard, double value);
    void setAchievementProgress(const std::string& id, double percent);
    void showLeaderboardOverlay(const std::string& leaderboard);
    void showAchievementsOverlay();

    std::optional<double> bestScore(const std::string& leaderboard) const;
    bool hasAchievement(const std::string& id) const;
    std::string recordPath() const { return records_.path(); }

private:
    const StandInSettings& settings_;
    ScoreRecords records_;
    bool initialised_ = false;
    bool ready_ = false;
    bool signedIn_ = false;
    size_t logins_ = 0;
};

}  // namespace engine::services
