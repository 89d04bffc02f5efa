#pragma once

#include <string>

namespace game {

// The platform queries the game uses.
namespace Helper {
// The platforms the game tells apart, from the platform's name on the command line: "Android";
// "iPhone OS" or "Mac OS X"; "WinPhone"; any other name.
enum class Platform { Android, Ios, WinPhone, Other };
Platform platformOf(const std::string& name);
// The stores, from the store's name: "google", "amazon", any other.
enum class Store { Google, Amazon, Other };
Store storeOf(const std::string& name);

bool isAndroid();
bool isIOS();
bool isWindows();
// The first three characters of the OS version read as a number; 1 when they are not one
// ("4.4.2" gives 4.4, "10.3" gives 10, "beta" gives 1).
double getOSVersion();
double parseOSVersion(const std::string& version);
}  // namespace Helper

}  // namespace game
