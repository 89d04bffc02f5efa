#include <cmath>
#include <cstdio>

#include "Frames.h"

namespace art {

namespace {

const Rgb kBatDark = rgb255(26, 20, 34);
const Rgb kBatBody = rgb255(62, 48, 74);
const Rgb kEvilEye = rgb255(255, 70, 50);

void glowingEye(cairo_t* cr, double x, double y, double r, Rgb c) {
    softSpot(cr, x, y, r * 3.2, c, 0.55, 1.6);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setSource(cr, lighten(c, 0.45));
    cairo_fill(cr);
}

// lift: 1 wings raised high, 0 level, -1 swept down.
void bat(Ctx& ctx, double lift) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2 + 1;
    for (int side = -1; side <= 1; side += 2) {
        double tipY = cy - 2 - 11 * lift, elbowY = cy - 4 - 6 * lift;
        Pt shoulder{cx + side * 3.5, cy - 2};
        Pt elbow{cx + side * 11, elbowY};
        Pt tip{cx + side * 21, tipY};
        // The trailing edge hangs in scallops between the finger bones.
        Pt f1{cx + side * 17.5, tipY + 6 + 2 * lift};
        Pt f2{cx + side * 12.5, elbowY + 7 + 1.5 * lift};
        Pt f3{cx + side * 6.5, cy + 4};
        cairo_move_to(cr, shoulder.x, shoulder.y);
        cairo_curve_to(cr, shoulder.x + side * 3, shoulder.y - 3, elbow.x - side * 3, elbow.y - 2, elbow.x,
                       elbow.y);
        cairo_line_to(cr, tip.x, tip.y);
        cairo_curve_to(cr, tip.x - side * 1, tip.y + 3, f1.x + side * 1.5, f1.y - 2, f1.x, f1.y);
        cairo_curve_to(cr, f1.x - side * 1.5, f1.y - 3.5, f2.x + side * 2, f2.y - 3, f2.x, f2.y);
        cairo_curve_to(cr, f2.x - side * 1.5, f2.y - 3, f3.x + side * 2, f3.y - 3, f3.x, f3.y);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - 12, cx + side * 20, cy + 6);
        addStop(p, 0, kBatBody);
        addStop(p, 1, kBatDark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Finger bones.
        cairo_set_line_width(cr, 0.7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setSource(cr, rgb255(110, 90, 125), 0.9);
        cairo_move_to(cr, shoulder.x, shoulder.y);
        cairo_line_to(cr, elbow.x, elbow.y);
        cairo_line_to(cr, tip.x, tip.y);
        cairo_move_to(cr, elbow.x, elbow.y);
        cairo_line_to(cr, f1.x, f1.y);
        cairo_move_to(cr, elbow.x, elbow.y);
        cairo_line_to(cr, f2.x, f2.y);
        cairo_stroke(cr);
    }
    // Ears, body, head.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 1.2, cy - 6);
        cairo_line_to(cr, cx + side * 3.6, cy - 11);
        cairo_line_to(cr, cx + side * 4.4, cy - 4.5);
        cairo_close_path(cr);
        setSource(cr, kBatBody);
        cairo_fill(cr);
    }
    ellipsePath(cr, cx, cy + 1.5, 4.6, 6.2);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 1.5, cy - 2, 0.5, cx, cy + 1, 6.5);
    addStop(p, 0, rgb255(100, 80, 115));
    addStop(p, 1, kBatDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    glowingEye(cr, cx - 1.8, cy - 1.5, 1.0, kEvilEye);
    glowingEye(cr, cx + 1.8, cy - 1.5, 1.0, kEvilEye);
    setSource(cr, {1, 1, 1}, 0.9);
    cairo_move_to(cr, cx - 1.4, cy + 1.4);
    cairo_line_to(cr, cx - 0.8, cy + 3.2);
    cairo_line_to(cr, cx - 0.2, cy + 1.4);
    cairo_move_to(cr, cx + 0.2, cy + 1.4);
    cairo_line_to(cr, cx + 0.8, cy + 3.2);
    cairo_line_to(cr, cx + 1.4, cy + 1.4);
    cairo_fill(cr);
}

// phase 0..3: the legs paddle in turn while the spider climbs its thread.
void spider(Ctx& ctx, int phase) {
    cairo_t* cr = ctx.cr;
    double cx = ctx.w / 2, cy = ctx.h / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        for (int leg = 0; leg < 4; ++leg) {
            double swing = std::sin((phase + leg + (side > 0 ? 2 : 0)) * M_PI / 2) * 1.6;
            double baseY = cy - 1.5 + leg * 1.6;
            double kneeX = cx + side * (6.5 + leg * 0.4), kneeY = baseY - 4 + leg * 1.4 + swing;
            double footX = cx + side * (11.5 - std::fabs(leg - 1.5) * 0.6),
                   footY = baseY - 1 + leg * 2.4 - swing;
            cairo_move_to(cr, cx + side * 2, baseY);
            cairo_line_to(cr, kneeX, kneeY);
            cairo_line_to(cr, footX, footY);
            cairo_set_line_width(cr, 1.1);
            setSource(cr, rgb255(20, 16, 26));
            cairo_stroke(cr);
        }
    }
    // Abdomen with a warning mark, then the head.
    ellipsePath(cr, cx, cy - 2.2, 5.2, 4.8);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 1.5, cy - 4, 0.5, cx, cy - 2, 5.5);
    addStop(p, 0, rgb255(95, 75, 110));
    addStop(p, 1, rgb255(22, 16, 28));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, rgb255(231, 115, 44), 0.95);
    cairo_move_to(cr, cx - 1.6, cy - 5);
    cairo_line_to(cr, cx + 1.6, cy - 5);
    cairo_line_to(cr, cx, cy - 2.4);
    cairo_close_path(cr);
    cairo_move_to(cr, cx - 1.6, cy + 0.2);
    cairo_line_to(cr, cx + 1.6, cy + 0.2);
    cairo_line_to(cr, cx, cy - 2.4);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 4, 3.1, 0, 2 * M_PI);
    setSource(cr, rgb255(30, 24, 36));
    cairo_fill(cr);
    glowingEye(cr, cx - 1.2, cy + 4.6, 0.65, kEvilEye);
    glowingEye(cr, cx + 1.2, cy + 4.6, 0.65, kEvilEye);
}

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
    cairo_arc(cr, cx + 0.5, cy + 0.5, 0.9, 0, 2 * M_PI);
    cairo_arc(cr, cx + 3.5, cy + 0.5, 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Devil eyes watch from the dark between the trees.
void devilEye(cairo_t* cr, double cx, double cy, double w, double h, double tilt) {
    Rgb c = rgb255(255, 190, 40);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    softSpot(cr, 0, 0, w * 0.85, rgb255(255, 120, 20), 0.45, 1.4);
    cairo_move_to(cr, -w / 2, 0);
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
    ellipsePath(cr, 0, 0, w * 0.07, h * 0.36);
    setSource(cr, rgb255(30, 10, 5));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void addCreatureFrames(std::vector<FrameDef>& out) {
    const double lifts[4] = {1.0, 0.3, -0.75, -0.1};
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "bat_%02d", i + 1);
        double lift = lifts[i];
        out.push_back({name, 44, 30, [lift](Ctx& c) { bat(c, lift); }});
        std::snprintf(name, sizeof name, "spider_%02d", i + 1);
        out.push_back({name, 26, 16, [i](Ctx& c) { spider(c, i); }});
    }
    out.push_back({"elf_01", 18, 22, elf});
    out.push_back({"eye", 18, 12, [](Ctx& c) { devilEye(c.cr, c.w / 2, c.h / 2, 12, 7, 0.12); }});
    out.push_back({"eyes", 40, 14, [](Ctx& c) {
                       devilEye(c.cr, c.w / 2 - 9, c.h / 2, 13, 7.5, 0.2);
                       devilEye(c.cr, c.w / 2 + 9, c.h / 2, 13, 7.5, -0.2);
                   }});
}

}  // namespace art
