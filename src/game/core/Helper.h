#pragma once

#include <string>

namespace game {

// The platform queries the game uses.
namespace Helper {
bool isAndroid();
bool isIOS();
bool isWindows();
// The first three characters of the OS version read as a number; 1 when they are not one
// ("4.4.2" gives 4.4, "10.3" gives 10, "beta" gives 1).
double getOSVersion();
double parseOSVersion(const std::string& version);
}  // namespace Helper

}  // namespace game
