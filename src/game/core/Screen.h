#pragma once

namespace engine {
struct Display;
}

namespace game {

// Display metrics in content units, recomputed by reset() from the platform's content area.
// One display per process: start-up computes them before any scene lays itself out, and the
// home scene's reset gives the same values again; nothing else writes them (test fixtures
// reset them for the display they stand up).
struct Screen {
    static inline float LEFT = 0.f, RIGHT = 320.f, TOP = 0.f, BOTTOM = 569.f;
    static inline float CENTER_X = 160.f, CENTER_Y = 284.5f;
    static inline float WIDTH = 320.f, HEIGHT = 569.f;
    static inline float ZOOM_X = 1.f, ZOOM_Y = 1.f;
    // The outlines of the body data are drawn at four times content size.
    static constexpr float BODY_SCALE = 0.25f;

    // From a runtime's display.
    static void reset(const engine::Display& d);
};

}  // namespace game
