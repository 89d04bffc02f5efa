/*
 * Draws the bat, spider, elf and watching eyes as vector shapes, and registers each as a named
 * frame with its size. addCreatureFrames stores callbacks, so the drawing happens later, when a
 * callback is given a context. Each creature derives its joints from the frame's centre, and the
 * bat and spider reuse the same path helpers for halo and body, which keeps the two aligned.
 * Painting runs from back to front, so the order of the steps decides what covers what.
 */
#include <cmath>
#include <cstdio>

#include "Frames.h"

namespace art {

namespace {

const Rgb kBatDark = rgb255(40, 26, 54);
const Rgb kBatBody = rgb255(112, 74, 138);
const Rgb kBatMembrane = rgb255(150, 96, 176);
// The cave's light catches the upper edges of a creature: a pale violet rim that lifts it off
// the dark behind it.
const Rgb kRim = rgb255(236, 214, 255);
const Rgb kEvilEye = rgb255(255, 92, 40);

// An eye that catches the light: a red glow, a hot iris and a white glint at its upper left.
void glowingEye(cairo_t* cr, double x, double y, double r, Rgb c) {
    // The glow goes down first so that the iris covers its centre.
    softSpot(cr, x, y, r * 3.4, c, 0.7, 1.4);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // The gradient's inner circle sits up and to the left of the centre, which puts the hot spot
    // on the same side as the glint.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    addStop(p, 0, rgb255(255, 246, 190));
    addStop(p, 0.55, lighten(c, 0.25));
    addStop(p, 1, c);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The glint's far edge is about 0.86 r from the centre, so it stays inside the eye at any
    // size.
    cairo_arc(cr, x - r * 0.35, y - r * 0.38, r * 0.34, 0, 2 * M_PI);
    setSource(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
}

// lift: 1 wings raised high, 0 level, -1 swept down.
void bat(Ctx& ctx, double lift) {
    cairo_t* cr = ctx.cr;
    // In the 44 by 30 frame this gives the centre (22, 16); the offsets below are sized for that
    // frame and do not scale with it.
    double cx = ctx.w / 2, cy = ctx.h / 2 + 1;
    struct Wing {
        Pt shoulder, elbow, tip, f1, f2, f3;
    };
    Wing wings[2];
    for (int k = 0; k < 2; ++k) {
        // Mirrors the wing: -1 is left and 1 is right. The path helpers must get the same side as
        // the wing they draw, since it also flips their curve handles.
        int side = k ? 1 : -1;
        // The tip travels almost twice as far as the elbow, so the wing bends as it beats. With cy
        // 16, lift 1 puts the tip at y 3 and the elbow at 5; lift -0.75 puts them at 22.25 and
        // 15.5.
        double tipY = cy - 2 - 11 * lift, elbowY = cy - 5 - 6 * lift;
        // The trailing edge hangs in scallops between the finger bones.
        wings[k] = {{cx + side * 4, cy - 3},
                    {cx + side * 11.5, elbowY},
                    {cx + side * 21.3, tipY},
                    {cx + side * 17.5, tipY + 6.5 + 2 * lift},
                    {cx + side * 12.5, elbowY + 8 + 1.5 * lift},
                    {cx + side * 6.5, cy + 5}};
    }
    // Only appends the closed outline, leaving fill or stroke to the caller. It goes from shoulder
    // over elbow to tip, then back along f1, f2 and f3.
    auto wingPath = [&](cairo_t* c, const Wing& w, int side) {
        cairo_move_to(c, w.shoulder.x, w.shoulder.y);
        cairo_curve_to(c, w.shoulder.x + side * 3, w.shoulder.y - 3, w.elbow.x - side * 3, w.elbow.y - 2, w.elbow.x,
                       w.elbow.y);
        cairo_line_to(c, w.tip.x, w.tip.y);
        cairo_curve_to(c, w.tip.x - side * 1, w.tip.y + 3, w.f1.x + side * 1.5, w.f1.y - 2, w.f1.x, w.f1.y);
        // The handles lie above both end points, so the edge arches upward between the bones.
        cairo_curve_to(c, w.f1.x - side * 1.5, w.f1.y - 3.5, w.f2.x + side * 2, w.f2.y - 3, w.f2.x, w.f2.y);
        cairo_curve_to(c, w.f2.x - side * 1.5, w.f2.y - 3, w.f3.x + side * 2, w.f3.y - 3, w.f3.x, w.f3.y);
        cairo_close_path(c);
    };
    // Repeats the first two segments of wingPath without closing them. Keep the numbers equal, or
    // the lit rim drifts off the wing's edge.
    auto leadingEdge = [&](cairo_t* c, const Wing& w, int side) {
        cairo_move_to(c, w.shoulder.x, w.shoulder.y);
        cairo_curve_to(c, w.shoulder.x + side * 3, w.shoulder.y - 3, w.elbow.x - side * 3, w.elbow.y - 2, w.elbow.x,
                       w.elbow.y);
        cairo_line_to(c, w.tip.x, w.tip.y);
    };
    auto bodyPath = [&](cairo_t* c) { ellipsePath(c, cx, cy + 1.2, 6.2, 7.4); };
    // A violet halo around the whole silhouette, so the bat stands out of the dark at a glance.
    glowLayer(ctx, 1.6, 0.9, [&](cairo_t* g) {
        for (int k = 0; k < 2; ++k) wingPath(g, wings[k], k ? 1 : -1);
        bodyPath(g);
        setSource(g, rgb255(190, 120, 255), 0.75);
        cairo_fill(g);
    });
    for (int k = 0; k < 2; ++k) {
        int side = k ? 1 : -1;
        const Wing& w = wings[k];
        wingPath(cr, w, side);
        // Runs from above the body outward and down, so each wing darkens towards its lower outer
        // part.
        cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - 12, cx + side * 20, cy + 6);
        addStop(p, 0, kBatMembrane);
        addStop(p, 1, kBatDark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Finger bones.
        cairo_set_line_width(cr, 0.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setSource(cr, rgb255(196, 160, 220), 0.9);
        // Bones run from the elbow to f1 and f2 only; f3 is just a corner of the membrane.
        cairo_move_to(cr, w.elbow.x, w.elbow.y);
        cairo_line_to(cr, w.f1.x, w.f1.y);
        cairo_move_to(cr, w.elbow.x, w.elbow.y);
        cairo_line_to(cr, w.f2.x, w.f2.y);
        cairo_stroke(cr);
        // The lit leading edge.
        leadingEdge(cr, w, side);
        cairo_set_line_width(cr, 1.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setSource(cr, kRim, 0.95);
        cairo_stroke(cr);
    }
    // Ears, body, head.
    for (int side = -1; side <= 1; side += 2) {
        // Ears are painted after the wings but before the body, which then hides their lower ends.
        cairo_move_to(cr, cx + side * 1.4, cy - 6);
        cairo_line_to(cr, cx + side * 4.4, cy - 12.5);
        cairo_line_to(cr, cx + side * 5.6, cy - 4.5);
        cairo_close_path(cr);
        setSource(cr, kBatBody);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.7);
        setSource(cr, kRim, 0.85);
        cairo_stroke(cr);
    }
    bodyPath(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 2, cy - 3, 0.5, cx, cy + 1, 8);
    addStop(p, 0, rgb255(168, 128, 190));
    addStop(p, 1, kBatDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The rim along the top of the head.
    cairo_arc(cr, cx, cy + 1.2, 5.9, M_PI * 1.1, M_PI * 1.9);
    cairo_set_line_width(cr, 0.8);
    setSource(cr, kRim, 0.9);
    cairo_stroke(cr);
    glowingEye(cr, cx - 2.5, cy - 1.2, 1.6, kEvilEye);
    glowingEye(cr, cx + 2.5, cy - 1.2, 1.6, kEvilEye);
    setSource(cr, {1, 1, 1}, 0.95);
    // Two fangs in one path; filling closes each open triangle by itself.
    cairo_move_to(cr, cx - 1.9, cy + 2.2);
    cairo_line_to(cr, cx - 1.1, cy + 4.6);
    cairo_line_to(cr, cx - 0.3, cy + 2.2);
    cairo_move_to(cr, cx + 0.3, cy + 2.2);
    cairo_line_to(cr, cx + 1.1, cy + 4.6);
    cairo_line_to(cr, cx + 1.9, cy + 2.2);
    cairo_fill(cr);
}

// phase 0..3: the legs paddle in turn while the spider climbs its thread.
void spider(Ctx& ctx, int phase) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2;
    struct Leg {
        Pt hip, knee, foot;
    };
    Leg legs[8];
    // n runs on across both sides, so the left legs take slots 0 to 3 and the right legs 4 to 7.
    for (int side = -1, n = 0; side <= 1; side += 2) {
        for (int leg = 0; leg < 4; ++leg, ++n) {
            // The sine only takes the values 0, 1, 0 and -1, as neighbouring legs are a quarter
            // cycle apart and opposite legs half a cycle. In phase 0 the left legs swing 0, 1.6,
            // 0, -1.6 and the right ones 0, -1.6, 0, 1.6. Phase 4 would equal phase 0, so the four
            // frames loop.
            double swing = std::sin((phase + leg + (side > 0 ? 2 : 0)) * M_PI / 2) * 1.6;
            // Within the frame, with room for the halo: the frame's height is the climb's.
            double baseY = cy - 2.4 + leg * 1.4;
            // Knee and foot move in opposite directions, each by up to 1.28. With cy 8 the highest
            // knee reaches y 0.72 and the lowest foot 14.08 of the 16 available, so larger numbers
            // soon leave the frame.
            legs[n] = {{cx + side * 2.5, baseY},
                       {cx + side * (7.8 + leg * 0.5), baseY - 3.6 + leg * 0.9 + swing * 0.8},
                       {cx + side * (12.4 - std::fabs(leg - 1.5) * 0.5), baseY - 0.6 + leg * 1.2 - swing * 0.8}};
        }
    }
    // The legs are open lines, meant for stroking only; a fill would close each into a triangle.
    auto legPaths = [&](cairo_t* c) {
        for (const Leg& l : legs) {
            cairo_move_to(c, l.hip.x, l.hip.y);
            cairo_line_to(c, l.knee.x, l.knee.y);
            cairo_line_to(c, l.foot.x, l.foot.y);
        }
    };
    auto abdomen = [&](cairo_t* c) { ellipsePath(c, cx, cy - 2.2, 6.2, 5.2); };
    auto head = [&](cairo_t* c) { cairo_arc(c, cx, cy + 3.5, 3.3, 0, 2 * M_PI); };
    // A violet halo around legs and body, so the spider reads against the dark.
    glowLayer(ctx, 0.8, 0.9, [&](cairo_t* g) {
        // Stroke the legs before adding the abdomen and head: the stroke clears the path, so the
        // fill that follows sees only the two round shapes.
        legPaths(g);
        cairo_set_line_width(g, 2.2);
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
        setSource(g, rgb255(190, 120, 255), 0.7);
        cairo_stroke(g);
        abdomen(g);
        head(g);
        cairo_fill(g);
    });
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    legPaths(cr);
    cairo_set_line_width(cr, 1.5);
    setSource(cr, rgb255(46, 32, 58));
    cairo_stroke(cr);
    // Light runs along the top of each leg.
    for (const Leg& l : legs) {
        // Raised by 0.35, since y points down, to lay the thin light line on the upper half of the
        // dark leg.
        cairo_move_to(cr, l.hip.x, l.hip.y - 0.35);
        cairo_line_to(cr, l.knee.x, l.knee.y - 0.35);
        cairo_line_to(cr, l.foot.x, l.foot.y - 0.35);
    }
    cairo_set_line_width(cr, 0.55);
    setSource(cr, kRim, 0.8);
    cairo_stroke(cr);
    // Abdomen with a warning mark, then the head.
    abdomen(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 2, cy - 4.5, 0.5, cx, cy - 2, 6.8);
    addStop(p, 0, rgb255(170, 126, 196));
    addStop(p, 0.5, rgb255(96, 64, 120));
    addStop(p, 1, rgb255(34, 22, 44));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // With y down, 1.5 pi points straight up, so this arc passes over the top of the abdomen.
    cairo_arc(cr, cx, cy - 2.2, 5.7, M_PI * 1.05, M_PI * 1.95);
    cairo_set_line_width(cr, 0.8);
    setSource(cr, kRim, 0.9);
    cairo_stroke(cr);
    softSpot(cr, cx, cy - 2.2, 3.6, rgb255(255, 140, 40), 0.5, 1.5);
    // Two triangles meet tip to tip at (cx, cy - 2.4) and form an hourglass.
    setSource(cr, rgb255(255, 150, 50));
    cairo_move_to(cr, cx - 2, cy - 5.6);
    cairo_line_to(cr, cx + 2, cy - 5.6);
    cairo_line_to(cr, cx, cy - 2.4);
    cairo_close_path(cr);
    cairo_move_to(cr, cx - 2, cy + 0.9);
    cairo_line_to(cr, cx + 2, cy + 0.9);
    cairo_line_to(cr, cx, cy - 2.4);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The head comes after the mark because its top, at cy + 0.2, overlaps the lower triangle's
    // base at cy + 0.9.
    head(cr);
    setSource(cr, rgb255(52, 36, 64));
    cairo_fill(cr);
    glowingEye(cr, cx - 1.45, cy + 4.1, 1.0, kEvilEye);
    glowingEye(cr, cx + 1.45, cy + 4.1, 1.0, kEvilEye);
}

// In the 18 by 22 frame the centre is (9, 13), moved down by 2 to make room for the cap, whose
// point reaches (15, 2). The cap is painted over the ball, and both eyes sit right of the centre,
// so the elf looks that way.
void elf(Ctx& ctx) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2 + 2;
    Rgb c = rgb255(165, 199, 89);
    softSpot(cr, cx, cy, 9, lighten(c, 0.3), 0.6);
    cairo_arc(cr, cx, cy, 6.2, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 2, cy - 2, 0.5, cx, cy, 6.5);
    addStop(p, 0, rgb255(245, 255, 220));
    addStop(p, 1, c);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A pointed leaf cap.
    cairo_move_to(cr, cx - 6, cy - 3);
    cairo_curve_to(cr, cx - 3, cy - 8, cx + 2, cy - 10, cx + 6, cy - 11);
    cairo_curve_to(cr, cx + 4, cy - 7, cx + 5, cy - 5, cx + 6, cy - 3);
    cairo_close_path(cr);
    setSource(cr, rgb255(70, 120, 40));
    cairo_fill(cr);
    setSource(cr, rgb255(20, 30, 20));
    // cairo links the two arcs with a line, but it runs out and back at one height, so it adds no
    // area to the fill.
    cairo_arc(cr, cx + 0.5, cy + 0.5, 0.9, 0, 2 * M_PI);
    cairo_arc(cr, cx + 3.5, cy + 0.5, 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Devil eyes watch from the dark between the trees.
void devilEye(cairo_t* cr, double cx, double cy, double w, double h, double tilt) {
    Rgb c = rgb255(255, 190, 40);
    cairo_save(cr);
    // Moving the origin to the eye's centre lets the rest be drawn symmetrically and tilted as
    // one. The tilt is in radians, and a positive one lowers the right corner.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    softSpot(cr, 0, 0, w * 0.85, rgb255(255, 120, 20), 0.45, 1.4);
    cairo_move_to(cr, -w / 2, 0);
    // A curve with both handles at one height reaches three quarters of it. For h 7 the upper lid
    // rises 3.4 and the lower one drops 2.9, so the opening is slightly less than h.
    cairo_curve_to(cr, -w / 4, -h * 0.65, w / 4, -h * 0.65, w / 2, 0);
    cairo_curve_to(cr, w / 4, h * 0.55, -w / 4, h * 0.55, -w / 2, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.5, 0, 0, w / 2);
    addStop(p, 0, rgb255(255, 250, 200));
    addStop(p, 0.6, c);
    addStop(p, 1, rgb255(230, 90, 10));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The slit's half height of 0.36 h stays within the lower lid's 0.41 h.
    ellipsePath(cr, 0, 0, w * 0.07, h * 0.36);
    setSource(cr, rgb255(30, 10, 5));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void addCreatureFrames(std::vector<FrameDef>& out) {
    // One wing beat in four steps: raised, passing level, swept down, and most of the way back up.
    const double lifts[4] = {1.0, 0.3, -0.75, -0.1};
    // Bats and spiders are shown larger than the boxes play reads (a bat's width, a spider's
    // height), so they are drawn at that size, past their boxes, and stay crisp.
    constexpr double kBatLook = 1.12, kSpiderLook = 1.3;
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "bat_%02d", i + 1);
        double lift = lifts[i];
        // lift and i are captured by value because the callbacks run after this loop has ended.
        // The name buffer can be reused, since each frame keeps its own copy of the text.
        out.push_back({name, 44, 30, [lift](Ctx& c) { bat(c, lift); }, kBatLook});
        std::snprintf(name, sizeof name, "spider_%02d", i + 1);
        out.push_back({name, 30, 16, [i](Ctx& c) { spider(c, i); }, kSpiderLook});
    }
    out.push_back({"elf_01", 18, 22, elf});
    out.push_back({"eye", 18, 12, [](Ctx& c) { devilEye(c.cr, c.w / 2, c.h / 2, 12, 7, 0.12); }});
    out.push_back({"eyes", 40, 14, [](Ctx& c) {
                       // Opposite tilts of 0.2, about 11 degrees, lower the inner corner of both
                       // eyes and give the pair its scowl.
                       devilEye(c.cr, c.w / 2 - 9, c.h / 2, 13, 7.5, 0.2);
                       devilEye(c.cr, c.w / 2 + 9, c.h / 2, 13, 7.5, -0.2);
                   }});
}

}  // namespace art
