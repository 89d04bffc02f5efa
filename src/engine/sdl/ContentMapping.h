#pragma once

#include <algorithm>

#include "engine/Display.h"

namespace engine::sdl {

// Where content coordinates land on a pixel surface: pixel = content × scale + offset.
// The device's whole screen (the content area with its letter-box margins) is fitted into the
// surface, uniformly and centred, so a window of any shape shows the phone's screen undistorted.
struct ContentMapping {
    float scale = 1.f;
    float offsetX = 0.f, offsetY = 0.f;
    // The pixels drawn into; 0 when not known (nothing is then taken as off it).
    int surfaceW = 0, surfaceH = 0;

    // The device itself: display.pixelWidth × pixelHeight pixels, as a screenshot sees it.
    static ContentMapping device(const Display& d) {
        return {d.scale, -d.screenOriginX * d.scale, -d.screenOriginY * d.scale, d.pixelWidth, d.pixelHeight};
    }

    // The device's screen fitted into a surface of w × h pixels (a window of any size).
    static ContentMapping fit(const Display& d, int w, int h) {
        ContentMapping m;
        m.surfaceW = w;
        m.surfaceH = h;
        if (w <= 0 || h <= 0 || d.actualContentWidth <= 0.f || d.actualContentHeight <= 0.f) return m;
        m.scale = std::min(w / d.actualContentWidth, h / d.actualContentHeight);
        m.offsetX = (w - d.actualContentWidth * m.scale) / 2.f - d.screenOriginX * m.scale;
        m.offsetY = (h - d.actualContentHeight * m.scale) / 2.f - d.screenOriginY * m.scale;
        return m;
    }

    float toPixelX(float cx) const { return cx * scale + offsetX; }
    float toPixelY(float cy) const { return cy * scale + offsetY; }
    float toContentX(float px) const { return (px - offsetX) / scale; }
    float toContentY(float py) const { return (py - offsetY) / scale; }
};

}  // namespace engine::sdl
