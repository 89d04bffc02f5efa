#pragma once

#include <string>

namespace game {

// The analytics hits the game sends. Until the analytics client is in place they go to the
// trace only, as "analytics" events.
namespace Analytics {
// Starts the client (debug mode with the debug log).
void start(bool debug);
void screen(const std::string& name);
void event(const std::string& category, const std::string& action, const std::string& label);
void timing(const std::string& category, const std::string& name, double valueMs);
}  // namespace Analytics

}  // namespace game
