#include <algorithm>
#include <cmath>
#include <limits>

#include "BodyData.h"
#include "Frames.h"

namespace art {

namespace {

struct Poly {
    std::vector<Pt> pts;  // content units, relative to the artwork's centre
};

std::vector<Poly> polysOf(const Body& body) {
    std::vector<Poly> out;
    for (const Fixture& f : body.fixtures) {
        Poly p;
        for (size_t i = 0; i + 1 < f.shape.size(); i += 2)
            p.pts.push_back({f.shape[i] / kAuthoringScale, f.shape[i + 1] / kAuthoringScale});
        out.push_back(p);
    }
    return out;
}

// Top and bottom of a convex polygon on the vertical line at x; false when x misses it.
bool spanAt(const Poly& p, double x, double& top, double& bottom) {
    top = std::numeric_limits<double>::infinity();
    bottom = -top;
    bool hit = false;
    size_t n = p.pts.size();
    for (size_t i = 0; i < n; ++i) {
        Pt a = p.pts[i], b = p.pts[(i + 1) % n];
        double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (x < lo || x > hi) continue;
        if (hi - lo < 1e-9) {
            top = std::min(top, std::min(a.y, b.y));
            bottom = std::max(bottom, std::max(a.y, b.y));
        } else {
            double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        hit = true;
    }
    return hit;
}

struct Outline {
    std::vector<Pt> top;     // left to right: the walking surface, exactly the body's top
    std::vector<Pt> bottom;  // left to right: the underside of the drawn rock
};

Outline rockOutline(const Body& body, double halfH, Rng& rng) {
    std::vector<Poly> polys = polysOf(body);
    Extent e = bodyExtent(body);
    std::vector<double> xs;
    for (double x = e.minX; x < e.maxX; x += 0.5) xs.push_back(x);
    xs.push_back(e.maxX);
    for (const Poly& p : polys)
        for (Pt v : p.pts) xs.push_back(v.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
             xs.end());

    // The underside hangs below the body in rough facets: deepest near the middle.
    double limit = halfH - 0.6;
    int facets = std::max(4, int((e.maxX - e.minX) / 9));
    std::vector<double> depth(facets + 1);
    for (int i = 0; i <= facets; ++i) depth[i] = rng.range(0.55, 1.0);
    depth[0] = depth[facets] = 0;

    Outline o;
    for (double x : xs) {
        double t = 1e9, b = -1e9;
        for (const Poly& p : polys) {
            double pt, pb;
            if (spanAt(p, std::clamp(x, e.minX + 1e-7, e.maxX - 1e-7), pt, pb)) {
                t = std::min(t, pt);
                b = std::max(b, pb);
            }
        }
        if (t > 1e8) continue;
        o.top.push_back({x, t});
        o.bottom.push_back({x, b});
    }
    for (Pt& p : o.bottom) {
        double u = (p.x - e.minX) / (e.maxX - e.minX);  // 0..1
        double f = u * facets;
        int i = std::min(facets - 1, int(f));
        double k = depth[i] + (depth[i + 1] - depth[i]) * (f - i);
        double bell = std::pow(std::sin(M_PI * u), 0.7);
        // From the body's own underside down towards the frame's bottom, most in the middle,
        // so the rock tapers below its body like a floating stone.
        double hang = p.y + std::max(0.0, limit - p.y) * k * bell;
        double rough = rng.range(0, 0.9) * std::min(1.0, std::max(0.0, limit - hang));
        p.y = std::min(limit, hang + rough);
    }
    return o;
}

void outlinePath(cairo_t* cr, const Outline& o) {
    cairo_move_to(cr, o.top[0].x, o.top[0].y);
    for (size_t i = 1; i < o.top.size(); ++i) cairo_line_to(cr, o.top[i].x, o.top[i].y);
    for (size_t i = o.bottom.size(); i-- > 0;) cairo_line_to(cr, o.bottom[i].x, o.bottom[i].y);
    cairo_close_path(cr);
}

const Rgb kStoneTop = rgb255(104, 110, 104);
const Rgb kStoneMid = rgb255(70, 75, 74);
const Rgb kStoneBottom = rgb255(30, 32, 37);
const Rgb kMossDeep = rgb255(58, 96, 34);
const Rgb kMoss = rgb255(120, 168, 62);
const Rgb kMossLight = rgb255(225, 255, 164);

void stoneFill(cairo_t* cr, double top, double bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(p, 0, kStoneTop);
    addStop(p, 0.3, kStoneMid);
    addStop(p, 1, kStoneBottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Cobbles, strata and cracks, clipped to the current path: a rough face lit from the upper
// left.
void stoneTexture(Ctx& ctx, double top, double bottom, double left, double right, bool shadeBottom) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double width = right - left, height = bottom - top;
    // Light from the upper left, shade to the lower right.
    cairo_pattern_t* side = cairo_pattern_create_linear(left, top, right, bottom);
    cairo_pattern_add_color_stop_rgba(side, 0, 1, 1, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(side, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(side, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, side);
    cairo_paint(cr);
    cairo_pattern_destroy(side);

    int chips = std::max(3, int(width * height / 55));
    double big = std::min(9.0, std::max(3.5, std::min(width, height) / 5));
    for (int i = 0; i < chips; ++i) {
        double cx = rng.range(left, right), cy = rng.range(top + 3, bottom);
        double r = rng.range(big * 0.45, big);
        int n = rng.integer(5, 7);
        std::vector<Pt> pts;
        double start = rng.range(0, 6.28);
        for (int k = 0; k < n; ++k) {
            double a = start + k * 2 * M_PI / n + rng.range(-0.25, 0.25);
            double rr = r * rng.range(0.7, 1.0);
            pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.8});
        }
        polygonPath(cr, pts);
        double tone = rng.range(-1, 1);
        if (tone > 0)
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05 * tone);
        else
            cairo_set_source_rgba(cr, 0, 0, 0, -0.12 * tone);
        cairo_fill_preserve(cr);
        cairo_pattern_t* bevel = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        cairo_pattern_add_color_stop_rgba(bevel, 0, 1, 1, 1, 0.2);
        cairo_pattern_add_color_stop_rgba(bevel, 0.45, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(bevel, 0.55, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(bevel, 1, 0, 0, 0, 0.45);
        cairo_set_source(cr, bevel);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_pattern_destroy(bevel);
    }
    // Strata across the face.
    int strata = std::max(1, int(height / 14));
    for (int i = 0; i < strata; ++i) {
        double y = top + height * (i + 1) / (strata + 1) + rng.range(-2, 2);
        double phase = rng.range(0, 6.28), tilt = rng.range(-0.05, 0.05);
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, left - 2, y);
            for (double x = left; x <= right + 2; x += 2)
                cairo_line_to(cr, x,
                              y + (x - left) * tilt + std::sin(x * 0.21 + phase) * 1.2 + (pass ? 0.9 : 0));
            cairo_set_line_width(cr, pass ? 0.6 : 0.9);
            if (pass)
                cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
            else
                cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_stroke(cr);
        }
    }
    // Cracks climb from the underside.
    int cracks = std::max(1, int(width / 26));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < cracks; ++i) {
        double x = rng.range(left + width * 0.15, right - width * 0.15);
        double y = bottom;
        cairo_move_to(cr, x, y);
        int steps = rng.integer(3, 5);
        double rise = height * rng.range(0.3, 0.65) / steps;
        for (int k = 0; k < steps; ++k) {
            x += rng.range(-3, 3);
            y -= rise;
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 0.9);
        cairo_set_source_rgba(cr, 0.03, 0.03, 0.05, 0.75);
        cairo_stroke(cr);
    }
    if (!shadeBottom) return;
    // The underside sinks into shadow.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, top + height * 0.45, 0, bottom);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

namespace {

// The lit upper face just under the walking surface.
void topFace(Ctx& ctx, const std::vector<Pt>& top) {
    cairo_t* cr = ctx.cr;
    double band = 6;
    cairo_move_to(cr, top[0].x, top[0].y);
    for (size_t i = 1; i < top.size(); ++i) cairo_line_to(cr, top[i].x, top[i].y);
    for (size_t i = top.size(); i-- > 0;) cairo_line_to(cr, top[i].x, top[i].y + band);
    cairo_close_path(cr);
    double y0 = top[0].y;
    for (const Pt& p : top) y0 = std::min(y0, p.y);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + band + 6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.62, 0.66, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.62, 0.66, 0.6, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Moss over the walking surface: a band just under the top edge with a few drips, and a lit
// rim so the surface the hero stands on reads at a glance.
void mossCap(Ctx& ctx, const std::vector<Pt>& top) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    std::vector<double> depth(top.size());
    double phase1 = rng.range(0, 6.28), phase2 = rng.range(0, 6.28);
    for (size_t i = 0; i < top.size(); ++i) {
        double x = top[i].x;
        depth[i] = 2.6 + 1.1 * std::sin(x * 0.45 + phase1) + 0.8 * std::sin(x * 1.3 + phase2);
    }
    // Drips.
    int drips = std::max(1, int((top.back().x - top.front().x) / 14));
    for (int d = 0; d < drips; ++d) {
        size_t c = size_t(rng.range(0.1, 0.9) * top.size());
        double len = rng.range(2.5, 6.5), spread = rng.range(1.2, 2.5);
        for (size_t i = 0; i < top.size(); ++i) {
            double dx = (top[i].x - top[c].x) / spread;
            depth[i] += len * std::exp(-dx * dx);
        }
    }
    cairo_move_to(cr, top[0].x, top[0].y);
    for (size_t i = 1; i < top.size(); ++i) cairo_line_to(cr, top[i].x, top[i].y);
    for (size_t i = top.size(); i-- > 0;) cairo_line_to(cr, top[i].x, top[i].y + depth[i]);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top[0].y - 2, 0, top[0].y + 8);
    addStop(p, 0, kMoss);
    addStop(p, 1, kMossDeep);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (size_t i = 0; i < top.size(); i += 2) {
        double x = top[i].x + rng.range(-0.3, 0.3), y = top[i].y + rng.range(0.4, depth[i] * 0.8);
        cairo_set_source_rgba(cr, kMossLight.r, kMossLight.g, kMossLight.b, rng.range(0.1, 0.35));
        cairo_arc(cr, x, y, rng.range(0.3, 0.8), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    auto topLine = [&](cairo_t* c) {
        cairo_move_to(c, top[0].x, top[0].y + 0.4);
        for (size_t i = 1; i < top.size(); ++i) cairo_line_to(c, top[i].x, top[i].y + 0.4);
    };
    glowLayer(ctx, 1.5, 0.8, [&](cairo_t* g) {
        topLine(g);
        cairo_set_line_width(g, 1.6);
        setSource(g, kMossLight);
        cairo_stroke(g);
    });
    topLine(cr);
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, kMossLight, 0.9);
    cairo_stroke(cr);
}

// Tiny glowing spores in the cracks of the underside: the cave is lit by living things.
void spores(Ctx& ctx, const std::vector<Pt>& bottom, double top) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    int n = std::max(1, int((bottom.back().x - bottom.front().x) / 22));
    for (int i = 0; i < n; ++i) {
        const Pt& b = bottom[size_t(rng.range(0.2, 0.8) * bottom.size())];
        double y = b.y - rng.range(1.5, std::max(2.0, (b.y - top) * 0.35));
        Rgb c = rng.range(0, 1) < 0.5 ? rgb255(140, 255, 200) : rgb255(190, 255, 120);
        softSpot(cr, b.x, y, 3.2, c, 0.45);
        setSource(cr, lighten(c, 0.5), 0.9);
        cairo_arc(cr, b.x, y, 0.65, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A sinking stone is split through: a jagged fissure from the walking surface down through the
// stone with a branch or two, and short cracks from the top edge, each a dark cut with a warm
// light leaking out of it, so a stone that will drop reads apart from solid ones at a glance.
void sinkingCracks(Ctx& ctx, const Outline& o, double top, double bottom) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double left = o.top.front().x, right = o.top.back().x, width = right - left;
    auto surfaceAt = [&](double x) {
        for (size_t i = 1; i < o.top.size(); ++i)
            if (o.top[i].x >= x) return o.top[i].y;
        return o.top.back().y;
    };
    std::vector<std::vector<Pt>> cracks;
    // The main split, from the top near the middle down to the underside.
    {
        double x = left + width * rng.range(0.38, 0.62);
        std::vector<Pt> c{{x, surfaceAt(x) - 0.5}};
        int steps = rng.integer(5, 7);
        double y = c[0].y, rise = (bottom - y + 2) / steps;
        for (int k = 0; k < steps; ++k) {
            x += rng.range(-3.2, 3.2);
            y += rise;
            c.push_back({x, y});
            // A branch breaks off halfway.
            if (k == steps / 2) {
                std::vector<Pt> b{{x, y}};
                double bx = x, by = y, dir = rng.range(0, 1) < 0.5 ? -1 : 1;
                for (int j = 0; j < 3; ++j) {
                    bx += dir * rng.range(2.5, 5);
                    by += rng.range(1, 4);
                    b.push_back({bx, by});
                }
                cracks.push_back(b);
            }
        }
        cracks.push_back(c);
    }
    // Short cracks down from the top edge.
    int shorts = 2 + int(width / 30);
    for (int i = 0; i < shorts; ++i) {
        double x = left + width * (i + 0.5) / shorts + rng.range(-3, 3);
        if (x < left + 4 || x > right - 4) continue;
        std::vector<Pt> c{{x, surfaceAt(x) - 0.5}};
        double y = c[0].y, len = rng.range(6, std::min(14.0, bottom - y));
        int steps = 3;
        for (int k = 0; k < steps; ++k) {
            x += rng.range(-2.2, 2.2);
            y += len / steps;
            c.push_back({x, y});
        }
        cracks.push_back(c);
    }
    auto path = [&](cairo_t* c, const std::vector<Pt>& pts, double dx, double dy) {
        cairo_move_to(c, pts[0].x + dx, pts[0].y + dy);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(c, pts[i].x + dx, pts[i].y + dy);
    };
    cairo_save(cr);
    outlinePath(cr, o);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    glowLayer(ctx, 1.6, 1.0, [&](cairo_t* g) {
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
        for (const auto& c : cracks) path(g, c, 0, 0);
        cairo_set_line_width(g, 3.4);
        setSource(g, rgb255(255, 176, 84));
        cairo_stroke(g);
    });
    // The lit lip on the upper left of each cut, then the cut itself.
    for (const auto& c : cracks) path(cr, c, -0.9, -0.3);
    cairo_set_line_width(cr, 0.8);
    setSource(cr, rgb255(255, 226, 170), 0.85);
    cairo_stroke(cr);
    for (size_t i = 0; i < cracks.size(); ++i) {
        path(cr, cracks[i], 0, 0);
        // The main split (last) is the widest.
        cairo_set_line_width(cr, i + 1 == cracks.size() ? 2.2 : 1.5);
        cairo_set_source_rgba(cr, 0.03, 0.02, 0.02, 0.95);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    (void)top;
}

void drawRock(Ctx& ctx, const Body& body, bool sinking) {
    cairo_t* cr = ctx.cr;
    Extent e = bodyExtent(body);
    cairo_save(cr);
    cairo_translate(cr, ctx.w / 2, ctx.h / 2);
    Outline o = rockOutline(body, ctx.h / 2, ctx.rng);
    double bottomMax = -1e9;
    for (Pt p : o.bottom) bottomMax = std::max(bottomMax, p.y);

    outlinePath(cr, o);
    stoneFill(cr, e.minY, bottomMax);
    cairo_save(cr);
    outlinePath(cr, o);
    cairo_clip(cr);
    stoneTexture(ctx, e.minY, bottomMax, e.minX, e.maxX, true);
    topFace(ctx, o.top);
    spores(ctx, o.bottom, e.minY);
    // A darker rim inside the outline gives the stone its volume.
    outlinePath(cr, o);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.03, 0.03, 0.05, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    mossCap(ctx, o.top);
    if (sinking) {
        // The same stone as the solid one, then its own cracks from a generator of its own.
        ctx.rng = Rng::forName("sinking_" + body.name);
        sinkingCracks(ctx, o, e.minY, bottomMax);
    }
    cairo_restore(cr);
}

void drawBrokenRock(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double cx = ctx.w / 2, cy = ctx.h / 2, rx = ctx.w / 2 - 1, ry = ctx.h / 2 - 1;
    int n = rng.integer(5, 7);
    std::vector<Pt> pts;
    double start = rng.range(0, 1);
    for (int i = 0; i < n; ++i) {
        double a = (i + start + rng.range(-0.2, 0.2)) * 2 * M_PI / n;
        double k = rng.range(0.7, 1.0);
        pts.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
    }
    polygonPath(cr, pts);
    stoneFill(cr, cy - ry, cy + ry);
    cairo_save(cr);
    polygonPath(cr, pts);
    cairo_clip(cr);
    stoneTexture(ctx, cy - ry, cy + ry, cx - rx, cx + rx, true);
    // The fresh break is lighter than the weathered faces.
    cairo_move_to(cr, cx - rx, cy - ry * 0.2);
    cairo_line_to(cr, cx + rx * 0.4, cy - ry);
    cairo_line_to(cr, cx + rx, cy - ry);
    cairo_line_to(cr, cx - rx, cy - ry);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
    cairo_fill(cr);
    polygonPath(cr, pts);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.04, 0.04, 0.06, 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A scrap of moss on the top face.
    double mx = cx + rng.range(-rx * 0.3, rx * 0.3), my = cy - ry * 0.55;
    ellipsePath(cr, mx, my, rx * 0.45, ry * 0.18, rng.range(-0.3, 0.3));
    setSource(cr, kMoss, 0.85);
    cairo_fill(cr);
}

}  // namespace

void addRockFrames(std::vector<FrameDef>& out) {
    for (const Body& b : bodies()) {
        if (b.name.rfind("rock_", 0) != 0) continue;
        Extent e = bodyExtent(b);
        // Placement reads the top edge and the width of the artwork, while the body hangs from
        // its centre: so the artwork is as wide as the body and twice as tall as the body
        // reaches above the centre.
        double w = e.maxX - e.minX, h = -2 * e.minY;
        const Body* body = &b;
        out.push_back({b.name, w, h, [body](Ctx& c) { drawRock(c, *body, false); }});
        // The sinking twin of a rock: the same stone, drawn from the solid one's numbers, split
        // by cracks; the game shows it on a rock that floats and falls away once landed on.
        out.push_back({"sinking_" + b.name, w, h, [body](Ctx& c) {
                           c.rng = Rng::forName(body->name);
                           drawRock(c, *body, true);
                       }});
    }
    const double sizes[6][2] = {{18, 16}, {22, 14}, {14, 14}, {26, 18}, {16, 20}, {20, 12}};
    for (int i = 0; i < 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "rock_broken_%02d", i + 1);
        out.push_back({name, sizes[i][0], sizes[i][1], drawBrokenRock});
    }
}

}  // namespace art
