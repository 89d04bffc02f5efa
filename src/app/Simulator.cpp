#include "app/Simulator.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
#include "game/core/Screen.h"
#include "game/core/Globals.h"
#include "game/core/Pool.h"
#include "game/ui/ControlFocus.h"
#include "game/screens/Navigator.h"

namespace app {

namespace {
uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

Simulator::Simulator(CommandLine cl) : cl_(std::move(cl)) {}

Simulator::~Simulator() {
    engine::Trace::setListener({});
    if (rt_) rt_->onInput = nullptr;
    // The player goes first: it only looks at the game.
    autoplayer_.reset();
    focus_.reset();
    // Scenes and their views go before the runtime whose scene graph holds their pixels.
    context_.reset();
    services_.reset();
    engine::services::WallClock::setSource({});
    physics_.reset();
    audio_.reset();
    rt_.reset();
    video_.reset();
    engine::sdl::SdlVideo::quitAll();
    engine::Trace::close();
    if (!replayDocuments_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(replayDocuments_, ec);
    }
}

bool Simulator::loadScript(std::string& error) {
    if (!cl_.replay.empty()) return loadReplay(error);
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

bool Simulator::loadReplay(std::string& error) {
    std::string text;
    if (!readReplayFile(cl_.replay, text, error)) return false;
    auto r = std::make_unique<Replay>();
    std::string why;
    replayProblem_ = Replay::read(text, *r, why);
    if (replayProblem_ != Replay::Problem::None) {
        error = cl_.replay + ": " + why;
        return false;
    }
    r->applyTo(cl_);
    replay_ = std::move(r);
    return true;
}

bool Simulator::readReplayFile(const std::string& path, std::string& text, std::string& error) {
    // Far beyond any session's size: a bigger file is not a replay, and is not read whole.
    constexpr size_t kMaxBytes = 64u << 20;
    std::string why;
    if (!engine::Files::readFile(path, text, kMaxBytes, why)) {
        error = path + " " + why;
        return false;
    }
    return true;
}

bool Simulator::setUp(std::string& error) {
    // On before video and audio start, so what they chose reaches the debug log.
    engine::Log::setEnabled(cl_.debug);
    if (!cl_.trace.empty() && !engine::Trace::open(cl_.trace)) {
        error = "cannot write trace " + cl_.trace;
        return false;
    }
    if (replay_) {
        // A replay starts from the documents it was recorded with, in a folder of its own, so
        // it never touches the player's files.
        std::string tmpl = (std::filesystem::temp_directory_path() / "umbrawood-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            error = "cannot make a folder for the replay's documents";
            return false;
        }
        replayDocuments_ = tmpl;
        for (const Replay::File& f : replay_->files) {
            std::ofstream out(replayDocuments_ + "/" + f.name, std::ios::binary);
            out << f.content;
            if (!out) {
                error = "cannot write the replay's " + f.name;
                return false;
            }
        }
        engine::Files::setDocumentsDir(replayDocuments_);
    } else {
        if (!cl_.documents.empty())
            engine::Files::setDocumentsDir(cl_.documents);
        else if (std::string pref = engine::sdl::prefPath("umbrawood"); !pref.empty())
            engine::Files::setDocumentsDir(pref);
        if (cl_.reset && !resetDocuments(error)) return false;
    }
    if (!findAssets(error)) return false;
    engine::PlatformInfo info{cl_.platform, cl_.osVersion, cl_.store};
    rt_ = std::make_unique<engine::Runtime>(info, cl_.fps);
    rt_->display = config::displayFor(cl_.deviceWidth, cl_.deviceHeight);
    rt_->random().seed(cl_.seed ? *cl_.seed : clockSeed());
    frameMs_ = 1000.0 / cl_.fps;
    pacer_ = FramePacer(frameMs_, kMaxStepsPerFrame);
    endMs_ = cl_.seconds && !replay_ ? *cl_.seconds * 1000.0 : -1;
    startRecording();
    rt_->onKeyDispatched = [](const engine::KeyEvent& e, bool handled) {
        engine::Trace::emit(
            "key", {{"key", e.keyName}, {"phase", engine::keyPhaseName(e.phase)}, {"handled", handled}});
    };
    if (!cl_.headless) rt_->urlOpener = engine::sdl::openURL;
    services_ = std::make_unique<engine::services::Services>(cl_.standIns());
    engine::services::Services::install(services_.get());
    // The phone's wall clock is the simulator's, in a window too: it runs on while the game is
    // in the background, and a replay meets the same times.
    engine::services::WallClock::setSource([this] { return simMs_ / 1000.0; });

    video_ = engine::sdl::SdlVideo::open(rt_->display, cl_.headless, config::APP_NAME, error);
    if (!video_) return false;
    if (cl_.headless) catchStopSignals();
    video_->setWindowIcon(engine::Files::resourcePath("asset/icons/umbrawood-64.png"));
    // Headless runs have no audio device, so their traces do not depend on a sound card's timing.
    std::unique_ptr<engine::AudioBackend> backend;
    // A window's device opens after its first frame (see warmUp), so the splash does not wait.
    if (!cl_.headless) backend = engine::sdl::SdlAudio::openLater();
    if (!backend) backend = std::make_unique<engine::SilentAudio>();
    audio_ = std::make_unique<engine::Audio>(*rt_, std::move(backend));

    physics_ = std::make_unique<engine::PhysicsWorld>(*rt_);
    context_ = std::make_unique<game::GameContext>(*rt_);
    if (replay_) {
        Replay header = *replay_;
        header.inputs.clear();
        header.checks.clear();
        header.runs.clear();
        replayed_ = std::make_unique<ReplayRecorder>(std::move(header));
    }
    listen();
    if (!cl_.headless && cl_.debug) video_->onDebugKey = [this](int f) { debugKey(f); };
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
    engine::Bounds area;
    area.add({game::Screen::LEFT, game::Screen::TOP});
    area.add({game::Screen::RIGHT, game::Screen::BOTTOM});
    ScreenLayers layers = ScreenLayers::collect(rt_->stage(), area);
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
                rt_->postKey("back", engine::KeyPhase::Down);
                rt_->postKey("back", engine::KeyPhase::Up);
                break;
            case K::Key:
                rt_->postKey(c.arg, engine::KeyPhase::Down);
                rt_->postKey(c.arg, engine::KeyPhase::Up);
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

void Simulator::startRecording() {
    const bool windowRun = !cl_.headless && !replay_;
    if (cl_.record.empty() && !windowRun) return;
    Replay header = Replay::fromCommandLine(cl_, rt_->random().seedValue());
    // The documents the session starts from: the preferences and the stand-ins' records.
    // (The score database only tells the game-over screen whether a score is the best.)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Files::documentsDir(), ec)) {
        const std::string name = entry.path().filename().string();
        const bool wanted = name == "bk.a" || (name.rfind("standin-", 0) == 0 && entry.path().extension() == ".json");
        std::error_code sizeEc;
        if (!wanted || !entry.is_regular_file(sizeEc) || entry.file_size(sizeEc) > (1u << 20)) continue;
        std::string content;
        if (engine::Files::readFile(entry.path().string(), content)) header.files.push_back({name, content});
    }
    std::sort(header.files.begin(), header.files.end(),
              [](const Replay::File& a, const Replay::File& b) { return a.name < b.name; });
    recorder_ = std::make_unique<ReplayRecorder>(std::move(header));
}

void Simulator::listen() {
    if (!recorder_ && !replayed_) return;
    // Every input and checked event is tagged with the frame it reaches the game in: the next
    // one to run.
    rt_->onInput = [this](const engine::InputEvent& e) {
        if (recorder_) recorder_->input(lastStep_ + 1, e);
    };
    engine::Trace::setListener([this](const char* type, const nlohmann::json& fields) {
        if (recorder_) recorder_->event(lastStep_ + 1, type, fields);
        if (replayed_) replayed_->event(lastStep_ + 1, type, fields);
    });
}

bool Simulator::replayAgrees(bool atEnd) {
    // Frames up to the last step are complete; compare what both runs did in them.
    const auto& want = replay_->checks;
    const auto& got = replayed_->replay().checks;
    for (; compared_ < got.size(); ++compared_) {
        if (compared_ >= want.size()) return parted(got[compared_].frame, "the replay has events the recording does not");
        if (!(got[compared_] == want[compared_])) {
            const long f = std::min(got[compared_].frame, want[compared_].frame);
            return parted(f, "the hero, level or run events differ");
        }
    }
    if (compared_ < want.size() && (atEnd || want[compared_].frame <= lastStep_))
        return parted(want[compared_].frame, "the recording has events the replay does not");
    return true;
}

bool Simulator::parted(long frame, const std::string& why) {
    if (partedAt_ < 0) {
        partedAt_ = frame;
        partedWhy_ = why;
    }
    return false;
}

std::string Simulator::describe(const Replay& r) {
    char buf[160];
    const Replay::Run* b = r.best();
    std::string runs = std::to_string(r.runs.size()) + (r.runs.size() == 1 ? " run" : " runs");
    if (b)
        std::snprintf(buf, sizeof buf, "score %ld, %d levels, %s, %s, %.1f s of game", b->score, b->levels, b->cause.c_str(),
                      runs.c_str(), r.gameMs / 1000.0);
    else
        std::snprintf(buf, sizeof buf, "no run ended, %.1f s of game", r.gameMs / 1000.0);
    return buf;
}

int Simulator::finish() {
    const double gameMs = rt_->now();
    if (recorder_) {
        recorder_->finish(lastStep_, gameMs);
        saveRecording(recorder_->replay());
    }
    if (!replay_) return 0;
    replayed_->finish(lastStep_, gameMs);
    replayAgrees(true);
    const Replay& got = replayed_->replay();
    if (partedAt_ < 0) {
        // The events agree; the outcome must be the one the file claims.
        const size_t n = std::min(got.runs.size(), replay_->runs.size());
        for (size_t i = 0; i < n && partedAt_ < 0; ++i) {
            const Replay::Run &a = replay_->runs[i], &b = got.runs[i];
            if (a == b) continue;
            char buf[200];
            std::snprintf(buf, sizeof buf, "the file claims score %ld, %d levels (%s); the replay gives score %ld, %d levels (%s)",
                          a.score, a.levels, a.cause.c_str(), b.score, b.levels, b.cause.c_str());
            parted(std::min(a.frame, b.frame), buf);
        }
        if (partedAt_ < 0 && got.runs.size() != replay_->runs.size())
            parted(lastStep_, "the file claims " + std::to_string(replay_->runs.size()) + " runs; the replay gives " +
                                  std::to_string(got.runs.size()));
        if (partedAt_ < 0 && lastStep_ != replay_->endFrame)
            parted(lastStep_, "the replay stopped at frame " + std::to_string(lastStep_) + ", the recording at frame " +
                                  std::to_string(replay_->endFrame));
    }
    if (partedAt_ >= 0) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "replay: not verified: the runs part at frame %ld (%.2f s): ", partedAt_,
                      static_cast<double>(partedAt_) * frameMs_ / 1000.0);
        std::printf("%s%s\n", buf, partedWhy_.c_str());
        return 1;
    }
    std::printf("replay: verified: %s\n", describe(got).c_str());
    return 0;
}

void Simulator::saveRecording(const Replay& r) {
    const std::string text = r.write();
    if (!cl_.record.empty()) {
        std::ofstream out(cl_.record, std::ios::binary);
        out << text;
        if (!out) engine::Log::error("cannot write the replay " + cl_.record);
    }
    if (cl_.headless) return;
    // A window's sessions go to the documents folder: the last few, and the best score's.
    const std::string dir = engine::Files::documentsPath("replays");
    if (!engine::Files::makeDirs(dir)) {
        engine::Log::error("cannot make " + dir);
        return;
    }
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(name, sizeof name, "%Y%m%d-%H%M%S", &tm);
    const std::string file = dir + "/" + name + "-" + std::to_string(getpid()) + ".replay";
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) engine::Log::error("cannot write the replay " + file);
    }
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n != kBestReplay && e.path().extension() == ".replay") kept.push_back(e.path().string());
    }
    std::sort(kept.begin(), kept.end());
    for (size_t i = 0; i + kKeptReplays < kept.size(); ++i) std::filesystem::remove(kept[i], ec);
    // The best score's replay stays until a better one comes.
    const Replay::Run* mine = r.best();
    if (!mine) return;
    const std::string bestFile = dir + "/" + kBestReplay;
    std::string old, why;
    Replay previous;
    if (readReplayFile(bestFile, old, why) && Replay::read(old, previous, why) == Replay::Problem::None &&
        previous.best() && previous.best()->score >= mine->score)
        return;
    std::ofstream out(bestFile, std::ios::binary);
    out << text;
    if (!out) engine::Log::error("cannot write " + bestFile);
}

