/*
 * Draws leaves in a local frame, with the stem on the left and the tip on the right, and places
 * them by translating and rotating the context. leafOutline gives the shape, used both for glows
 * and for leafBody, which paints the blade and its veins. Callers must set the transform before
 * leafBody and restore it afterwards. Two big leaves and one small one are registered as frames,
 * while drawLeafShape offers the same blade to other drawing code at any place, size and angle.
 */
#include <cmath>

#include "Frames.h"

namespace art {

namespace {

// Outline of a leaf along the local x axis, stem at -L/2 and tip at +L/2.
void leafOutline(cairo_t* cr, double L, double W) {
    // W sets the control points, not the finished width: the curves reach only about 0.81 of hw,
    // so W = 46 gives a leaf about 37 across.
    double a = -L / 2, b = L / 2, hw = W / 2;
    cairo_move_to(cr, a, 0);
    cairo_curve_to(cr, a + L * 0.12, -hw * 1.05, a + L * 0.62, -hw * 1.1, b, 0);
    cairo_curve_to(cr, a + L * 0.62, hw * 1.1, a + L * 0.12, hw * 1.05, a, 0);
    cairo_close_path(cr);
}

void leafBody(cairo_t* cr, double L, double W, Rgb base) {
    leafOutline(cr, L, W);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -W / 2, 0, W / 2);
    addStop(p, 0, lighten(base, 0.35));
    // The close pair of stops at 0.48 and 0.52 makes a sharp change of tone along the midrib, as
    // if the blade were folded there.
    addStop(p, 0.48, lighten(base, 0.12));
    addStop(p, 0.52, base);
    addStop(p, 1, darken(base, 0.35));
    cairo_set_source(cr, p);
    // Keeps the path for the edge stroke below; a plain fill would clear it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, std::max(0.6, W * 0.04));
    setSource(cr, darken(base, 0.45), 0.8);
    cairo_stroke(cr);

    // Midrib and side veins.
    double vein = std::max(0.45, W * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, vein * 1.5);
    setSource(cr, lighten(base, 0.55), 0.85);
    cairo_move_to(cr, -L / 2, 0);
    cairo_curve_to(cr, -L / 6, -W * 0.03, L / 6, -W * 0.02, L / 2 - L * 0.04, 0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, vein);
    setSource(cr, lighten(base, 0.45), 0.6);
    int pairs = L > 40 ? 6 : 3;
    for (int i = 1; i <= pairs; ++i) {
        double x = -L / 2 + L * (0.12 + 0.72 * i / (pairs + 1.0));
        // Veins shorten towards both ends with the square of the distance from the middle. For L =
        // 100 and W = 46 the first starts at x = -27.7 and reaches about 12.7 to each side.
        double reach = W / 2 * (1.0 - std::pow(std::fabs(x) / (L / 2), 2)) * 0.8;
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, x, 0);
            cairo_curve_to(cr, x + L * 0.03, s * reach * 0.4, x + L * 0.07, s * reach * 0.8, x + L * 0.12,
                           s * reach);
        }
    }
    // Stroking all side veins as one path keeps the translucent colour even where they meet the
    // midrib or each other.
    cairo_stroke(cr);
}

void bigLeaf(Ctx& ctx, Rgb base, Rgb glow) {
    cairo_t* cr = ctx.cr;
    // A negative angle turns the tip up to the right. The stem's end lands about 45 left of and 38
    // below the centre, within the half sizes of 56 and 49.
    double cx = ctx.w / 2, cy = ctx.h / 2, angle = -0.6, L = 100, W = 46;
    glowLayer(ctx, 4, 0.55, [&](cairo_t* g) {
        cairo_translate(g, cx, cy);
        cairo_rotate(g, angle);
        leafOutline(g, L + 4, W + 4);
        setSource(g, glow);
        cairo_fill(g);
    });
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The stem.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    setSource(cr, darken(base, 0.3));
    // Starts 2 units inside the blade and is drawn before it, so the blade covers the joint.
    cairo_move_to(cr, -L / 2 + 2, 0);
    cairo_curve_to(cr, -L / 2 - 4, 1, -L / 2 - 7, 3, -L / 2 - 9, 6);
    cairo_stroke(cr);
    leafBody(cr, L, W, base);
    cairo_restore(cr);
    // Dew drops catching the light.
    Rng& rng = ctx.rng;
    // The rotation is already undone, so each drop is turned by hand: t = 0.3 with side = 0 lands
    // about 25 right of and 17 above the centre. Reordering the random draws would move the drops.
    for (int i = 0; i < 3; ++i) {
        double t = rng.range(-0.25, 0.3);
        double side = rng.range(-0.25, 0.25);
        double x = cx + std::cos(angle) * t * L - std::sin(angle) * side * W;
        double y = cy + std::sin(angle) * t * L + std::cos(angle) * side * W;
        double r = rng.range(1.2, 2.2);
        softSpot(cr, x, y, r * 2.2, {1, 1, 1}, 0.25);
        setSource(cr, {1, 1, 1}, 0.75);
        cairo_arc(cr, x - r * 0.25, y - r * 0.25, r * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void smallLeaf(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2 + 0.5;
    const double angle = -0.31, L = 22, W = 12.5;
    Rgb base = rgb255(150, 205, 75);
    glowLayer(ctx, 1.6, 0.9, [&](cairo_t* g) {
        cairo_translate(g, cx, cy);
        cairo_rotate(g, angle);
        leafOutline(g, L + 1.5, W + 1.5);
        setSource(g, rgb255(200, 255, 140));
        cairo_fill(g);
    });
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.3);
    setSource(cr, darken(base, 0.3));
    cairo_move_to(cr, -L / 2 + 1, 0);
    cairo_line_to(cr, -L / 2 - 1.6, 1.2);
    cairo_stroke(cr);
    leafBody(cr, L, W, base);
    cairo_restore(cr);
}

}  // namespace

// Adds neither stem nor dew. The save and restore also undo the line width, cap and source that
// leafBody sets.
void drawLeafShape(Ctx& ctx, double cx, double cy, double length, double width, double angle, Rgb base,
                   bool glow) {
    cairo_t* cr = ctx.cr;
    if (glow) {
        glowLayer(ctx, width * 0.2, 0.7, [&](cairo_t* g) {
            cairo_translate(g, cx, cy);
            cairo_rotate(g, angle);
            leafOutline(g, length, width);
            setSource(g, lighten(base, 0.4));
            cairo_fill(g);
        });
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    leafBody(cr, length, width, base);
    cairo_restore(cr);
}

void addLeafFrames(std::vector<FrameDef>& out) {
    out.push_back(
        {"big_leaf", 112, 98, [](Ctx& c) { bigLeaf(c, rgb255(125, 180, 60), rgb255(190, 240, 120)); }});
    out.push_back(
        {"big_redleaf", 112, 98, [](Ctx& c) { bigLeaf(c, rgb255(196, 62, 36), rgb255(255, 140, 70)); }});
    out.push_back({"leaf_small", 26, 18, smallLeaf});
}

}  // namespace art
