/*
 * Feeds GameCircle's state into the gates of GameServiceBase. The base's init calls start, which
 * begins the service and then polls it by a frame listener. The first frame that finds GameCircle
 * ready with a signed-in player sets signedIn_, and from then on the base lets scores, unlocks and
 * overlays through to the hooks here. That same frame removes the listener.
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
    : GameServiceBase(LEADERBOARD), circle_(circle), achievements_(achievements) {}

GameServiceAmazon::~GameServiceAmazon() { removeCheck(); }

engine::services::GameCircle& GameServiceAmazon::circle() const {
    return circle_ ? *circle_ : engine::services::Services::current().gameCircle();
}

void GameServiceAmazon::removeCheck() {
    // The listener is removed only while the stage bound in start is still current. The id is
    // zeroed in either case, so the destructor finds nothing left to remove after a successful
    // sign-in.
    if (frameListener_ && frameStage_.isCurrent())
        engine::Runtime::current().removeFrameListener(frameListener_);
    frameListener_ = 0;
}

void GameServiceAmazon::start() {
    // Leaderboards and achievements; the game keeps no saved state in the cloud.
    circle().init(true, true, false);
    engine::Weak<GameServiceAmazon> self = engine::weak(this);
    frameListener_ = runtime().addFrameListener([self](const engine::FrameEvent&) {
        GameServiceAmazon* s = self.get();
        if (!s || !s->circle().isReady() || !s->circle().isPlayerSignedIn()) return;
        s->signedIn_ = true;
        engine::Trace::emit("service", {{"op", "signedIn"}, {"kind", s->serviceName()}, {"signedIn", true}});
        s->removeCheck();
    });
    frameStage_.bind();
}

void GameServiceAmazon::postScore(double score) { circle().submitScore(LEADERBOARD, score); }

void GameServiceAmazon::postUnlock(const std::string& id, std::function<void(const ServiceEvent&)>) {
    // The callback parameter is unnamed and never called, so callers must not wait for it on this
    // store. achievements_ may stay null until an unlock gets this far.
    circle().setAchievementProgress(id, 100);
    // GameCircle sends no reply worth waiting for: the hand-off is the record.
    if (!achievements_) fatal("GameServiceAmazon has no achievements to record unlocks in: hand it the context's");
    achievements_->unlock(id);
}

void GameServiceAmazon::openLeaderboards() { circle().showLeaderboardOverlay(LEADERBOARD); }

void GameServiceAmazon::openAchievements() { circle().showAchievementsOverlay(); }

void GameServiceAmazon::showLoginAlert() {
    Alert::Opts o;
    o.text = "You did not log in. Please log into Game Circle and retry!";
    o.buttons = {"OK"};
    o.context = &context();
    Alert::show(o);
}

}  // namespace game
