#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <cstdio>

#include "autoplay/ControlFinder.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Trace.h"
#include "game/core/Screen.h"
#include "game/run/PlaySnapshot.h"
#include "game/screens/Navigator.h"

namespace autoplay {

namespace {
// A tap is held this many frames, as a quick finger is.
constexpr long kTapFrames = 3;
// A tap that did not take is tried again after this long (the screen may not have been
// listening yet).
constexpr double kTapRetryMs = 1500.0;
// The first jump of a run: the longest press, on the flat start stretch.
constexpr long kFirstHold = 12;
// How often plans are made again while the hero waits or flies.
constexpr long kReplanIdle = 3, kReplanFlying = 4, kReplanWaiting = 8;
// How often a kept plan is checked against the world.
constexpr long kCheckEvery = 2;
// Frames before a planned press at which unsteady hands commit to it.
constexpr long kCommitLead = 2;
}  // namespace

Autoplayer::Autoplayer(engine::Runtime& rt, engine::SceneManager& scenes, Options options)
    : rt_(rt), scenes_(scenes), options_(options), skill_(options.skill, options.seed) {
    touches_.reserve(16);
    untouched_.reserve(64);
    // Plans and checks run the chains from the same kept runs: a check's fresh run serves the
    // next plan.
    planner_.shareChainsWith(sliced_.planner());
    engine::Trace::emit("autoplay",
                        {{"event", "start"}, {"skill", skill_.skill()}, {"untilLevel", options_.untilLevel}});
}

Autoplayer::~Autoplayer() = default;

void Autoplayer::schedule(long frame, bool press, float x, float y) {
    touches_.push_back(Touch{frame, press, x, y});
}

void Autoplayer::postDue() {
    // Posted now, delivered in the coming frame, in the order they were asked for.
    for (const Touch& t : touches_)
        if (t.frame <= next_)
            rt_.postTouch(t.press ? engine::TouchPhase::Began : engine::TouchPhase::Ended, t.x, t.y, 0);
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [this](const Touch& t) { return t.frame <= next_; }),
        touches_.end());
}

bool Autoplayer::tapControl(engine::Scene* scene, const std::string& id) {
    if (!scene || !scene->view) return false;
    if (rt_.now() - lastTapMs_ < kTapRetryMs) return false;
    auto at = ControlFinder::find(*scene->view, id);
    // A control still sliding in from off the screen cannot be pressed yet.
    if (!at || at->x < game::Screen::LEFT || at->x > game::Screen::RIGHT || at->y < game::Screen::TOP ||
        at->y > game::Screen::BOTTOM)
        return false;
    lastTapMs_ = rt_.now();
    schedule(next_, true, at->x, at->y);
    schedule(next_ + kTapFrames, false, at->x, at->y);
    engine::Trace::emit("autoplay", {{"event", "tap"}, {"control", id}, {"x", at->x}, {"y", at->y}});
    return true;
}

bool Autoplayer::beforeFrame() {
    next_ = rt_.frameCount() + 1;
    switch (phase_) {
        case Phase::Menus:
        case Phase::Playing:
            menus();
            break;
        case Phase::Ending:
            if (rt_.now() - endedMs_ >= options_.lingerMs) {
                phase_ = Phase::Done;
                std::printf("%s\n", log_.summary().c_str());
                std::fflush(stdout);
            }
            break;
        case Phase::Done:
            return false;
    }
    postDue();
    return phase_ != Phase::Done;
}

void Autoplayer::menus() {
    if (scenes_.inTransition()) return;
    engine::Scene* overlay = scenes_.overlay();
    engine::Scene* current = scenes_.currentScene();
    if (overlay && overlay->sceneName == game::Navigator::HELP) {
        tapControl(overlay, "btnContinue");
        return;
    }
    if (!current) return;
    if (current->sceneName == game::Navigator::HOME && !overlay) {
        tapControl(current, "btnPlay");
        return;
    }
    if (current->sceneName != game::Navigator::GAME) return;
    // The play scene shows the run through its window: the player sees, never touches.
    const auto* window = dynamic_cast<const game::PlayWindow*>(current);
    if (!window || !window->made()) return;
    const game::RunState run = window->runState();
    if (run == game::RunState::Ended || run == game::RunState::Finale) {
        if (phase_ == Phase::Playing) endRun(*window);
        return;
    }
    if (overlay) return;  // another screen over the game: nothing to play
    phase_ = Phase::Playing;
    play(*window);
}

bool Autoplayer::creatureStruck(const game::PlayWindow& window) const {
    for (const void* id : untouched_)
        if (window.struck(id)) return true;
    return false;
}

void Autoplayer::endRun(const game::PlayWindow& window) {
    std::string cause = "dead";
    if (window.runState() == game::RunState::Finale) cause = "all_levels_finished";
    // The meter is emptied at every end; what it held the frame before tells why the run ended.
    else if (lastEnergy_ <= 0.1f + 4.f * situation_.dt + 1e-3f || (lastEnergy_ <= 20.1f && creatureStruck(window)))
        cause = "energy";
    log_.finish(cause, rt_.now());
    emitStats();
    phase_ = Phase::Ending;
    endedMs_ = rt_.now();
    touches_.clear();
}

