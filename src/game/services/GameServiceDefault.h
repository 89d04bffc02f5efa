#pragma once

#include <functional>
#include <string>

#include "engine/services/RuntimeBound.h"
#include "game/services/GameServiceBase.h"

namespace engine::services {
class GameNetwork;
struct NetworkEvent;
}  // namespace engine::services

namespace game {

// The game network of Google Play Games (platform "Android") and Game Center (every other
// platform) through the platform's game-network facility.
//
// init starts the service once; from then on every resume of the app while the player is not
// signed in starts it again. The login listener counts the player signed in only when a login
// answer without error is followed by a local-player reply that carries data.
class GameServiceDefault : public GameServiceBase {
public:
    enum class Kind { GooglePlay, GameCenter };
    static constexpr const char* GAME_CENTER_LEADERBOARD = "com.quillory.marrowglen.lb.adventuremasters";

    // The kind of the runtime's platform; the shared stand-in of that kind, looked up when used.
    GameServiceDefault();
    // A given kind; network null means the shared stand-in of that kind.
    explicit GameServiceDefault(Kind kind, engine::services::GameNetwork* network = nullptr);
    ~GameServiceDefault() override;

    std::string serviceName() const override;

    // Google Play Games: a user-initiated login. Game Center: when the reachability probe reaches
    // its host, opens "gamecenter:" (the system's Game Center app); else nothing.
    void login();

    Kind kind() const { return kind_; }

private:
    void start() override;
    void postScore(double score) override;
    void postUnlock(const std::string& id, std::function<void(const ServiceEvent&)> callback) override;
    void openLeaderboards() override;
    void openAchievements() override;
    void showLoginAlert() override;
    void startService();
    bool onLoginEvent(const engine::services::NetworkEvent& e);
    engine::services::GameNetwork& network() const;

    Kind kind_;
    engine::services::GameNetwork* network_ = nullptr;
    int lifecycleListener_ = 0;
    engine::services::RuntimeBound lifecycleStage_;
};

}  // namespace game
