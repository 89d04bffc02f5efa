/*
 * Appends named icon frames to a list, each with a size and a callback that draws it with cairo.
 * The path functions only lay down geometry around a centre, in units multiplied by a scale s. ink
 * fills such a path; inkStrokes strokes several and can fill one more. Both run the geometry
 * twice, first in black through glowLayer for the shadow, then with a vertical gradient on the
 * main context, so a glyph must not paint or pick colours itself. bigButton draws a ring and then
 * calls those two, and details in other colours are painted after the ink.
 */
#include <cmath>

#include "Frames.h"

namespace art {

namespace {

using Glyph = std::function<void(cairo_t*, double cx, double cy, double s)>;

// Icons are light glyphs with a soft shadow, legible over the dark cave at any alpha; a few
// are tinted by the screens that show them.
void ink(Ctx& ctx, const Glyph& glyph, Rgb top = rgb255(250, 252, 246), Rgb bottom = rgb255(214, 222, 206)) {
    cairo_t* cr = ctx.cr;
    // The scale comes from the shorter side, so a glyph designed on the 34-unit square also fits
    // an oblong frame: 34 by 34 gives s = 1, while 32 by 26 gives 26 / 34, about 0.76.
    double cx = ctx.w / 2, cy = ctx.h / 2, s = std::min(ctx.w, ctx.h) / 34.0;
    glowLayer(ctx, 1.3, 0.55, [&](cairo_t* g) {
        // The drop is not multiplied by s, so it does not grow with the glyph.
        cairo_translate(g, 0, 0.9);
        glyph(g, cx, cy, s);
        cairo_set_source_rgba(g, 0, 0, 0, 1);
        cairo_fill(g);
    });
    // cairo_fill clears the path it paints, so the glyph is laid down afresh for the visible pass.
    glyph(cr, cx, cy, s);
    // The gradient spans 14 units either side of the centre, whatever the glyph's own height.
    // Anything further out takes the nearest end colour, because cairo pads gradients by default.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 14 * s, 0, cy + 14 * s);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only the one from its
    // creation.
    cairo_pattern_destroy(p);
}

// Stroked parts of a glyph, painted with the same ink as its filled parts.
struct StrokeGlyph {
    // Must leave its path unstroked, since inkStrokes runs it once for the shadow and once for the
    // ink.
    std::function<void(cairo_t*, double cx, double cy, double s)> path;
    // In glyph units. It is multiplied by s when stroked, so 2.6 on a 26-wide frame becomes 2.6 *
    // 26 / 34, about 2.
    double width;
};

// Strokes go down in list order and the optional fill goes over them, all sharing one gradient so
// that overlapping parts read as one shape. An empty fills is skipped; pass nullptr for it to
// reach the colour arguments.
void inkStrokes(Ctx& ctx, const std::vector<StrokeGlyph>& parts, const Glyph& fills = nullptr,
                Rgb top = rgb255(250, 252, 246), Rgb bottom = rgb255(214, 222, 206)) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2, s = std::min(ctx.w, ctx.h) / 34.0;
    // A null src keeps whatever source is already set, which is how the shadow pass stays black.
    // The visible pass hands in the gradient.
    auto paintAll = [&](cairo_t* c, cairo_pattern_t* src) {
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        for (const StrokeGlyph& part : parts) {
            part.path(c, cx, cy, s);
            cairo_set_line_width(c, part.width * s);
            if (src) cairo_set_source(c, src);
            cairo_stroke(c);
        }
        if (fills) {
            fills(c, cx, cy, s);
            if (src) cairo_set_source(c, src);
            cairo_fill(c);
        }
    };
    glowLayer(ctx, 1.3, 0.55, [&](cairo_t* g) {
        cairo_translate(g, 0, 0.9);
        cairo_set_source_rgba(g, 0, 0, 0, 1);
        paintAll(g, nullptr);
    });
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 14 * s, 0, cy + 14 * s);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    paintAll(cr, p);
    cairo_pattern_destroy(p);
}

