#include "app/Simulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Config.h"
#include "app/ScreenLayers.h"
#include "app/Startup.h"
#include "app/StopSignals.h"
#include "autoplay/Autoplayer.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Shapes.h"
#include "engine/Trace.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPaths.h"
#include "engine/sdl/SdlUrl.h"
#include "engine/sdl/SdlVideo.h"
#include "engine/services/Services.h"
#include "engine/services/WallClock.h"
#include "game/core/GameContext.h"
#include "game/fx/ParticleManager.h"
#include "game/ui/ControlFocus.h"
#include "game/screens/Navigator.h"
#include "game/services/SoundManager.h"

namespace app {

namespace {
uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

Simulator::Simulator(CommandLine cl) : cl_(std::move(cl)) {}

Simulator::~Simulator() {
    // The player goes first: it only looks at the game.
    autoplayer_.reset();
    focus_.reset();
    // Scenes and their views go before the runtime whose scene graph holds their pixels.
    context_.reset();
    game::ParticleManager::reset();
    game::SoundManager::destroy();
    services_.reset();
    engine::services::WallClock::setSource({});
    physics_.reset();
    audio_.reset();
    rt_.reset();
    video_.reset();
    engine::sdl::SdlVideo::quitAll();
    engine::Trace::close();
}

bool Simulator::loadScript(std::string& error) {
    if (cl_.script.empty()) return true;
    std::string text, why;
    if (!engine::Files::readFile(cl_.script, text, kMaxScriptBytes, why)) {
        error = "script " + cl_.script + " " + why;
        return false;
    }
    if (!parseScript(text, script_, why)) {
        error = "script " + cl_.script + ", " + why;
        return false;
    }
    return true;
}

bool Simulator::findAssets(std::string& error) {
    engine::Files::ResourceSearch search;
    search.dataDir = cl_.dataDir;
    // The option overrides the variable.
    const char* env = std::getenv("UMBRAWOOD_DATA_DIR");
    if (env && search.dataDir.empty()) search.envDataDir = env;
    search.executableDir = engine::sdl::basePath();
    if (search.executableDir.empty()) search.executableDir = engine::Files::executableDir();
    search.buildDir = UMBRAWOOD_BUILD_DIR;
    search.sourceDir = UMBRAWOOD_SOURCE_DIR;
    std::error_code ec;
    search.workingDir = std::filesystem::current_path(ec).string();
    const char* marker = "/asset/levels/blocks.json";
    // A folder the player named must be right: falling back elsewhere would hide the mistake.
    for (const auto& [named, by] :
         {std::pair{search.dataDir, "--data-dir"}, {search.envDataDir, "UMBRAWOOD_DATA_DIR"}}) {
        if (!named.empty() && !engine::Files::exists(named + marker)) {
            error = std::string(by) + " " + named + " holds no game assets (no " + named + marker + ")";
            return false;
        }
    }
    std::string dir = engine::Files::findResourceDir(search);
    if (dir.empty()) {
        // Without its assets the game has no art, sounds or levels to show; say so rather than
        // start a screen that cannot be drawn.
        error = "cannot find the game's assets (asset/levels/blocks.json); looked in";
        for (const std::string& d : engine::Files::resourceDirCandidates(search)) error += " " + d;
        error += "; name the folder holding asset/ with --data-dir or UMBRAWOOD_DATA_DIR";
        return false;
    }
    engine::Files::setResourceDir(dir);
    engine::Log::debug("assets: " + dir);
    return true;
}

bool Simulator::resetDocuments(std::string& error) {
    namespace fs = std::filesystem;
    // The folder itself, not documentsDir(), which would make it.
    engine::Files::setDocumentsDir(cl_.documents.empty() ? engine::sdl::prefPath("umbrawood")
                                                         : cl_.documents);
    const std::string docs = engine::Files::documentsDir();
    std::error_code ec;
    if (fs::is_empty(docs, ec) || ec) {
        std::printf("umbrawood: --reset: no player files in %s\n", docs.c_str());
        return true;
    }
    // Kept, never deleted: the first free DOCUMENTS.reset-N takes the whole folder.
    for (int n = 1; n < 1000; ++n) {
        const std::string kept = docs + ".reset-" + std::to_string(n);
        if (fs::exists(kept, ec)) continue;
        fs::rename(docs, kept, ec);
        if (ec) break;
        engine::Files::setDocumentsDir(docs);
        std::printf("umbrawood: --reset: the player's files are kept in %s; starting afresh\n", kept.c_str());
        return true;
    }
    error = "--reset: cannot move " + docs + " aside" + (ec ? ": " + ec.message() : std::string());
    return false;
}

bool Simulator::setUp(std::string& error) {
    // On before video and audio start, so what they chose reaches the debug log.
    engine::Log::setEnabled(cl_.debug);
    if (!cl_.trace.empty() && !engine::Trace::open(cl_.trace)) {
        error = "cannot write trace " + cl_.trace;
        return false;
    }
    if (!cl_.documents.empty())
        engine::Files::setDocumentsDir(cl_.documents);
    else if (std::string pref = engine::sdl::prefPath("umbrawood"); !pref.empty())
        engine::Files::setDocumentsDir(pref);
    if (cl_.reset && !resetDocuments(error)) return false;
    if (!findAssets(error)) return false;
    engine::PlatformInfo info{cl_.platform, cl_.osVersion, cl_.store};
    rt_ = std::make_unique<engine::Runtime>(info, cl_.fps);
    rt_->display = config::displayFor(cl_.deviceWidth, cl_.deviceHeight);
    rt_->random().seed(cl_.seed ? *cl_.seed : clockSeed());
    rt_->onKeyDispatched = [](const engine::KeyEvent& e, bool handled) {
        engine::Trace::emit("key", {{"key", e.keyName}, {"phase", e.phase}, {"handled", handled}});
    };
    if (!cl_.headless) rt_->urlOpener = engine::sdl::openURL;
    services_ = std::make_unique<engine::services::Services>(cl_.standIns());
    engine::services::Services::install(services_.get());
    if (cl_.headless) engine::services::WallClock::setSource([this] { return simMs_ / 1000.0; });

    video_ = engine::sdl::SdlVideo::open(rt_->display, cl_.headless, config::APP_NAME, error);
    if (!video_) return false;
    if (cl_.headless) catchStopSignals();
    video_->setWindowIcon(engine::Files::resourcePath("asset/icons/umbrawood-64.png"));
    // Headless runs have no audio device, so their traces do not depend on a sound card's timing.
    std::unique_ptr<engine::AudioBackend> backend;
    if (!cl_.headless) backend = engine::sdl::SdlAudio::open(false);
    if (!backend) backend = std::make_unique<engine::SilentAudio>();
    audio_ = std::make_unique<engine::Audio>(*rt_, std::move(backend));

    physics_ = std::make_unique<engine::PhysicsWorld>(*rt_);
    context_ = std::make_unique<game::GameContext>(*rt_);
    rt_->start();
    if (!startUp(cl_, *context_, error)) return false;
    // After start-up, so the game's own frame listeners come first as they always have.
    focus_ = std::make_unique<game::ControlFocus>(*rt_, context_->scenes(), game::Navigator::GAME);
    if (cl_.autoplay) {
        autoplay::Autoplayer::Options o;
        o.skill = cl_.autoplaySkill;
        o.seed = rt_->random().seedValue();
        o.untilLevel = cl_.autoplayUntilLevel;
        o.lingerMs = cl_.autoplayLinger * 1000.0;
        autoplayer_ = std::make_unique<autoplay::Autoplayer>(*rt_, context_->scenes(), o);
    }
    return true;
}

void Simulator::pushRelease(double t, float x, float y) { releases_.push({t, releaseOrder_++, x, y}); }

void Simulator::screenshot(const std::string& name) {
    std::string file = cl_.screenshotDir + "/" + name;
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    std::string error;
    bool ok = video_->screenshot(rt_->stage(), file, error);
    if (ok && cl_.screenshotLayers) ok = screenshotLayers(file.substr(0, file.size() - 4), error);
    engine::Trace::emit("screenshot", {{"name", name}, {"file", file}, {"ok", ok}});
    if (!ok) engine::Log::error("screenshot " + name + ": " + error);
}

bool Simulator::screenshotLayers(const std::string& base, std::string& error) {
    ScreenLayers layers = ScreenLayers::collect(rt_->stage());
    const engine::Display& d = rt_->display;
    std::ofstream json(base + ".layers.json");
    json << layers.toJson(d.scale, -d.screenOriginX * d.scale, -d.screenOriginY * d.scale);
    if (!json.flush()) {
        error = "cannot write " + base + ".layers.json";
        return false;
    }
    // Between frames, so hiding the texts for one drawing changes nothing the game sees.
    std::vector<engine::Text*> shown;
    for (const ScreenLayers::TextEntry& t : layers.texts)
        if (t.text->isVisible) {
            t.text->isVisible = false;
            shown.push_back(t.text);
        }
    bool ok = video_->screenshot(rt_->stage(), base + ".notext.png", error);
    for (engine::Text* t : shown) t->isVisible = true;
    return ok;
}

bool Simulator::runScript(double t) {
    while (true) {
        const bool command = next_ < script_.size() && script_[next_].time <= t;
        const bool release = !releases_.empty() && releases_.top().time <= t;
        if (!command && !release) break;
        // A tap's release goes after the script's own commands of its time.
        if (release && (!command || releases_.top().time < script_[next_].time)) {
            PendingRelease r = releases_.top();
            releases_.pop();
            rt_->postTouch(engine::TouchPhase::Ended, r.x, r.y, 0);
            continue;
        }
        ScriptCommand c = script_[next_++];
        using K = ScriptCommand::Kind;
        switch (c.kind) {
            case K::Tap:
                rt_->postTouch(engine::TouchPhase::Began, c.x, c.y, 0);
                pushRelease(c.time + 60, c.x, c.y);
                break;
            case K::Press:
                rt_->postTouch(engine::TouchPhase::Began, c.x, c.y, 0);
                break;
            case K::Move:
                rt_->postTouch(engine::TouchPhase::Moved, c.x, c.y, 0);
                break;
            case K::Release:
                rt_->postTouch(engine::TouchPhase::Ended, c.x, c.y, 0);
                break;
            case K::Back:
                rt_->postKey("back", "down");
                rt_->postKey("back", "up");
                break;
            case K::Key:
                rt_->postKey(c.arg, "down");
                rt_->postKey(c.arg, "up");
                break;
            case K::Suspend:
                rt_->suspend();
                break;
            case K::Resume:
                rt_->resume();
                break;
            case K::Screenshot:
                screenshot(c.arg);
                break;
            case K::Quit:
                return false;
        }
    }
    return true;
}

int Simulator::run() {
    std::string error;
    if (!setUp(error)) {
        engine::Log::error(error);
        return 1;
    }
    const double frameMs = 1000.0 / cl_.fps;
    const double endMs = cl_.seconds ? *cl_.seconds * 1000.0 : -1;
    if (cl_.headless) {
        // Simulator time runs on while the app is suspended; the runtime's clock holds.
        for (long i = 1;; ++i) {
            double t = i * frameMs;
            simMs_ = t;
            // The player decides before the frame, as a finger moves between frames.
            if (autoplayer_ && !rt_->suspended() && !autoplayer_->beforeFrame()) break;
            if (!runScript(t)) break;
            if (rt_->suspended()) {
                if (suspendedSince_ < 0) suspendedSince_ = t;
            } else {
                if (suspendedSince_ >= 0) {
                    suspendedTotal_ += t - suspendedSince_;
                    suspendedSince_ = -1;
                }
                rt_->frame(t - suspendedTotal_);
            }
            if (rt_->exitRequested()) break;
            if (endMs >= 0 && t >= endMs) break;
            if (stopSignal() || engine::Trace::failed()) break;
        }
    } else {
        const double start = engine::sdl::SdlVideo::ticksMs();
        while (true) {
            if (!video_->pumpEvents(*rt_)) break;
            double t = engine::sdl::SdlVideo::ticksMs() - start;
            // The player decides before the frame, as a finger moves between frames.
            if (autoplayer_ && !rt_->suspended() && !autoplayer_->beforeFrame()) break;
            if (!runScript(t)) break;
            if (rt_->suspended()) {
                if (suspendedSince_ < 0) suspendedSince_ = t;
            } else {
                if (suspendedSince_ >= 0) {
                    suspendedTotal_ += t - suspendedSince_;
                    suspendedSince_ = -1;
                }
                rt_->frame(t - suspendedTotal_);
                video_->present(rt_->stage());
            }
            if (rt_->exitRequested()) break;
            if (endMs >= 0 && t >= endMs) break;
            // Hold the frame rate when the display does not.
            double spent = engine::sdl::SdlVideo::ticksMs() - start - t;
            double wait = frameMs - spent;
            if (wait > 1) engine::sdl::SdlVideo::delayMs(wait);
        }
    }
    rt_->sendExit();
    const bool traced = engine::Trace::flush();
    // A trace cut short is a failed run, whatever the game did: its reader would take it as whole.
    if (!traced) return 1;
    if (int sig = stopSignal()) return 128 + sig;
    return 0;
}

}  // namespace app
