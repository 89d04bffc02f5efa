/*
 * Lays items side by side in a scroll view and turns each release of the finger into an animated
 * move to one page. init makes the scroll view, onCreate configures it and calls reload to fill
 * it, and onScroll times the touch and asks snapFor for the target. currentPage and options.page
 * are changed together, while pageX is the one place that turns a page into a content offset.
 */
#include "game/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/ScrollView.h"
#include "game/core/Fatal.h"

namespace game {

void ScrollList::init(const Options& opts) {
    // The caller must pass an Opts; the cast is not checked.
    const auto& o = static_cast<const Opts&>(opts);
    auto sv = std::make_unique<engine::ScrollView>(o.pageWidth, o.pageHeight);
    engine::ScrollView* raw = sv.get();
    // At the top level until a parent adopts the list, as a plain group would be.
    runtime().stage().insert(std::move(sv));
    // The options are copied so that the scroll view can be handed over as the group, which is how
    // it becomes this list's view.
    Opts withView = o;
    withView.group = raw;
    ViewGroup::init(withView);
}

void ScrollList::onCreate(const Options& opts) {
    options = static_cast<const Opts&>(opts);
    // The stored copy serves reload and the callbacks; what only mattered during construction is
    // dropped, so no stale pointer is kept.
    options.group = nullptr;
    options.parent = nullptr;
    options.viewData = {};
    scrollView = static_cast<engine::ScrollView*>(view);
    scrollView->setPosition(options.left, options.top);
    scrollView->setScrollWidth(options.scrollWidth);
    scrollView->setBackgroundColor(options.params.backgroundColor);
    // std::clamp needs an upper bound not below the lower one, hence the inner max: an empty list
    // stands on page 1.
    currentPage = std::clamp(options.page, 1, std::max(1, options.itemCount));
    options.page = currentPage;
    engine::Weak<ScrollList> self = engine::weak(this);
    scrollView->scrollListener = [self](engine::TouchEvent& e) {
        if (ScrollList* l = self.get()) l->onScroll(e);
    };
    // Must come before reload, which reads the offset and scrolls back to it.
    scrollView->setContentX(pageX(currentPage));
    reload();
}

// With items 200 wide, page 3 gives -400: the content moves left to show later items.
float ScrollList::pageX(int page) const { return -static_cast<float>(page - 1) * options.itemWidth; }

void ScrollList::reload() {
    if (!scrollView) return;
    float x = scrollView->contentX();
    removeAll();
    if (!options.itemCreator && options.itemCount > 0) fatal("ScrollList: no item creator");
    for (int i = 1; i <= options.itemCount; ++i) {
        std::unique_ptr<BaseView> item = options.itemCreator(i);
        // A creator may return null; the place then stays an empty gap, because positions go by i.
        if (!item) continue;
        BaseView* raw = item.get();
        raw->setPosition(static_cast<float>(i - 1) * options.itemWidth + options.startX, 0.f);
        addChild(std::move(item));
        // The strip scrolls its content, not itself: that is where items draw.
        if (raw->view) scrollView->content().insert(raw->view);
    }
    // The completion callback is passed here too, not just after a swipe.
    scrollView->scrollToPosition(x, 1.0, options.onScrollComplete);
}

BaseView* ScrollList::getItemAt(int i) const { return childAt(i); }

ScrollList::Snap ScrollList::snapFor(float speed, float contentX) const {
    const float w = options.itemWidth;
    Snap s;
    int target;
    if (std::fabs(speed) >= FLING_SPEED) {
        // At speed 1 with items 200 wide, 300 / 200 = 1.5 is rounded down to one page forward.
        target = currentPage + static_cast<int>(std::floor(speed * FLING_REACH / w));
        s.time = FLING_TIME;
    } else {
        // The item nearest to where the strip stands.
        float along = -contentX;
        // At offset -330 with items 200 wide, whole is 1 and rest is 130, over half an item, so
        // the target is page 3. Exactly half stays on the earlier page.
        float whole = std::floor(along / w);
        float rest = along - whole * w;
        target = static_cast<int>(whole) + 1 + (rest > w / 2.f ? 1 : 0);
        s.time = options.params.time;
    }
    // A swipe outwards from the first or last page keeps that page, wherever the strip stands.
    if ((currentPage == 1 && speed < 0.f) || (currentPage == options.itemCount && speed > 0.f)) {
        target = currentPage;
    }
    s.page = std::clamp(target, 1, std::max(1, options.itemCount));
    s.x = pageX(s.page);
    return s;
}

void ScrollList::onScroll(engine::TouchEvent& event) {
    using engine::TouchPhase;
    // A move without a press before it also starts the clock, so the release still has a time to
    // measure from.
    if (event.phase == TouchPhase::Began || (event.phase == TouchPhase::Moved && !hasStart_)) {
        startTime_ = event.time;
        hasStart_ = true;
    } else if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
        double now = event.time;
        double duration = now - (hasStart_ ? startTime_ : now);
        hasStart_ = false;
        float dx = event.xStart - event.x;
        // A release in the frame of its press has no duration; a millisecond keeps the speed finite.
        float speed = dx / static_cast<float>(std::max(duration, 1.0));
        Snap s = snapFor(speed, scrollView->contentX());
        currentPage = s.page;
        options.page = currentPage;
        scrollView->scrollToPosition(s.x, s.time, options.onScrollComplete);
    }
    if (options.onScrollListener) {
        // Calling a copy keeps the function alive even if it destroys the list or replaces its
        // options.
        auto listener = options.onScrollListener;
        listener(event);
    }
}

void ScrollList::postDestroy() {
    scrollView = nullptr;
    // Frees the callbacks and whatever they captured.
    options = Opts{};
}

}  // namespace game