void Simulator::debugKey(int f) {
    if (f == 3) overlay_ = !overlay_;
    if (f == 5) debugPaused_ = !debugPaused_;
    if (f == 6) {
        debugPaused_ = true;
        debugStep_ = true;
    }
}

void Simulator::showFrame(int steps, double updateMs) {
    std::vector<std::string> lines;
    if (overlay_) {
        // Frames per second over the last second of real time.
        const double now = engine::sdl::SdlVideo::ticksMs();
        shown_.push_back(now);
        while (!shown_.empty() && shown_.front() < now - 1000.0) shown_.pop_front();
        char buf[128];
        std::snprintf(buf, sizeof buf, "%zu fps  %d step%s  update %.2f ms  draw %.2f ms%s", shown_.size(), steps,
                      steps == 1 ? "" : "s", updateMs, lastDrawMs_, debugPaused_ ? "  PAUSED (F5, F6 steps)" : "");
        lines.push_back(buf);
        std::snprintf(buf, sizeof buf, "physics %.2f ms  bodies %zu  frame %ld", physics_->lastStepMs(),
                      physics_->bodyCount(), lastStep_);
        lines.push_back(buf);
        // Pools as made/free, wrapped to the overlay's width.
        std::string line = "pools";
        for (const std::string& p : context_ ? context_->pools().summary() : std::vector<std::string>{}) {
            if (line.size() + p.size() > 44) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : "  ") + p;
        }
        lines.push_back(line);
    }
    const double t0 = engine::sdl::SdlVideo::ticksMs();
    video_->present(rt_->stage(), lines);
    lastDrawMs_ = engine::sdl::SdlVideo::ticksMs() - t0;
}

