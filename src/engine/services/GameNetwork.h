#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Tracked.h"
#include "engine/services/ScoreRecords.h"
#include "engine/services/StandInSettings.h"

namespace engine::services {

// An answer of the game network. name: "init", "login", "loadLocalPlayer",
// "unlockAchievement"; data holds the answer's content (absent when it has none).
struct NetworkEvent {
    std::string name;
    bool isError = false;
    std::string errorMessage;
    nlohmann::json data;
};
using NetworkListener = std::function<void(const NetworkEvent&)>;

// The local stand-in of a game network (Google Play Games or Game Center), as the game sees the
// real one: answers after the set delay, logins that succeed, fail or are cancelled, a local
// player, a leaderboard keeping the best score and achievements answered with their id. What it
// records lives in a file of the documents directory, so it remembers across starts; every call
// it receives goes to the trace as a "standin" event.
class GameNetwork : public Tracked {
public:
    enum class Provider { GooglePlay, GameCenter };

    // settings are read at every call (the owner may change them); folder: empty means the
    // documents directory.
    GameNetwork(Provider provider, const StandInSettings& settings, std::string folder = "");

    // Google Play Games: answers {"init", data: true}. Game Center: the listener is the login
    // listener and gets the login's answer: {"init", data: true} signed in, an error on failure,
    // no data when cancelled.
    void init(NetworkListener listener);
    // Google Play Games: answers {"login"}: data {"signedIn": true}, or an error (failed or
    // cancelled).
    void login(bool userInitiated, NetworkListener listener);
    // Answers {"loadLocalPlayer", data: {playerID, alias}} when signed in, else an error.
    void loadLocalPlayer(NetworkListener listener);
    // Keeps the score when it beats the leaderboard's best. No answer.
    void submitHighScore(const std::string& leaderboard, double value);
    // Records the achievement and answers {"unlockAchievement", data: {"achievementId": id}}
    // (never, when unlock replies are off; an error when not signed in).
    void unlockAchievement(const std::string& id, double percentComplete, bool showsCompletionBanner,
                           NetworkListener listener);
    // The service's own screens: an overlay listing what it has recorded.
    void showLeaderboards(const std::string& timeScope);
    void showAchievements();

    Provider provider() const { return provider_; }
    const char* providerName() const;
    bool signedIn() const { return signedIn_; }
    // What it has recorded.
    std::optional<double> bestScore(const std::string& leaderboard) const;
    bool hasAchievement(const std::string& id) const;
    std::string recordPath() const { return records_.path(); }

private:
    void answer(NetworkListener listener, NetworkEvent e, double delayMs);
    void loginAnswer(const char* name, NetworkListener listener);

    Provider provider_;
    const StandInSettings& settings_;
    ScoreRecords records_;
    bool signedIn_ = false;
    size_t logins_ = 0;
};

}  // namespace engine::services
