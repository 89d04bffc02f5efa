#pragma once

#include <memory>
#include <string>

#include "engine/Tracked.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Facebook.h"
#include "engine/services/GameCircle.h"
#include "engine/services/GameNetwork.h"
#include "engine/services/Reachability.h"
#include "engine/services/RuntimeBound.h"
#include "engine/services/StandInSettings.h"

namespace engine::services {

// The platform's outside services as this build has them: one local stand-in of each, made on
// first use, with the behaviour of settings. The simulator installs one made from the command
// line; without it a default one is made for the current runtime.
class Services : public Tracked {
public:
    // folder: where the stand-ins keep their records; empty means the documents directory.
    explicit Services(StandInSettings settings = {}, std::string folder = "");
    ~Services() override;

    // The installed services, or the default ones of the current runtime.
    static Services& current();
    static void install(Services* s);

    // May be changed at any time; the stand-ins read it at each call.
    StandInSettings settings;

    GameNetwork& googlePlay();
    GameNetwork& gameCenter();
    GameCircle& gameCircle();
    Facebook& facebook();
    AnalyticsClient& analytics();
    // A probe with the mode of the settings.
    Reachability reachability() const;

private:
    std::string folder_;
    std::unique_ptr<GameNetwork> googlePlay_, gameCenter_;
    std::unique_ptr<GameCircle> gameCircle_;
    std::unique_ptr<Facebook> facebook_;
    std::unique_ptr<AnalyticsClient> analytics_;
};

}  // namespace engine::services
