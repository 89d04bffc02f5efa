/*
 * Slides one content group sideways inside a clipped box; a finger, a coast or a tween does the
 * moving by writing that group's x. onTouch drives the drag: it places the content, feeds the
 * finger to track for a smoothed speed, tells the listener, and at the end lets release choose
 * between springing back, coasting and staying put. Drags, setContentX and scrollToPosition first
 * stop a running tween and coast, so two movers do not fight over the offset. Ids of 0 mean no
 * tween or no frame listener.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Shapes.h"

namespace engine {

// Scroll width starts equal to the view's width, so both ends lie at offset 0 until setScrollWidth
// widens the content.
ScrollView::ScrollView(float width, float height) : w_(width), h_(height), scrollWidth_(width) {
    anchorX = 0.f;
    anchorY = 0.f;
    auto bg = std::make_unique<Rect>(width, height);
    bg->x = width / 2.f;
    bg->y = height / 2.f;
    bg->isVisible = false;
    background_ = add(std::move(bg));
    content_ = add(std::make_unique<Group>());
    touchListener = [this](TouchEvent& ev) { return onTouch(ev); };
}

// The frame listener holds a bare this and the tween works on content_, so both must stop before
// the view goes. The Runtime may already be gone by then.
ScrollView::~ScrollView() {
    stopCoast();
    if (Runtime::exists()) Runtime::current().tweens().cancel(content_);
}

void ScrollView::setBackgroundColor(std::optional<Color> c) {
    background_->isVisible = c.has_value();
    if (c) background_->fill = Paint::solid(*c);
}

float ScrollView::contentX() const { return content_->x; }

// A 320 wide view with 1000 of content gives -680; with 200 of content, 120 is cut to 0.
float ScrollView::minContentX() const { return std::min(0.f, w_ - scrollWidth_); }

void ScrollView::setContentX(float x) {
    cancelScroll();
    stopCoast();
    content_->setPosition(x, content_->y);
}

void ScrollView::cancelScroll() {
    if (scrollTween_ && Runtime::exists()) Runtime::current().tweens().cancel(scrollTween_);
    scrollTween_ = 0;
}

void ScrollView::scrollToPosition(float x, double timeMs, std::function<void()> onComplete) {
    cancelScroll();
    stopCoast();
    ++scrollRequests_;
    TweenParams p;
    p.time = std::max(1.0, timeMs);
    p.easing = Easing::outQuad;
    p.set(Prop::X, x);
    Weak<ScrollView> self = weak(this);
    p.onComplete = [self, done = std::move(onComplete)]() {
        // Cleared before done runs: a scroll started inside done stores its own id, which a later
        // reset would wipe out.
        if (ScrollView* v = self.get()) v->scrollTween_ = 0;
        if (done) done();
    };
    scrollTween_ = Runtime::current().tweenTo(content_, std::move(p));
}

bool ScrollView::scrolling() const { return scrollTween_ != 0 || coastListener_ != 0; }

bool ScrollView::hits(Point content) const { return DisplayObject::hits(content); }

void ScrollView::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    Point o = boxOrigin();
    Bounds box;
    box.add(world.apply(o));
    box.add(world.apply({o.x + w_, o.y}));
    box.add(world.apply({o.x, o.y + h_}));
    box.add(world.apply({o.x + w_, o.y + h_}));
    if (canvas.pushClip(box)) Group::draw(canvas, world, alpha, tint);
    canvas.popClip();
}

// With the low end at -680, a raw offset of 40 becomes 20 and one of -720 becomes -700.
float ScrollView::dragTarget(float fingerDx) const {
    float x = dragStartX_ + fingerDx;
    if (x > 0.f) return x * 0.5f;
    float lo = minContentX();
    if (x < lo) return lo + (x - lo) * 0.5f;
    return x;
}

void ScrollView::track(float x, double time) {
    double dt = time - lastTime_;
    if (dt <= 0.0) return;  // moves within one frame share its time: wait for the next
    float instant = static_cast<float>((x - lastX_) / dt);
    // Recent movement weighs most: 8 units in 16 ms is 0.5, so from rest the speed reads 0.35,
    // then 0.455 after a second such move.
    velocity_ = 0.7f * instant + 0.3f * velocity_;
    if (x != lastX_) lastMoveTime_ = time;
    lastX_ = x;
    lastTime_ = time;
}

bool ScrollView::onTouch(TouchEvent& ev) {
    switch (ev.phase) {
        case TouchPhase::Began:
            cancelScroll();
            stopCoast();
            dragging_ = true;
            dragStartX_ = content_->x;
            lastX_ = ev.x;
            lastTime_ = lastMoveTime_ = ev.time;
            velocity_ = 0.f;
            break;
        case TouchPhase::Moved:
            if (!dragging_) break;
            content_->setPosition(dragTarget(ev.x - ev.xStart), content_->y);
            track(ev.x, ev.time);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!dragging_) break;
            content_->setPosition(dragTarget(ev.x - ev.xStart), content_->y);
            track(ev.x, ev.time);
            // A finger that rested before lifting throws nothing.
            if (ev.time - lastMoveTime_ > FINGER_REST_TIME) velocity_ = 0.f;
            dragging_ = false;
            break;
    }
    // Only scrollToPosition raises this count, so a listener that merely calls setContentX does
    // not hold back release.
    unsigned before = scrollRequests_;
    ev.target = this;
    if (scrollListener) scrollListener(ev);
    bool ended = ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled;
    if (ended && scrollRequests_ == before) release();
    return true;
}

void ScrollView::release() {
    float x = content_->x, lo = minContentX();
    if (x > 0.f || x < lo) {
        scrollToPosition(std::clamp(x, lo, 0.f), SPRING_BACK_TIME);
        return;
    }
    if (std::fabs(velocity_) >= COAST_MIN_SPEED) startCoast();
}

void ScrollView::startCoast() {
    stopCoast();
    Runtime& rt = Runtime::current();
    coastTime_ = rt.now();
    coastListener_ = rt.addFrameListener([this](const FrameEvent& e) { coastStep(e.time); });
}

void ScrollView::stopCoast() {
    if (coastListener_ && Runtime::exists()) Runtime::current().removeFrameListener(coastListener_);
    coastListener_ = 0;
}

// Friction is raised to the elapsed milliseconds, so the slowdown does not depend on the frame
// rate: 16 ms keeps about 92% of the speed. When the content fits the view, lo is 0, atEnd holds
// for any x and the coast ends on its first effective step.
void ScrollView::coastStep(double nowMs) {
    double dt = nowMs - coastTime_;
    coastTime_ = nowMs;
    if (dt <= 0.0) return;
    float lo = minContentX();
    float x = content_->x + static_cast<float>(velocity_ * dt);
    velocity_ *= static_cast<float>(std::pow(COAST_FRICTION, dt));
    bool atEnd = x >= 0.f || x <= lo;
    content_->setPosition(std::clamp(x, lo, 0.f), content_->y);
    if (atEnd || std::fabs(velocity_) < COAST_MIN_SPEED) {
        velocity_ = 0.f;
        stopCoast();
    }
}

}  // namespace engine
