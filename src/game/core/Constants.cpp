/*
 * Builds the set of links, ids and credits in two layers: defaults fills every configurable member
 * from built-in values, then load overwrites those that the JSON file gives in the right type.
 * Reader does the work for each member; on a missing or mistyped one it reports the problem and
 * leaves its output alone, so one bad entry costs only itself. shared runs load once and keeps the
 * result for the rest of the process.
 */
#include "game/core/Constants.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

namespace {
// Where a problem is reported, once per load.
struct Reader {
    // Held by reference, so a Reader must not outlive the parsed document.
    const nlohmann::json& root;
    std::vector<std::string>* problems;
    bool log;

    void problem(const std::string& what) {
        if (log) engine::Log::error("config: " + what + "; the built-in value is used");
        if (problems) problems->push_back(what);
    }
    // The member at a "/"-separated pointer, or null when it is absent.
    // Walked by hand through objects only: a member of another type on the way is "absent",
    // where the library's pointer lookup would throw.
    const nlohmann::json* at(const std::string& pointer) {
        // For "/links/appStore", pos starts at 1 to skip the leading slash and the first step
        // takes "links" (next is 6). The second finds no further slash, so next becomes the
        // length, 15, and it takes "appStore"; pos is then 16 and the loop ends. Escapes such as
        // "~1" are not decoded, so a key that contains a slash cannot be reached.
        const nlohmann::json* node = &root;
        size_t pos = 1;
        while (pos <= pointer.size()) {
            size_t next = pointer.find('/', pos);
            if (next == std::string::npos) next = pointer.size();
            if (!node->is_object()) return nullptr;
            auto it = node->find(pointer.substr(pos, next - pos));
            if (it == node->end()) return nullptr;
            node = &*it;
            pos = next + 1;
        }
        return node;
    }
    void text(const std::string& pointer, std::string& out) {
        const nlohmann::json* v = at(pointer);
        // An empty string is still a text and replaces the built-in value.
        if (v && v->is_string())
            out = v->get<std::string>();
        else
            problem(pointer + (v ? " is not a text" : " is missing"));
    }
    void number(const std::string& pointer, int& out, int lo, int hi) {
        const nlohmann::json* v = at(pointer);
        // The range is checked as a double before the conversion to int. A value such as
        // 4294967376, which could wrap to 80 in 32 bits, is therefore rejected instead of stored.
        // A number written as 80.0 is refused too, because the library parses it as floating
        // point.
        if (v && v->is_number_integer() && v->get<double>() >= lo && v->get<double>() <= hi)
            out = v->get<int>();
        else
            problem(pointer + (v ? " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)
                                 : " is missing"));
    }
    void texts(const std::string& pointer, std::vector<std::string>& out) {
        const nlohmann::json* v = at(pointer);
        if (!v || !v->is_array()) {
            problem(pointer + (v ? " is not a list" : " is missing"));
            return;
        }
        // Lines are gathered in a local list and moved to out only at the end, so a bad entry
        // halfway leaves the old list whole. An empty array is accepted and empties the list.
        std::vector<std::string> lines;
        for (const auto& line : *v) {
            if (!line.is_string()) {
                problem(pointer + " holds an entry that is not a text");
                return;
            }
            lines.push_back(line.get<std::string>());
        }
        out = std::move(lines);
    }
};

// Each name serves both as the key in GPG_ACHIEVEMENT_IDS and as the last part of the member's
// pointer in the file, so renaming one changes both. The order matters as well, since defaults
// derives each id from its position.
const char* const kAchievementFields[] = {
    "ACH_FIRST_LEVEL",
    "ACH_GOT_LEVEL_2",
    "ACH_WOW_LEVEL_3",
    "ACH_GOOD_LEVEL_4",
    "ACH_GREAT_LEVEL_5",
    "ACH_EXCELLENT_LEVEL_7",
    "ACH_MASTER_LEVEL_10",
    "ACH_GURU_LEVEL_12",
    "ACH_THE_KING_LEVEL_15",
    "ACH_5_GAMES",
    "ACH_10_GAMES",
    "ACH_20_GAMES",
    "ACH_50_GAMES",
    "ACH_100_GAMES",
    "ACH_150_GAMES",
    "ACH_200_GAMES",
    "ACH_300_GAMES",
    "ACH_500_GAMES",
    "ACH_COLLECT_200_LEAVES",
    "ACH_COLLECT_500_LEAVES",
    "ACH_COLLECT_800_LEAVES",
    "ACH_COLLECT_1000_LEAVES",
    "ACH_COLLECT_1500_LEAVES",
    "ACH_COLLECT_2000_LEAVES",
    "ACH_COLLECT_3000_LEAVES",
    "ACH_COLLECT_5000_LEAVES",
    "ACH_COLLECT_8000_LEAVES",
    "ACH_THE_GREATER",
};
}  // namespace

