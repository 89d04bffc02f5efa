/*
 * Writes each hit as one "analytics" trace event, with the "hit" field telling the kinds apart.
 * The functions keep no state, so none of them depends on start having run.
 */
#include "game/utils/Analytics.h"

#include "engine/Trace.h"

namespace game {
namespace Analytics {

void start(bool debug) { engine::Trace::emit("analytics", {{"hit", "start"}, {"debug", debug}}); }

void screen(const std::string& name) { engine::Trace::emit("analytics", {{"hit", "screen"}, {"name", name}}); }

void event(const std::string& category, const std::string& action, const std::string& label) {
    engine::Trace::emit("analytics", {{"hit", "event"}, {"category", category}, {"action", action}, {"label", label}});
}

// The trace carries a bare number; its unit is milliseconds.
void timing(const std::string& category, const std::string& name, double valueMs) {
    engine::Trace::emit("analytics", {{"hit", "timing"}, {"category", category}, {"name", name}, {"value", valueMs}});
}

}  // namespace Analytics
}  // namespace game
