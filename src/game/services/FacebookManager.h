#pragma once

#include <functional>
#include <string>

#include "engine/Tracked.h"
#include "game/core/GameContext.h"

namespace engine::services {
class Facebook;
}  // namespace engine::services

namespace game {

// What the Facebook service answers, as the game sees it: a login-state event (kind Session,
// traced as "fbconnect", with its phase) or a dialog's result (kind Dialog, traced as
// "dialog": isError, didComplete, response). A phase the game does not know is Unknown, and
// the trace keeps the service's own word for it. token is the access token of a successful
// login: it is never logged or traced.
struct FacebookEvent {
    enum class Kind { Session, Dialog };
    enum class Phase { None, Login, LoginFailed, LoginCancelled, Logout, Unknown };
    Kind kind = Kind::Dialog;
    Phase phase = Phase::None;
    // The phase as the service sent it ("login", "loginFailed" ...), for the trace.
    std::string phaseText;
    std::string response, token;
    bool isError = false;
    bool didComplete = false;
    // "fbconnect" or "dialog", as the trace names the kinds.
    const char* name() const { return kind == Kind::Session ? "fbconnect" : "dialog"; }
};

// The fields of a feed post, and where its result goes.
struct FeedParams {
    std::string link, href, name, description, picture, caption;
    std::function<void(const FacebookEvent&)> onComplete;
};

// Sharing the game on Facebook: logs in first when needed, shows the feed dialog, tells the
// player the outcome with the in-game alert, hands the result to the caller and reports it to
// analytics. Logged out at start; nothing is persisted. Its alerts are its context's.
class FacebookManager : public engine::Tracked, public HasContext {
public:
    static constexpr const char* CANCELLED_RESPONSE = "Dialog was cancelled by user.";
    static constexpr const char* UNDEFINED_TOKEN = "_UNDEFINED_";

    // service null means the shared stand-in, looked up when used.
    explicit FacebookManager(engine::services::Facebook* service = nullptr);


    bool isLoggedIn() const { return loggedIn_; }
    // Logs in with the permission "public_profile"; the login event (marked as an error with the
    // response "Login fail" or "Login cancelled" when it did not succeed) goes to callback.
    void login(std::function<void(FacebookEvent&)> callback = {});
    // Shows the feed dialog with params, logging in first when needed; the dialog's result goes to
    // params.onComplete. After a failed or cancelled login no dialog opens.
    void feed(FeedParams params);
    // The game's post (link by platform), then: the alert (none for a cancelled dialog), the
    // callback, and the analytics social hit.
    void showFeed(std::function<void(const FacebookEvent&)> callback = {});
    // The post showFeed builds, without its completion handler.
    static FeedParams gamePost();

    // The access token of the last successful login, "_UNDEFINED_" before one.
    const std::string& accessToken() const { return accessToken_; }

private:
    void onServiceEvent(FacebookEvent e, const std::function<void(FacebookEvent&)>& callback);
    void openDialog(const FeedParams& params);
    engine::services::Facebook& service() const;

    engine::services::Facebook* service_ = nullptr;
    bool loggedIn_ = false;
    std::string accessToken_ = UNDEFINED_TOKEN;
    // The completion callback of a share that had to wait for a login.
    std::function<void(const FacebookEvent&)> pendingCompletion_;
};

}  // namespace game
