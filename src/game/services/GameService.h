#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/GameContext.h"

namespace game {

// A reply of the game network as the game sees it: the answer's name ("init", "login",
// "loadLocalPlayer", "unlockAchievement" ...), whether it is an error, and its data (for an
// achievement unlock: {"achievementId": id}).
struct ServiceEvent {
    std::string name;
    bool isError = false;
    std::string errorMessage;
    nlohmann::json data;
};

// The game network behind one interface: a leaderboard and achievements. Everything is quiet
// when the player is not signed in: scores and unlocks are dropped, and only the two "show"
// operations tell the player, with the login alert, among its context's alerts.
class GameService : public HasContext {
public:
    virtual ~GameService() = default;
    // Starts the service; only the first call does anything.
    virtual void init() = 0;
    // Hands the score to the leaderboard; dropped while signed out. No reply is awaited.
    virtual void submitScore(double score) = 0;
    // Unlocks an achievement at 100 percent; dropped while signed out (callback never called).
    virtual void unlockAchievement(const std::string& id,
                                   std::function<void(const ServiceEvent&)> callback) = 0;
    // Opens the leaderboard screen and answers true; signed out it asks for a login and answers false.
    virtual bool showLeaderboards() = 0;
    // Opens the achievement screen; signed out it asks for a login.
    virtual void showAchievements() = 0;
    // Shows the login alert.
    virtual void askLogin() = 0;

    virtual bool isSignedIn() const = 0;
    virtual bool isInitialised() const = 0;
    // The service's name as the login alert says it.
    virtual std::string serviceName() const = 0;
};

}  // namespace game
