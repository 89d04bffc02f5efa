/*
 * Runs sign-in as a chain of replies: startService leads to onLoginEvent, which asks for the local
 * player, and only that second reply sets signedIn_. The chain is entered from init, from a resume
 * while signed out and, on Google Play, from login, which the alert's second button calls.
 * Callbacks that come back to the service hold a weak handle and do nothing once it is gone. kind_
 * decides the leaderboard id, the network and the order of the start calls.
 */
#include "game/services/GameServiceDefault.h"

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/services/Services.h"
#include "game/ui/Alert.h"
#include "game/core/Constants.h"
#include "game/core/Helper.h"

namespace game {

namespace {
using engine::services::NetworkEvent;

ServiceEvent toServiceEvent(const NetworkEvent& e) {
    ServiceEvent s;
    s.name = e.name;
    s.isError = e.isError;
    s.errorMessage = e.errorMessage;
    s.data = e.data;
    return s;
}

// An answer "carries data" when it holds anything but nothing or false.
bool hasData(const nlohmann::json& d) { return !d.is_null() && d != false; }

// The exists test comes first, so isAndroid is not asked when there is no runtime; the kind is
// then GameCenter.
GameServiceDefault::Kind platformKind() {
    return engine::Runtime::exists() && Helper::isAndroid() ? GameServiceDefault::Kind::GooglePlay
                                                            : GameServiceDefault::Kind::GameCenter;
}
}  // namespace

GameServiceDefault::GameServiceDefault() : GameServiceDefault(platformKind()) {}

// The leaderboard id goes to the base at construction and does not change later, so it has to be
// chosen from the kind here, before kind_ itself is set.
GameServiceDefault::GameServiceDefault(Kind kind, engine::services::GameNetwork* network)
    : GameServiceBase(kind == Kind::GooglePlay ? Constants::shared().GPG_LEADERBOARD_ID
                                               : GAME_CENTER_LEADERBOARD),
      kind_(kind),
      network_(network) {}

GameServiceDefault::~GameServiceDefault() {
    // The listener id belongs to the runtime that start registered with, so it is removed only
    // while that stage is still current.
    if (lifecycleListener_ && lifecycleStage_.isCurrent())
        engine::Runtime::current().removeSystemListener(lifecycleListener_);
}

engine::services::GameNetwork& GameServiceDefault::network() const {
    if (network_) return *network_;
    auto& s = engine::services::Services::current();
    return kind_ == Kind::GooglePlay ? s.googlePlay() : s.gameCenter();
}

std::string GameServiceDefault::serviceName() const {
    return kind_ == Kind::GooglePlay ? "Google Play Game" : "Game Center";
}

void GameServiceDefault::start() {
    startService();
    // Every return to the foreground without a signed-in player starts the service again.
    engine::Weak<GameServiceDefault> self = engine::weak(this);
    // This listener stays registered after a sign-in and merely ignores resumes while signedIn_ is
    // true. If a later login answer fails and clears the flag, the next resume starts the service
    // again.
    lifecycleListener_ = runtime().addSystemListener([self](const engine::SystemEvent& e) {
        GameServiceDefault* s = self.get();
        if (!s || e.type != engine::SystemEventType::ApplicationResume || s->signedIn_) return;
        engine::Trace::emit("service", {{"op", "restart"}, {"signedIn", false}});
        s->startService();
    });
    lifecycleStage_.bind();
}

// Google Play needs two steps: init, then a login whose answer goes to onLoginEvent. The init
// reply is not examined, so login is tried even after an init error. On Game Center the reply to
// init is itself the login answer.
void GameServiceDefault::startService() {
    engine::Weak<GameServiceDefault> self = engine::weak(this);
    auto loginListener = [self](const NetworkEvent& e) {
        if (GameServiceDefault* s = self.get()) s->onLoginEvent(e);
    };
    if (kind_ == Kind::GooglePlay) {
        network().init([self, loginListener](const NetworkEvent&) {
            if (GameServiceDefault* s = self.get()) s->network().login(true, loginListener);
        });
    } else {
        network().init(loginListener);
    }
}

bool GameServiceDefault::onLoginEvent(const NetworkEvent& e) {
    // An answer can fail without an error flag: data that is null or false counts as failed, while
    // an empty object counts as data.
    const bool failed = e.isError || !hasData(e.data);
    engine::Trace::emit(
        "service", {{"op", "loginAnswer"}, {"name", e.name}, {"isError", e.isError}, {"failed", failed}});
    if (failed) {
        signedIn_ = false;
        return true;
    }
    engine::Weak<GameServiceDefault> self = engine::weak(this);
    // signedIn_ is not touched until this reply arrives, so scores sent between the login answer
    // and the reply are still dropped on a first sign-in. A reply with an error or without data
    // leaves the flag as it was.
    network().loadLocalPlayer([self](const NetworkEvent& reply) {
        GameServiceDefault* s = self.get();
        if (!s || reply.isError || !hasData(reply.data)) return;
        s->signedIn_ = true;
        engine::Trace::emit("service", {{"op", "signedIn"}, {"kind", s->serviceName()}, {"signedIn", true}});
    });
    return true;
}

void GameServiceDefault::postScore(double score) { network().submitHighScore(leaderboardId(), score); }

void GameServiceDefault::postUnlock(const std::string& id, std::function<void(const ServiceEvent&)> callback) {
    // The callback moves into the closure and lives there until the network answers. It needs no
    // weak handle because it never touches the service. An empty callback is allowed, and an error
    // reply is passed on with isError set.
    network().unlockAchievement(id, 100, true, [callback = std::move(callback)](const NetworkEvent& e) {
        if (callback) callback(toServiceEvent(e));
    });
}

void GameServiceDefault::openLeaderboards() { network().showLeaderboards(kind_ == Kind::GameCenter ? "AllTime" : ""); }

void GameServiceDefault::openAchievements() { network().showAchievements(); }

void GameServiceDefault::showLoginAlert() {
    engine::Weak<GameServiceDefault> self = engine::weak(this);
    Alert::Opts o;
    o.text = "You did not log in. Would you like to log in " + serviceName() + "?";
    o.buttons = {"Later", "Login"};
    o.context = &context();
    o.onDismiss = [self](const AlertEvent& e) {
        // Button indexes count from 1: "Later" is 1 and "Login" is 2. Reordering the buttons means
        // changing this number too.
        if (e.index == 2)
            if (GameServiceDefault* s = self.get()) s->login();
    };
    Alert::show(o);
}

void GameServiceDefault::login() {
    engine::Trace::emit("service", {{"op", "login"}, {"kind", serviceName()}, {"signedIn", signedIn_}});
    if (kind_ == Kind::GooglePlay) {
        engine::Weak<GameServiceDefault> self = engine::weak(this);
        network().login(true, [self](const NetworkEvent& e) {
            if (GameServiceDefault* s = self.get()) s->onLoginEvent(e);
        });
        return;
    }
    // Game Center signs in through the system's own app, which needs the network.
    const Constants& c = Constants::shared();
    // No login answer comes back from this path. Opening the other app sends the game to the
    // background, and the resume listener from start runs startService again when the player
    // returns still signed out.
    if (engine::services::Services::current().reachability().isReachable(c.REACHABILITY_HOST,
                                                                         c.REACHABILITY_PORT))
        runtime().openURL("gamecenter:");
}

}  // namespace game