// --- glyphs (designed on a 34-unit square, scaled by s) ---------------------------------

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // Starts at the bottom point, climbs the left lobe to the notch at cy - 8 * s, then goes down
    // the right with the same control points mirrored. An edit to one side needs its twin, or the
    // heart turns lopsided.
    cairo_move_to(cr, cx, cy + 11 * s);
    cairo_curve_to(cr, cx - 6 * s, cy + 6 * s, cx - 14 * s, cy + 1 * s, cx - 14 * s, cy - 5 * s);
    cairo_curve_to(cr, cx - 14 * s, cy - 11 * s, cx - 9 * s, cy - 13 * s, cx - 6.5 * s, cy - 13 * s);
    cairo_curve_to(cr, cx - 3 * s, cy - 13 * s, cx - 1 * s, cy - 10.5 * s, cx, cy - 8 * s);
    cairo_curve_to(cr, cx + 1 * s, cy - 10.5 * s, cx + 3 * s, cy - 13 * s, cx + 6.5 * s, cy - 13 * s);
    cairo_curve_to(cr, cx + 9 * s, cy - 13 * s, cx + 14 * s, cy - 11 * s, cx + 14 * s, cy - 5 * s);
    cairo_curve_to(cr, cx + 14 * s, cy + 1 * s, cx + 6 * s, cy + 6 * s, cx, cy + 11 * s);
    cairo_close_path(cr);
}

// The door is a detour of the main outline, 6.4 units wide and 8 high, rather than a separate
// hole, so it stays open under either fill rule. The chimney is a second sub-path whose slanted
// foot follows the roof line.
void homePath(cairo_t* cr, double cx, double cy, double s) {
    // Roof and walls with a door cut out.
    cairo_move_to(cr, cx, cy - 13 * s);
    cairo_line_to(cr, cx + 14 * s, cy - 0.5 * s);
    cairo_line_to(cr, cx + 10 * s, cy - 0.5 * s);
    cairo_line_to(cr, cx + 10 * s, cy + 12 * s);
    cairo_line_to(cr, cx + 3.2 * s, cy + 12 * s);
    cairo_line_to(cr, cx + 3.2 * s, cy + 4 * s);
    cairo_line_to(cr, cx - 3.2 * s, cy + 4 * s);
    cairo_line_to(cr, cx - 3.2 * s, cy + 12 * s);
    cairo_line_to(cr, cx - 10 * s, cy + 12 * s);
    cairo_line_to(cr, cx - 10 * s, cy - 0.5 * s);
    cairo_line_to(cr, cx - 14 * s, cy - 0.5 * s);
    cairo_close_path(cr);
    // Chimney.
    cairo_move_to(cr, cx + 6 * s, cy - 8 * s);
    cairo_line_to(cr, cx + 6 * s, cy - 12 * s);
    cairo_line_to(cr, cx + 9.5 * s, cy - 12 * s);
    cairo_line_to(cr, cx + 9.5 * s, cy - 5 * s);
    cairo_close_path(cr);
}

// Two mirrored bars, from -9 to -2.5 and from 2.5 to 9, which leaves a gap of 5 units.
void pausePath(cairo_t* cr, double cx, double cy, double s) {
    roundedRectPath(cr, cx - 9 * s, cy - 12 * s, 6.5 * s, 24 * s, 2.2 * s);
    roundedRectPath(cr, cx + 2.5 * s, cy - 12 * s, 6.5 * s, 24 * s, 2.2 * s);
}

void playTriangle(cairo_t* cr, double cx, double cy, double s) {
    // Where the left edge stops short of its corners to leave room for the curves: it runs from
    // -8.4 to 8.4 units instead of the full -10 to 10.
    double r = 1.6 * s;
    cairo_move_to(cr, cx - 6 * s, cy - 10 * s + r);
    cairo_curve_to(cr, cx - 6 * s, cy - 10.6 * s, cx - 5 * s, cy - 10.8 * s, cx - 4.2 * s, cy - 10.3 * s);
    cairo_line_to(cr, cx + 10 * s, cy - 1.2 * s);
    cairo_curve_to(cr, cx + 11 * s, cy - 0.6 * s, cx + 11 * s, cy + 0.6 * s, cx + 10 * s, cy + 1.2 * s);
    cairo_line_to(cr, cx - 4.2 * s, cy + 10.3 * s);
    cairo_curve_to(cr, cx - 5 * s, cy + 10.8 * s, cx - 6 * s, cy + 10.6 * s, cx - 6 * s, cy + 10 * s - r);
    cairo_close_path(cr);
}

