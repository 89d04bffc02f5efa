#pragma once

#include <optional>
#include <string>

#include "engine/Tracked.h"
#include "engine/services/RuntimeBound.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace game {

class Preferences;

// The heart buttons: opens the game's page in the platform's store and, when the player comes
// back after at least 5 seconds away (wall clock), records `rated` = "yes". Only the first resume
// after opening the store counts.
class RatingManager : public engine::Tracked {
public:
    static constexpr double MIN_AWAY_SECONDS = 5;

    // The link of rt's platform and OS version; `rated` is recorded in prefs. rt outlives the
    // manager.
    RatingManager(engine::Runtime& rt, Preferences& prefs);
    ~RatingManager() override;

    // The link for a platform and OS version: none for a platform without one, "" on WinPhone.
    static std::optional<std::string> linkFor(const std::string& platform, double osVersion);
    const std::optional<std::string>& link() const { return link_; }

    void openRating();
    bool isWaiting() const { return waiting_; }

private:
    void onResume();
    void unsubscribe();
    Preferences& prefs() const { return prefs_; }

    engine::Runtime& rt_;
    Preferences& prefs_;
    std::optional<std::string> link_;
    bool waiting_ = false;
    long openedAt_ = 0;
    int listener_ = 0;
    engine::services::RuntimeBound listenerStage_;
};

}  // namespace game
