/*
 * Draws light and dust sprites whose shape lies mainly in their alpha: radial and linear gradients
 * fade to transparent, and glowLayer and softSpot add softer parts. Each function reads its size
 * from the context, and addLightFrames pairs it with a frame name and size. Only the light shaft
 * uses the context's random generator. The dust and the shaft use both width and height; the
 * others take the width for both axes and so need square frames.
 */
#include <cmath>

#include "Frames.h"

namespace art {

namespace {

// Everything here is drawn white: the game tints it and blends it additively.

void glowDot(Ctx& ctx) {
    double c = ctx.w / 2;
    cairo_t* cr = ctx.cr;
    // The outer circle touches the frame's edges. Painting the whole surface is fine, because the
    // corners beyond it take the last stop, which has zero alpha.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    addStop(p, 0, {1, 1, 1}, 1.0);
    addStop(p, 0.15, {1, 1, 1}, 0.9);
    addStop(p, 0.4, {1, 1, 1}, 0.42);
    addStop(p, 0.7, {1, 1, 1}, 0.12);
    addStop(p, 1, {1, 1, 1}, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void tailBall(Ctx& ctx) {
    double c = ctx.w / 2;
    cairo_t* cr = ctx.cr;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    addStop(p, 0, {1, 1, 1}, 1.0);
    // Stays nearly solid out to half the radius, where glowDot has already dropped to about 0.32,
    // so it reads as a ball even at 12 units.
    addStop(p, 0.5, {1, 1, 1}, 0.95);
    addStop(p, 0.75, {1, 1, 1}, 0.45);
    addStop(p, 1, {1, 1, 1}, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A puff of dust kicked up by a landing: a few soft lobes of one cloud, densest low down, with
// a lighter rim on top where the cave's light falls on it. Drawn white for the game to tint.
void dustPuff(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    const double lobes[][3] = {{0.5, 0.6, 0.36}, {0.3, 0.66, 0.26}, {0.7, 0.66, 0.27}, {0.42, 0.42, 0.24},
                               {0.62, 0.45, 0.22}};
    for (const auto& l : lobes) {
        // Positions are fractions of each axis, but the radius depends on the width alone, which
        // keeps the lobes round. At 24 by 18 the first is centred at (12, 10.8) with a radius of
        // 8.64.
        double x = l[0] * ctx.w, y = l[1] * ctx.h, r = l[2] * ctx.w;
        // The bright point sits a quarter radius above the lobe's centre, which lights the top.
        // Lobes build up where they overlap: two layers of 0.5 give 0.75.
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y - r * 0.25, 0, x, y, r);
        addStop(p, 0, {1, 1, 1}, 0.75);
        addStop(p, 0.55, {1, 1, 1}, 0.5);
        addStop(p, 1, {1, 1, 1}, 0.0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// A shaft of light: its source is the right end (the view anchors there), and it widens and
// fades as it falls away to the left.
void lightShaft(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double w = ctx.w, h = ctx.h, cy = h / 2;
    glowLayer(ctx, 5, 1.0, [&](cairo_t* g) {
        // Half the height is 7 at the source and h / 2 - 9 at the far end, which is 27 for a
        // 72-high frame.
        cairo_move_to(g, w - 2, cy - 7);
        cairo_line_to(g, 14, cy - h / 2 + 9);
        cairo_line_to(g, 14, cy + h / 2 - 9);
        cairo_line_to(g, w - 2, cy + 7);
        cairo_close_path(g);
        // Runs right to left across the full width, so at x = 14, where the shape ends, alpha is
        // below 0.01 and the straight end does not show.
        cairo_pattern_t* p = cairo_pattern_create_linear(w, 0, 0, 0);
        addStop(p, 0, {1, 1, 1}, 0.42);
        addStop(p, 0.25, {1, 1, 1}, 0.24);
        addStop(p, 0.7, {1, 1, 1}, 0.08);
        addStop(p, 1, {1, 1, 1}, 0.0);
        cairo_set_source(g, p);
        cairo_fill(g);
        cairo_pattern_destroy(p);
    });
    // A brighter core line and motes of dust drifting in the beam.
    glowLayer(ctx, 2.5, 1.0, [&](cairo_t* g) {
        cairo_move_to(g, w - 2, cy - 2);
        cairo_line_to(g, w * 0.35, cy - 6);
        cairo_line_to(g, w * 0.35, cy + 6);
        cairo_line_to(g, w - 2, cy + 2);
        cairo_close_path(g);
        cairo_pattern_t* p = cairo_pattern_create_linear(w, 0, w * 0.35, 0);
        addStop(p, 0, {1, 1, 1}, 0.3);
        addStop(p, 1, {1, 1, 1}, 0.0);
        cairo_set_source(g, p);
        cairo_fill(g);
        cairo_pattern_destroy(p);
    });
    Rng& rng = ctx.rng;
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(30, w - 10);
        // Follows the beam's widening so the motes stay inside it: halfway along a 72-high shaft
        // the spread is 7 + 20 * 0.5 = 17. It needs x first, so keep the order of the draws.
        double spread = 7 + (h / 2 - 16) * (1 - x / w);
        double y = cy + rng.range(-spread, spread);
        // Motes dim along with the beam, from nearly 0.6 at the source to about 0.14 at the far
        // end.
        double a = 0.5 * (x / w) + 0.1;
        softSpot(cr, x, y, rng.range(0.8, 1.8), {1, 1, 1}, a, 1.0);
    }
}

void lightFlare(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double c = ctx.w / 2;
    softSpot(cr, c, c, c * 0.55, {1, 1, 1}, 0.55, 1.8);
    glowLayer(ctx, 1.2, 1.0, [&](cairo_t* g) {
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            // Even rays lie along the axes and are long and wide; odd ones are the shorter
            // diagonals. In a 72-wide frame they reach about 35 and 22.
            double len = (i % 2 ? 0.62 : 0.97) * c, wid = i % 2 ? 1.8 : 2.8;
            // Saved and restored for each ray, since the rotations would otherwise add up and
            // spoil the even spacing.
            cairo_save(g);
            cairo_translate(g, c, c);
            cairo_rotate(g, a);
            cairo_move_to(g, 0, -wid);
            cairo_line_to(g, len, 0);
            cairo_line_to(g, 0, wid);
            // Ends slightly behind the centre, so the rays overlap there; the bright spot painted
            // last covers the joint.
            cairo_line_to(g, -2, 0);
            cairo_close_path(g);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, len, 0);
            addStop(p, 0, {1, 1, 1}, 1.0);
            addStop(p, 1, {1, 1, 1}, 0.0);
            cairo_set_source(g, p);
            cairo_fill(g);
            cairo_pattern_destroy(p);
            cairo_restore(g);
        }
    });
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_arc(cr, c, c, c * 0.3, 0, 2 * M_PI);
    cairo_stroke(cr);
    softSpot(cr, c, c, c * 0.18, {1, 1, 1}, 1.0, 0.8);
}

// The energy disc: a bright, softly lit sphere of light.
void energyDisc(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double c = ctx.w / 2, r = c - 0.8;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    // The highlight is shifted up and to the left but stays inside the disc, so the grey shading
    // reads as a sphere. The rim drops to 0.6 alpha to soften its edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, 0, c, c, r);
    addStop(p, 0, {1, 1, 1}, 1.0);
    addStop(p, 0.55, {0.94, 0.94, 0.94}, 1.0);
    addStop(p, 0.9, {0.82, 0.82, 0.82}, 1.0);
    addStop(p, 1, {0.9, 0.9, 0.9}, 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Swirls of energy inside.
    cairo_save(cr);
    cairo_arc(cr, c, c, r - 1, 0, 2 * M_PI);
    // Confines the swirls to one unit inside the rim. The restore lifts the clip before the
    // highlight is drawn.
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    for (int i = 0; i < 3; ++i) {
        double a = i * 2 * M_PI / 3;
        // Each arc begins 1.8 rad past its outward direction, so it curls from about 0.58 r in to
        // 0.2 r.
        cairo_arc(cr, c + std::cos(a) * r * 0.35, c + std::sin(a) * r * 0.35, r * 0.55, a + 1.8, a + 3.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    softSpot(cr, c - r * 0.35, c - r * 0.4, r * 0.35, {1, 1, 1}, 0.9, 1.2);
}

void touchRing(Ctx& ctx) {
    // The margin leaves room for the glow: at 43 wide r is 18 and the wide stroke ends at 19.6,
    // with 1.9 to spare.
    double c = ctx.w / 2, r = c - 3.5;
    glowLayer(ctx, 1.8, 1.0, [&](cairo_t* g) {
        cairo_set_line_width(g, 3.2);
        cairo_set_source_rgba(g, 1, 1, 1, 0.9);
        cairo_arc(g, c, c, r, 0, 2 * M_PI);
        cairo_stroke(g);
    });
    cairo_t* cr = ctx.cr;
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    // A fainter second ring, 3.2 units inside the main one.
    cairo_arc(cr, c, c, r - 3.2, 0, 2 * M_PI);
    cairo_stroke(cr);
}

}  // namespace

// Sizes set the geometry as well as the canvas, so changing one rescales the parts given as
// fractions but not the fixed line widths.
void addLightFrames(std::vector<FrameDef>& out) {
    out.push_back({"dust", 24, 18, dustPuff});
    out.push_back({"glow", 32, 32, glowDot});
    out.push_back({"tail_ball", 12, 12, tailBall});
    out.push_back({"light", 420, 72, lightShaft});
    out.push_back({"light_flare", 72, 72, lightFlare});
    out.push_back({"energy_full", 35, 35, energyDisc});
    out.push_back({"touch_indicator", 43, 43, touchRing});
}

}  // namespace art
