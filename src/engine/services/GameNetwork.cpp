/*
 * Imitates Google Play Games or Game Center on the device, the provider deciding the record file,
 * the titles and how init and a cancelled login behave. Requests that reply build a NetworkEvent
 * at once and hand it to answer(), which traces it and calls the listener after the set delay.
 * Logins go through loginAnswer, whose timer changes signedIn_; that flag then decides whether
 * scores and achievements reach ScoreRecords. The overlays and queries read those records without
 * asking for a sign-in.
 */
#include "engine/services/GameNetwork.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/services/ServiceOverlay.h"

namespace engine::services {

namespace {
// Each provider has a file of its own, so the two don't share scores or achievements.
std::string fileFor(GameNetwork::Provider p) {
    return p == GameNetwork::Provider::GooglePlay ? "standin-googleplay.json" : "standin-gamecenter.json";
}

// A screenful: the count, then the ids, the rest summed up.
std::vector<std::string> achievementLines(const nlohmann::json& achievements) {
    constexpr size_t kShown = 12;
    std::vector<std::string> lines{std::to_string(achievements.size()) + " unlocked"};
    size_t n = 0;
    // n keeps counting past the limit, so the remainder is known afterwards: 15 achievements give
    // the count line, 12 ids and "and 3 more".
    for (const auto& [id, percent] : achievements.items())
        if (n++ < kShown) lines.push_back(id);
    if (n > kShown) lines.push_back("and " + std::to_string(n - kShown) + " more");
    return lines;
}

// llround takes halves away from zero (99.5 becomes 100), and the integer avoids the six decimals
// std::to_string gives a double.
std::string scoreText(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }
}  // namespace

// The settings are held by reference, so they must outlive this object; the folder is passed on to
// the records.
GameNetwork::GameNetwork(Provider provider, const StandInSettings& settings, std::string folder)
    : provider_(provider), settings_(settings), records_(fileFor(provider), std::move(folder)) {}

const char* GameNetwork::providerName() const {
    return provider_ == Provider::GooglePlay ? "googleplay" : "gamecenter";
}

// Listener and event move into the timer's closure, so nothing of the caller's has to stay alive.
// If the network is destroyed before the delay ends, the listener is not called and nothing is
// traced. An empty listener is allowed: the answer is traced all the same.
void GameNetwork::answer(NetworkListener listener, NetworkEvent e, double delayMs) {
    Weak<GameNetwork> self = weak(this);
    Runtime::current().performWithDelay(delayMs, [self, listener = std::move(listener), e = std::move(e)]() {
        if (!self) return;
        Trace::emit("standin", {{"provider", self->providerName()},
                                {"op", "answer"},
                                {"name", e.name},
                                {"isError", e.isError},
                                {"data", e.data}});
        if (listener) listener(e);
    });
}

void GameNetwork::loginAnswer(const char* name, NetworkListener listener) {
    // Both init (for Game Center) and login come here and share the counter, so each takes the
    // next answer in turn.
    const LoginAnswer a = StandInSettings::nth(settings_.login, logins_++);
    Trace::emit("standin",
                {{"provider", providerName()}, {"op", name}, {"answer", StandInSettings::name(a)}});
    // The answer decides the sign-in when it arrives, not when it is asked for.
    Weak<GameNetwork> self = weak(this);
    NetworkEvent e;
    e.name = name;
    switch (a) {
        case LoginAnswer::Success:
            e.data = true;
            break;
        case LoginAnswer::Fail:
            e.isError = true;
            e.errorMessage = "The sign-in failed.";
            break;
        case LoginAnswer::Cancel:
            // Google Play Games reports a cancelled sign-in as an error; Game Center answers
            // with no player.
            if (provider_ == Provider::GooglePlay) {
                e.isError = true;
                e.errorMessage = "The sign-in was cancelled.";
            }
            // For Game Center the event stays as it was built: isError false and data null.
            break;
    }
    const bool success = a == LoginAnswer::Success;
    // Wrapping the caller's listener moves the sign-in change into the timer, so signedIn() is
    // already up to date when the listener runs. A later login that fails or is cancelled sets it
    // back to false.
    answer(
        [self, success, listener = std::move(listener)](const NetworkEvent& ev) {
            if (!self) return;
            self->signedIn_ = success;
            if (listener) listener(ev);
        },
        std::move(e), settings_.replyMs);
}

void GameNetwork::init(NetworkListener listener) {
    if (provider_ == Provider::GameCenter) {
        // Game Center signs the player in as it starts; the listener hears the login.
        loginAnswer("init", std::move(listener));
        return;
    }
    // Starting Google Play uses no login answer and leaves signedIn_ alone; the player is signed
    // in by login().
    Trace::emit("standin", {{"provider", providerName()}, {"op", "init"}});
    NetworkEvent e;
    e.name = "init";
    e.data = true;
    answer(std::move(listener), std::move(e), settings_.replyMs);
}

void GameNetwork::login(bool userInitiated, NetworkListener listener) {
    (void)userInitiated;  // the stand-in has no silent sign-in to tell apart
    loginAnswer("login", std::move(listener));
}

void GameNetwork::loadLocalPlayer(NetworkListener listener) {
    Trace::emit("standin", {{"provider", providerName()}, {"op", "loadLocalPlayer"}});
    NetworkEvent e;
    e.name = "loadLocalPlayer";
    // Read at the call and not when the answer arrives: asked for right after login(), while that
    // answer is still waiting, this gives the error.
    if (signedIn_) {
        e.data = {{"playerID", std::string(providerName()) + ":local-player"}, {"alias", "Player"}};
    } else {
        e.isError = true;
        e.errorMessage = "No player is signed in.";
    }
    answer(std::move(listener), std::move(e), settings_.replyMs);
}

void GameNetwork::submitHighScore(const std::string& leaderboard, double value) {
    // Needed apart from submit's own load, which the && below skips for a signed-out player.
    records_.load();
    const bool recorded = signedIn_ && records_.submit(leaderboard, value);
    Trace::emit("standin", {{"provider", providerName()},
                            {"op", "submitHighScore"},
                            {"leaderboard", leaderboard},
                            {"value", value},
                            {"signedIn", signedIn_},
                            {"recorded", recorded}});
}

void GameNetwork::unlockAchievement(const std::string& id, double percentComplete, bool showsCompletionBanner,
                                    NetworkListener listener) {
    records_.load();
    Trace::emit("standin", {{"provider", providerName()},
                            {"op", "unlockAchievement"},
                            {"id", id},
                            {"percentComplete", percentComplete},
                            {"showsCompletionBanner", showsCompletionBanner},
                            {"signedIn", signedIn_}});
    NetworkEvent e;
    e.name = "unlockAchievement";
    // Signed out, nothing is recorded, and the error is sent even when unlockReplies is off.
    if (!signedIn_) {
        e.isError = true;
        e.errorMessage = "No player is signed in.";
        answer(std::move(listener), std::move(e), settings_.replyMs);
        return;
    }
    // Recorded before the reply setting is looked at, so the achievement is kept even when no
    // reply follows.
    records_.setAchievement(id, percentComplete);
    if (!settings_.unlockReplies) return;
    e.data = {{"achievementId", id}};
    answer(std::move(listener), std::move(e), settings_.replyMs);
}

void GameNetwork::showLeaderboards(const std::string& timeScope) {
    records_.load();
    Trace::emit("standin",
                {{"provider", providerName()}, {"op", "showLeaderboards"}, {"timeScope", timeScope}});
    std::vector<std::string> lines;
    // Entries that are not numbers are passed over, as bestScore does, since get<double>() would
    // throw on a string.
    for (const auto& [board, best] : records_.leaderboards().items())
        if (best.is_number()) lines.push_back(board + "\nBest: " + scoreText(best.get<double>()));
    if (lines.empty()) lines.push_back("No score has been submitted yet.");
    const char* title =
        provider_ == Provider::GooglePlay ? "Google Play Games - Leaderboards" : "Game Center - Leaderboards";
    // Close has an empty action, so pressing it just removes the overlay.
    ServiceOverlay::show(Runtime::current(), "standin.leaderboards", title, lines, {{"Close", {}}});
}

void GameNetwork::showAchievements() {
    records_.load();
    Trace::emit("standin", {{"provider", providerName()}, {"op", "showAchievements"}});
    // Lists what is recorded whatever the percentage, so partial progress counts towards the
    // "unlocked" line as well.
    std::vector<std::string> lines = achievementLines(records_.achievements());
    const char* title =
        provider_ == Provider::GooglePlay ? "Google Play Games - Achievements" : "Game Center - Achievements";
    ServiceOverlay::show(Runtime::current(), "standin.achievements", title, lines, {{"Close", {}}});
}

std::optional<double> GameNetwork::bestScore(const std::string& leaderboard) const {
    return records_.bestScore(leaderboard);
}

bool GameNetwork::hasAchievement(const std::string& id) const { return records_.hasAchievement(id); }

}  // namespace engine::services
