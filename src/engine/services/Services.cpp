#include "engine/services/Services.h"

namespace engine::services {

namespace {
// Not owned: whoever installs the object keeps it alive, and its destructor clears this pointer.
Services* gInstalled = nullptr;
}  // namespace

Services::Services(StandInSettings s, std::string folder)
    : settings(std::move(s)), folder_(std::move(folder)) {}

Services::~Services() {
    if (gInstalled == this) gInstalled = nullptr;
}

Services& Services::current() {
    if (gInstalled) return *gInstalled;
    // Made anew for each runtime, so nothing waits on a clock that is gone.
    static std::unique_ptr<Services> fallback;
    // Notes which runtime the fallback was made for. When another one is current the old fallback
    // is destroyed, so references taken from it must not be kept across runtimes.
    static RuntimeBound bound;
    if (!fallback || !bound.isCurrent()) {
        fallback = std::make_unique<Services>();
        bound.bind();
    }
    return *fallback;
}

// Null goes back to the default services.
void Services::install(Services* s) { gInstalled = s; }

GameNetwork& Services::googlePlay() {
    if (!googlePlay_)
        googlePlay_ = std::make_unique<GameNetwork>(GameNetwork::Provider::GooglePlay, settings, folder_);
    return *googlePlay_;
}

GameNetwork& Services::gameCenter() {
    if (!gameCenter_)
        gameCenter_ = std::make_unique<GameNetwork>(GameNetwork::Provider::GameCenter, settings, folder_);
    return *gameCenter_;
}

GameCircle& Services::gameCircle() {
    if (!gameCircle_) gameCircle_ = std::make_unique<GameCircle>(settings, folder_);
    return *gameCircle_;
}

Facebook& Services::facebook() {
    if (!facebook_) facebook_ = std::make_unique<Facebook>(settings);
    return *facebook_;
}

AnalyticsClient& Services::analytics() {
    if (!analytics_) analytics_ = std::make_unique<AnalyticsClient>(folder_);
    return *analytics_;
}

// Built anew at each call, so a change of settings.network counts from the next call. The timeout
// stays at the class's default of 2000 ms.
Reachability Services::reachability() const {
    using N = StandInSettings::Network;
    Reachability::Mode m = settings.network == N::Online    ? Reachability::Mode::Online
                           : settings.network == N::Offline ? Reachability::Mode::Offline
                                                            : Reachability::Mode::Probe;
    return Reachability(m);
}

}  // namespace engine::services
