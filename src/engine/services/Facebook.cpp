/*
 * Plays the part of Facebook locally, with answers taken from the settings instead of a network. A
 * login is answered by a timer after the set delay. A feed dialog is drawn as a ServiceOverlay,
 * and its end by button, timer or replacement goes through finishDialog, which tells the listener.
 * A serial number ties each button and timer to the dialog it was made for, so late ones are
 * ignored.
 */
#include "engine/services/Facebook.h"

#include <random>

#include "engine/Runtime.h"
#include "engine/Trace.h"

namespace engine::services {

namespace {
constexpr const char* kDialogName = "standin.facebook.feed";

void trace(nlohmann::json fields) {
    fields["provider"] = "facebook";
    Trace::emit("standin", std::move(fields));
}

// An opaque token, as the service hands out; drawn outside the game's seeded generator so a run
// repeats exactly whatever the token is.
std::string newToken() {
    static const char* hex = "0123456789abcdef";
    std::random_device rd;
    std::string t = "EAAL";
    // Masking with 15 keeps the low four bits, so the index stays within the 16 digits; the token
    // is 4 + 40 = 44 characters long.
    for (int i = 0; i < 40; ++i) t += hex[rd() & 15u];
    return t;
}

std::string field(const std::map<std::string, std::string>& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}
}  // namespace

void Facebook::login(const std::vector<std::string>& permissions, FacebookListener listener) {
    // The answer is picked at the call, so overlapping logins take theirs in the order they were
    // made.
    const LoginAnswer a = StandInSettings::nth(settings_.facebookLogin, logins_++);
    trace({{"op", "login"}, {"permissions", permissions}, {"answer", StandInSettings::name(a)}});
    Weak<Facebook> self = weak(this);
    Runtime::current().performWithDelay(settings_.replyMs, [self, a, listener = std::move(listener)]() {
        if (!self) return;
        FacebookServiceEvent e;
        e.type = "session";
        switch (a) {
            case LoginAnswer::Success:
                e.phase = "login";
                e.token = newToken();
                // Set before the listener runs, so loggedIn() is already true there; a later
                // failure or cancel leaves it as it is.
                self->loggedIn_ = true;
                break;
            case LoginAnswer::Fail:
                e.phase = "loginFailed";
                break;
            case LoginAnswer::Cancel:
                e.phase = "loginCancelled";
                break;
        }
        // The token stays out of the trace.
        trace({{"op", "answer"}, {"type", e.type}, {"phase", e.phase}});
        if (listener) listener(e);
    });
}

bool Facebook::dialogOpen() const { return dialog_.get() != nullptr; }

void Facebook::showDialog(const std::string& action, const std::map<std::string, std::string>& params,
                          FacebookListener listener) {
    // An explicit object, so empty params are traced as {} and not as null.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [k, v] : params) fields[k] = v;
    trace({{"op", "showDialog"}, {"action", action}, {"params", fields}});
    // This error is delivered before showDialog returns, and a dialog that is already open stays
    // open.
    if (action != "feed") {
        FacebookServiceEvent e;
        e.type = "dialog";
        e.isError = true;
        e.response = "Unknown dialog " + action;
        if (listener) listener(e);
        return;
    }
    // One dialog at a time: a second one replaces the first, which counts as cancelled.
    if (dialogOpen()) finishDialog(dialogSerial_, false, false, CANCELLED);
    const int serial = ++dialogSerial_;
    // Stored only after the previous dialog is finished; any earlier, the cancel event would go to
    // this listener.
    dialogListener_ = std::move(listener);

    std::vector<std::string> lines{field(params, "name"), field(params, "caption"),
                                   field(params, "description"), "Link: " + field(params, "link"),
                                   "Picture: " + field(params, "picture")};
    Weak<Facebook> self = weak(this);
    // Builds a button's action: the inner closure keeps its own answer and the serial, so the
    // first dialog's Post reports post_id=1.
    auto finish = [self, serial](bool isError, bool didComplete, std::string response) {
        return [self, serial, isError, didComplete, response]() {
            if (self) self->finishDialog(serial, isError, didComplete, response);
        };
    };
    dialog_ =
        weak(ServiceOverlay::show(Runtime::current(), kDialogName, "Facebook - Share", lines,
                                  {{"Cancel", finish(false, false, CANCELLED)},
                                   {"Post", finish(false, true, "post_id=" + std::to_string(serial))}}));
    using D = StandInSettings::Dialog;
    if (settings_.facebookDialog == D::Ask) return;
    // Headless runs answer the dialog from the setting, after the usual delay.
    const D how = settings_.facebookDialog;
    Runtime::current().performWithDelay(settings_.replyMs, [self, serial, how]() {
        // The player may have answered, or another dialog taken over, during the delay.
        if (!self || self->dialogSerial_ != serial || !self->dialogOpen()) return;
        if (how == D::Post)
            self->dialog_->press("Post");
        else if (how == D::Cancel)
            self->dialog_->press("Cancel");
        else
            self->finishDialog(serial, true, false, "The post could not be sent.");
    });
}

void Facebook::finishDialog(int serial, bool isError, bool didComplete, const std::string& response) {
    // The serial rejects a dialog that was replaced, the empty listener one that was already
    // answered.
    if (serial != dialogSerial_ || !dialogListener_) return;
    if (ServiceOverlay* o = dialog_.get()) o->removeSelf();
    dialog_ = Weak<ServiceOverlay>();
    // Moved out and cleared before the call, so the listener can open a new dialog and have its
    // own listener stored. The explicit nullptr is needed because a moved-from std::function has
    // an unspecified state.
    FacebookListener listener = std::move(dialogListener_);
    dialogListener_ = nullptr;
    FacebookServiceEvent e;
    e.type = "dialog";
    e.isError = isError;
    e.didComplete = didComplete;
    e.response = response;
    trace({{"op", "answer"},
           {"type", "dialog"},
           {"isError", isError},
           {"didComplete", didComplete},
           {"response", response}});
    listener(e);
}

}  // namespace engine::services
