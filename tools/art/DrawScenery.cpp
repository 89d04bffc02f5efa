/*
 * Registers named scenery frames (trees, cave teeth for ceiling and floor, hanging roots) and
 * holds the cairo code that paints them. addSceneryFrames stores a name, a size and a drawing
 * callback for each frame; painting happens later, when a callback receives its Ctx. Trees fill a
 * trunk first and then paint limbs or foliage over its upper end, while a cave tooth reuses one
 * outline for its fill, clip and glow. Within a frame the steps share one cairo state and one
 * random generator, so their order decides what covers what and which numbers each shape gets.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Frames.h"

namespace art {

namespace {

// Trees are tinted a dark grey by the game, row by row: drawn in white with a little shading
// so that the tint alone sets how far back a row stands.
void treeFill(cairo_t* cr, double top, double bottom) {
    // Fills whatever path is current, and cairo_fill then clears it, so callers build a new path
    // before each call. top and bottom place only the shading: a trunk filled with the whole
    // tree's span gets just the lower, darker part of the ramp.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(p, 0, {1, 1, 1});
    addStop(p, 1, {0.86, 0.86, 0.86});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Lays a closed path and leaves the filling to the caller. The outline climbs the left side,
// crosses the top and comes down the right, with a foot 3.8 times baseW wide: 7 gives 26.6 units.
// The root flare takes a fixed 26 units and the neck 10, so a trunk must be clearly taller than
// both together.
void trunk(cairo_t* cr, double cx, double bottom, double top, double baseW, double topW, Rng& rng) {
    // Roots splay at the foot.
    cairo_move_to(cr, cx - baseW * 1.9, bottom);
    cairo_curve_to(cr, cx - baseW * 1.0, bottom - 4, cx - baseW * 0.7, bottom - 12, cx - baseW * 0.55,
                   bottom - 26);
    cairo_curve_to(cr, cx - topW * 0.8 + rng.range(-1, 1), (bottom + top) / 2, cx - topW * 0.6, top + 10,
                   cx - topW / 2, top);
    cairo_line_to(cr, cx + topW / 2, top);
    cairo_curve_to(cr, cx + topW * 0.6, top + 10, cx + topW * 0.8 + rng.range(-1, 1), (bottom + top) / 2,
                   cx + baseW * 0.55, bottom - 26);
    cairo_curve_to(cr, cx + baseW * 0.7, bottom - 12, cx + baseW * 1.0, bottom - 4, cx + baseW * 1.9, bottom);
    cairo_close_path(cr);
}

// Tiers are painted from the lowest up, so each one covers the apex of the tier below it, and the
// first covers the top of the trunk.
void pine(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double cx = ctx.w / 2, bottom = ctx.h, top = 4;
    trunk(cr, cx, bottom, bottom - 90, 7, 5, rng);
    treeFill(cr, top, bottom);
    const int tiers = 7;
    for (int t = 0; t < tiers; ++t) {
        double k = double(t) / (tiers - 1);  // 0 bottom tier, 1 top tier
        // At a frame height of 300 the tier bases run from 260 up to 40, about 36.7 apart. A tier
        // is 46 units tall at the bottom and 38 at the top, so neighbours overlap and no gap opens
        // between them.
        double y0 = bottom - 40 - k * (bottom - 40 - top - 36);
        double half = (ctx.w / 2 - 4) * (1 - k * 0.8);
        double apex = y0 - 46 + k * 8;
        std::vector<Pt> pts;
        pts.push_back({cx, apex});
        int teeth = 5;
        for (int i = 1; i <= teeth; ++i) {
            double u = double(i) / teeth;
            // Each tooth is a notch followed by a tip that lies further out and 6 to 9 units
            // lower, which gives the slope its saw edge.
            pts.push_back({cx + half * u * 0.75, apex + (y0 - apex) * u - 3});
            pts.push_back({cx + half * u + rng.range(-2, 2), apex + (y0 - apex) * u + 3 + rng.range(0, 3)});
        }
        pts.push_back({cx, y0 - 2});
        // Counting down, tip before notch, carries the outline on around the left side back to the
        // apex. The left tips draw their own offsets, so the two sides are not mirror images.
        for (int i = teeth; i >= 1; --i) {
            double u = double(i) / teeth;
            pts.push_back({cx - half * u + rng.range(-2, 2), apex + (y0 - apex) * u + 3 + rng.range(0, 3)});
            pts.push_back({cx - half * u * 0.75, apex + (y0 - apex) * u - 3});
        }
        polygonPath(cr, pts);
        // The lowest tips hang at most 6 units below y0, so the shading ends there.
        treeFill(cr, apex, y0 + 6);
        // The lower edge of each tier casts a faint shadow on the next.
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 0.72, 0.72, 0.72, 0.6);
        cairo_move_to(cr, cx - half * 0.8, y0 - 1);
        cairo_curve_to(cr, cx - half * 0.3, y0 + 2, cx + half * 0.3, y0 + 2, cx + half * 0.8, y0 - 1);
        cairo_stroke(cr);
    }
}

// The trunk and limbs are measured from the frame's bottom but the crown masses from its top, so
// the parts meet only near the registered height. At 270 the trunk ends at y 100, inside the main
// mass, which is centred on 88 with a radius of 62.
void broadleaf(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double cx = ctx.w / 2, bottom = ctx.h;
    trunk(cr, cx, bottom, bottom - 170, 10, 8, rng);
    treeFill(cr, 0, bottom);
    // Limbs into the crown.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, {0.92, 0.92, 0.92});
    for (int side = -1; side <= 1; side += 2) {
        cairo_set_line_width(cr, 5);
        cairo_move_to(cr, cx, bottom - 120);
        cairo_curve_to(cr, cx + side * 12, bottom - 140, cx + side * 26, bottom - 150, cx + side * 40,
                       bottom - 175);
        cairo_stroke(cr);
    }
    // The crown: solid masses with bumpy rims of lobes, lighter on top; two lower masses on
    // the limbs keep it from looking like a lollipop.
    auto crownFill = [&](double y0, double y1) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
        addStop(p, 0, {1, 1, 1});
        addStop(p, 1, {0.84, 0.84, 0.84});
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    // A slightly uneven core is filled first, then lobes are set around its rim to cover the edge.
    // Each lobe is shaded over its own height, so it reads as a separate clump.
    auto mass = [&](double mx, double my, double rx, double ry, int lobes) {
        std::vector<Pt> core;
        for (int k = 0; k < 14; ++k) {
            double t = k * 2 * M_PI / 14;
            double d = rng.range(0.8, 0.95);
            core.push_back({mx + std::cos(t) * rx * d, my + std::sin(t) * ry * d});
        }
        smoothClosedPath(cr, core);
        crownFill(my - ry, my + ry);
        for (int i = 0; i < lobes; ++i) {
            double a = i * 2 * M_PI / lobes + rng.range(-0.1, 0.1);
            double x = mx + std::cos(a) * rx * 0.88, y = my + std::sin(a) * ry * 0.88;
            // Lobe size follows the mass. For the main one, 49 by 62, the radius is at most 0.26 *
            // 111, about 29; with centres 43 out, the points reach 72 from the middle, within the
            // half width of 75.
            double r = rng.range(0.17, 0.26) * (rx + ry);
            std::vector<Pt> pts;
            for (int k = 0; k < 9; ++k) {
                double t = k * 2 * M_PI / 9;
                double rr = r * rng.range(0.8, 1.0);
                pts.push_back({x + std::cos(t) * rr, y + std::sin(t) * rr});
            }
            smoothClosedPath(cr, pts);
            crownFill(y - r, y + r);
        }
    };
    mass(cx - 38, 150, 26, 20, 9);
    mass(cx + 40, 146, 27, 21, 9);
    // Painted last, so the main mass overlaps the inner parts of the two lower ones.
    mass(cx, 88, ctx.w / 2 - 26, 62, 18);
}

// Strokes one limb, then calls itself from the limb's end with shorter, thinner children. Only the
// line width is set here; colour and round caps come from the caller. Angles are in radians with y
// pointing down, so -M_PI / 2 grows straight up.
void branch(cairo_t* cr, Rng& rng, double x, double y, double angle, double len, double width, int depth) {
    // Depth is what ends the recursion for the lengths deadTree passes: 50 shrunk by 0.6 four
    // times is still about 6.5. The length test matters for shorter starting limbs.
    if (depth == 0 || len < 6) return;
    double ex = x + std::cos(angle) * len, ey = y + std::sin(angle) * len;
    double mx = (x + ex) / 2 + rng.range(-len, len) * 0.12, my = (y + ey) / 2 + rng.range(-len, len) * 0.12;
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    cairo_stroke(cr);
    int kids = depth > 2 ? 2 : rng.integer(1, 2);
    for (int k = 0; k < kids; ++k) {
        // The first child always turns to the negative side and a second to the positive, so a
        // pair forks instead of overlapping.
        double spread = rng.range(0.35, 0.75) * (k == 0 ? -1 : 1);
        branch(cr, rng, ex, ey, angle + spread, len * rng.range(0.62, 0.78), width * 0.66, depth - 1);
    }
    if (rng.range(0, 1) < 0.5)
        branch(cr, rng, ex, ey, angle + rng.range(-0.15, 0.15), len * 0.6, width * 0.6, depth - 1);
}

void deadTree(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double cx = ctx.w / 2, bottom = ctx.h;
    trunk(cr, cx, bottom, bottom - 150, 9, 6, rng);
    treeFill(cr, 0, bottom);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, {0.94, 0.94, 0.94});
    // The leader starts 2 units below the trunk's top, so no gap shows at the join. The side limbs
    // start lower, inside the trunk.
    branch(cr, rng, cx, bottom - 148, -M_PI / 2, 50, 7, 5);
    branch(cr, rng, cx, bottom - 120, -M_PI / 2 - 0.7, 42, 5, 4);
    branch(cr, rng, cx, bottom - 105, -M_PI / 2 + 0.8, 40, 4.5, 4);
    // Moss and creepers hanging from the limbs.
    cairo_set_line_width(cr, 1.0);
    setSource(cr, {0.9, 0.9, 0.9});
    for (int i = 0; i < 9; ++i) {
        double x = cx + rng.range(-ctx.w * 0.38, ctx.w * 0.38), y = rng.range(60, 140),
               len = rng.range(12, 36);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 2, y + len * 0.3, x - 2, y + len * 0.6, x + rng.range(-2, 2), y + len);
        cairo_stroke(cr);
    }
}

void spruce(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double cx = ctx.w / 2, bottom = ctx.h, top = 2;
    trunk(cr, cx, bottom, bottom - 70, 6, 4, rng);
    treeFill(cr, top, bottom);
    // A narrow spire of drooping boughs: each bough reaches out and down to its tip, then the
    // outline steps back in under it.
    std::vector<Pt> right;
    int rows = 15;
    for (int i = 1; i <= rows; ++i) {
        double k = double(i) / rows;
        double y = top + (bottom - 36 - top) * k;
        // The power below 1 widens the spire quickly near the top. At a width of 84 the first row
        // reaches about 5 units and the last 38, so the jitter of 2 cannot push a bough across the
        // centre line.
        double reach = (ctx.w / 2 - 4) * std::pow(k, 0.75) + rng.range(-2, 2);
        right.push_back({cx + reach * 0.45, y - 6});
        right.push_back({cx + reach, y + 2});
    }
    std::vector<Pt> pts = {{cx, top}};
    for (const Pt& p : right) pts.push_back(p);
    pts.push_back({cx, bottom - 32});
    // The right side is mirrored in reverse order to close the outline. Testing before the
    // decrement lets the unsigned index reach 0 without wrapping inside the loop.
    for (size_t i = right.size(); i-- > 0;) {
        double jitter = rng.range(-1.5, 1.5);
        pts.push_back({2 * cx - right[i].x + jitter, right[i].y + jitter});
    }
    polygonPath(cr, pts);
    treeFill(cr, top, bottom - 30);
}

// Cave teeth, hanging (ceiling) or standing (floor). Scenery only: dark stone whose points
// catch the green light of the cave.
void caveTooth(Ctx& ctx, bool hanging) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    double w = ctx.w, h = ctx.h;
    // The free edge as shoulders and tips, measured from the flat side.
    int teeth = rng.integer(2, 3) + (w > 110 ? 1 : 0);
    int longest = rng.integer(0, teeth - 1);
    std::vector<Pt> shoulders, tips;
    // There is one more shoulder than teeth, so each tooth lies between two of them. The end
    // shoulders get no sideways jitter, which keeps the stone flush with both frame edges.
    for (int i = 0; i <= teeth; ++i)
        shoulders.push_back(
            {w * i / teeth + (i > 0 && i < teeth ? rng.range(-3, 3) : 0), h * rng.range(0.18, 0.34)});
    for (int i = 0; i < teeth; ++i) {
        double x = (shoulders[i].x + shoulders[i + 1].x) / 2 + rng.range(-4, 4);
        // Even the shortest tip, at 0.45 of the height, lies beyond the deepest shoulder at 0.34,
        // so a tooth never turns inside out. The longest stops at 0.97, just short of the frame's
        // edge.
        tips.push_back({x, h * (i == longest ? 0.97 : rng.range(0.45, 0.8))});
    }
    // Depths count from the flat side, and this is the one place that turns them into frame
    // coordinates. At h = 40 a depth of 38.8 is y 38.8 when hanging and 1.2 when standing.
    auto Y = [&](double d) { return hanging ? d : h - d; };
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, 0, Y(0));
        cairo_line_to(c, shoulders[0].x, Y(shoulders[0].y));
        for (int i = 0; i < teeth; ++i) {
            Pt a = shoulders[i], t = tips[i], b = shoulders[i + 1];
            // Concave flanks: the stone thins quickly into a point.
            cairo_curve_to(c, a.x + (t.x - a.x) * 0.55, Y(a.y + (t.y - a.y) * 0.1), t.x - 1.8,
                           Y(t.y - (t.y - a.y) * 0.45), t.x, Y(t.y));
            cairo_curve_to(c, t.x + 1.8, Y(t.y - (t.y - b.y) * 0.45), b.x - (b.x - t.x) * 0.55,
                           Y(b.y + (t.y - b.y) * 0.1), b.x, Y(b.y));
        }
        cairo_line_to(c, w, Y(0));
        cairo_close_path(c);
    };
    path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, Y(0), 0, Y(h));
    addStop(p, 0, rgb255(18, 19, 22));
    addStop(p, 0.5, rgb255(38, 40, 43));
    addStop(p, 1, rgb255(70, 76, 72));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // stoneTexture paints the whole clip region, so the outline must be clipped first. The fill
    // has already cleared the path, hence the second call. The matching restore lifts the clip
    // before the moss and toadstools, which rise beyond the stone.
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    // Passing false leaves out the bottom shadow, which would darken the points of a hanging
    // tooth.
    stoneTexture(ctx, 0, h, 0, w, false);
    // Drip lines run down each tooth.
    cairo_set_line_width(cr, 0.7);
    for (const Pt& t : tips) {
        for (int k = -1; k <= 1; k += 2) {
            cairo_move_to(cr, t.x + k * rng.range(3, 7), Y(h * 0.1));
            cairo_curve_to(cr, t.x + k * 3, Y(t.y * 0.5), t.x + k * 1.2, Y(t.y * 0.8), t.x + k * 0.3,
                           Y(t.y - 1));
            cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    // The edge facing the cave catches a faint green light.
    auto edge = [&](cairo_t* c) { path(c); };
    glowLayer(ctx, 1.6, 0.55, [&](cairo_t* g) {
        cairo_save(g);
        // Clipping also clears the path, so it is laid again for the stroke. Only the inner half
        // of the line, 1.2 units, survives the clip.
        edge(g);
        cairo_clip(g);
        edge(g);
        cairo_set_line_width(g, 2.4);
        setSource(g, rgb255(165, 199, 89));
        cairo_stroke(g);
        cairo_restore(g);
    });
    if (hanging) {
        // A drop of glowing water hangs from the longest point.
        Pt t = tips[longest];
        softSpot(cr, t.x, Y(t.y) - 1.5, 5, rgb255(170, 255, 210), 0.5, 1.6);
        ellipsePath(cr, t.x, Y(t.y) - 1.8, 1.3, 1.7);
        setSource(cr, rgb255(220, 255, 235), 0.95);
        cairo_fill(cr);
    } else {
        // Moss on the shoulders and a glowing toadstool or two.
        for (const Pt& sh : shoulders) {
            // Patches on the end shoulders, at 0 and w, are moved 4 units inwards so that less of
            // them is cut off by the frame.
            double x = std::clamp(sh.x, 4.0, w - 4);
            ellipsePath(cr, x, Y(sh.y) + 1, rng.range(3, 6), 1.6);
            setSource(cr, rgb255(95, 140, 50), 0.9);
            cairo_fill(cr);
        }
        int shrooms = rng.integer(1, 2);
        for (int i = 0; i < shrooms; ++i) {
            // Only inner shoulders are asked for. There are at least two teeth, hence three
            // shoulders, so the range holds at least index 1.
            const Pt& sh = shoulders[rng.integer(1, int(shoulders.size()) - 2)];
            double x = sh.x + rng.range(-3, 3), base = Y(sh.y) + 1.5, stem = rng.range(3.5, 6),
                   cap = rng.range(2.2, 3.4);
            Rgb glow = rng.range(0, 1) < 0.5 ? rgb255(140, 255, 210) : rgb255(200, 255, 130);
            softSpot(cr, x, base - stem, cap * 3, glow, 0.5, 1.5);
            cairo_set_line_width(cr, 1.0);
            setSource(cr, rgb255(200, 210, 190));
            cairo_move_to(cr, x, base);
            cairo_line_to(cr, x + 0.4, base - stem);
            cairo_stroke(cr);
            // With y pointing down, the arc from M_PI to 2 * M_PI is the upper half of the circle,
            // and closing it gives the cap a flat underside.
            cairo_arc(cr, x + 0.4, base - stem + 0.5, cap, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            setSource(cr, lighten(glow, 0.4));
            cairo_fill(cr);
        }
    }
}

// Roots hang from the ceiling; some end in a glowing bulb.
void root(Ctx& ctx, bool bulb) {
    cairo_t* cr = ctx.cr;
    Rng& rng = ctx.rng;
    // The bulb is centred 3 units below the tip with a radius of 3.4, so it needs 6.4 of the 8
    // units kept free here.
    double cx = ctx.w / 2, len = ctx.h - (bulb ? 8 : 2);
    std::vector<Pt> spine;
    int n = 9;
    double phase = rng.range(0, 6.28);
    for (int i = 0; i <= n; ++i) {
        double k = double(i) / n;
        // The sway is scaled by k, so the root leaves the ceiling at the centre and swings wider
        // towards its tip.
        spine.push_back({cx + std::sin(phase + k * 5) * (ctx.w / 2 - 4) * k, len * k});
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Width and colour change along the root, so each segment is its own stroke, from 5 units wide
    // down to about 1.3. Round caps hide the joints.
    for (int i = 0; i < n; ++i) {
        double k = double(i) / n;
        cairo_set_line_width(cr, 4.2 * (1 - k) + 0.8);
        setSource(cr, mix(rgb255(70, 58, 46), rgb255(48, 42, 36), k));
        Pt a = spine[i], b = spine[i + 1];
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        // Rootlets are left off the first and last segments, so neither the ceiling end nor the
        // tip sprouts one.
        if (i > 0 && i < n - 1 && rng.range(0, 1) < 0.55) {
            double side = rng.range(0, 1) < 0.5 ? -1 : 1;
            double l = rng.range(6, 14) * (1 - k * 0.5);
            cairo_set_line_width(cr, 1.0);
            cairo_move_to(cr, b.x, b.y);
            cairo_curve_to(cr, b.x + side * l * 0.5, b.y + 2, b.x + side * l * 0.7, b.y + l * 0.5,
                           b.x + side * l * 0.6, b.y + l);
            cairo_stroke(cr);
        }
    }
    // A lighter stroke down one side of the root.
    cairo_set_line_width(cr, 0.7);
    setSource(cr, rgb255(120, 104, 84), 0.5);
    smoothOpenPath(cr, spine);
    cairo_stroke(cr);
    if (bulb) {
        Pt tip = spine.back();
        Rgb c = rgb255(150, 255, 190);
        softSpot(cr, tip.x, tip.y + 3, 8, c, 0.55, 1.6);
        ellipsePath(cr, tip.x, tip.y + 3, 2.6, 3.4);
        setSource(cr, lighten(c, 0.6));
        cairo_fill(cr);
    }
}

}  // namespace

void addSceneryFrames(std::vector<FrameDef>& out) {
    out.push_back({"tree_01", 140, 300, pine});
    out.push_back({"tree_02", 150, 270, broadleaf});
    out.push_back({"tree_03", 150, 290, deadTree});
    out.push_back({"tree_04", 84, 300, spruce});

    // Width also steers the shape: frames wider than 110 get an extra tooth, so 120 and 140 do and
    // 100 does not. Among the floors, 110 itself stays below that step.
    const double ceilings[3][2] = {{120, 72}, {100, 58}, {140, 86}};
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ceiling_%02d", i + 1);
        out.push_back({name, ceilings[i][0], ceilings[i][1], [](Ctx& c) { caveTooth(c, true); }});
    }
    const double floors[5][2] = {{96, 40}, {120, 48}, {80, 34}, {110, 54}, {70, 30}};
    for (int i = 0; i < 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "floor_%02d", i + 1);
        out.push_back({name, floors[i][0], floors[i][1], [](Ctx& c) { caveTooth(c, false); }});
    }
    const double ropes[4][2] = {{16, 120}, {22, 150}, {14, 96}, {20, 136}};
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "rope_%02d", i + 1);
        bool bulb = i == 1 || i == 3;
        // bulb is captured by value because the callback runs after this loop variable is gone.
        out.push_back({name, ropes[i][0], ropes[i][1], [bulb](Ctx& c) { root(c, bulb); }});
    }
}

}  // namespace art
