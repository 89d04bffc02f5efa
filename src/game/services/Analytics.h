#pragma once

#include <string>

namespace game {

// The analytics hits the game sends, through the platform's analytics client. Nothing comes
// back and no game behaviour depends on them.
namespace Analytics {
// Starts the client in live mode with the tracking id of the platform (configuration), an empty
// test id and debug mode = debug.
void start(bool debug);
void screen(const std::string& name);
void event(const std::string& category, const std::string& action, const std::string& label);
void social(const std::string& network, const std::string& action, const std::string& target,
            bool didComplete);
void timing(const std::string& category, const std::string& name, double valueMs);
// The tracking id for a platform name: the Android property, or the one of every other platform.
std::string trackingIdFor(const std::string& platform);
}  // namespace Analytics

}  // namespace game