bool Simulator::advance(long i) {
    const double t = static_cast<double>(i) * frameMs_;
    simMs_ = t;
    if (replay_) {
        // The recorded inputs reach the game in the frame they reached it in before.
        while (replayNext_ < replay_->inputs.size() && replay_->inputs[replayNext_].frame <= i)
            rt_->post(replay_->inputs[replayNext_++].event);
    }
    if (frameWatch && !rt_->suspended()) frameWatch(t, false);
    // The player decides before the frame, as a finger moves between frames.
    if (autoplayer_ && !rt_->suspended() && !autoplayer_->beforeFrame()) return false;
    if (!runScript(t)) return false;
    // Simulator time runs on while the app is suspended; the runtime's clock holds.
    if (rt_->suspended()) {
        if (suspendedSince_ < 0) suspendedSince_ = t;
    } else {
        if (suspendedSince_ >= 0) {
            suspendedTotal_ += t - suspendedSince_;
            suspendedSince_ = -1;
        }
        rt_->frame(t - suspendedTotal_);
        if (frameWatch) frameWatch(t, true);
    }
    lastStep_ = i;
    if (replay_ && !replayAgrees(false)) return false;
    if (rt_->exitRequested()) return false;
    if (replay_ && i >= replay_->endFrame) return false;
    if (endMs_ >= 0 && t >= endMs_) return false;
    if (stopSignal() || engine::Trace::failed()) return false;
    return true;
}