// Each tooth is a trapezoid, 0.6 rad wide at the root and 0.4 rad at the tip, followed by an arc
// along the root circle to the next tooth.
void gearPath(cairo_t* cr, double cx, double cy, double s) {
    const int teeth = 8;
    double ro = 13.5 * s, ri = 10 * s;
    for (int i = 0; i < teeth; ++i) {
        double a = i * 2 * M_PI / teeth, hw = 0.2, hb = 0.3;
        double a0 = a - hb, a1 = a - hw, a2 = a + hw, a3 = a + hb;
        // Only the first tooth needs a starting point; later ones carry on from where the previous
        // root arc ended.
        if (i == 0) cairo_move_to(cr, cx + std::cos(a0) * ri, cy + std::sin(a0) * ri);
        cairo_line_to(cr, cx + std::cos(a1) * ro, cy + std::sin(a1) * ro);
        cairo_line_to(cr, cx + std::cos(a2) * ro, cy + std::sin(a2) * ro);
        cairo_line_to(cr, cx + std::cos(a3) * ri, cy + std::sin(a3) * ri);
        // Teeth are 0.785 rad apart, so with 0.3 rad taken on each side the arc covers about 0.185
        // rad. More teeth or a larger hb would use up that gap. The last arc ends at 2 pi - 0.3,
        // which is the first tooth's starting point.
        double next = (i + 1) * 2 * M_PI / teeth - hb;
        cairo_arc(cr, cx, cy, ri, a3, next);
    }
    cairo_close_path(cr);
    // The hole (even-odd is set by the caller through the winding of this sub-path).
    cairo_new_sub_path(cr);
    // Runs against the direction of the outer outline, so the hole stays empty under the non-zero
    // rule as well as the even-odd one.
    cairo_arc_negative(cr, cx, cy, 4.6 * s, 2 * M_PI, 0);
}

// One zigzag outline, three balls on its points and a separate band 1.5 units below. The balls
// overlap the points and turn the same way as the outline, so cairo's default non-zero rule merges
// them; even-odd would punch out the overlaps.
void crownPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 13 * s, cy + 9 * s);
    cairo_line_to(cr, cx - 14 * s, cy - 6 * s);
    cairo_line_to(cr, cx - 7 * s, cy + 0.5 * s);
    cairo_line_to(cr, cx, cy - 10 * s);
    cairo_line_to(cr, cx + 7 * s, cy + 0.5 * s);
    cairo_line_to(cr, cx + 14 * s, cy - 6 * s);
    cairo_line_to(cr, cx + 13 * s, cy + 9 * s);
    cairo_close_path(cr);
    for (double dx : {-14.0, 0.0, 14.0}) {
        // Without a new sub-path, cairo_arc would join each ball to the current point with a line,
        // and the fill would include the sliver.
        cairo_new_sub_path(cr);
        // The middle point is higher than the outer two, so its ball is centred at -11.5 units
        // instead of -7.5. Comparing with 0 is exact because dx comes straight from the list.
        cairo_arc(cr, cx + dx * s, cy + (dx == 0 ? -11.5 : -7.5) * s, 2.2 * s, 0, 2 * M_PI);
    }
    roundedRectPath(cr, cx - 13 * s, cy + 10.5 * s, 26 * s, 3 * s, 1 * s);
}

