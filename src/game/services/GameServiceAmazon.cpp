/*
 * Connects the game to GameCircle by polling: init starts the service and installs a frame
 * listener, which sets signedIn_ once the service is ready with a signed-in player and then
 * removes itself. That flag gates the rest: scores and unlocks go out only when it is set, and the
 * two show operations fall back to the login alert. Nothing here clears it again.
 */
#include "game/services/GameServiceAmazon.h"

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/services/Services.h"
#include "game/core/Fatal.h"
#include "game/ui/Alert.h"
#include "game/services/Achievements.h"

namespace game {

GameServiceAmazon::GameServiceAmazon(engine::services::GameCircle* circle, Achievements* achievements)
    : circle_(circle), achievements_(achievements) {}

GameServiceAmazon::~GameServiceAmazon() { removeCheck(); }

engine::services::GameCircle& GameServiceAmazon::circle() const {
    return circle_ ? *circle_ : engine::services::Services::current().gameCircle();
}

// Shared by the destructor and the frame listener. The id is removed only while the runtime it was
// registered with is still the current one, and is zeroed either way, so a second call does
// nothing.
void GameServiceAmazon::removeCheck() {
    if (frameListener_ && frameStage_.isCurrent())
        engine::Runtime::current().removeFrameListener(frameListener_);
    frameListener_ = 0;
}

void GameServiceAmazon::init() {
    engine::Trace::emit(
        "service",
        {{"op", "init"}, {"kind", serviceName()}, {"signedIn", signedIn_}, {"again", initialised_}});
    // A second init would otherwise add another frame listener and overwrite the id needed to
    // remove the first.
    if (initialised_) return;
    initialised_ = true;
    // Leaderboards and achievements; the game keeps no saved state in the cloud.
    circle().init(true, true, false);
    engine::Weak<GameServiceAmazon> self = engine::weak(this);
    frameListener_ = engine::Runtime::current().addFrameListener([self](const engine::FrameEvent&) {
        GameServiceAmazon* s = self.get();
        if (!s || !s->circle().isReady() || !s->circle().isPlayerSignedIn()) return;
        s->signedIn_ = true;
        engine::Trace::emit("service", {{"op", "signedIn"}, {"kind", s->serviceName()}, {"signedIn", true}});
        s->removeCheck();
    });
    // Ties the listener id to the current runtime; removeCheck relies on this before it removes
    // anything.
    frameStage_.bind();
}

void GameServiceAmazon::submitScore(double score) {
    engine::Trace::emit(
        "service",
        {{"op", "submitScore"}, {"score", score}, {"leaderboard", LEADERBOARD}, {"signedIn", signedIn_}});
    if (!signedIn_) return;
    circle().submitScore(LEADERBOARD, score);
}

// The callback parameter is unnamed because it is never called, signed in or not. A signed-in
// unlock needs achievements_ to be set, or it ends in fatal.
void GameServiceAmazon::unlockAchievement(const std::string& id, std::function<void(const ServiceEvent&)>) {
    engine::Trace::emit("service", {{"op", "unlockAchievement"}, {"id", id}, {"signedIn", signedIn_}});
    if (!signedIn_) return;
    circle().setAchievementProgress(id, 100);
    // GameCircle sends no reply worth waiting for: the hand-off is the record.
    if (!achievements_) fatal("GameServiceAmazon has no achievements to record unlocks in: hand it the context's");
    achievements_->unlock(id);
}

bool GameServiceAmazon::showLeaderboards() {
    engine::Trace::emit("service",
                        {{"op", "showLeaderboards"}, {"leaderboard", LEADERBOARD}, {"signedIn", signedIn_}});
    if (!signedIn_) {
        askLogin();
        return false;
    }
    circle().showLeaderboardOverlay(LEADERBOARD);
    return true;
}

void GameServiceAmazon::showAchievements() {
    engine::Trace::emit("service", {{"op", "showAchievements"}, {"signedIn", signedIn_}});
    if (!signedIn_) {
        askLogin();
        return;
    }
    circle().showAchievementsOverlay();
}

void GameServiceAmazon::askLogin() {
    engine::Trace::emit("service", {{"op", "askLogin"}, {"signedIn", signedIn_}});
    Alert::Opts o;
    o.text = "You did not log in. Please log into Game Circle and retry!";
    o.buttons = {"OK"};
    Alert::show(o);
}

}  // namespace game