void Simulator::warmUp() {
    warmed_ = true;
    // The first frame shows the splash as soon as it can; the game's atlas, the room for a frame
    // of play's draws, the game controllers, the sound device and the sounds are made on its
    // heels. The clock does not count the wait, so the game's time goes on where it was.
    video_->preloadImage(game::Globals::_IMAGE_PATH_);
    video_->primeCommandQueue();
    video_->startControllers();
    if (audio_) audio_->backend().warm();
    pacer_.hold(engine::sdl::SdlVideo::ticksMs());
}

int Simulator::stepsDue() {
    const double now = engine::sdl::SdlVideo::ticksMs();
    if (!debugPaused_) return pacer_.due(now);
    pacer_.hold(now);
    if (!debugStep_) return 0;
    debugStep_ = false;
    pacer_.extra();
    return 1;
}

int Simulator::run() {
    std::string error;
    if (!setUp(error)) {
        engine::Log::error(error);
        return 1;
    }
    // One loop for both clocks. Each step is 1 / fps of game time; headless runs one step a
    // turn as fast as it goes, a window runs the steps the wall clock owes (a few at most) and
    // then shows the result, so the same inputs make the same run either way.
    pacer_.start(engine::sdl::SdlVideo::ticksMs());
    bool going = true;
    while (going) {
        int due = 1;
        if (!cl_.headless) {
            if (!video_->pumpEvents(*rt_)) break;
            due = stepsDue();
            if (due == 0) {
                if (debugPaused_) showFrame(0, 0);
                // Sleep rather than spin: waking a little late only makes the next turn owe a step more.
                engine::sdl::SdlVideo::delayMs(std::ceil(pacer_.nextDueMs() - engine::sdl::SdlVideo::ticksMs()));
                continue;
            }
        }
        const double t0 = engine::sdl::SdlVideo::ticksMs();
        for (int k = 0; k < due && going; ++k) going = advance(lastStep_ + 1);
        if (!cl_.headless && !rt_->suspended()) {
            showFrame(due, engine::sdl::SdlVideo::ticksMs() - t0);
            if (!warmed_) warmUp();
        }
    }
    rt_->sendExit();
    const int status = finish();
    const bool traced = engine::Trace::flush();
    // A trace cut short is a failed run, whatever the game did: its reader would take it as whole.
    if (!traced) return 1;
    if (int sig = stopSignal()) return 128 + sig;
    return status;
}

}  // namespace app
