/*
 * Draws each hero as two separate images, a body and a pair of eyes, and registers both as frames.
 * A body is built from back to front: parts behind the ball, glow, ball, face and front parts,
 * then the highlight. The hero's look selects the parts in three switches, two for the body and
 * one for the eyes, while sizes and positions come from the hero table. Callbacks hold only an
 * index into that table and read the hero when they draw.
 */
#include <cmath>

#include "Frames.h"
#include "HeroParts.h"
#include "Heroes.h"

namespace art {

namespace {

using namespace heroparts;

const double R = kHeroRadius;

// The gradient starts 4 units inside the ball's edge, and the ball is painted over that part
// later, so no gap shows between the two. It reaches zero alpha exactly at the edge of the filled
// circle, which avoids a visible rim.
void halo(Ctx& ctx, double cx, double cy, Rgb c, double reach) {
    cairo_t* cr = ctx.cr;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, R - 4, cx, cy, R + reach);
    addStop(p, 0.0, lighten(c, 0.3), 0.6);
    addStop(p, 0.35, c, 0.28);
    addStop(p, 0.7, c, 0.08);
    addStop(p, 1.0, c, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, R + reach, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ball(Ctx& ctx, double cx, double cy, Rgb c) {
    cairo_t* cr = ctx.cr;
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    fillWithBall(cr, cx, cy, c);
    // Light bounced up from below keeps the ball round on a dark ground.
    cairo_save(cr);
    // The light arc is offset by one unit and 3 wide, so it would stick out about 0.7 past the
    // ball without this clip. The restore removes the clip again for the parts that follow.
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3.0);
    setSource(cr, lighten(c, 0.5), 0.16);
    cairo_arc(cr, cx + 1, cy + 1, R - 2.2, 0.15 * M_PI, 0.7 * M_PI);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void specular(Ctx& ctx, double cx, double cy) {
    cairo_t* cr = ctx.cr;
    ellipsePath(cr, cx - 9, cy - 12, 6.5, 3.6, -0.6);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 9, cy - 12, 0.5, cx - 9, cy - 12, 6.5);
    addStop(p, 0, {1, 1, 1}, 0.85);
    addStop(p, 1, {1, 1, 1}, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, {1, 1, 1}, 0.9);
    cairo_arc(cr, cx - 14.5, cy - 5, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawHero(Ctx& ctx, const Hero& h, double cx, double cy) {
    Rgb c = colourOf(h);
    // The glow extends at most 7 units and ends half a unit before the nearer image edge, so it is
    // not cut off. With a radius of 22 and a smaller side of 56 it would get 28 - 22 - 0.5 = 5.5.
    double reach = std::min(7.0, std::min(h.bodyW, h.bodyH) / 2 - R - 0.5);
    // Parts that grow out from behind the ball. Looks without such parts fall through to the
    // default.
    switch (h.look) {
        case HeroLook::Wings:
            wings(ctx, cx, cy, c);
            break;
        case HeroLook::Flame:
            flames(ctx, cx, cy, false);
            break;
        case HeroLook::Panda:
            pandaEars(ctx, cx, cy);
            break;
        case HeroLook::Ears:
            pointyEars(ctx, cx, cy, c);
            break;
        case HeroLook::Horns:
            horns(ctx, cx, cy);
            break;
        case HeroLook::Tuft:
            tuft(ctx, cx, cy, c);
            sideNubs(ctx, cx, cy, c);
            break;
        default:
            break;
    }
    halo(ctx, cx, cy, h.look == HeroLook::Flame ? rgb255(255, 90, 20) : c, reach);
    // Drawn after the halo so the glow does not veil the bumps, but before the ball so that it
    // hides their inner ends.
    if (h.look == HeroLook::Brain) brainBumps(ctx, cx, cy, c);
    ball(ctx, cx, cy, c);
    // Parts on top of the ball. There is no default here: a look added without a case would get a
    // bare ball with its highlight.
    switch (h.look) {
        case HeroLook::Wings:
            antennae(ctx, cx, cy, c);
            blush(ctx, cx, cy, h);
            smile(ctx, cx, cy, h, 8);
            break;
        case HeroLook::Tuft:
            beak(ctx, cx, cy, h);
            blush(ctx, cx, cy, h, 12, 6);
            break;
        case HeroLook::Brain:
            brainFolds(ctx, cx, cy, c);
            blush(ctx, cx, cy, h);
            smile(ctx, cx, cy, h);
            break;
        case HeroLook::Flame:
            // The second of two flame passes; the first, with false, lies behind the ball.
            flames(ctx, cx, cy, true);
            smile(ctx, cx, cy, h, 9, 4);
            break;
        case HeroLook::Panda:
            muzzle(ctx, cx, cy, h, rgb255(120, 140, 255), rgb255(10, 10, 40), 6.5, 4.5, 10);
            break;
        case HeroLook::Sprout:
            sprout(ctx, cx, cy);
            blush(ctx, cx, cy, h);
            smile(ctx, cx, cy, h, 8.5);
            break;
        case HeroLook::Crystal:
            crystals(ctx, cx, cy);
            frostSparkles(ctx, cx, cy);
            blush(ctx, cx, cy, h);
            smile(ctx, cx, cy, h);
            break;
        case HeroLook::Ears:
            stripes(ctx, cx, cy, c);
            muzzle(ctx, cx, cy, h, rgb255(255, 248, 200), rgb255(80, 40, 30), 7.5, 5.2, 11);
            break;
        case HeroLook::Horns:
            cowSpots(ctx, cx, cy, c);
            muzzle(ctx, cx, cy, h, rgb255(235, 170, 230), rgb255(120, 40, 110), 9, 5.5, 12.5);
            break;
        case HeroLook::Bow:
            bow(ctx, cx, cy);
            blush(ctx, cx, cy, h, 12, 8);
            smile(ctx, cx, cy, h, 9);
            break;
    }
    // Last, so the shine lies over the face and the ornaments too.
    specular(ctx, cx, cy);
}

// --- eyes -----------------------------------------------------------------------------

void glossyEye(cairo_t* cr, double x, double y, double rx, double ry, double k) {
    ellipsePath(cr, x, y, rx * k, ry * k);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y - ry * 0.3, 0.2, x, y, ry * k);
    addStop(p, 0, rgb255(60, 45, 80));
    addStop(p, 1, rgb255(14, 10, 22));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, {1, 1, 1}, 0.95);
    // Sized from the smaller radius so that the glint stays round and fits a narrow eye: radii of
    // 4 and 5 give 1.68.
    cairo_arc(cr, x + rx * 0.28 * k, y - ry * 0.38 * k, std::min(rx, ry) * 0.42 * k, 0, 2 * M_PI);
    cairo_fill(cr);
    setSource(cr, {1, 1, 1}, 0.7);
    cairo_arc(cr, x - rx * 0.3 * k, y + ry * 0.42 * k, std::min(rx, ry) * 0.2 * k, 0, 2 * M_PI);
    cairo_fill(cr);
}

void whiteEye(cairo_t* cr, double x, double y, double rx, double ry, double k, double pupil) {
    ellipsePath(cr, x, y, rx * k, ry * k);
    setSource(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    setSource(cr, rgb255(20, 15, 30), 0.9);
    cairo_stroke(cr);
    // The pupil sits right of the centre, so the hero looks to the right.
    double px = x + rx * 0.32 * k, py = y + ry * 0.08 * k;
    cairo_arc(cr, px, py, pupil * k, 0, 2 * M_PI);
    setSource(cr, rgb255(16, 12, 26));
    cairo_fill(cr);
    setSource(cr, {1, 1, 1});
    cairo_arc(cr, px + pupil * 0.35 * k, py - pupil * 0.4 * k, pupil * 0.38 * k, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawEyes(Ctx& ctx, const Hero& h, double ox, double oy) {
    cairo_t* cr = ctx.cr;
    double w = h.pairW, hh = h.pairH;
    // The incoming point is the top-left of the eyes image; from here on it is the top-left of the
    // box around the pair, whose centre the hero supplies.
    ox += h.pairX() - w / 2;
    oy += h.pairY() - hh / 2;
    double lx = ox + w * 0.26, rxp = ox + w * 0.74, y = oy + hh / 2;
    // The width limit of 0.2 keeps the eyes apart, and 0.78 keeps them taller than wide. A pair 30
    // wide and 16 high has centres at 7.8 and 22.2, ry 7.04 and rx 5.49.
    double ry = hh * 0.44, rx = std::min(w * 0.2, ry * 0.78);
    const double right = 0.9;  // the far eye, turned a little away
    switch (h.look) {
        case HeroLook::Panda: {
            for (int i = 0; i < 2; ++i) {
                double x = i == 0 ? lx : rxp;
                double tilt = i == 0 ? 0.45 : -0.45;
                ellipsePath(cr, x, y + 0.5, w * 0.21, hh * 0.47, tilt);
                setSource(cr, rgb255(8, 8, 34));
                cairo_fill(cr);
                // The eyeball has a fixed radius of 3.3; only the dark patch behind it follows the
                // size of the pair.
                whiteEye(cr, x + 0.5, y, 3.3, 3.3, i == 0 ? 1.0 : right, 1.9);
            }
            break;
        }
        case HeroLook::Brain:
        case HeroLook::Horns:
            whiteEye(cr, lx, y, rx * 1.05, ry, 1.0, 2.3);
            whiteEye(cr, rxp, y, rx * 1.05, ry, right, 2.3);
            break;
        case HeroLook::Bow:
            glossyEye(cr, lx, y + 0.6, rx, ry * 0.92, 1.0);
            glossyEye(cr, rxp, y + 0.6, rx, ry * 0.92, right);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 0.9);
            setSource(cr, rgb255(20, 10, 25));
            for (int i = 0; i < 2; ++i) {
                double x = i == 0 ? lx : rxp, s = i == 0 ? -1 : 1;
                for (int l = 0; l < 3; ++l) {
                    // Lashes fan out from the top towards the outer side, at about 32, 50 and 69
                    // degrees. The sign s mirrors them for the left eye.
                    double a = -M_PI / 2 + s * (0.55 + l * 0.33);
                    double bx = x + std::cos(a) * rx, by = y + 0.6 + std::sin(a) * ry * 0.92;
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx + std::cos(a) * 2.2, by + std::sin(a) * 2.2);
                }
            }
            cairo_stroke(cr);
            break;
        case HeroLook::Flame: {
            glossyEye(cr, lx, y, rx, ry, 1.0);
            glossyEye(cr, rxp, y, rx, ry, right);
            // A brave brow: the inner top of each eye is cut off.
            cairo_save(cr);
            // Erases to transparency, so the eyes need a layer of their own: anything painted
            // earlier inside these triangles goes as well.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_move_to(cr, lx - rx * 1.5, oy - 1);
            cairo_line_to(cr, lx + rx * 1.5, oy - 1);
            // The cut slopes from one unit above the box on the outer side to 0.3 of its height on
            // the inner side; the second triangle mirrors it.
            cairo_line_to(cr, lx + rx * 1.5, oy + hh * 0.3);
            cairo_close_path(cr);
            cairo_move_to(cr, rxp + rx * 1.5, oy - 1);
            cairo_line_to(cr, rxp - rx * 1.5, oy - 1);
            cairo_line_to(cr, rxp - rx * 1.5, oy + hh * 0.3);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case HeroLook::Crystal: {
            glossyEye(cr, lx, y, rx, ry, 1.0);
            glossyEye(cr, rxp, y, rx, ry, right);
            break;
        }
        default:
            glossyEye(cr, lx, y, rx, ry, 1.0);
            glossyEye(cr, rxp, y, rx, ry, right);
            break;
    }
}

}  // namespace

// Draws a body centred on (cx, cy), at natural size. The index must be a valid position in
// heroes(), as it is not checked.
void drawHeroBody(Ctx& ctx, int heroIndex, double cx, double cy) {
    drawHero(ctx, heroes()[heroIndex], cx, cy);
}

// Here (x, y) is the top-left corner of the eyes image, unlike the centre that drawHeroBody takes.
void drawHeroEyes(Ctx& ctx, int heroIndex, double x, double y) { drawEyes(ctx, heroes()[heroIndex], x, y); }

void addHeroFrames(std::vector<FrameDef>& out) {
    for (size_t i = 0; i < heroes().size(); ++i) {
        const Hero& h = heroes()[i];
        // The index is captured by value because the callback outlives the loop. The body is
        // centred in its frame, while the eyes start at the frame's corner.
        out.push_back(
            {h.frame, h.bodyW, h.bodyH, [i](Ctx& c) { drawHeroBody(c, int(i), c.w / 2, c.h / 2); }});
        out.push_back({eyesFrameOf(h), h.eyesW(), h.eyesH(), [i](Ctx& c) { drawHeroEyes(c, int(i), 0, 0); }});
    }
}

}  // namespace art
