#pragma once

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Frames.h"

namespace art {

constexpr int kSheetWidth = 639;
constexpr int kSheetHeight = 1021;

// One frame drawn at both resolutions, trimmed and placed in the sheet.
struct PackedFrame {
    FrameDef def;
    cairo_surface_t* base = nullptr;                 // untrimmed, 1 pixel per content unit
    cairo_surface_t* hi = nullptr;                   // untrimmed, 2 pixels per content unit
    cairo_surface_t* x3 = nullptr;                   // untrimmed, 3 pixels per content unit
    int trimX = 0, trimY = 0, trimW = 0, trimH = 0;  // in base pixels, of the drawn surface
    int marginX = 0, marginY = 0;                    // the box's place in the drawn surface
    int x = 0, y = 0;                                // in the base sheet
};

class Atlas {
public:
    ~Atlas();

    // Draws, trims and packs every frame. False (with a message) when they do not fit.
    bool build(std::string& error);

    const std::vector<PackedFrame>& frames() const { return frames_; }
    const PackedFrame* find(const std::string& name) const;

    // The sheets at base, double and triple resolution (scale 1, 2 or 3).
    cairo_surface_t* sheet(int scale) const;
    // The frame descriptions; a higher resolution has every rectangle multiplied and the
    // same content size, so the base rectangles map onto any of the images.
    nlohmann::ordered_json description(int scale) const;

private:
    std::vector<PackedFrame> frames_;
};

// Renders one frame untrimmed at `scale` pixels per content unit. A frame drawn larger than
// its box (look > 1) gets a margin on every side, in whole content units (frameMargin), so the
// box sits at (marginX, marginY) of the surface at every scale.
cairo_surface_t* renderFrame(const FrameDef& def, double scale);
void frameMargin(const FrameDef& def, int& marginX, int& marginY);

}  // namespace art