Constants Constants::defaults() {
    Constants c;
    // The same values as the shipped asset/config.json, so a lost file still gives a whole set.
    c.GP_APP_URL = "https://play.google.com/store/apps/details?id=com.quillory.marrowglen";
    c.AP_APP_URL = "https://apps.apple.com/app/umbrawood/id0000000000";
    c.APP_IMAGE = "https://umbrawood.example/share/feature.png";
    c.IP_RATING_URL =
        "https://itunes.apple.com/WebObjects/MZStore.woa/wa/"
        "viewContentsUserReviews?id=0000000000&pageNumber=0&"
        "sortOrdering=2&type=Purple+Software&mt=8";
    c.IP_RATING_URL_V7 = "itms-apps://itunes.apple.com/app/id0000000000?action=write-review";
    c.ABOUT_CREDITS = {
        "\"Cave Loop\", composed for Umbrawood and played on our own synthesizer",
        "Made for Umbrawood with our own sound generator",
        "Art drawn for Umbrawood by our own art generator",
        "Fonts: Decrepit, Plasdrip and Splatz by Brian Kent (Aenigma Fonts); Kaushan Script by Pablo Impallari and Igino Marini (SIL Open Font License 1.1)",
        "Made with SDL, Box2D, SQLite and nlohmann/json",
    };
    c.GA_TRACKING_ID_ANDROID = "UA-00000000-1";
    c.GA_TRACKING_ID_OTHER = "UA-00000000-2";
    c.FACEBOOK_APP_ID = "100000000000000";
    c.GPG_LEADERBOARD_ID = "CgkIumbrawood_EAAQ";
    // 18 characters each, all sharing their first 16, as the console hands them out.
    static constexpr char kTail[] = "BCDEFGHIJKLMNOPQRSTUVWXYZabc";
    int i = 0;
    // i walks kTail in step with the names: ACH_FIRST_LEVEL gets "B" and ACH_THE_GREATER, the
    // 28th, gets "c". The two lists must grow together, and a name inserted in the middle shifts
    // the built-in ids of all that follow it.
    for (const char* field : kAchievementFields)
        c.GPG_ACHIEVEMENT_IDS[field] = std::string("CgkIumbrawood_EAI") + kTail[i++];
    c.REACHABILITY_HOST = "example.com";
    c.REACHABILITY_PORT = 80;
    return c;
}

Constants Constants::load(const std::string& path, std::vector<std::string>* problems, bool log) {
    Constants c = defaults();
    std::string text;
    // An unreadable file ends here with a single problem, not one for each member.
    if (!engine::Files::readFile(path, text)) {
        if (log) engine::Log::error("config: cannot read " + path + "; the built-in values are used");
        if (problems) problems->push_back("cannot read " + path);
        return c;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object.
    // Broken text and valid JSON with another root, such as an array, thus take the same branch
    // below.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        if (log) engine::Log::error("config: " + path + " does not decode; the built-in values are used");
        if (problems) problems->push_back(path + " does not decode");
        return c;
    }
    Reader r{root, problems, log};
    r.text("/links/googlePlay", c.GP_APP_URL);
    r.text("/links/appStore", c.AP_APP_URL);
    r.text("/links/picture", c.APP_IMAGE);
    r.text("/links/iosRating", c.IP_RATING_URL);
    r.text("/links/iosRatingV7", c.IP_RATING_URL_V7);
    r.texts("/about/credits", c.ABOUT_CREDITS);
    r.text("/analytics/trackingIdAndroid", c.GA_TRACKING_ID_ANDROID);
    r.text("/analytics/trackingIdOther", c.GA_TRACKING_ID_OTHER);
    r.text("/facebook/appId", c.FACEBOOK_APP_ID);
    r.text("/googlePlayGames/leaderboard", c.GPG_LEADERBOARD_ID);
    // The keys already exist from defaults, so each id is either overwritten in place or kept.
    for (const char* field : kAchievementFields)
        r.text(std::string("/googlePlayGames/achievements/") + field, c.GPG_ACHIEVEMENT_IDS[field]);
    r.text("/reachability/host", c.REACHABILITY_HOST);
    r.number("/reachability/port", c.REACHABILITY_PORT, 1, 65535);
    return c;
}

const Constants& Constants::shared() {
    // The static is initialised on the first call, so resourcePath must be able to find the file
    // by then. Later edits to the file have no effect until the next start.
    static const Constants fromFile = load(engine::Files::resourcePath(kConfigFile));
    return fromFile;
}

}  // namespace game
