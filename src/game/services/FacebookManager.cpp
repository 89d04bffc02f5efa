#include "game/services/FacebookManager.h"

#include <map>
#include <memory>

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/services/Services.h"
#include "game/ui/Alert.h"
#include "game/services/Analytics.h"
#include "game/core/Constants.h"
#include "game/core/Helper.h"

namespace game {

namespace {
FacebookEvent::Phase phaseOf(const std::string& text) {
    using Phase = FacebookEvent::Phase;
    static const std::pair<const char*, Phase> kPhases[] = {{"login", Phase::Login},
                                                            {"loginFailed", Phase::LoginFailed},
                                                            {"loginCancelled", Phase::LoginCancelled},
                                                            {"logout", Phase::Logout}};
    if (text.empty()) return Phase::None;
    for (const auto& [name, phase] : kPhases)
        if (text == name) return phase;
    return Phase::Unknown;
}

FacebookEvent toGameEvent(const engine::services::FacebookServiceEvent& s) {
    FacebookEvent e;
    e.kind = s.type == "session" ? FacebookEvent::Kind::Session : FacebookEvent::Kind::Dialog;
    e.phase = phaseOf(s.phase);
    e.phaseText = s.phase;
    e.response = s.response;
    e.token = s.token;
    e.isError = s.isError;
    e.didComplete = s.didComplete;
    return e;
}
}  // namespace

FacebookManager::FacebookManager(engine::services::Facebook* service) : service_(service) {}

engine::services::Facebook& FacebookManager::service() const {
    // The shared service is looked up on each call and never stored, so a change of the current
    // services takes effect at the next call.
    return service_ ? *service_ : engine::services::Services::current().facebook();
}

void FacebookManager::login(std::function<void(FacebookEvent&)> callback) {
    engine::Trace::emit("service", {{"op", "facebookLogin"}, {"loggedIn", loggedIn_}});
    // The answer may arrive after this manager is gone; the weak handle then yields null and the
    // answer is dropped, caller's callback included.
    engine::Weak<FacebookManager> self = engine::weak(this);
    service().login({"public_profile"},
                    [self, callback = std::move(callback)](const engine::services::FacebookServiceEvent& s) {
                        if (FacebookManager* m = self.get()) m->onServiceEvent(toGameEvent(s), callback);
                    });
}

void FacebookManager::onServiceEvent(FacebookEvent e, const std::function<void(FacebookEvent&)>& callback) {
    using Phase = FacebookEvent::Phase;
    const bool loginState = e.kind == FacebookEvent::Kind::Session;
    if (!e.isError && loginState) {
        switch (e.phase) {
            case Phase::Login:
                loggedIn_ = true;
                accessToken_ = e.token;
                break;
            case Phase::LoginFailed:
                e.isError = true;
                e.response = "Login fail";
                break;
            case Phase::LoginCancelled:
                e.isError = true;
                e.response = "Login cancelled";
                break;
            case Phase::Logout:
                loggedIn_ = false;
                break;
            case Phase::None:
            case Phase::Unknown:
                break;
        }
    }
    engine::Trace::emit("service", {{"op", "facebookAnswer"},
                                    {"name", e.name()},
                                    {"phase", e.phaseText},
                                    {"isError", e.isError},
                                    {"response", e.response},
                                    {"loggedIn", loggedIn_}});
    if (loginState) {
        if (callback) callback(e);
    } else if (pendingCompletion_) {
        pendingCompletion_(e);
    }
}

void FacebookManager::openDialog(const FeedParams& params) {
    const std::map<std::string, std::string> fields = {
        {"link", params.link},       {"href", params.href},
        {"name", params.name},       {"description", params.description},
        {"picture", params.picture}, {"caption", params.caption}};
    // The handler captures the completion callback alone, not the manager, so a dialog's result is
    // still delivered if the manager has gone by then.
    service().showDialog("feed", fields,
                         [done = params.onComplete](const engine::services::FacebookServiceEvent& s) {
                             if (done) done(toGameEvent(s));
                         });
}

void FacebookManager::feed(FeedParams params) {
    engine::Trace::emit("service", {{"op", "feed"}, {"link", params.link}, {"loggedIn", loggedIn_}});
    if (loggedIn_) {
        openDialog(params);
        return;
    }
    // The dialog opens right after a successful login, and not at all after a failed one.
    pendingCompletion_ = params.onComplete;
    engine::Weak<FacebookManager> self = engine::weak(this);
    // params is captured by value because feed has returned by the time the login answer can come.
    login([self, params](FacebookEvent& e) {
        FacebookManager* m = self.get();
        if (m && !e.isError) m->openDialog(params);
    });
}

FeedParams FacebookManager::gamePost() {
    const Constants& c = Constants::shared();
    FeedParams p;
    p.link = Helper::isAndroid() ? c.GP_APP_URL : c.AP_APP_URL;
    p.href = p.link;
    p.name = c.APP_NAME;
    p.description = c.SHARE_MESSAGE;
    p.picture = c.APP_IMAGE;
    p.caption = c.SHARE_CAPTION;
    return p;
}

void FacebookManager::showFeed(std::function<void(const FacebookEvent&)> callback) {
    engine::Trace::emit("service", {{"op", "share"}, {"loggedIn", loggedIn_}});
    FeedParams p = gamePost();
    engine::Weak<FacebookManager> self = engine::weak(this);
    p.onComplete = [self, callback = std::move(callback)](const FacebookEvent& e) {
        // A cancelled dialog is the player's own choice: no message for it (nor for a game
        // that is going).
        FacebookManager* m = self.get();
        if (m && e.response != CANCELLED_RESPONSE) {
            Alert::Opts o;
            o.context = &m->context();
            o.text = e.isError || !e.didComplete ? "Fail posting your sharing" : "Success share your post";
            o.buttons = {"OK"};
            Alert::show(o);
        }
        if (callback) callback(e);
        Analytics::social("Facebook", "Share", "App", e.didComplete);
    };
    feed(std::move(p));
}

}  // namespace game