void Autoplayer::play(const game::PlayWindow& window) {
    const float touchX = game::Screen::CENTER_X, touchY = game::Screen::CENTER_Y;
    reader_.read(window, rt_.now(), situation_);
    const Situation& s = situation_;
    lastEnergy_ = s.energy;
    untouched_.clear();
    for (const Situation::Hazard& z : s.hazards)
        if (z.kind == Situation::HazardKind::Creature) untouched_.push_back(z.id);

    if (!s.started) {
        // The hero waits at the start for the first release, which also starts the world.
        if (!firstJump_) {
            firstJump_ = true;
            pressFrame_ = next_;
            releaseFrame_ = next_ + kFirstHold;
            released_ = false;
            schedule(pressFrame_, true, touchX, touchY);
            schedule(releaseFrame_, false, touchX, touchY);
        }
        return;
    }
    log_.update(reader_.snapshot(), rt_.now());
    if (options_.untilLevel >= 0 && !log_.levels().empty() &&
        log_.levels().back().level >= options_.untilLevel) {
        log_.finish("stopped", rt_.now());
        emitStats();
        std::printf("%s\n", log_.summary().c_str());
        std::fflush(stdout);
        phase_ = Phase::Done;
        return;
    }

    if (pressFrame_ >= 0 && !released_ && next_ > releaseFrame_) released_ = true;
    const Situation::Mode mode = s.hero.mode;
    if (!s.worldRunning) return;

    // A plan spread over frames runs its next slice; nothing else is planned in this frame.
    bool sliceRun = false;
    if (sliced_.busy()) {
        const int before = sliced_.frames();
        const bool done = sliced_.resume();
        modelFrames_ += sliced_.frames() - before;
        sliceRun = true;
        if (done) adopt();
    }

    const bool held = pressFrame_ >= 0 && !released_;  // pressed, or committed to a press
    const double frameMs = 1000.0 / rt_.fps();
    if (held) return;  // the release was decided with the press
    // Unsteady hands keep further from the dangers.
    Planner::Settings settings;
    const float unsteady = static_cast<float>(1.0 - skill_.skill());
    settings.dangerMargin = 2.f + 10.f * unsteady;

    const bool flying = mode == Situation::Mode::Jump;
    if (flying && s.hero.vy < 0.f) return;  // still rising: no landing soon
    bool replan = false;
    if (!plan_.found) {
        replan = next_ - planFrame_ >= (flying ? kReplanFlying : kReplanIdle);
    } else if (plan_.wait) {
        replan = next_ - planFrame_ >= kReplanWaiting;
    } else if (next_ - checkFrame_ >= kCheckEvery || next_ >= planPressFrame_) {
        // Plans are kept while they still hold; the model sees the world as it goes.
        Planner::Plan rel = plan_;
        rel.pressAt = static_cast<int>(planPressFrame_ - next_);
        rel.releaseAt = static_cast<int>(planReleaseFrame_ - next_);
        rel.landsAt = static_cast<int>(planLandFrame_ - next_);
        checkFrame_ = next_;
        replan = !planner_.check(s, rel, settings);
        ++checks_;
        checkFrames_ += planner_.lastFrames();
    }
    if (replan && (sliceRun || sliced_.busy())) {
        // This frame's planning is spent: the plan that no longer holds is dropped, and the
        // next frame plans anew.
        plan_ = Planner::Plan{};
        planPressFrame_ = -1;
        planFrame_ = -1000;
    } else if (replan) {
        // A new decision takes a person a moment before the finger can follow it.
        settings.earliestPress = skill_.reactionFrames(frameMs);
        ++plans_;
        plan_ = Planner::Plan{};
        planPressFrame_ = -1;
        planFrame_ = checkFrame_ = planBegan_ = next_;
        // The situation goes to the plan; the next frame is read into the one handed back.
        const bool done = sliced_.start(situation_, settings);
        modelFrames_ += sliced_.frames();
        if (done) adopt();
    }
    // Unsteady hands commit a little ahead, so a slip can come early as well as late.
    const long lead = skill_.flawless() ? 0 : kCommitLead;
    if (!plan_.found || plan_.wait || planPressFrame_ < 0 || next_ < planPressFrame_ - lead) return;
    // Commit: the press and its release are decided, each as the hands manage them.
    const long planned = planReleaseFrame_ - planPressFrame_;
    const long shift = skill_.timingShift(frameMs);
    const long hold = std::max<long>(1, planned + skill_.holdShift(frameMs));
    pressFrame_ = std::max(next_, planPressFrame_ + shift);
    releaseFrame_ = std::max(pressFrame_ + 1, planPressFrame_ + shift + hold);
    released_ = false;
    schedule(pressFrame_, true, touchX, touchY);
    schedule(releaseFrame_, false, touchX, touchY);
    plan_ = Planner::Plan{};
    planPressFrame_ = -1;
    planFrame_ = next_;
}

void Autoplayer::emitStats() const {
    engine::Trace::emit("autoplay", {{"event", "stats"},
                                     {"plans", plans_},
                                     {"modelFrames", modelFrames_},
                                     {"checks", checks_},
                                     {"checkFrames", checkFrames_}});
}

void Autoplayer::adopt() {
    plan_ = sliced_.result();
    const long at = planBegan_;
    // Plans are made again as often as before: counted from when this one began.
    planFrame_ = at;
    // A plan that took a few frames is checked at once against the world as it is now.
    checkFrame_ = at;
    planPressFrame_ = plan_.found && !plan_.wait ? at + plan_.pressAt : -1;
    planReleaseFrame_ = plan_.found && !plan_.wait ? at + plan_.releaseAt : -1;
    planLandFrame_ = plan_.found && !plan_.wait ? at + plan_.landsAt : -1;
}

}  // namespace autoplay
