#include "autoplay/SlicedPlanner.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UMBRAWOOD_FIBER_ANNOTATIONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UMBRAWOOD_FIBER_ANNOTATIONS 1
#endif
#ifdef UMBRAWOOD_FIBER_ANNOTATIONS
#include <sanitizer/common_interface_defs.h>
#endif

namespace autoplay {

namespace {
// The plan's own stack: the search nests a few levels deep, each holding model states.
constexpr size_t kStack = 1 << 20;
}  // namespace

SlicedPlanner::SlicedPlanner(int slice) : slice_(slice), stack_(new char[kStack]) {
    planner_.setPacer(this);
    if (getcontext(&plan_) != 0) throw std::runtime_error("SlicedPlanner: no context for the plan");
    plan_.uc_stack.ss_sp = stack_.get();
    plan_.uc_stack.ss_size = kStack;
    plan_.uc_link = nullptr;  // the plan's side never returns: it waits for the next plan
    const auto self = reinterpret_cast<uintptr_t>(this);
    makecontext(&plan_, reinterpret_cast<void (*)()>(&SlicedPlanner::entry), 2,
                static_cast<unsigned>(static_cast<uint64_t>(self) >> 32), static_cast<unsigned>(self & 0xffffffffu));
}

SlicedPlanner::~SlicedPlanner() {
    // A plan under way is let run to its end (plans are bounded); the plan's side is then left
    // waiting at the start of its loop, holding nothing, and its stack is let go.
    if (busy_) {
        until_ = std::numeric_limits<int>::max();
        resume();
    }
}

bool SlicedPlanner::start(Situation& s, const Planner::Settings& settings) {
    std::swap(situation_, s);
    settings_ = settings;
    busy_ = true;
    done_ = false;
    frames_ = 0;
    slices_ = 0;
    until_ = 0;
    return resume();
}

bool SlicedPlanner::resume() {
    if (!busy_) return true;
    ++slices_;
    until_ = until_ > std::numeric_limits<int>::max() - slice_ ? std::numeric_limits<int>::max() : until_ + slice_;
    toPlan();
    busy_ = !done_;
    return done_;
}

void SlicedPlanner::toPlan() {
#ifdef UMBRAWOOD_FIBER_ANNOTATIONS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, stack_.get(), kStack);
#endif
    swapcontext(&game_, &plan_);
#ifdef UMBRAWOOD_FIBER_ANNOTATIONS
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
}

void SlicedPlanner::toGame() {
#ifdef UMBRAWOOD_FIBER_ANNOTATIONS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, gameStack_, gameStackSize_);
#endif
    swapcontext(&plan_, &game_);
#ifdef UMBRAWOOD_FIBER_ANNOTATIONS
    __sanitizer_finish_switch_fiber(fake, &gameStack_, &gameStackSize_);
#endif
}

void SlicedPlanner::frame(int frames) {
    frames_ = frames;
    // The slice is spent: back to the game until its next frame.
    if (frames >= until_) toGame();
}

void SlicedPlanner::entry(unsigned hi, unsigned lo) {
    auto* self =
        reinterpret_cast<SlicedPlanner*>(static_cast<uintptr_t>((static_cast<uint64_t>(hi) << 32) | lo));
#ifdef UMBRAWOOD_FIBER_ANNOTATIONS
    __sanitizer_finish_switch_fiber(nullptr, &self->gameStack_, &self->gameStackSize_);
#endif
    self->work();
}

void SlicedPlanner::work() {
    for (;;) {
        result_ = planner_.plan(situation_, -1, settings_);
        frames_ = planner_.lastFrames();
        done_ = true;
        toGame();
    }
}

}  // namespace autoplay
