/*
 * Guesses whether the player rated the game from the time spent away. openRating opens the link
 * chosen at construction, notes the time and listens for the next resume; onResume compares the
 * clock, saves the preference if the absence was long enough, and ends the listening. A link that
 * does not open starts no wait.
 */
#include "game/services/RatingManager.h"

#include <cmath>
#include <memory>

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "engine/services/WallClock.h"
#include "game/core/Constants.h"
#include "game/core/Helper.h"
#include "game/persist/Preferences.h"

namespace game {

namespace {
// Both ends of the absence are cut to whole seconds before subtracting: leaving at 10.0 and
// returning at 14.9 gives 4, too short, while 10.9 to 15.1 gives 5 and counts.
long wallSeconds() { return static_cast<long>(std::floor(engine::services::WallClock::nowSeconds())); }
}  // namespace

RatingManager::RatingManager(engine::Runtime& rt, Preferences& prefs)
    : rt_(rt),
      prefs_(prefs),
      link_(linkFor(rt.platform().platformName, Helper::parseOSVersion(rt.platform().osVersion))) {}

RatingManager::~RatingManager() { unsubscribe(); }

std::optional<std::string> RatingManager::linkFor(const std::string& platform, double osVersion) {
    const Constants& c = Constants::shared();
    switch (Helper::platformOf(platform)) {
        case Helper::Platform::Android:
            return c.GP_APP_URL;
        case Helper::Platform::Ios:
            return osVersion >= 7 ? c.IP_RATING_URL_V7 : c.IP_RATING_URL;
        case Helper::Platform::WinPhone:
            return std::string();
        case Helper::Platform::Other:
            break;
    }
    // No value means the platform has no link at all, which openRating traces as a null url;
    // WinPhone's empty link is traced as a string.
    return std::nullopt;
}


void RatingManager::openRating() {
    engine::Runtime& rt = rt_;
    // An empty link (WinPhone) cannot be opened either.
    const bool opened = link_ && rt.openURL(*link_);
    engine::Trace::emit("service", {{"op", "openRating"},
                                    {"url", link_ ? nlohmann::json(*link_) : nlohmann::json()},
                                    {"opened", opened}});
    if (!opened) return;
    waiting_ = true;
    openedAt_ = wallSeconds();
    // A second openRating before any resume restarts the time but keeps the one listener, so a
    // single return is not handled twice.
    if (listener_ && listenerStage_.isCurrent()) return;  // already listening for the next resume
    engine::Weak<RatingManager> self = engine::weak(this);
    listener_ = rt.addSystemListener([self](const engine::SystemEvent& e) {
        if (e.type != engine::SystemEventType::ApplicationResume) return;
        if (RatingManager* r = self.get()) r->onResume();
    });
    listenerStage_.bind();
}

void RatingManager::onResume() {
    // A wall clock set back while the player was away makes this negative, which counts as not
    // rated.
    const long away = wallSeconds() - openedAt_;
    const bool rated = waiting_ && away >= MIN_AWAY_SECONDS;
    if (rated) prefs().putValueAndSave("rated", "yes");
    engine::Trace::emit("service", {{"op", "ratingReturn"}, {"awaySeconds", away}, {"rated", rated}});
    // Only the first resume after opening the store counts.
    waiting_ = false;
    unsubscribe();
}

void RatingManager::unsubscribe() {
    // Reached from onResume and from the destructor. Zeroing the id lets the next openRating
    // register afresh and makes a repeated call do nothing.
    if (listener_ && listenerStage_.isCurrent()) rt_.removeSystemListener(listener_);
    listener_ = 0;
    listenerStage_.clear();
}

}  // namespace game
