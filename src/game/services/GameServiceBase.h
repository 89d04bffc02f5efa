#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/Tracked.h"
#include "game/services/GameService.h"

namespace game {

// What every store's game network does alike: each operation is written to the trace, init
// starts the service once, and while the player is signed out scores and unlocks are dropped
// and the two "show" operations ask for a login. A store's service says how it starts, posts,
// opens its screens and asks.
class GameServiceBase : public GameService, public engine::Tracked {
public:
    void init() final;
    void submitScore(double score) final;
    void unlockAchievement(const std::string& id, std::function<void(const ServiceEvent&)> callback) final;
    bool showLeaderboards() final;
    void showAchievements() final;
    void askLogin() final;
    bool isSignedIn() const final { return signedIn_; }
    bool isInitialised() const final { return initialised_; }

    const std::string& leaderboardId() const { return leaderboardId_; }

protected:
    explicit GameServiceBase(std::string leaderboardId) : leaderboardId_(std::move(leaderboardId)) {}

    // Called once, by the first init.
    virtual void start() = 0;
    // Called only for a signed-in player.
    virtual void postScore(double score) = 0;
    virtual void postUnlock(const std::string& id, std::function<void(const ServiceEvent&)> callback) = 0;
    virtual void openLeaderboards() = 0;
    virtual void openAchievements() = 0;
    // The login alert of the store.
    virtual void showLoginAlert() = 0;

    bool signedIn_ = false;

private:
    std::string leaderboardId_;
    bool initialised_ = false;
};

}  // namespace game
