#include "engine/services/AnalyticsClient.h"

#include "engine/Runtime.h"
#include "engine/Trace.h"

namespace engine::services {

AnalyticsClient::AnalyticsClient(std::string folder) : file_(kFileName, std::move(folder)) {}

void AnalyticsClient::ensureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    nlohmann::json records = file_.load();
    queue_ = records["hits"].is_array() ? records["hits"] : nlohmann::json::array();
}

const nlohmann::json& AnalyticsClient::queue() const {
    ensureLoaded();
    return queue_;
}

void AnalyticsClient::init(const std::string& trackingId, const std::string& testTrackingId, bool debug) {
    trackingId_ = trackingId;
    started_ = true;
    Trace::emit("analytics", {{"hit", "start"},
                              {"mode", "live"},
                              {"trackingId", trackingId},
                              {"testTrackingId", testTrackingId},
                              {"debug", debug}});
}

void AnalyticsClient::hit(nlohmann::json fields) {
    Trace::emit("analytics", fields);
    ensureLoaded();
    // Hits are stamped with the game's clock and the property they belong to; the oldest go
    // first once the queue is full, since this build never sends them.
    fields["tid"] = trackingId_;
    fields["ms"] = Runtime::exists() ? Runtime::current().now() : 0.0;
    queue_.push_back(std::move(fields));
    if (queue_.size() > MAX_QUEUE)
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(queue_.size() - MAX_QUEUE));
    // Losing the last hits to a power cut is acceptable; a stall at every screen is not.
    file_.save({{"hits", queue_}}, false);
}

void AnalyticsClient::logScreenName(const std::string& name) { hit({{"hit", "screen"}, {"name", name}}); }

void AnalyticsClient::logEvent(const std::string& category, const std::string& action,
                               const std::string& label) {
    hit({{"hit", "event"}, {"category", category}, {"action", action}, {"label", label}});
}

void AnalyticsClient::logSocial(const std::string& network, const std::string& action,
                                const std::string& target, bool didComplete) {
    hit({{"hit", "social"},
         {"network", network},
         {"action", action},
         {"target", target},
         {"didComplete", didComplete}});
}

void AnalyticsClient::logTiming(double valueMs, const std::string& category, const std::string& name) {
    hit({{"hit", "timing"}, {"category", category}, {"name", name}, {"value", valueMs}});
}

}  // namespace engine::services
