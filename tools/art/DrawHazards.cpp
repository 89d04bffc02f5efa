/*
 * Draws the saws, the spiked mace and the chain links as vector art and registers them as frames.
 * As with other frames, only a name, size and callback are stored, and the shape is built around
 * the centre of the Ctx when the callback runs. The pieces are layered from back to front, and the
 * saws' holes are punched with the CLEAR operator, which leaves real transparency in the image.
 * Such punching has to follow the steel it cuts and precede fittings that must stay whole.
 */
#include <cmath>

#include "Frames.h"

namespace art {

namespace {

// Saws are tinted black by the game and flash grey when touched, so they are drawn in light
// steel: the black silhouette reads by its teeth and its holes, the grey flash shows detail.
void roundSaw(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2;
    const int teeth = 18;
    const double rBase = 20.8, rTip = 25.6;
    double step = 2 * M_PI / teeth;
    cairo_move_to(cr, cx + rBase, cy);
    for (int i = 0; i < teeth; ++i) {
        double a = i * step;
        // Each tooth rises steeply and falls along a hooked back, the way a blade cuts.
        double tip = a + step * 0.78;
        cairo_curve_to(cr, cx + std::cos(a + step * 0.35) * (rBase + 1.2),
                       cy + std::sin(a + step * 0.35) * (rBase + 1.2),
                       cx + std::cos(tip - step * 0.2) * (rTip - 1.5),
                       cy + std::sin(tip - step * 0.2) * (rTip - 1.5), cx + std::cos(tip) * rTip,
                       cy + std::sin(tip) * rTip);
        cairo_line_to(cr, cx + std::cos(a + step) * rBase, cy + std::sin(a + step) * rBase);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 6, cy - 7, 2, cx, cy, rTip);
    addStop(p, 0, rgb255(250, 250, 252));
    addStop(p, 0.6, rgb255(205, 208, 214));
    addStop(p, 1, rgb255(150, 154, 162));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    // Ground bevel just inside the teeth.
    cairo_set_line_width(cr, 1.0);
    // A dark ring and a light one lie side by side, at radii 19.3 and 18.2, and together read as a
    // ground edge.
    cairo_set_source_rgba(cr, 0.35, 0.36, 0.4, 0.8);
    cairo_arc(cr, cx, cy, rBase - 1.5, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_arc(cr, cx, cy, rBase - 2.6, 0, 2 * M_PI);
    cairo_stroke(cr);

    // Cut-outs: they make the spinning black blade unmistakable.
    cairo_save(cr);
    // CLEAR erases whatever is inside the path, whatever the source colour. The surrounding save
    // and restore bring the normal operator back, without which the hub would erase instead of
    // paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int i = 0; i < 4; ++i) {
        // Each slot spans 0.85 of the 1.57 radians in a quarter, which leaves spokes of about 0.72
        // radians between them.
        double a = i * M_PI / 2 + 0.4;
        // Without a new sub-path Cairo would draw a line from the previous slot to this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 14.5, a, a + 0.85);
        // Going back along the inner radius closes the outline as a curved band rather than a
        // wedge.
        cairo_arc_negative(cr, cx, cy, 9.5, a + 0.85, a);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);

    // Hub and bolt.
    cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
    setSource(cr, rgb255(120, 124, 132));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 4.2, 0, 2 * M_PI);
    setSource(cr, rgb255(225, 228, 234));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The bolt hole is cut last, through both hub discs.
    cairo_arc(cr, cx, cy, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The outline is a single closed path: along the top to the right, round the end, back along the
// bottom and round the other end. Each end arc starts exactly where the last tooth stopped, so no
// stray edge appears.
void longSaw(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2;
    const double half = 34.5, bar = 3.2, tip = 5.6;
    const int teeth = 14;
    double step = 2 * half / teeth;
    // Teeth along both edges, leaning the way the chain runs.
    cairo_move_to(cr, cx - half, cy - bar);
    for (int i = 0; i < teeth; ++i) {
        double x = cx - half + i * step;
        cairo_line_to(cr, x + step * 0.75, cy - tip);
        cairo_line_to(cr, x + step, cy - bar);
    }
    cairo_arc(cr, cx + half, cy, bar, -M_PI / 2, M_PI / 2);
    // Counts from 13 down to 0, because the test reads i before lowering it. The first x is
    // therefore the right end of the bar.
    for (int i = teeth; i-- > 0;) {
        double x = cx - half + (i + 1) * step;
        // Measured from the right, so the lower teeth lean the opposite way on screen, just as a
        // chain does on its return run.
        cairo_line_to(cr, x - step * 0.75, cy + tip);
        cairo_line_to(cr, x - step, cy + bar);
    }
    cairo_arc(cr, cx - half, cy, bar, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - tip, 0, cy + tip);
    addStop(p, 0, rgb255(235, 237, 242));
    addStop(p, 0.5, rgb255(200, 203, 210));
    addStop(p, 1, rgb255(150, 154, 162));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A slot and rivets along the bar.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The slot ends 26.5 units from the centre and the rivets begin at 29, so they never touch.
    roundedRectPath(cr, cx - half + 8, cy - 0.8, 2 * half - 16, 1.6, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < 2; ++i) {
        double x = cx + (i ? half - 4 : -half + 4);
        cairo_arc(cr, x, cy, 1.5, 0, 2 * M_PI);
        setSource(cr, rgb255(110, 114, 122));
        cairo_fill(cr);
    }
}

// Spikes and ring are painted before the ball, which then hides their inner ends. That makes them
// look fixed into the iron without any exact joining.
void mace(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2;
    const double R = 23.0;
    // Spikes all round but at the top, where the chain's last link holds the ring.
    for (int i = 0; i < 8; ++i) {
        // The half step keeps straight up free for the ring: the nearest spikes stand 22.5 degrees
        // to either side of it.
        double a = -M_PI / 2 + (i + 0.5) * 2 * M_PI / 8;
        if (std::fabs(std::remainder(a + M_PI / 2, 2 * M_PI)) < 0.3) continue;
        // A unit vector across the spike; 4.2 along it each way gives the base its width.
        double nx = -std::sin(a), ny = std::cos(a);
        double bx = cx + std::cos(a) * (R - 2), by = cy + std::sin(a) * (R - 2);
        // Tips end 28.8 units from the centre, just inside the 29 that the 58-unit frame allows.
        double tx = cx + std::cos(a) * (R + 5.8), ty = cy + std::sin(a) * (R + 5.8);
        cairo_move_to(cr, bx + nx * 4.2, by + ny * 4.2);
        cairo_line_to(cr, tx, ty);
        cairo_line_to(cr, bx - nx * 4.2, by - ny * 4.2);
        cairo_close_path(cr);
        // The gradient runs across the spike, so its bright middle reads as a ridge.
        cairo_pattern_t* p = cairo_pattern_create_linear(bx + nx * 4, by + ny * 4, bx - nx * 4, by - ny * 4);
        addStop(p, 0, rgb255(60, 62, 70));
        addStop(p, 0.45, rgb255(215, 218, 228));
        addStop(p, 1, rgb255(40, 40, 48));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Top ring.
    cairo_set_line_width(cr, 2.2);
    setSource(cr, rgb255(90, 92, 100));
    cairo_arc(cr, cx, cy - R - 0.6, 3.6, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The iron ball with a hot warning rim.
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 8, cy - 9, 1, cx, cy, R);
    addStop(p, 0, rgb255(150, 152, 162));
    addStop(p, 0.35, rgb255(72, 74, 84));
    addStop(p, 0.85, rgb255(30, 30, 38));
    addStop(p, 1, rgb255(120, 45, 20));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Studs between the spikes.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 + 0.2;
        double x = cx + std::cos(a) * 12, y = cy + std::sin(a) * 12;
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        setSource(cr, rgb255(25, 25, 32));
        cairo_fill(cr);
        // The glint is shifted up and to the left, matching the highlight on the ball.
        cairo_arc(cr, x - 0.6, y - 0.6, 1.0, 0, 2 * M_PI);
        setSource(cr, rgb255(170, 172, 182), 0.8);
        cairo_fill(cr);
    }
    softSpot(cr, cx - 8, cy - 9, 7, {1, 1, 1}, 0.35);
    setSource(cr, {1, 1, 1}, 0.8);
    ellipsePath(cr, cx - 9, cy - 11, 3, 1.6, -0.6);
    cairo_fill(cr);
}

// A link seen face on, with the halves of the links either side of it seen edge on: stacked
// 16 units apart the images join into a chain of alternating links.
void chainLink(Ctx& ctx, bool last) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, top = 0, ringTop = 2.2, ringBottom = 15.8;
    // Returns a new pattern that the caller has to destroy.
    auto steel = [&](double x0, double x1) {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        addStop(p, 0, rgb255(70, 72, 80));
        addStop(p, 0.4, rgb255(215, 218, 226));
        addStop(p, 1, rgb255(60, 62, 70));
        return p;
    };
    // Edge-on halves above and below.
    for (double y0 : {top, ringBottom - 2.0}) {
        if (last && y0 > top) break;
        roundedRectPath(cr, cx - 1.6, y0, 3.2, 4.2, 1.4);
        cairo_pattern_t* p = steel(cx - 1.6, cx + 1.6);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The face-on ring.
    double ry = (ringBottom - ringTop) / 2, cy = ringTop + ry, rx = 4.4;
    ellipsePath(cr, cx, cy, rx, ry);
    // The 3.0 stroke leaves half a unit of dark outline on each side of the 2.0 stroke that
    // follows. The path is built twice because stroking uses it up.
    cairo_set_line_width(cr, 3.0);
    setSource(cr, rgb255(40, 42, 48));
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_line_width(cr, 2.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - rx, cy - ry, cx + rx, cy + ry);
    addStop(p, 0, rgb255(225, 228, 236));
    addStop(p, 0.5, rgb255(140, 144, 154));
    addStop(p, 1, rgb255(80, 82, 90));
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    if (last) {
        // A hook that takes the board.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.6);
        setSource(cr, rgb255(50, 52, 58));
        cairo_move_to(cr, cx, ringBottom - 0.5);
        cairo_curve_to(cr, cx, ringBottom + 4, cx + 5, ringBottom + 4.5, cx + 5, ringBottom + 1.2);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.2);
        setSource(cr, rgb255(200, 204, 214), 0.9);
        cairo_move_to(cr, cx - 0.4, ringBottom);
        cairo_curve_to(cr, cx - 0.4, ringBottom + 3.4, cx + 4.5, ringBottom + 3.8, cx + 4.5,
                       ringBottom + 1.2);
        cairo_stroke(cr);
    }
}

}  // namespace

void addHazardFrames(std::vector<FrameDef>& out) {
    out.push_back({"saw_round_01", 52, 52, roundSaw});
    out.push_back({"saw_long_01", 72, 12, longSaw});
    out.push_back({"mace_01", 58, 58, mace});
    out.push_back({"chain", 12, 18, [](Ctx& c) { chainLink(c, false); }});
    // Wider and taller than the plain link to hold the hook. The link is centred on the frame's
    // width and measured from its top, so both images line up when their centres do.
    out.push_back({"chain_2", 14, 22, [](Ctx& c) { chainLink(c, true); }});
}

}  // namespace art
