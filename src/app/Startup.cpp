#include "app/Startup.h"

#include "app/AssetCheck.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "game/persist/Preferences.h"
#include "game/persist/RunLedger.h"
#include "game/ui/Alert.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/services/Analytics.h"
#include "game/core/Globals.h"
#include "game/core/Helper.h"
#include "game/core/Screen.h"

namespace app {

namespace {
PlayTime gPlayTime;

void traceStart(const CommandLine& cl, game::GameContext& context, uint64_t seed) {
    engine::Runtime& rt = context.runtime();
    using game::Screen;
    engine::Trace::emit("start", {{"contentWidth", rt.display.contentWidth},
                                  {"contentHeight", rt.display.contentHeight},
                                  {"LEFT", Screen::LEFT},
                                  {"RIGHT", Screen::RIGHT},
                                  {"TOP", Screen::TOP},
                                  {"BOTTOM", Screen::BOTTOM},
                                  {"CENTER_X", Screen::CENTER_X},
                                  {"CENTER_Y", Screen::CENTER_Y},
                                  {"WIDTH", Screen::WIDTH},
                                  {"HEIGHT", Screen::HEIGHT},
                                  {"ZOOM_X", Screen::ZOOM_X},
                                  {"ZOOM_Y", Screen::ZOOM_Y},
                                  {"BODY_SCALE", Screen::BODY_SCALE},
                                  {"platform", cl.platform},
                                  {"osVersion", cl.osVersion},
                                  {"store", cl.store},
                                  {"seed", seed},
                                  {"fps", cl.fps},
                                  {"headless", cl.headless},
                                  {"MAX_LEVEL", context.globals()._MAX_LEVEL_}});
    // On disk at once: whoever drives the run can tell that start-up is over.
    engine::Trace::flush();
}
}  // namespace

namespace {
// A run's end that an earlier process could not finish is finished now; one that cannot be
// saved tells the player, and is tried again when the game leaves.
void keepRunEnds(game::GameContext& context) {
    context.ledger().setFailureHandler([&context](const std::string& text) {
        game::Alert::Opts o;
        o.context = &context;
        o.text = text;
        o.type = "alert";
        o.buttons = {"OK"};
        game::Alert::show(o);
    });
    game::Preferences& prefs = context.prefs();
    if (!prefs.getString(game::RunLedger::kPendingKey, "").empty()) context.ledger().finishPending();
    // The listener goes with the runtime, which the context never outlives.
    context.runtime().addSystemListener([&context](const engine::SystemEvent& e) {
        if (e.type != engine::SystemEventType::ApplicationExit) return;
        game::Preferences& prefs = context.prefs();
        if (prefs.pendingCommit() || !prefs.getString(game::RunLedger::kPendingKey, "").empty())
            context.ledger().retry();
    });
}
}  // namespace

void PlayTime::begin() {
    engine::Runtime& rt = engine::Runtime::current();
    stamp_ = rt.now();
    listener_ = rt.addSystemListener([this](const engine::SystemEvent& e) {
        double now = engine::Runtime::current().now();
        switch (e.type) {
            case engine::SystemEventType::ApplicationStart:
            case engine::SystemEventType::ApplicationResume:
                stamp_ = now;
                break;
            case engine::SystemEventType::ApplicationSuspend:
                game::Analytics::timing("Game", "Play time", now - stamp_);
                break;
            case engine::SystemEventType::ApplicationExit:
                break;
        }
    });
}

PlayTime::~PlayTime() {
    if (listener_ && engine::Runtime::exists()) engine::Runtime::current().removeSystemListener(listener_);
}

bool startUp(const CommandLine& cl, game::GameContext& context, std::string& error) {
    engine::Runtime& rt = context.runtime();
    game::Globals& globals = context.globals();
    // The game is full screen: a status bar would cover the top of the cave.
    engine::Trace::emit("system", {{"action", "hideStatusBar"}});
    // Developer flags come first, so everything after logs (or stays quiet) by them.
    globals.DEBUG = cl.debug;
    globals.setTestMode(cl.testMode);
    globals.testRealLevelMode = cl.testRealLevelMode;
    globals.testStartLevel = cl.startLevel.value_or(1);
    engine::Log::setEnabled(globals.DEBUG);
    engine::Log::debug("start-up: " + std::to_string(cl.deviceWidth) + "x" + std::to_string(cl.deviceHeight) +
                       " pixels, content " + std::to_string(int(rt.display.contentWidth)) + "x" +
                       std::to_string(int(rt.display.contentHeight)) + ", " + cl.platform + " " +
                       cl.osVersion + ", store " + cl.store);
    // Android's navigation bar would take touches meant for the jump: older systems can
    // only dim it, newer ones hide it until the player swipes.
    if (game::Helper::isAndroid()) {
        const char* mode = game::Helper::getOSVersion() >= 4.4 ? "immersiveSticky" : "lowProfile";
        engine::Trace::emit("system", {{"action", "androidSystemUiVisibility"}, {"mode", mode}});
    }
    // The screen metrics and the physics shapes scaled by them must be known before any
    // scene lays itself out; the start record reports them so a trace shows the layout used.
    game::Screen::reset(rt.display);
    // A damaged shipped file stops the game here, before a screen could trip over it.
    if (!checkShippedAssets(game::Screen::BODY_SCALE, error)) return false;
    globals._PHYSICS_DATA_ = game::PhysicsData::physicsData(game::Screen::BODY_SCALE);
    traceStart(cl, context, rt.random().seedValue());
    // Analytics is running before the play-time listener can report a first suspend.
    game::Analytics::start(globals.DEBUG);
    gPlayTime.begin();
    // The player's records are read once, here: no screen and no run's end reads them later.
    context.loadRecords();
    keepRunEnds(context);
    // The splash appears at once: there is nothing behind it to fade from.
    context.scenes().gotoScene(game::Navigator::SPLASH);
    return true;
}

}  // namespace app
