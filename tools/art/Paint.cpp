/*
 * Supplies the drawing layer over cairo: repeatable random numbers, colour arithmetic, outline
 * builders and blurred glows. The path functions only append to the current path and leave fill or
 * stroke to the caller, while softSpot and glowLayer paint at once. A glow goes from an offscreen
 * layer through blurSurface, which runs boxLine over rows and columns, and back onto the frame.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace art {

Rng Rng::forName(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The unsigned type keeps bytes from 128 up from sign-extending into the high bits of h.
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return Rng(h);
}

uint64_t Rng::next() {
    // splitmix64: tiny, fast and the same on every platform, unlike std distributions.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::range(double lo, double hi) {
    // The top 53 bits fit a double exactly, and scaling by 2^-53 gives u in [0, 1).
    double u = double(next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * u;
}

// hi must not be below lo: hi = lo - 1 makes the modulus zero. integer(5, 8) takes the remainder
// by 4, giving 5 to 8.
int Rng::integer(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }

Rgb rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setSource(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void polygonPath(cairo_t* cr, const std::vector<Pt>& pts) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

// Appends one Bezier from p1, which must be the current point, to p2. p0 and p3 only set the
// tangents: at tension 0.5 the first control point lies a sixth of the way p0 to p2 beyond p1.
static void catmullSegment(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3, double t) {
    double k = t / 3.0;
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                   p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
}

void smoothClosedPath(cairo_t* cr, const std::vector<Pt>& pts, double tension) {
    size_t n = pts.size();
    if (n < 3) return polygonPath(cr, pts);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // Neighbours wrap round the ring; adding n before subtracting 1 keeps the unsigned index from
    // underflowing at i = 0.
    for (size_t i = 0; i < n; ++i)
        catmullSegment(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], tension);
    cairo_close_path(cr);
}

void smoothOpenPath(cairo_t* cr, const std::vector<Pt>& pts, double tension) {
    size_t n = pts.size();
    if (n < 2) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it.
        Pt p0 = i == 0 ? pts[0] : pts[i - 1];
        Pt p3 = i + 2 < n ? pts[i + 2] : pts[n - 1];
        catmullSegment(cr, p0, pts[i], pts[i + 1], p3, tension);
    }
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    // The path outlives the restore but the scaling does not, so a later stroke keeps an even
    // width. Neither radius may be zero, since cairo rejects such a matrix.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void softSpot(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha, double falloff) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        // With falloff 2 the spot has a quarter of its alpha left halfway out.
        addStop(p, t, c, alpha * std::pow(1 - t, falloff));
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glowLayer(Ctx& ctx, double blur, double alpha, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ctx.pixelW, ctx.pixelH);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    cairo_get_matrix(ctx.cr, &m);
    // Copying the matrix lets paint work in content units and land on the same pixels as in the
    // frame.
    cairo_set_matrix(lc, &m);
    paint(lc);
    cairo_destroy(lc);
    blurSurface(layer, blur * ctx.scale);
    cairo_save(ctx.cr);
    // The layer is already in device pixels, so the frame's scale must not apply a second time.
    cairo_identity_matrix(ctx.cr);
    cairo_set_source_surface(ctx.cr, layer, 0, 0);
    cairo_paint_with_alpha(ctx.cr, alpha);
    cairo_restore(ctx.cr);
    cairo_surface_destroy(layer);
}

// One box pass over a line of `n` premultiplied pixels `stride` apart, radius r.
static void boxLine(uint32_t* px, int n, int stride, int r, std::vector<uint32_t>& tmp) {
    tmp.resize(n);
    // The window still needs old values after px has been overwritten, hence the copy.
    for (int i = 0; i < n; ++i) tmp[i] = px[i * stride];
    uint32_t sum[4] = {0, 0, 0, 0};
    int win = 2 * r + 1;
    // Pixels beyond the line count as transparent, so colour fades out near the borders.
    auto get = [&](int i) -> uint32_t { return (i < 0 || i >= n) ? 0u : tmp[i]; };
    for (int i = -r; i <= r; ++i) {
        uint32_t v = get(i);
        for (int c = 0; c < 4; ++c) sum[c] += (v >> (8 * c)) & 0xFF;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        // Adding win / 2 rounds to nearest: with r = 1, a lone 255 becomes 85 in three pixels.
        for (int c = 0; c < 4; ++c) out |= ((sum[c] + win / 2) / win) << (8 * c);
        px[i * stride] = out;
        uint32_t add = get(i + r + 1), sub = get(i - r);
        for (int c = 0; c < 4; ++c) sum[c] += ((add >> (8 * c)) & 0xFF) - ((sub >> (8 * c)) & 0xFF);
    }
}

void blurSurface(cairo_surface_t* surface, double radiusPx) {
    // A radius of 10 gives boxes of r = 6; one of 0.8 rounds to 0 and leaves the surface
    // untouched.
    int r = int(std::lround(radiusPx / 1.7));
    if (r < 1) return;
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<uint32_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) boxLine(data + y * stride, w, 1, r, tmp);
        for (int x = 0; x < w; ++x) boxLine(data + x, h, stride, r, tmp);
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace art
