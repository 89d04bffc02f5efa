#pragma once

#include <functional>
#include <string>

#include "engine/services/RuntimeBound.h"
#include "game/services/GameServiceBase.h"

namespace engine::services {
class GameCircle;
}  // namespace engine::services

namespace game {

class Achievements;

// The game network of the Amazon store build: GameCircle. init starts it with leaderboards and
// achievements on (whispersync off) and checks every frame until the service is ready with a
// signed-in player; from then on the player stays signed in. An unlock is recorded locally at
// once, without waiting for a reply.
class GameServiceAmazon : public GameServiceBase {
public:
    static constexpr const char* LEADERBOARD = "adventuremasters";

    // circle null means the shared stand-in, looked up when used; achievements: where the
    // unlocks that went through are recorded (the game's are its context's).
    explicit GameServiceAmazon(engine::services::GameCircle* circle = nullptr,
                               Achievements* achievements = nullptr);
    ~GameServiceAmazon() override;

    std::string serviceName() const override { return "Game Circle"; }

private:
    void start() override;
    void postScore(double score) override;
    void postUnlock(const std::string& id, std::function<void(const ServiceEvent&)> callback) override;
    void openLeaderboards() override;
    void openAchievements() override;
    void showLoginAlert() override;
    void removeCheck();
    engine::services::GameCircle& circle() const;

    engine::services::GameCircle* circle_ = nullptr;
    Achievements* achievements_ = nullptr;
    int frameListener_ = 0;
    engine::services::RuntimeBound frameStage_;
};

}  // namespace game