// Cup, stem and foot in one symmetric outline. The handles are not part of it, as they need
// stroking; the achievement icon adds them.
void trophyPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 9 * s, cy - 13 * s);
    cairo_line_to(cr, cx + 9 * s, cy - 13 * s);
    cairo_curve_to(cr, cx + 9 * s, cy - 2 * s, cx + 5 * s, cy + 2 * s, cx + 1.8 * s, cy + 3 * s);
    cairo_line_to(cr, cx + 1.8 * s, cy + 7 * s);
    cairo_line_to(cr, cx + 6 * s, cy + 9 * s);
    cairo_line_to(cr, cx + 6 * s, cy + 12.5 * s);
    cairo_line_to(cr, cx - 6 * s, cy + 12.5 * s);
    cairo_line_to(cr, cx - 6 * s, cy + 9 * s);
    cairo_line_to(cr, cx - 1.8 * s, cy + 7 * s);
    cairo_line_to(cr, cx - 1.8 * s, cy + 3 * s);
    cairo_curve_to(cr, cx - 5 * s, cy + 2 * s, cx - 9 * s, cy - 2 * s, cx - 9 * s, cy - 13 * s);
    cairo_close_path(cr);
}

// Takes a radius, not the scale s used by the other glyphs. Ten points 36 degrees apart alternate
// between r and 0.45 r, beginning at -90 degrees, which is straight up because y grows downwards.
void starPath(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        else
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
}

void noteHead(cairo_t* cr, double x, double y, double s) { ellipsePath(cr, x, y, 4.2 * s, 3.2 * s, -0.4); }

// Stays at or left of cx, which keeps the right half free for the sound waves or the cross.
void speakerPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 13 * s, cy - 4.5 * s);
    cairo_line_to(cr, cx - 7.5 * s, cy - 4.5 * s);
    cairo_line_to(cr, cx + 0 * s, cy - 11 * s);
    cairo_line_to(cr, cx + 0 * s, cy + 11 * s);
    cairo_line_to(cr, cx - 7.5 * s, cy + 4.5 * s);
    cairo_line_to(cr, cx - 13 * s, cy + 4.5 * s);
    cairo_close_path(cr);
}

// An open two-point path with no area, so it shows only when stroked.
void slash(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 12 * s, cy - 12 * s);
    cairo_line_to(cr, cx + 12 * s, cy + 12 * s);
}

// The two big round buttons: a lit ring around the glyph.
void bigButton(Ctx& ctx, const Glyph& inner, const std::vector<StrokeGlyph>& strokes) {
    cairo_t* cr = ctx.cr;
    // The width gives the centre on both axes, so the frame has to be square. At 56 wide, c is 28,
    // r is 24 and the ring's centre line lies at 23.
    double c = ctx.w / 2, r = c - 4;
    softSpot(cr, c, c, r, rgb255(225, 255, 164), 0.18, 1.2);
    glowLayer(ctx, 2.2, 0.9, [&](cairo_t* g) {
        cairo_set_line_width(g, 3.4);
        setSource(g, rgb255(165, 199, 89));
        cairo_arc(g, c, c, r - 1, 0, 2 * M_PI);
        cairo_stroke(g);
    });
    cairo_set_line_width(cr, 2.4);
    setSource(cr, rgb255(240, 250, 225));
    cairo_arc(cr, c, c, r - 1, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The copy changes only the size the glyphs see and draws on the same cairo context. At 56
    // wide it gives them s = 56 / 34, about 1.65.
    Ctx inside = ctx;
    inside.w = inside.h = ctx.w;  // glyphs scale to the button
    // Fill and strokes are separate passes, each with its own shadow, so a button with both gets
    // its strokes painted over the filled part. Either one may be left empty.
    if (inner) ink(inside, inner);
    if (!strokes.empty()) inkStrokes(inside, strokes);
}

}  // namespace

