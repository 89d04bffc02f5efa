/*
 * Paints the parts that tell the hero balls apart, such as ears, wings, flames, horns and faces,
 * each around a centre given by the caller. Parts on the outline are placed by an angle and a
 * distance from R, while face parts add the hero's eye offset to the centre. In cairo y grows
 * downward, so an angle of -90 degrees points up, and side runs over -1 and 1 to mirror a part.
 * The functions share no state but the cairo context, where colour, line width and caps mostly
 * stay as last set, and the caller's order of calls decides what covers what.
 */
#include "HeroParts.h"

#include <cmath>

namespace art::heroparts {

namespace {

// Parts measured from this follow a change of the radius. The fixed offsets in horns, brainFolds
// and cowSpots do not and would need adjusting by hand.
const double R = kHeroRadius;

// Blush, smile, beak and muzzle all add this to the centre, so they move together when a hero's
// face is shifted.
Pt eyeOffset(const Hero& h) { return {h.faceX, h.faceY}; }

// Shading colours of a ball: a bright core, the hero's colour, a deep rim.
struct BallShades {
    Rgb core, body, rim;
};

BallShades shadesOf(Rgb c) {
    // Lightening white changes nothing and darkening it gives plain grey, so near-white heroes get
    // a bluish body and rim instead. All three channels must be above 0.95, which means at least
    // 243 of 255.
    bool white = c.r > 0.95 && c.g > 0.95 && c.b > 0.95;
    if (white) return {{1, 1, 1}, rgb255(236, 242, 255), rgb255(150, 170, 215)};
    return {lighten(c, 0.8), c, darken(c, 0.5)};
}

// The caller owns the returned pattern and must destroy it. The bright inner circle sits up and to
// the left, about 11.4 from the centre, and must stay inside the outer circle for the shading to
// cover the whole ball, so R + 1 has to exceed 12.9.
cairo_pattern_t* ballPattern(double cx, double cy, Rgb c) {
    BallShades s = shadesOf(c);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 7, cy - 9, 1.5, cx, cy, R + 1);
    addStop(p, 0.0, s.core);
    addStop(p, 0.3, lighten(s.body, 0.35));
    addStop(p, 0.72, s.body);
    addStop(p, 1.0, s.rim);
    return p;
}

}  // namespace

// Fills whatever path is current and leaves it empty, so the caller builds the shape first. cx and
// cy place the shading only.
void fillWithBall(cairo_t* cr, double cx, double cy, Rgb c) {
    cairo_pattern_t* p = ballPattern(cx, cy, c);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up ours without harming the context.
    cairo_pattern_destroy(p);
}

Rgb colourOf(const Hero& h) { return rgb255(h.r, h.g, h.b); }

// Spread is the distance of each cheek from the face's middle and drop how far below the eye
// offset they lie. The right spot is a little smaller and fainter than the left.
void blush(Ctx& ctx, double cx, double cy, const Hero& h, double spread, double drop) {
    Pt e = eyeOffset(h);
    Rgb pink = rgb255(255, 120, 150);
    softSpot(ctx.cr, cx + e.x - spread, cy + e.y + drop, 4.2, pink, 0.55, 1.2);
    softSpot(ctx.cr, cx + e.x + spread, cy + e.y + drop, 3.6, pink, 0.5, 1.2);
}

void smile(Ctx& ctx, double cx, double cy, const Hero& h, double drop, double width) {
    Pt e = eyeOffset(h);
    cairo_t* cr = ctx.cr;
    double x = cx + e.x + 1, y = cy + e.y + drop;
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, rgb255(40, 25, 40), 0.85);
    cairo_move_to(cr, x - width, y);
    // Both control points lie 2.6 below the ends, so the curve itself sinks three quarters of
    // that, 1.95, at its middle.
    cairo_curve_to(cr, x - width * 0.5, y + 2.6, x + width * 0.5, y + 2.6, x + width, y);
    cairo_stroke(cr);
}

