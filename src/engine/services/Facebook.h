#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Tracked.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/StandInSettings.h"

namespace engine::services {

// An answer of the Facebook service. type "session" for login-state events (phase "login",
// "loginFailed" or "loginCancelled"; token on a login) and "dialog" for a dialog's result
// (didComplete, response).
struct FacebookServiceEvent {
    std::string name = "fbconnect";
    std::string type;
    std::string phase;
    std::string token;
    std::string response;
    bool isError = false;
    bool didComplete = false;
};
using FacebookListener = std::function<void(const FacebookServiceEvent&)>;

// The local stand-in of Facebook: logins that succeed, fail or are cancelled (after the set
// delay), and the feed dialog, an in-game dialog of ours with the post's fields and "Post" and
// "Cancel", or answered by itself from the setting. The access token is never logged or traced.
class Facebook : public Tracked {
public:
    static constexpr const char* CANCELLED = "Dialog was cancelled by user.";

    explicit Facebook(const StandInSettings& settings) : settings_(settings) {}

    void login(const std::vector<std::string>& permissions, FacebookListener listener);
    // Shows the dialog (only "feed" is known; any other answers an error at once).
    void showDialog(const std::string& action, const std::map<std::string, std::string>& params,
                    FacebookListener listener);
    bool loggedIn() const { return loggedIn_; }
    bool dialogOpen() const;

private:
    void finishDialog(int serial, bool isError, bool didComplete, const std::string& response);

    const StandInSettings& settings_;
    bool loggedIn_ = false;
    size_t logins_ = 0;
    int dialogSerial_ = 0;
    FacebookListener dialogListener_;
    Weak<ServiceOverlay> dialog_;
};

}  // namespace engine::services
