/*
 * Paints the interface artwork of the atlas with cairo: an alert panel, a button background, a
 * wooden level board and the title lettering. addUiFrames pairs each painter with a frame name and
 * size, and the painter runs later with a Ctx whose w and h it lays its shapes out from. Each
 * painter works from back to front, so the order of its steps decides what covers what. Filling or
 * stroking empties cairo's current path, which is why the same outline is often built again for
 * the next step.
 */
#include <cmath>

#include "Fonts.h"
#include "Frames.h"

namespace art {

namespace {

const Rgb kAccentGreen = rgb255(165, 199, 89);
const Rgb kAccentGreen2 = rgb255(225, 255, 164);

// A creeping vine with small leaves along a curve, for the corners of panels.
void vine(Ctx& ctx, std::vector<Pt> path, double leafSize) {
    cairo_t* cr = ctx.cr;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.2);
    setSource(cr, rgb255(60, 95, 35));
    smoothOpenPath(cr, path);
    cairo_stroke(cr);
    // A thin light line over the dark one gives the stem a lit middle.
    cairo_set_line_width(cr, 0.8);
    setSource(cr, rgb255(140, 190, 80), 0.8);
    smoothOpenPath(cr, path);
    cairo_stroke(cr);
    // One leaf per segment, turned 0.9 radians to alternate sides of the stem. Starting at 1 means
    // a path with no point or a single point gets no leaves.
    for (size_t i = 1; i < path.size(); ++i) {
        Pt a = path[i - 1], b = path[i];
        double ang = std::atan2(b.y - a.y, b.x - a.x) + (i % 2 ? -0.9 : 0.9);
        double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // Leaves shrink along the vine: with leafSize 15 the first is 13.5 long and the fourth 9.
        // The factor reaches zero at i = 10, so a path must stay at ten points or fewer.
        double s = leafSize * (1.0 - 0.1 * i);
        // The centre is pushed out by almost half the leaf's length, so its near end stays at the
        // stem.
        drawLeafShape(ctx, mx + std::cos(ang) * s * 0.45, my + std::sin(ang) * s * 0.45, s, s * 0.55, ang,
                      i % 2 ? rgb255(120, 170, 60) : rgb255(150, 200, 80), false);
    }
}

void alertPanel(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    // The margin of 6 leaves room for the glow and for the vines, which run 1 unit outside the
    // panel's edge.
    double x = 6, y = 6, w = ctx.w - 12, h = ctx.h - 12, r = 14;
    glowLayer(ctx, 4, 0.55, [&](cairo_t* g) {
        roundedRectPath(g, x, y, w, h, r);
        cairo_set_line_width(g, 3);
        setSource(g, kAccentGreen);
        cairo_stroke(g);
    });
    roundedRectPath(cr, x, y, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, rgb255(40, 44, 38), 0.97);
    addStop(p, 1, rgb255(20, 22, 20), 0.97);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A faint light from above inside the panel.
    cairo_save(cr);
    roundedRectPath(cr, x, y, w, h, r);
    // The light's centre lies 10 above the panel, so without the clip it would spill past the top
    // edge. A clip can only be narrowed, hence the save and restore around it.
    cairo_clip(cr);
    softSpot(cr, ctx.w / 2, y - 10, w * 0.55, kAccentGreen2, 0.12, 1.5);
    cairo_restore(cr);
    roundedRectPath(cr, x + 1, y + 1, w - 2, h - 2, r - 1);
    cairo_set_line_width(cr, 1.6);
    setSource(cr, kAccentGreen, 0.9);
    cairo_stroke(cr);
    roundedRectPath(cr, x + 5, y + 5, w - 10, h - 10, r - 4);
    cairo_set_line_width(cr, 0.6);
    setSource(cr, kAccentGreen, 0.35);
    cairo_stroke(cr);
    // Creepers over two corners.
    vine(ctx, {{x - 1, y + 58}, {x + 3, y + 30}, {x + 12, y + 10}, {x + 34, y + 1}, {x + 62, y + 2}}, 15);
    // The first vine turned half a turn about the panel's centre: y + 58 on the left becomes y + h
    // - 58 on the right.
    vine(ctx,
         {{x + w + 1, y + h - 58},
          {x + w - 3, y + h - 30},
          {x + w - 12, y + h - 10},
          {x + w - 34, y + h - 1},
          {x + w - 62, y + h - 2}},
         15);
}

// Tinted accent green by the alert: drawn white with a soft bevel.
void buttonBackground(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    // A radius of half the height makes the ends full half circles: a height of 28 gives h = 26
    // and r = 13.
    double x = 1, y = 1, w = ctx.w - 2, h = ctx.h - 2, r = h / 2;
    roundedRectPath(cr, x, y, w, h, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, {1, 1, 1});
    addStop(p, 0.55, {0.93, 0.93, 0.93});
    addStop(p, 1, {0.78, 0.78, 0.78});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    roundedRectPath(cr, x + 2, y + 1.5, w - 4, h * 0.45, r * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    // The line is 1 wide and centred on its path, so the half unit inset puts its outer edge
    // exactly on the edge of the fill.
    roundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.9);
    cairo_stroke(cr);
}

// The board of the level panel. The chains' joints hold it 28 left and 31 right of its
// centre on its top edge, where the rings are.
void levelBoard(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    // Taken by reference, so the draws below advance the context's own sequence. Adding or
    // removing one changes the grain and moss that come after it.
    Rng& rng = ctx.rng;
    double x = 1, y = 4, w = ctx.w - 2, h = ctx.h - 5;
    roundedRectPath(cr, x, y, w, h, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, rgb255(82, 62, 44));
    addStop(p, 1, rgb255(44, 32, 24));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    roundedRectPath(cr, x, y, w, h, 5);
    cairo_clip(cr);
    // Two planks with grain.
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.08, 0.05, 0.03, 0.8);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.5);
    for (int i = 0; i < 9; ++i) {
        // With ctx.h at 52 the rows are about 4.8 apart, so a shift of up to 1 and a wave of 0.8
        // cannot make neighbours cross.
        double yy = y + 2 + i * (h - 4) / 9 + rng.range(-1, 1);
        cairo_move_to(cr, x, yy);
        double phase = rng.range(0, 6.28);
        for (double xx = x; xx <= x + w; xx += 4)
            cairo_line_to(cr, xx, yy + std::sin(xx * 0.12 + phase) * 0.8);
        cairo_set_source_rgba(cr, 0.12, 0.08, 0.05, 0.35);
        cairo_stroke(cr);
    }
    // Moss creeping over the lower edge.
    for (int i = 0; i < 14; ++i) {
        double mx = x + rng.range(0, w), my = y + h - rng.range(0, 4);
        ellipsePath(cr, mx, my, rng.range(2, 5), rng.range(1, 2.2));
        setSource(cr, rgb255(90, 130, 50), 0.7);
        cairo_fill(cr);
    }
    // The clip must go before the outline, which reaches 0.2 beyond the board's edge and would be
    // trimmed.
    cairo_restore(cr);
    roundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
    cairo_set_line_width(cr, 1.4);
    setSource(cr, rgb255(28, 20, 14));
    cairo_stroke(cr);
    roundedRectPath(cr, x + 3, y + 3, w - 6, h - 6, 3);
    cairo_set_line_width(cr, 0.6);
    setSource(cr, rgb255(140, 110, 80), 0.4);
    cairo_stroke(cr);
    // Rings where the chains hook in.
    double cx = ctx.w / 2;
    for (double dx : {-28.0, 31.0}) {
        cairo_set_line_width(cr, 1.6);
        setSource(cr, rgb255(70, 72, 78));
        cairo_arc(cr, cx + dx, y + 1.2, 2.6, 0, 2 * M_PI);
        cairo_stroke(cr);
        setSource(cr, rgb255(180, 184, 194), 0.9);
        cairo_arc(cr, cx + dx, y + 4.5, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void titleLettering(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    cairo_font_face_t* face = fontFace("Woodstamp.otf");
    // Without the font the frame stays empty and the other frames are still drawn; fontFace has
    // already reported a file that does not load.
    if (!face) return;
    const std::string text = "UMBRAWOOD";
    // This also leaves the face, size and options set on cr, which the measuring below and the
    // letters lambda read back.
    fitFont(cr, face, text, ctx.w - 28, 54);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearing is the gap from the pen position to the ink, so taking it off centres the
    // visible letters and not their advance.
    double x = (ctx.w - e.width) / 2 - e.x_bearing;
    // The lettering stands in the upper part of the artwork: the home screen hangs its title
    // leaf 15 units below the artwork's centre, under the first letters.
    double y = 31 - e.height / 2 - e.y_bearing;
    // Only builds the path; the caller strokes or fills it. Face, options and matrix are copied
    // from cr because the glow is drawn through the context handed to its own callback, and both
    // must letter the same shapes.
    auto letters = [&](cairo_t* c) {
        cairo_set_font_face(c, face);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cr, options);
        cairo_set_font_options(c, options);
        cairo_font_options_destroy(options);
        cairo_matrix_t fm;
        cairo_get_font_matrix(cr, &fm);
        cairo_set_font_matrix(c, &fm);
        cairo_move_to(c, x, y);
        cairo_text_path(c, text.c_str());
    };
    glowLayer(ctx, 4, 0.9, [&](cairo_t* g) {
        letters(g);
        cairo_set_line_width(g, 4);
        setSource(g, kAccentGreen);
        cairo_stroke_preserve(g);
        cairo_fill(g);
    });
    // The dark stroke goes first. The fill then covers its inner half and leaves a rim of 1.6
    // around the letters.
    letters(cr);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, rgb255(16, 24, 14));
    cairo_stroke(cr);
    letters(cr);
    // y_bearing is negative for ink above the baseline, so the gradient runs from the top of the
    // ink to its bottom.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y + e.y_bearing + e.height);
    addStop(p, 0, rgb255(248, 255, 225));
    addStop(p, 0.45, kAccentGreen2);
    addStop(p, 1, kAccentGreen);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// The order of these lines is free because allFrames sorts by name, but renaming a frame can move
// its index and those of others.
void addUiFrames(std::vector<FrameDef>& out) {
    out.push_back({"bg_alert", 264, 164, alertPanel});
    out.push_back({"btn_bg", 50, 28, buttonBackground});
    out.push_back({"level_panel", 92, 52, levelBoard});
    out.push_back({"text_title", 264, 100, titleLettering});
}

}  // namespace art
