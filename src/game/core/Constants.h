#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

// Game-wide texts and links. The titles and share texts are the game's own; every link, id and
// credit line is configuration, read from "asset/config.json" at first use. A missing or damaged
// file (or a missing or mistyped member) logs and falls back to the built-in value, so the game
// always has a complete set.
struct Constants {
    static constexpr const char* kConfigFile = "asset/config.json";

    // The set of the running game, read on first use.
    static const Constants& shared();
    // Replaces the shared set (tests); null goes back to the file's.
    // The built-in values alone.
    static Constants defaults();
    // The built-in values overlaid with the configuration file at path. Each problem (no file, a
    // file that does not decode, a member missing or of the wrong type) goes to the log and, when
    // problems is given, to that list; the member keeps its built-in value.
    static Constants load(const std::string& path, std::vector<std::string>* problems = nullptr,
                          bool log = true);

    std::string APP_NAME = "Umbrawood";
    std::string version = "v1.1";
    std::string SHARE_CAPTION = "Umbrawood - The fantasy jumping game";
    std::string SHARE_MESSAGE =
        "Umbrawood is a fantasy dark jumping game. Deep into the umbrawood and discover it.";
    std::string GP_APP_URL, AP_APP_URL, APP_IMAGE, IP_RATING_URL, IP_RATING_URL_V7;
    std::vector<std::string> ABOUT_CREDITS;  // "about.credits"

    // Analytics tracking ids: one property for Android, another for every other platform.
    std::string GA_TRACKING_ID_ANDROID, GA_TRACKING_ID_OTHER;
    // The Facebook app id of the build (the game's code never uses it; the client would).
    std::string FACEBOOK_APP_ID;
    // Google Play Games: the leaderboard id and the achievement ids by field name
    // ("ACH_FIRST_LEVEL" ...).
    std::string GPG_LEADERBOARD_ID;
    std::map<std::string, std::string> GPG_ACHIEVEMENT_IDS;
    // The host the reachability probe connects to, and its port.
    std::string REACHABILITY_HOST;
    int REACHABILITY_PORT = 80;
};

}  // namespace game
