#include "game/services/Analytics.h"

#include "engine/Runtime.h"
#include "engine/services/Services.h"
#include "game/core/Constants.h"
#include "game/core/Helper.h"

namespace game {
namespace Analytics {

namespace {
engine::services::AnalyticsClient& client() { return engine::services::Services::current().analytics(); }
}  // namespace

std::string trackingIdFor(const std::string& platform) {
    const Constants& c = Constants::shared();
    return Helper::platformOf(platform) == Helper::Platform::Android ? c.GA_TRACKING_ID_ANDROID
                                                                     : c.GA_TRACKING_ID_OTHER;
}

void start(bool debug) {
    // Without a runtime the platform name is empty, which trackingIdFor answers with the id for
    // platforms other than Android.
    const std::string platform =
        engine::Runtime::exists() ? engine::Runtime::current().platform().platformName : "";
    client().init(trackingIdFor(platform), "", debug);
}

void screen(const std::string& name) { client().logScreenName(name); }

void event(const std::string& category, const std::string& action, const std::string& label) {
    client().logEvent(category, action, label);
}

void social(const std::string& network, const std::string& action, const std::string& target,
            bool didComplete) {
    client().logSocial(network, action, target, didComplete);
}

void timing(const std::string& category, const std::string& name, double valueMs) {
    // The client takes the value first, so the arguments change order here.
    client().logTiming(valueMs, category, name);
}

}  // namespace Analytics
}  // namespace game
