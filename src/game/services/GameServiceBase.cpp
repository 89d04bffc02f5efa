/*
 * Wraps the store hooks in one fixed sequence: trace the call, test the state, then hand over to
 * the subclass. signedIn_ is only read here; the subclasses set it as their sign-in answers
 * arrive.
 */
#include "game/services/GameServiceBase.h"

#include <utility>

#include "engine/Trace.h"

namespace game {

void GameServiceBase::init() {
    // Traced before the guard, so a repeated init still shows up, with "again" true.
    engine::Trace::emit(
        "service",
        {{"op", "init"}, {"kind", serviceName()}, {"signedIn", signedIn_}, {"again", initialised_}});
    if (initialised_) return;
    // Set before start, so an init called again from within start returns at the guard.
    initialised_ = true;
    start();
}

void GameServiceBase::submitScore(double score) {
    engine::Trace::emit(
        "service",
        {{"op", "submitScore"}, {"score", score}, {"leaderboard", leaderboardId_}, {"signedIn", signedIn_}});
    if (!signedIn_) return;
    postScore(score);
}

void GameServiceBase::unlockAchievement(const std::string& id, std::function<void(const ServiceEvent&)> callback) {
    engine::Trace::emit("service", {{"op", "unlockAchievement"}, {"id", id}, {"signedIn", signedIn_}});
    if (!signedIn_) return;
    postUnlock(id, std::move(callback));
}

bool GameServiceBase::showLeaderboards() {
    engine::Trace::emit(
        "service", {{"op", "showLeaderboards"}, {"leaderboard", leaderboardId_}, {"signedIn", signedIn_}});
    if (!signedIn_) {
        // askLogin writes its own trace entry, so a signed-out show leaves two.
        askLogin();
        return false;
    }
    openLeaderboards();
    return true;
}

void GameServiceBase::showAchievements() {
    engine::Trace::emit("service", {{"op", "showAchievements"}, {"signedIn", signedIn_}});
    if (!signedIn_) {
        askLogin();
        return;
    }
    openAchievements();
}

void GameServiceBase::askLogin() {
    engine::Trace::emit("service", {{"op", "askLogin"}, {"signedIn", signedIn_}});
    showLoginAlert();
}

}  // namespace game
