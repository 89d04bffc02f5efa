/*
 * Turns platform, store and OS version strings into values the game can branch on. The queries
 * without arguments read the current runtime on each call, so one must exist, while the others
 * depend only on the string passed in.
 */
#include "game/core/Helper.h"

#include <cctype>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace game {
namespace Helper {

namespace {
const std::string& platformName() { return engine::Runtime::current().platform().platformName; }
}  // namespace

// The match is exact, including case: "android" gives Other.
Platform platformOf(const std::string& name) {
    if (name == "Android") return Platform::Android;
    if (name == "iPhone OS" || name == "Mac OS X") return Platform::Ios;
    if (name == "WinPhone") return Platform::WinPhone;
    return Platform::Other;
}

Store storeOf(const std::string& name) {
    if (name == "google") return Store::Google;
    if (name == "amazon") return Store::Amazon;
    return Store::Other;
}

bool isAndroid() { return platformOf(platformName()) == Platform::Android; }
bool isIOS() { return platformOf(platformName()) == Platform::Ios; }
bool isWindows() { return platformOf(platformName()) == Platform::WinPhone; }

double getOSVersion() { return parseOSVersion(engine::Runtime::current().platform().osVersion); }

double parseOSVersion(const std::string& version) {
    std::string head = version.substr(0, 3);
    // The whole prefix must be a number ("10." is 10, "4.4" is 4.4, "4a" is not a number).
    char* end = nullptr;
    const char* s = head.c_str();
    // strtod alone would also accept leading spaces, a sign, or words such as "inf" and "nan", so
    // the first character must be a digit or a dot.
    if (head.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) return 1;
    double v = std::strtod(s, &end);
    if (end == s || *end != '\0') return 1;
    return v;
}

}  // namespace Helper
}  // namespace game
