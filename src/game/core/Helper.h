#pragma once

#include <map>
#include <string>

namespace game {

// The platform queries the game uses, and a debug printer.
namespace Helper {
bool isAndroid();
bool isIOS();
bool isWindows();
// The first three characters of the OS version read as a number; 1 when they are not one
// ("4.4.2" gives 4.4, "10.3" gives 10, "beta" gives 1).
double getOSVersion();
double parseOSVersion(const std::string& version);
// One debug line: "{k=v,k=v,}".
void printTable(const std::map<std::string, std::string>& t);
}  // namespace Helper

}  // namespace game
