#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Color.h"
#include "engine/Events.h"
#include "game/core/ViewGroup.h"

namespace engine {
class ScrollView;
}

namespace game {

// A pager: a horizontal strip of equally wide items on the engine's scroll view that always
// comes to rest with one item in place. When the finger lifts it picks the item from the speed
// of the swipe, or else from where the strip stands, and animates the strip there. Its items
// are its children; their display objects live in the scroll view's content.
class ScrollList : public ViewGroup {
public:
    static constexpr float FLING_SPEED = 0.5f;   // units per ms; faster is a fling
    static constexpr float FLING_REACH = 300.f;  // ms of travel a fling is worth
    static constexpr double FLING_TIME = 500.0;  // ms, the snap after a fling
    static constexpr double DEFAULT_SNAP_TIME = 300.0;

    struct Params {
        // Behind the items; none hides the background.
        std::optional<engine::Color> backgroundColor;
        // ms, the snap after a slow swipe.
        double time = DEFAULT_SNAP_TIME;
    };
    struct Opts : Options {
        float top = 0.f, left = 0.f;
        float pageWidth = 0.f, pageHeight = 0.f;
        float scrollWidth = 100.f;
        int itemCount = 0;
        float itemWidth = 0.f;
        float startX = 0.f;  // x of the first item in the content
        // Makes item i (from 1); the list places it and adopts it.
        std::function<std::unique_ptr<BaseView>(int)> itemCreator;
        int page = 1;
        Params params;
        std::function<void(engine::TouchEvent&)> onScrollListener;
        std::function<void()> onScrollComplete;
    };

    // Where a release sends the strip.
    struct Snap {
        int page = 1;
        float x = 0.f;      // the content offset of that page
        double time = 0.0;  // ms
    };

    // The construction options, kept for reload; `page` follows the current page.
    Opts options;
    int currentPage = 1;
    engine::ScrollView* scrollView = nullptr;

    // Makes the scroll view the list's display object, then builds as a ViewGroup does.
    void init(const Options& options) override;
    void onCreate(const Options& options) override;
    // Rebuilds every item and keeps the strip where it was.
    void reload();
    // The i-th item (from 1), null outside 1 to itemCount.
    BaseView* getItemAt(int i) const;
    // The snap for a release at speed (units per ms, positive when the finger moved towards
    // later items) with the content at offset contentX, from the current page.
    Snap snapFor(float speed, float contentX) const;
    // The content offset that shows page p.
    float pageX(int page) const;
    void postDestroy() override;

private:
    void onScroll(engine::TouchEvent& event);
    bool hasStart_ = false;
    double startTime_ = 0.0;
};

}  // namespace game
