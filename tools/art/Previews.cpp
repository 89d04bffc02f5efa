/*
 * Paints two sample screens from packed atlas frames, a play scene and a home screen, and writes
 * each to a PNG. Both use a canvas of 320 by 568 units scaled by two, giving 640 by 1136 pixels.
 * Cairo paints in call order, so the code goes from the far forest to the front, and moving a
 * block changes what covers what. Random placement comes from a local Rng with a fixed seed, while
 * put and putHero place the frames.
 */
#include <cmath>

#include "Compose.h"
#include "Fonts.h"
#include "Heroes.h"
#include "Sheets.h"

namespace art {

using namespace compose;

bool writePreview(const Atlas& atlas, cairo_surface_t* glowTexture, const std::string& path) {
    // Y grows downwards, so the road surface, 93.75 above the bottom edge, lies at y = 474.25.
    const double W = 320, H = 568, BOTTOM = H, road = BOTTOM - 5 * 18.75;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * 2), int(H * 2));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2);
    setSource(cr, rgb255(62, 62, 62));
    cairo_paint(cr);
    // One sequence serves the whole scene: adding or removing a draw shifts the random choices
    // that follow it.
    Rng rng(7);

    // Forest rows, furthest first.
    const struct {
        // Scales are picked in whole tenths, so 5 to 8 means 0.5, 0.6, 0.7 or 0.8; 10 to 10 pins
        // the last row at full size.
        int minTenth, maxTenth;
        double grey;
    } rows[3] = {{5, 8, 0.2392}, {7, 10, 0.23}, {10, 10, 0.21}};
    for (const auto& row : rows) {
        double x = rng.integer(0, 20), w0 = 0, reach = 0;
        while (reach <= W) {
            const PackedFrame& t = frame(atlas, "tree_0" + std::to_string(rng.integer(1, 4)));
            double w = t.def.w;
            // The step is 0.4 to 1.0 of the previous tree's width plus half of this one's. After a
            // tree 100 wide, a factor of 0.5 and a width of 80 move x on by 90. Widths must be
            // positive, or reach might never pass W and the loop would not end.
            x = x + w0 * rng.integer(4, 10) / 10.0 + w * 0.5;
            Put o;
            o.anchorY = 1;
            o.scaleX = o.scaleY = rng.integer(row.minTenth, row.maxTenth) / 10.0;
            o.rotation = rng.integer(-10, 10);
            o.tint = {row.grey, row.grey, row.grey};
            put(cr, t, x, BOTTOM + 10, o);
            w0 = w;
            reach = x + w;
        }
    }
    // Light shafts and glares.
    for (int i = 0; i < 3; ++i) {
        Put o;
        o.anchorX = 1;
        o.rotation = -rng.integer(55, 80);
        put(cr, frame(atlas, "light"), rng.integer(80, 320), 0, o);
    }
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 60 + i * 150, 120 + i * 140);
        // Whatever the texture's size, it is stretched to 200 by 200 units; the negative half-size
        // offsets below centre it on the translated origin, first (60, 120), then (210, 260).
        cairo_scale(cr, 200.0 / cairo_image_surface_get_width(glowTexture),
                    200.0 / cairo_image_surface_get_height(glowTexture));
        cairo_set_source_surface(cr, glowTexture, -cairo_image_surface_get_width(glowTexture) / 2.0,
                                 -cairo_image_surface_get_height(glowTexture) / 2.0);
        cairo_paint_with_alpha(cr, 0.05);
        cairo_restore(cr);
    }
    // Ceiling teeth and roots.
    for (double x = -20; x < W + 40;) {
        const PackedFrame& t = frame(atlas, "ceiling_0" + std::to_string(rng.integer(1, 3)));
        Put o;
        o.anchorY = 0;
        o.scaleX = o.scaleY = rng.integer(5, 8) / 10.0;
        put(cr, t, x, -10, o);
        // The step uses the unscaled width while the piece is drawn at 0.5 to 0.8 of it, so
        // spacing varies from deep overlap to small gaps. A zero width would keep this loop from
        // ending.
        x += t.def.w * rng.integer(3, 8) / 10.0;
    }
    for (int i = 0; i < 6; ++i) {
        Put o;
        o.anchorY = 0;
        o.scaleX = o.scaleY = rng.integer(5, 8) / 10.0;
        put(cr, frame(atlas, "rope_0" + std::to_string(rng.integer(1, 4))), rng.integer(0, int(W)), -5, o);
    }
    // Fireflies.
    for (int i = 0; i < 14; ++i) {
        Put o;
        o.scaleX = o.scaleY = rng.integer(4, 8) / 10.0;
        // Additive blending makes a firefly brighten what lies behind it instead of covering it.
        o.op = CAIRO_OPERATOR_ADD;
        o.alpha = rng.range(0.3, 1.0);
        put(cr, frame(atlas, "glow"), rng.range(0, W), rng.range(H * 0.45, H), o);
    }
    // The level panel on its chains.
    {
        double px = 210, py = -40;
        for (int chain = 0; chain < 2; ++chain) {
            // The second chain is one link longer, and the last link of each uses its own frame.
            // Links sit 16 apart, so the chains end at y = 120 and y = 136.
            int links = chain ? 11 : 10;
            for (int i = 1; i <= links; ++i)
                put(cr, frame(atlas, i == links ? "chain_2" : "chain"), px + chain * 40, py + 16 * i);
        }
        // This comes to y = 154, and px + 20 puts the panel midway between the two chains.
        double by = py + 16 * 10 + 8 + 26;
        put(cr, frame(atlas, "level_panel"), px + 20, by);
        if (cairo_font_face_t* ghosts = fontFace("Ghosts.ttf")) {
            cairo_set_font_face(cr, ghosts);
            cairo_set_font_size(cr, 18);
            cairo_text_extents_t e;
            cairo_text_extents(cr, "Level 2", &e);
            setSource(cr, rgb255(165, 199, 89));
            // Centres the visible ink, not the advance box. With a width of 60 and a left bearing
            // of 2, the text starts at 230 - 30 - 2 = 198 and its ink spans 200 to 260.
            cairo_move_to(cr, px + 20 - e.width / 2 - e.x_bearing, by + 2 - e.height / 2 - e.y_bearing);
            cairo_show_text(cr, "Level 2");
        }
    }
    // The opening road: rocks side by side with their top edges on the road surface.
    double x = -10;
    const char* roadRocks[] = {"rock_5cell_02", "rock_small_04", "rock_4cell_01", "rock_small_06",
                               "rock_3cell_01"};
    for (const char* name : roadRocks) {
        const PackedFrame& r = frame(atlas, name);
        Put o;
        o.anchorY = 0;
        // x tracks the left edge of the next rock, while put is given the rock's middle; stepping
        // by the full width leaves no gap.
        put(cr, r, x + r.def.w / 2, road, o);
        x += r.def.w;
    }
    // A block ahead: floating rocks, a saw, leaves, a mace.
    Put top;
    top.anchorY = 0;
    put(cr, frame(atlas, "rock_big_02"), 240, road - 30, top);
    put(cr, frame(atlas, "rock_small_01"), 300, road - 70, top);
    Put saw;
    saw.tint = {0, 0, 0};
    saw.rotation = 20;
    put(cr, frame(atlas, "saw_round_01"), 248, road - 110, saw);
    // The copy keeps the black tint, so only the rotation needs resetting.
    Put saw2 = saw;
    saw2.rotation = 0;
    put(cr, frame(atlas, "saw_long_01"), 100, road - 190, saw2);
    for (int i = 0; i < 5; ++i)
        put(cr, frame(atlas, "leaf_small"), 160 + i * 22, road - 80 - std::sin(i * 0.8) * 30);
    for (int i = 0; i < 12; ++i) put(cr, frame(atlas, "chain"), 60, 40 + 16 * i);
    // The twelfth link sits at y = 216 and the mace 35 below it, at 251. Changing the number of
    // links means changing the 11 here too.
    put(cr, frame(atlas, "mace_01"), 60, 40 + 16 * 11 + 8 + 29 - 2);
    put(cr, frame(atlas, "bat_01"), 270, 230);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Half a unit is one pixel at double scale. The thread is centred on x = 300 and ends at the
    // spider's own y.
    cairo_rectangle(cr, 300 - 0.25, 0, 0.5, 150);
    cairo_fill(cr);
    put(cr, frame(atlas, "spider_02"), 300, 150);

    // The hero with its trail, standing on the road.
    const Hero& hero = heroes()[0];
    for (int i = 0; i < 12; ++i) {
        Put o;
        o.tint = rgb255(hero.r, hero.g, hero.b);
        // k runs from 0 to 11/12, so the balls shrink from full size to 0.45 and fade from 1 to
        // about 0.54 as they go back from x = 140 to 74.
        double k = i / 12.0;
        o.scaleX = o.scaleY = 1 - k * 0.6;
        o.alpha = 1 - k * 0.5;
        put(cr, frame(atlas, "tail_ball"), 150 - 10 - i * 6, road - 16 + std::sin(i * 0.9) * 4, o);
    }
    // At 0.7 the ball's radius of 23 becomes 16.1, so a centre 16 above the road makes it touch
    // the surface. Coming after the trail, it covers the nearest balls.
    putHero(cr, atlas, 0, 150, road - 16, 0.7);

    // The heads-up display: energy meter, pause button, a touch ring.
    Put disc;
    disc.width = disc.height = 35;
    disc.alpha = 0.9;
    // Screen blending can only lighten, so black parts of the frame leave the scene as it was.
    disc.op = CAIRO_OPERATOR_SCREEN;
    put(cr, frame(atlas, "energy_full"), 42, 28, disc);
    Put ring;
    ring.width = ring.height = 43;
    ring.op = CAIRO_OPERATOR_SCREEN;
    put(cr, frame(atlas, "touch_indicator"), 41.8, 27.8, ring);
    put(cr, frame(atlas, "leaf_small"), 42, 28);
    Put pause;
    pause.alpha = 0.5;
    put(cr, frame(atlas, "ic_pause"), W - 38, 28, pause);
    Put touch;
    touch.tint = rgb255(165, 199, 89);
    touch.op = CAIRO_OPERATOR_ADD;
    put(cr, frame(atlas, "touch_indicator"), 200, 420, touch);
    // Floor teeth last: they frame the bottom edge.
    for (double fx = -20; fx < W + 40;) {
        const PackedFrame& t = frame(atlas, "floor_0" + std::to_string(rng.integer(1, 5)));
        Put o;
        o.anchorY = 1;
        o.scaleX = o.scaleY = rng.integer(7, 10) / 10.0;
        put(cr, t, fx + t.def.w / 2, BOTTOM + 5, o);
        // The step of 0.5 to 0.8 of the full width is mostly shorter than the drawn width of 0.7
        // to 1.0, which makes the teeth largely overlap.
        fx += t.def.w * rng.integer(5, 8) / 10.0;
    }
    cairo_destroy(cr);
    // The surface must outlive the context until the PNG is written. A failed write, as with a
    // folder that does not exist, still frees it and returns false.
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool writeHomePreview(const Atlas& atlas, const std::string& path) {
    const double W = 320, H = 568, CX = W / 2, CY = H / 2, BOTTOM = H;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * 2), int(H * 2));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2);
    setSource(cr, rgb255(62, 62, 62));
    cairo_paint(cr);
    Rng rng(11);
    const double greys[3] = {0.2392, 0.23, 0.21};
    for (int row = 0; row < 3; ++row) {
        double x = rng.integer(0, 20), w0 = 0, reach = 0;
        while (reach <= W) {
            const PackedFrame& t = frame(atlas, "tree_0" + std::to_string(rng.integer(1, 4)));
            x = x + w0 * rng.integer(4, 10) / 10.0 + t.def.w * 0.5;
            Put o;
            o.anchorY = 1;
            // Row 0 gives 0.5 to 0.8 and row 1 gives 0.7 to 1.0. Row 2 is fixed and takes no
            // random number for its scale.
            o.scaleX = o.scaleY = row == 2 ? 1.0 : rng.integer(5 + 2 * row, 8 + 2 * row) / 10.0;
            o.rotation = rng.integer(-10, 10);
            o.tint = {greys[row], greys[row], greys[row]};
            put(cr, t, x, BOTTOM + 10, o);
            w0 = t.def.w;
            reach = x + t.def.w;
        }
    }
    for (int i = 0; i < 2; ++i) {
        Put o;
        o.anchorX = 1;
        o.rotation = -rng.integer(55, 80);
        put(cr, frame(atlas, "light"), rng.integer(80, 320), 0, o);
    }
    for (double x = -20; x < W + 40;) {
        const PackedFrame& t = frame(atlas, "ceiling_0" + std::to_string(rng.integer(1, 3)));
        Put o;
        o.anchorY = 0;
        o.scaleX = o.scaleY = rng.integer(5, 8) / 10.0;
        put(cr, t, x, -10, o);
        x += t.def.w * rng.integer(3, 8) / 10.0;
    }
    // Best score badge: crown with the score beside it, scale 0.56.
    {
        const PackedFrame& crown = frame(atlas, "ic_crown");
        double k = 0.56, top = 16;
        cairo_font_face_t* face = fontFace("Woodstamp.otf");
        // Cairo treats a null face as its default font, so the score is drawn even then, unlike
        // the hint at the bottom, which is skipped.
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, 25 * k);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "1280", &e);
        // The font size already includes k, so the advance is divided by it before the common
        // scaling. A crown 40 wide and an advance of 28 give 50.4, putting the crown's middle at x
        // = 146 and the score's start at 157.2, with the pair centred on 160.
        double total = (crown.def.w + e.x_advance / k) * k;
        double cxr = CX - total / 2 + crown.def.w * k / 2;
        Put o;
        o.scaleX = o.scaleY = k;
        o.alpha = 0.8;
        put(cr, crown, cxr, top, o);
        setSource(cr, {1, 1, 1}, 0.8);
        cairo_move_to(cr, cxr + crown.def.w * k / 2, top + crown.def.h * k / 2 + 2 * k);
        cairo_show_text(cr, "1280");
    }
    const PackedFrame& title = frame(atlas, "text_title");
    // Adding half the height keeps the title's top edge at y = 35 however tall the frame is; the
    // leaf is placed from titleY and moves with it.
    double titleY = title.def.h / 2 + 35;
    put(cr, title, CX, titleY);
    Put leaf;
    leaf.scaleX = leaf.scaleY = 0.587;
    put(cr, frame(atlas, "big_leaf"), CX - 48, titleY + 15, leaf);
    putHero(cr, atlas, 0, CX, CY + 20, 1.0);
    Put dim;
    dim.alpha = 0.8;
    put(cr, frame(atlas, "ic_settings"), 42, BOTTOM - 38, dim);
    put(cr, frame(atlas, "ic_heart"), W - 42, BOTTOM - 38);
    put(cr, frame(atlas, "ic_share"), 42, BOTTOM - 85, dim);
    putHero(cr, atlas, 1, CX, BOTTOM - 38, 0.4);
    if (cairo_font_face_t* face = fontFace("Woodstamp.otf")) {
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, 12);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "TAP THE HERO TO START", &e);
        setSource(cr, {1, 1, 1}, 0.35);
        cairo_move_to(cr, CX - e.width / 2 - e.x_bearing, BOTTOM - 10 - e.height / 2 - e.y_bearing);
        cairo_show_text(cr, "TAP THE HERO TO START");
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace art
