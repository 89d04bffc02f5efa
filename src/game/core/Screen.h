#pragma once

namespace engine {
struct Display;
}

namespace game {

// Display metrics in content units, recomputed by reset() from the platform's content area.
struct Screen {
    static inline float LEFT = 0.f, RIGHT = 320.f, TOP = 0.f, BOTTOM = 569.f;
    static inline float CENTER_X = 160.f, CENTER_Y = 284.5f;
    static inline float WIDTH = 320.f, HEIGHT = 569.f;
    static inline float ZOOM_X = 1.f, ZOOM_Y = 1.f;
    // The outlines of the body data are drawn at four times content size.
    static inline float BODY_SCALE = 0.25f;

    // From the current runtime's display.
    static void reset();
    static void reset(const engine::Display& d);
};

}  // namespace game
