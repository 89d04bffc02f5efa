#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

// Deterministic random numbers: the same seed draws the same art at every resolution, so the
// base and the double-resolution atlas show the same rocks, cracks and moss.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
    static Rng forName(const std::string& name);

    uint64_t next();
    // Uniform in [lo, hi).
    double range(double lo, double hi);
    // Whole number in [lo, hi].
    int integer(int lo, int hi);

private:
    uint64_t state_;
};

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb rgb255(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

struct Pt {
    double x = 0, y = 0;
};

// One frame being drawn: the cairo context is already scaled, so drawing code works in
// content units on a canvas of w x h; `scale` is pixels per content unit (1 or 2).
struct Ctx {
    cairo_t* cr = nullptr;
    double scale = 1;
    double w = 0, h = 0;
    int pixelW = 0, pixelH = 0;
    Rng rng{1};
};

// Paths.
void polygonPath(cairo_t* cr, const std::vector<Pt>& pts);
// A closed Catmull-Rom curve through the points (soft organic outlines).
void smoothClosedPath(cairo_t* cr, const std::vector<Pt>& pts, double tension = 0.5);
void smoothOpenPath(cairo_t* cr, const std::vector<Pt>& pts, double tension = 0.5);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);

// A soft radial spot: `alpha` at the centre falling to 0 at `radius`.
void softSpot(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha, double falloff = 2.0);

// Draws `paint` into an offscreen layer of the frame's size, blurs it by `blur` content
// units and composites it with `alpha`: the glow of an arbitrary shape.
void glowLayer(Ctx& ctx, double blur, double alpha, const std::function<void(cairo_t*)>& paint);

// Three box passes, close to a Gaussian of that radius in pixels. Premultiplied ARGB.
void blurSurface(cairo_surface_t* surface, double radiusPx);

}  // namespace art