// Names and sizes are stored beside the callbacks, which may run after this function has returned.
// That is why the shared glyph lambdas below are captured by value.
void addIconFrames(std::vector<FrameDef>& out) {
    out.push_back({"ic_heart", 34, 34,
                   [](Ctx& c) { ink(c, heartPath, rgb255(255, 236, 240), rgb255(240, 190, 200)); }});
    out.push_back({"ic_home", 34, 34, [](Ctx& c) { ink(c, homePath); }});
    out.push_back({"ic_pause", 34, 34, [](Ctx& c) { ink(c, pausePath); }});
    out.push_back({"ic_settings", 34, 34, [](Ctx& c) {
                       // Set on the visible context before ink fills there. The shadow is drawn
                       // through glowLayer's own argument and can rely on the reversed winding of
                       // the hole.
                       cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
                       ink(c, gearPath);
                   }});
    out.push_back(
        {"ic_crown", 32, 26, [](Ctx& c) {
             Ctx k = c;
             // Shrinking to 0.92 and lifting by one unit puts the top of the middle ball about
             // 13.6 units above the centre, inside the 17 units from centre to edge.
             ink(
                 k,
                 [](cairo_t* cr, double cx, double cy, double s) { crownPath(cr, cx, cy - 1 * s, s * 0.92); },
                 rgb255(255, 240, 170), rgb255(230, 180, 70));
         }});
    out.push_back({"ic_achievement", 34, 34, [](Ctx& c) {
                       inkStrokes(c,
                                  {{[](cairo_t* cr, double cx, double cy, double s) {
                                        // The left handle runs from bottom to top by way of the
                                        // left. The right one uses cairo_arc_negative to go the
                                        // other way round, so both bulge outwards, and the new
                                        // sub-path keeps a line from joining them across the cup.
                                        cairo_arc(cr, cx - 9 * s, cy - 7 * s, 4 * s, M_PI * 0.5, M_PI * 1.5);
                                        cairo_new_sub_path(cr);
                                        cairo_arc_negative(cr, cx + 9 * s, cy - 7 * s, 4 * s, M_PI * 0.5,
                                                           -M_PI * 0.5);
                                    },
                                    2.2}},
                                  trophyPath);
                       cairo_t* cr = c.cr;
                       // Repeats the scale used by ink, which is valid because this frame is
                       // square. The star comes after the ink, or the cup's fill would cover it.
                       double s = c.w / 34.0;
                       starPath(cr, c.w / 2, c.h / 2 - 6 * s, 3.6 * s);
                       cairo_set_source_rgba(cr, 0.55, 0.6, 0.5, 0.9);
                       cairo_fill(cr);
                   }});
    out.push_back({"ic_leaderboard", 34, 34, [](Ctx& c) {
                       ink(c, [](cairo_t* cr, double cx, double cy, double s) {
                           // Top plus height is 12 for each bar (-2 + 14, -10 + 22, 2 + 10), so
                           // they share a baseline. Change the two numbers together.
                           roundedRectPath(cr, cx - 13 * s, cy - 2 * s, 8 * s, 14 * s, 1.2 * s);
                           roundedRectPath(cr, cx - 4 * s, cy - 10 * s, 8 * s, 22 * s, 1.2 * s);
                           roundedRectPath(cr, cx + 5 * s, cy + 2 * s, 8 * s, 10 * s, 1.2 * s);
                       });
                       cairo_t* cr = c.cr;
                       double s = c.w / 34.0;
                       // With a radius of 2.8 the star fits within the middle bar, which is 8
                       // units wide.
                       starPath(cr, c.w / 2, c.h / 2 - 4 * s, 2.8 * s);
                       cairo_set_source_rgba(cr, 0.45, 0.5, 0.4, 0.9);
                       cairo_fill(cr);
                   }});
    out.push_back({"ic_back", 34, 34, [](Ctx& c) {
                       inkStrokes(c, {{[](cairo_t* cr, double cx, double cy, double s) {
                                           cairo_move_to(cr, cx + 12 * s, cy);
                                           // The shaft stops one unit short of the tip, so its
                                           // round cap ends at -12.1, hidden under the head's
                                           // round join at -13.1.
                                           cairo_line_to(cr, cx - 10 * s, cy);
                                           cairo_move_to(cr, cx - 2 * s, cy - 9 * s);
                                           cairo_line_to(cr, cx - 11 * s, cy);
                                           cairo_line_to(cr, cx - 2 * s, cy + 9 * s);
                                       },
                                       4.2}});
                   }});
    out.push_back({"ic_share", 34, 34, [](Ctx& c) {
                       inkStrokes(c,
                                  {{[](cairo_t* cr, double cx, double cy, double s) {
                                        // The ends of the line lie inside the discs, which are
                                        // filled afterwards and cover the caps.
                                        cairo_move_to(cr, cx + 8 * s, cy - 8 * s);
                                        cairo_line_to(cr, cx - 8 * s, cy);
                                        cairo_line_to(cr, cx + 8 * s, cy + 8 * s);
                                    },
                                    2.6}},
                                  [](cairo_t* cr, double cx, double cy, double s) {
                                      // Separate sub-paths, since joining lines between the discs
                                      // would be filled as a triangle.
                                      cairo_new_sub_path(cr);
                                      cairo_arc(cr, cx + 8.5 * s, cy - 8.5 * s, 4.6 * s, 0, 2 * M_PI);
                                      cairo_new_sub_path(cr);
                                      cairo_arc(cr, cx - 8.5 * s, cy, 4.6 * s, 0, 2 * M_PI);
                                      cairo_new_sub_path(cr);
                                      cairo_arc(cr, cx + 8.5 * s, cy + 8.5 * s, 4.6 * s, 0, 2 * M_PI);
                                  });
                   }});
    auto note = [](cairo_t* cr, double cx, double cy, double s) {
        noteHead(cr, cx - 7 * s, cy + 8 * s, s);
        noteHead(cr, cx + 7 * s, cy + 5 * s, s);
        // A single outline forms both stems and the slanted beam. The points at (7.5, -6.5) and
        // (-1.5, -4.6) are the underside of the beam, about 4.9 units below its top edge; move
        // both to keep its thickness even.
        cairo_move_to(cr, cx - 4 * s, cy + 8 * s);
        cairo_line_to(cr, cx - 4 * s, cy - 9 * s);
        cairo_line_to(cr, cx + 10 * s, cy - 12 * s);
        cairo_line_to(cr, cx + 10 * s, cy + 5 * s);
        cairo_line_to(cr, cx + 7.5 * s, cy + 5 * s);
        cairo_line_to(cr, cx + 7.5 * s, cy - 6.5 * s);
        cairo_line_to(cr, cx - 1.5 * s, cy - 4.6 * s);
        cairo_line_to(cr, cx - 1.5 * s, cy + 8 * s);
        cairo_close_path(cr);
    };
    out.push_back({"ic_musicon", 32, 32, [note](Ctx& c) { ink(c, note); }});
    out.push_back(
        {"ic_musicoff", 32, 32, [note](Ctx& c) {
             // The muted icons use a darker grey ink than the default, so the off state differs in
             // tone as well as in shape.
             inkStrokes(c, {{[](cairo_t* cr, double cx, double cy, double s) { slash(cr, cx, cy, s); }, 2.8}},
                        note, rgb255(190, 196, 186), rgb255(150, 156, 146));
         }});
    auto waves = [](cairo_t* cr, double cx, double cy, double s) {
        cairo_new_sub_path(cr);
        // Two concentric arcs opening to the right, 0.9 rad above and below the axis. The larger
        // reaches 11.5 units from the centre before the stroke's width is added.
        cairo_arc(cr, cx + 1 * s, cy, 5.5 * s, -0.9, 0.9);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 1 * s, cy, 10.5 * s, -0.9, 0.9);
    };
    out.push_back({"ic_soundon", 32, 32, [waves](Ctx& c) { inkStrokes(c, {{waves, 2.6}}, speakerPath); }});
    out.push_back({"ic_soundoff", 32, 32, [](Ctx& c) {
                       inkStrokes(c,
                                  {{[](cairo_t* cr, double cx, double cy, double s) {
                                        // The cross spans 4 to 13 units, clear of the speaker,
                                        // which ends at the centre line.
                                        cairo_move_to(cr, cx + 4 * s, cy - 5 * s);
                                        cairo_line_to(cr, cx + 13 * s, cy + 5 * s);
                                        cairo_move_to(cr, cx + 13 * s, cy - 5 * s);
                                        cairo_line_to(cr, cx + 4 * s, cy + 5 * s);
                                    },
                                    2.6}},
                                  speakerPath, rgb255(190, 196, 186), rgb255(150, 156, 146));
                   }});
    auto box = [](cairo_t* cr, double cx, double cy, double s) {
        roundedRectPath(cr, cx - 11 * s, cy - 11 * s, 22 * s, 22 * s, 4 * s);
    };
    // An open path meant for stroking. The checked box and the plain check share it with different
    // stroke widths.
    auto tick = [](cairo_t* cr, double cx, double cy, double s) {
        cairo_move_to(cr, cx - 7 * s, cy + 0.5 * s);
        cairo_line_to(cr, cx - 1.5 * s, cy + 6 * s);
        cairo_line_to(cr, cx + 9 * s, cy - 7 * s);
    };
    out.push_back({"ic_btn_unchecked", 26, 26, [box](Ctx& c) { inkStrokes(c, {{box, 2.6}}); }});
    out.push_back({"ic_btn_checked", 26, 26, [box, tick](Ctx& c) {
                       inkStrokes(c, {{box, 2.6}, {tick, 3.4}});
                   }});
    out.push_back({"ic_check", 26, 22, [tick](Ctx& c) {
                       // The shorter frame gives s = 22 / 34, so 4.4 comes out at about 2.8, close
                       // to the 2.6 that the tick gets inside the checked box.
                       inkStrokes(c, {{tick, 4.4}}, nullptr, rgb255(235, 255, 190), rgb255(165, 199, 89));
                   }});
    out.push_back({"ic_play", 56, 56, [](Ctx& c) {
                       bigButton(c,
                                 [](cairo_t* cr, double cx, double cy, double s) {
                                     // s is 56 / 34 here, so a factor of 0.62 draws the triangle
                                     // at about 1.02, roughly 21 units high within the ring.
                                     playTriangle(cr, cx + 1.5 * s, cy, s * 0.62);
                                 },
                                 {});
                   }});
    out.push_back(
        {"ic_restart", 56, 56, [](Ctx& c) {
             // A circular arrow: the arc runs clockwise and ends in its head.
             const double r = 12.5, a0 = -M_PI / 2 + 0.5, a1 = -M_PI / 2 - 0.25 + 2 * M_PI;
             bigButton(c,
                       [=](cairo_t* cr, double cx, double cy, double s) {
                           double k = s * 34.0 / 56.0;  // glyph units are content units here
                           double px = cx + std::cos(a1) * r * k, py = cy + std::sin(a1) * r * k;
                           double tx = -std::sin(a1), ty = std::cos(a1);  // clockwise tangent
                           double nx = std::cos(a1), ny = std::sin(a1);
                           // The tip lies 6 units ahead of the arc's end along the tangent. The
                           // two base corners lie 1.5 units behind it and 6 to either side along
                           // the radius.
                           cairo_move_to(cr, px + tx * 6 * k, py + ty * 6 * k);
                           cairo_line_to(cr, px - tx * 1.5 * k + nx * 6 * k, py - ty * 1.5 * k + ny * 6 * k);
                           cairo_line_to(cr, px - tx * 1.5 * k - nx * 6 * k, py - ty * 1.5 * k - ny * 6 * k);
                           cairo_close_path(cr);
                       },
                       {{[=](cairo_t* cr, double cx, double cy, double s) {
                             double k = s * 34.0 / 56.0;
                             // Stopping 0.15 rad early is about 1.9 units at this radius, the same
                             // as the round cap's radius, so the cap ends under the head and does
                             // not poke through it.
                             cairo_arc(cr, cx, cy, r * k, a0, a1 - 0.15);
                         },
                         3.8 * 34.0 / 56.0}});
         }});
}

}  // namespace art