void wings(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    for (int side = -1; side <= 1; side += 2) {
        // A large upper wing and a smaller lower one. Multiplying the angle by side makes the
        // outer tips rise on both sides.
        struct W {
            double x, y, rx, ry, a;
        } parts[2] = {{cx + side * 33, cy - 11, 19, 9.5, side * -0.45},
                      {cx + side * 28, cy + 5, 13, 6.5, side * -0.1}};
        for (const W& w : parts) {
            ellipsePath(cr, w.x, w.y, w.rx, w.ry, w.a);
            cairo_pattern_t* p =
                cairo_pattern_create_radial(w.x - side * w.rx * 0.6, w.y, 1, w.x, w.y, w.rx * 1.1);
            addStop(p, 0, lighten(c, 0.85), 0.75);
            addStop(p, 1, c, 0.22);
            cairo_set_source(cr, p);
            // The path is kept so that the outline below can use it again.
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 0.9);
            setSource(cr, lighten(c, 0.7), 0.8);
            cairo_stroke(cr);
            // Veins.
            cairo_save(cr);
            // Moves the origin to the wing's centre and turns the axes with it, so the veins can
            // be given as shares of rx and ry. The restore after the stroke puts the axes back for
            // the next wing.
            cairo_translate(cr, w.x, w.y);
            cairo_rotate(cr, w.a);
            cairo_set_line_width(cr, 0.6);
            setSource(cr, {1, 1, 1}, 0.55);
            // The three veins leave one point near the body and fan out. The middle one stays
            // straight because v is 0.
            for (int v = -1; v <= 1; ++v) {
                cairo_move_to(cr, -side * w.rx * 0.85, 0);
                cairo_curve_to(cr, 0, v * w.ry * 0.3, side * w.rx * 0.4, v * w.ry * 0.55, side * w.rx * 0.8,
                               v * w.ry * 0.5);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

void antennae(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        // The extra 3 here and 6 at the tip shift the pair to the right: the roots lie at cx - 3
        // and cx + 9, the tips at cx - 6 and cx + 18.
        double bx = cx + side * 6 + 3, by = cy - R + 2;
        double tx = cx + side * 12 + 6, ty = cy - R - 9;
        cairo_set_line_width(cr, 1.6);
        setSource(cr, darken(c, 0.45), 0.95);
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + side * 1, by - 6, tx - side * 4, ty + 1, tx, ty);
        cairo_stroke(cr);
        // The soft glow goes under the small bright knob, which would be veiled if the order were
        // swapped.
        softSpot(cr, tx, ty, 5, lighten(c, 0.6), 0.7, 1.5);
        setSource(cr, lighten(c, 0.85));
        cairo_arc(cr, tx, ty, 1.9, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void tuft(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    Rgb dark = darken(c, 0.15);
    const double a[3] = {-0.35, 0.0, 0.4};
    const double len[3] = {8, 11, 7.5};
    for (int i = 0; i < 3; ++i) {
        // The added 0.15 tips the whole tuft to the right: the strands stand at -0.2, 0.15 and
        // 0.55 radians from straight up.
        double ang = -M_PI / 2 + a[i] + 0.15;
        // The root lies 3 inside the ball's outline, so no gap shows between strand and body.
        double bx = cx + std::cos(ang) * (R - 3), by = cy + std::sin(ang) * (R - 3);
        double tx = cx + std::cos(ang) * (R + len[i]), ty = cy + std::sin(ang) * (R + len[i]);
        // A vector across the strand, 3.2 long. The root spans one such step to either side, and
        // the tip narrows to a point.
        double nx = -std::sin(ang) * 3.2, ny = std::cos(ang) * 3.2;
        cairo_move_to(cr, bx - nx, by - ny);
        cairo_curve_to(cr, bx - nx * 0.2, by - ny * 0.2 - 4, tx - 3, ty + 2, tx + 2.5, ty - 1);
        cairo_curve_to(cr, tx - 1, ty + 4, bx + nx, by + ny - 2, bx + nx, by + ny);
        cairo_close_path(cr);
        setSource(cr, dark);
        cairo_fill(cr);
    }
}

void sideNubs(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    for (int side = -1; side <= 1; side += 2) {
        // The centre is just inside the outline, so about half of each nub lies over the ball. To
        // hide that half, the body has to be painted after it.
        ellipsePath(cr, cx + side * (R - 1), cy + 6, 6, 3.6, side * 0.6);
        setSource(cr, darken(c, 0.12));
        cairo_fill(cr);
    }
}

void beak(Ctx& ctx, double cx, double cy, const Hero& h) {
    Pt e = eyeOffset(h);
    cairo_t* cr = ctx.cr;
    double x = cx + e.x + 1.5, y = cy + e.y + 8;
    // The shape reaches 3.8 to the left but 5.2 to the right, so the beak points right.
    cairo_move_to(cr, x - 3.8, y - 1.4);
    cairo_curve_to(cr, x - 1, y - 3, x + 3, y - 2.2, x + 5.2, y + 0.2);
    cairo_curve_to(cr, x + 2, y + 2.6, x - 2, y + 2.4, x - 3.8, y - 1.4);
    cairo_close_path(cr);
    setSource(cr, rgb255(255, 140, 30));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    setSource(cr, rgb255(170, 70, 0), 0.8);
    cairo_stroke(cr);
}

void brainBumps(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    for (int i = 0; i < 6; ++i) {
        // Spreads six lobes evenly over the upper half, from 0.35 radians above the left side to
        // 0.35 above the right, about 0.49 apart.
        double ang = -M_PI + 0.35 + i * (M_PI - 0.7) / 5;
        double x = cx + std::cos(ang) * (R - 5), y = cy + std::sin(ang) * (R - 5);
        // Without a new subpath cairo would join each circle to the one before with a straight
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 7.5, 0, 2 * M_PI);
    }
    // One fill for all the circles: their overlaps stay solid and a single shading runs across
    // them. They reach R + 2.5, past the gradient's outer circle, where the rim colour simply
    // continues.
    fillWithBall(cr, cx, cy, c);
}

void brainFolds(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    // In these coordinates the arc from pi to two pi passes over the top. Closed off at cy - 4 it
    // keeps the folds out of the lower face, and its radius of R + 6 leaves the lobes from
    // brainBumps uncut.
    cairo_arc(cr, cx, cy, R + 6, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + R + 6, cy - 4);
    cairo_line_to(cr, cx - R - 6, cy - 4);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.4);
    setSource(cr, darken(c, 0.45), 0.65);
    // The groove down the middle and a few folds either side.
    cairo_move_to(cr, cx - 1, cy - R - 4);
    cairo_curve_to(cr, cx + 2, cy - 20, cx - 3, cy - 16, cx + 1, cy - 9);
    // Each row is one curve as offsets from the centre: start, two control points, end.
    const double folds[][8] = {
        {-17, -15, -12, -20, -8, -13, -5, -18}, {-20, -6, -15, -10, -11, -4, -8, -8},
        {6, -19, 10, -14, 13, -21, 17, -14},    {9, -9, 13, -5, 16, -11, 20, -6},
        {-12, -23, -9, -26, -5, -22, -4, -25},
    };
    for (const auto& f : folds) {
        cairo_move_to(cr, cx + f[0], cy + f[1]);
        cairo_curve_to(cr, cx + f[2], cy + f[3], cx + f[4], cy + f[5], cx + f[6], cy + f[7]);
    }
    // All folds go in one stroke, so the translucent colour does not darken where lines meet.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The back set is nine large flames around the upper half, the front set three short pale ones
// near the top. They are separate calls so that the body can be painted between them.
void flames(Ctx& ctx, double cx, double cy, bool front) {
    cairo_t* cr = ctx.cr;
    struct F {
        double ang, len, width;
    };
    const F back[] = {{-90, 27, 10}, {-115, 21, 9}, {-65, 22, 9},  {-140, 15, 8}, {-40, 16, 8},
                      {-160, 11, 7}, {-20, 11, 7},  {-100, 17, 6}, {-78, 18, 6}};
    const F fore[] = {{-92, 13, 6}, {-72, 9, 5}, {-112, 8, 5}};
    const F* list = front ? fore : back;
    // These counts must match the lengths of the two arrays above, since the pointer no longer
    // knows them. Too large a number would read past the end.
    int n = front ? 3 : 9;
    for (int i = 0; i < n; ++i) {
        const F& f = list[i];
        double a = f.ang * M_PI / 180;
        double base = front ? R - 6 : R - 4;
        double bx = cx + std::cos(a) * base, by = cy + std::sin(a) * base;
        // Flames lean back, away from the way the hero runs.
        double tx = cx + std::cos(a) * (R + f.len) - f.len * 0.3, ty = cy + std::sin(a) * (R + f.len);
        // The vector across the flame. For the first back flame, at -90 degrees with length 27 and
        // width 10, it is (10, 0), and the tip stands R + 27 above the centre and 8.1 to the left.
        double nx = -std::sin(a) * f.width, ny = std::cos(a) * f.width;
        cairo_move_to(cr, bx - nx, by - ny);
        cairo_curve_to(cr, bx - nx * 1.1 + (tx - bx) * 0.4, by - ny * 1.1 + (ty - by) * 0.4, tx - nx * 0.2,
                       ty - ny * 0.2 + 3, tx, ty);
        cairo_curve_to(cr, tx + nx * 0.3, ty + ny * 0.3 + 4, bx + nx * 1.1 + (tx - bx) * 0.4,
                       by + ny * 1.1 + (ty - by) * 0.4, bx + nx, by + ny);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(bx, by, tx, ty);
        if (front) {
            // Front flames start fully transparent, so their roots melt into the body without an
            // edge.
            addStop(p, 0, rgb255(255, 250, 200), 0.0);
            addStop(p, 0.3, rgb255(255, 240, 150), 0.9);
            addStop(p, 1, rgb255(255, 170, 40), 0.9);
        } else {
            addStop(p, 0, rgb255(255, 220, 90));
            addStop(p, 0.45, rgb255(255, 110, 20));
            addStop(p, 1, rgb255(200, 20, 10), 0.85);
        }
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void pandaEars(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    for (int side = -1; side <= 1; side += 2) {
        // 0.78 radians is about 45 degrees to either side of straight up.
        double a = -M_PI / 2 + side * 0.78;
        double x = cx + std::cos(a) * (R - 1), y = cy + std::sin(a) * (R - 1);
        cairo_arc(cr, x, y, 8, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - 2, y - 2, 1, x, y, 8);
        addStop(p, 0, rgb255(40, 45, 110));
        addStop(p, 1, rgb255(6, 6, 32));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The bluish sheen is moved 1.5 outward from the ear's centre, away from the head.
        softSpot(cr, x + std::cos(a) * 1.5, y + std::sin(a) * 1.5, 4, rgb255(120, 130, 255), 0.5);
    }
}

void muzzle(Ctx& ctx, double cx, double cy, const Hero& h, Rgb fill, Rgb nose, double rx, double ry,
            double drop) {
    Pt e = eyeOffset(h);
    cairo_t* cr = ctx.cr;
    // A larger drop puts the muzzle lower under the eyes.
    double x = cx + e.x + 1, y = cy + e.y + drop;
    ellipsePath(cr, x, y, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - 2, y - 2, 0.5, x, y, rx);
    addStop(p, 0, lighten(fill, 0.5));
    addStop(p, 1, fill);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The nose sits above the muzzle's middle by about a third of ry, so it keeps its place when
    // the muzzle's height changes. It must be painted after the muzzle to show.
    ellipsePath(cr, x + 1, y - ry * 0.35, 2.4, 1.6);
    setSource(cr, nose);
    cairo_fill(cr);
}

void sprout(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    double bx = cx + 2, by = cy - R + 1.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.8);
    setSource(cr, rgb255(90, 140, 50));
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx - 1, by - 3, bx + 1, by - 5, bx, by - 7);
    cairo_stroke(cr);
    // Each leaf's centre is set out from the stem by about half its length, so the inner ends meet
    // near the stem's tip at by - 7.
    drawLeafShape(ctx, bx - 5.5, by - 8.5, 11, 6, -2.6, rgb255(150, 210, 80), false);
    drawLeafShape(ctx, bx + 5.5, by - 9.5, 12, 6.5, -0.45, rgb255(170, 225, 95), false);
}

void crystals(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    struct C {
        double ang, len, w;
    };
    // Later entries cover earlier ones, so the two small crystals stand in front of the tall
    // middle one.
    const C list[] = {{-118, 8, 3.4}, {-62, 8.5, 3.4}, {-90, 12, 4.2}, {-103, 6, 2.6}, {-76, 6.5, 2.6}};
    for (const C& c : list) {
        double a = c.ang * M_PI / 180;
        double bx = cx + std::cos(a) * (R - 3), by = cy + std::sin(a) * (R - 3);
        double tx = cx + std::cos(a) * (R + c.len), ty = cy + std::sin(a) * (R + c.len);
        double nx = -std::sin(a) * c.w, ny = std::cos(a) * c.w;
        // The shoulder, where the crystal is widest, lies 70 percent of the way to the tip. For
        // the middle one, from R - 3 to R + 12, that is R + 7.5, with a half width of 4.2 there
        // and 2.94 at the root.
        double mx = bx + (tx - bx) * 0.7, my = by + (ty - by) * 0.7;
        std::vector<Pt> pts = {{bx - nx * 0.7, by - ny * 0.7},
                               {mx - nx, my - ny},
                               {tx, ty},
                               {mx + nx, my + ny},
                               {bx + nx * 0.7, by + ny * 0.7}};
        polygonPath(cr, pts);
        // The gradient runs across the crystal and not along it, so one flank is pale and the
        // other blue like two facets. The white line drawn last is the ridge between them.
        cairo_pattern_t* p = cairo_pattern_create_linear(mx - nx, my - ny, mx + nx, my + ny);
        addStop(p, 0, rgb255(250, 255, 255), 0.95);
        addStop(p, 0.5, rgb255(175, 225, 255), 0.9);
        addStop(p, 1, rgb255(120, 170, 235), 0.9);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 0.6);
        setSource(cr, rgb255(100, 150, 220), 0.9);
        cairo_stroke(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, tx, ty);
        setSource(cr, {1, 1, 1}, 0.8);
        cairo_stroke(cr);
    }
}

void frostSparkles(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    const double pts[][3] = {{-13, 8, 1.6}, {-7, 15, 1.1}, {14, -14, 1.2}};
    for (const auto& p : pts) {
        // The star alternates four points at distance s with four inner ones at a quarter of s on
        // both axes. A size of 1.6 gives s = 3.52 and inner offsets of 0.88.
        double x = cx + p[0], y = cy + p[1], s = p[2] * 2.2;
        setSource(cr, rgb255(150, 200, 255), 0.9);
        cairo_move_to(cr, x, y - s);
        cairo_line_to(cr, x + s * 0.25, y - s * 0.25);
        cairo_line_to(cr, x + s, y);
        cairo_line_to(cr, x + s * 0.25, y + s * 0.25);
        cairo_line_to(cr, x, y + s);
        cairo_line_to(cr, x - s * 0.25, y + s * 0.25);
        cairo_line_to(cr, x - s, y);
        cairo_line_to(cr, x - s * 0.25, y - s * 0.25);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void pointyEars(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    for (int side = -1; side <= 1; side += 2) {
        double a = -M_PI / 2 + side * 0.62;
        double bx = cx + std::cos(a) * (R - 4), by = cy + std::sin(a) * (R - 4);
        // The tip is turned 0.12 radians back towards the top, so the ears lean in: the root is
        // 0.62 from straight up, the tip 0.5.
        double tx = cx + std::cos(a - side * 0.12) * (R + 8), ty = cy + std::sin(a - side * 0.12) * (R + 8);
        double nx = -std::sin(a) * 7.5, ny = std::cos(a) * 7.5;
        // The first pass paints the whole ear, the second the pink inside at half the width. The
        // inner shape starts a quarter of the way up and shares the tip, so a border of the outer
        // colour remains.
        for (int layer = 0; layer < 2; ++layer) {
            double k = layer == 0 ? 1.0 : 0.5;
            double px = bx + (tx - bx) * (layer ? 0.25 : 0), py = by + (ty - by) * (layer ? 0.25 : 0);
            cairo_move_to(cr, px - nx * k, py - ny * k);
            cairo_curve_to(cr, px - nx * k * 0.6 + (tx - px) * 0.5, py - ny * k * 0.6 + (ty - py) * 0.5,
                           tx - nx * 0.1, ty - ny * 0.1, tx, ty);
            cairo_curve_to(cr, tx + nx * 0.1, ty + ny * 0.1, px + nx * k * 0.6 + (tx - px) * 0.5,
                           py + ny * k * 0.6 + (ty - py) * 0.5, px + nx * k, py + ny * k);
            cairo_close_path(cr);
            if (layer == 0) {
                setSource(cr, darken(c, 0.2));
            } else {
                setSource(cr, rgb255(255, 150, 150), 0.9);
            }
            cairo_fill(cr);
        }
    }
}

void stripes(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    cairo_clip(cr);
    setSource(cr, darken(mix(c, rgb255(255, 120, 0), 0.5), 0.25), 0.75);
    const double xs[3] = {-6, 1, 8};
    for (double x : xs) {
        // The stripes start 1 above the top of the ball and the clip trims them, so their upper
        // ends follow the round outline.
        double bx = cx + x, by = cy - R - 1;
        cairo_move_to(cr, bx - 2.4, by);
        // Stripes further from the middle are shorter: 7.8 long at x = 1, but 6.4 at x = 8.
        cairo_curve_to(cr, bx - 1.5, by + 4, bx - 0.6, by + 6, bx, by + 8 - std::fabs(x) * 0.2);
        cairo_curve_to(cr, bx + 0.6, by + 6, bx + 1.5, by + 4, bx + 2.4, by);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void horns(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    for (int side = -1; side <= 1; side += 2) {
        double bx = cx + side * 14, by = cy - 17;
        double tx = cx + side * 38, ty = cy - 24;
        cairo_move_to(cr, bx - side * 1, by + 5.5);
        // Runs along the lower edge out to the tip, and the next curve returns along the upper
        // edge, so the horn tapers to a point.
        cairo_curve_to(cr, cx + side * 26, cy - 11, cx + side * 33, cy - 14, tx, ty);
        cairo_curve_to(cr, cx + side * 33, cy - 19, cx + side * 26, cy - 20, bx + side * 2, by - 3.5);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(bx, by, tx, ty);
        addStop(p, 0, rgb255(190, 170, 140));
        addStop(p, 0.6, rgb255(245, 235, 210));
        addStop(p, 1, rgb255(255, 250, 235));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 0.8);
        setSource(cr, rgb255(120, 100, 80), 0.7);
        cairo_stroke(cr);
    }
}

void cowSpots(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    // Spots near the outline are cut to the ball's edge instead of sticking out. They are
    // translucent, so the body has to be there before them for its shading to show through.
    cairo_clip(cr);
    setSource(cr, darken(c, 0.45), 0.7);
    smoothClosedPath(
        cr, {{cx - 20, cy + 2}, {cx - 13, cy - 2}, {cx - 9, cy + 6}, {cx - 14, cy + 13}, {cx - 21, cy + 11}});
    cairo_fill(cr);
    smoothClosedPath(cr, {{cx + 6, cy + 14}, {cx + 13, cy + 12}, {cx + 15, cy + 19}, {cx + 8, cy + 22}});
    cairo_fill(cr);
    smoothClosedPath(cr, {{cx - 5, cy - 21}, {cx + 1, cy - 23}, {cx + 3, cy - 18}, {cx - 3, cy - 16}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void bow(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    // The knot sits left of the middle and 1 above the top of the ball. Both loops start and end
    // there.
    double kx = cx - 6, ky = cy - R - 1;
    Rgb ribbon = rgb255(255, 80, 170);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, kx, ky);
        cairo_curve_to(cr, kx + side * 8, ky - 14, kx + side * 21, ky - 8, kx + side * 17, ky + 1);
        cairo_curve_to(cr, kx + side * 14, ky + 7, kx + side * 6, ky + 4, kx, ky);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(kx, ky - 10, kx, ky + 6);
        addStop(p, 0, lighten(ribbon, 0.4));
        addStop(p, 1, darken(ribbon, 0.25));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 0.8);
        setSource(cr, darken(ribbon, 0.45), 0.8);
        cairo_stroke(cr);
        // Fold line inside the loop.
        cairo_move_to(cr, kx + side * 3, ky - 1);
        cairo_curve_to(cr, kx + side * 8, ky - 6, kx + side * 13, ky - 5, kx + side * 14, ky - 1);
        setSource(cr, darken(ribbon, 0.35), 0.6);
        cairo_stroke(cr);
    }
    // The knot comes after the loops to cover the point where they meet.
    ellipsePath(cr, kx, ky, 3.6, 3.2);
    setSource(cr, lighten(ribbon, 0.2));
    cairo_fill_preserve(cr);
    setSource(cr, darken(ribbon, 0.45), 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

}  // namespace art::heroparts
