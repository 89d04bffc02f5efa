#pragma once

#include <functional>
#include <optional>

#include "engine/Events.h"
#include "engine/Group.h"
#include "engine/Tweens.h"

namespace engine {

class Rect;

// A clipped horizontal scroll area. It shows the part of its content that lies inside its
// visible box (width × height, placed by its top-left corner unless its anchors are changed)
// and moves the content sideways: with a dragging finger, coasting on after the finger lifts
// with the speed it had (unless the listener scrolled it somewhere else meanwhile), and by an
// animated scrollToPosition.
//
// Touches come through the TouchDispatcher: the view takes every touch that begins inside its
// box and keeps it to the end (content objects with touch listeners of their own are asked
// first); taps still reach the tap listeners of the content. Nothing outside the box is drawn
// or touchable.
//
// The content offset is the content group's x: 0 with the content's left edge at the view's
// left edge, negative when scrolled towards the content's end. A drag may pull the content up
// to half the finger's travel past either end; on release it springs back.
class ScrollView : public Group {
public:
    static constexpr double SPRING_BACK_TIME = 300.0;  // ms, back inside the ends after a drag
    static constexpr float COAST_FRICTION = 0.995f;    // speed kept per ms of coasting
    static constexpr float COAST_MIN_SPEED = 0.02f;    // units per ms; slower coasting stops
    static constexpr double FINGER_REST_TIME = 100.0;  // ms still before release: no momentum

    ScrollView(float width, float height);
    ~ScrollView() override;

    // Where items go. Owned by the view; its x is the content offset.
    Group& content() { return *content_; }
    // The content's width; the offset runs from 0 down to visible width − scroll width.
    void setScrollWidth(float w) { scrollWidth_ = w; }
    float scrollWidth() const { return scrollWidth_; }
    // The colour behind the content; none hides the background.
    void setBackgroundColor(std::optional<Color> c);

    float contentX() const;
    // The lowest offset of the ends (0 when the content is no wider than the view).
    float minContentX() const;
    // Moves the content at once, stopping any scroll or coasting in progress.
    void setContentX(float x);
    // Animates the offset to x over timeMs (outQuad), then calls onComplete. A new scroll, a
    // drag or setContentX cancels it, and onComplete is then not called.
    void scrollToPosition(float x, double timeMs, std::function<void()> onComplete = {});
    // Whether an animated scroll or coasting is running.
    bool scrolling() const;
    // The finger's speed in units per ms along x (positive while the content moves right),
    // smoothed over the last moves of the drag.
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    // Hears every phase of a drag ("began" ... "ended" or "cancelled"), after the view has
    // moved its content; target is the view. Scrolling from the listener at the end of a drag
    // replaces the coasting and the spring back.
    std::function<void(TouchEvent&)> scrollListener;

    float width() const override { return w_; }
    float height() const override { return h_; }
    Point boxOrigin() const override { return {-anchorX * w_, -anchorY * h_}; }
    bool hits(Point content) const override;
    bool reachesChildrenAt(Point content) const override { return hits(content); }
    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;

private:
    bool onTouch(TouchEvent& ev);
    // Where the finger puts the content: one for one inside the ends, half beyond them.
    float dragTarget(float fingerDx) const;
    void track(float x, double time);
    void release();
    void startCoast();
    void stopCoast();
    void coastStep(double nowMs);
    void cancelScroll();

    float w_, h_;
    float scrollWidth_;
    Group* content_ = nullptr;
    Rect* background_ = nullptr;

    bool dragging_ = false;
    float dragStartX_ = 0.f;  // content offset when the finger went down
    float lastX_ = 0.f;
    double lastTime_ = 0.0, lastMoveTime_ = 0.0;
    float velocity_ = 0.f;
    TweenId scrollTween_ = 0;
    unsigned scrollRequests_ = 0;  // tells release whether the listener scrolled
    int coastListener_ = 0;
    double coastTime_ = 0.0;
};

}  // namespace engine
