#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/RecordFile.h"

namespace engine::services {

// The local stand-in of the analytics client: screen views, events, social interactions and
// timings. This build never transmits: each hit is kept in a queue file of the documents
// directory (the newest MAX_QUEUE) and written to the trace as an "analytics" event.
class AnalyticsClient {
public:
    static constexpr size_t MAX_QUEUE = 500;
    static constexpr const char* kFileName = "analytics-queue.json";

    explicit AnalyticsClient(std::string folder = "");

    // Live mode with trackingId; testTrackingId is used instead in test mode (never here).
    void init(const std::string& trackingId, const std::string& testTrackingId, bool debug);
    void logScreenName(const std::string& name);
    void logEvent(const std::string& category, const std::string& action, const std::string& label);
    void logSocial(const std::string& network, const std::string& action, const std::string& target,
                   bool didComplete);
    void logTiming(double valueMs, const std::string& category, const std::string& name);

    const std::string& trackingId() const { return trackingId_; }
    // The queued hits, oldest first.
    const nlohmann::json& queue() const;
    // Where the queue is kept (the fuzz target writes damaged queues there).
    std::string queuePath() const { return file_.path(); }

private:
    void hit(nlohmann::json fields);
    void ensureLoaded() const;

    RecordFile file_;
    std::string trackingId_;
    bool started_ = false;
    mutable nlohmann::json queue_;
    mutable bool loaded_ = false;
};

}  // namespace engine::services
