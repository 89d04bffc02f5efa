#pragma once

#include <functional>
#include <string>

#include "engine/Tracked.h"
#include "engine/services/RuntimeBound.h"
#include "game/services/GameService.h"

namespace engine::services {
class GameCircle;
}  // namespace engine::services

namespace game {

class Achievements;

// The game network of the Amazon store build: GameCircle. init starts it with leaderboards and
// achievements on (whispersync off) and checks every frame until the service is ready with a
// signed-in player; from then on the player stays signed in. An unlock is recorded locally at
// once, without waiting for a reply.
class GameServiceAmazon : public GameService, public engine::Tracked {
public:
    static constexpr const char* LEADERBOARD = "adventuremasters";

    // circle null means the shared stand-in, looked up when used; achievements: where the
    // unlocks that went through are recorded (the game's are its context's).
    explicit GameServiceAmazon(engine::services::GameCircle* circle = nullptr,
                               Achievements* achievements = nullptr);
    ~GameServiceAmazon() override;

    void init() override;
    void submitScore(double score) override;
    void unlockAchievement(const std::string& id, std::function<void(const ServiceEvent&)> callback) override;
    bool showLeaderboards() override;
    void showAchievements() override;
    void askLogin() override;
    bool isSignedIn() const override { return signedIn_; }
    bool isInitialised() const override { return initialised_; }
    std::string serviceName() const override { return "Game Circle"; }

private:
    void removeCheck();
    engine::services::GameCircle& circle() const;

    engine::services::GameCircle* circle_ = nullptr;
    Achievements* achievements_ = nullptr;
    bool initialised_ = false;
    bool signedIn_ = false;
    int frameListener_ = 0;
    engine::services::RuntimeBound frameStage_;
};

}  // namespace game
