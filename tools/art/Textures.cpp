#include "Textures.h"

#include <cmath>

#include "Fonts.h"
#include "Frames.h"
#include "Heroes.h"

namespace art {

namespace {
// A new pw x ph surface s and a context that draws on it in w x h units, with the named picture's
// own random numbers.
Ctx canvas(cairo_surface_t*& s, double w, double h, int pw, int ph, double scale, const char* name) {
    s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    Ctx ctx;
    ctx.cr = cairo_create(s);
    cairo_scale(ctx.cr, scale, scale);
    ctx.scale = scale;
    ctx.w = w;
    ctx.h = h;
    ctx.pixelW = pw;
    ctx.pixelH = ph;
    ctx.rng = Rng::forName(name);
    return ctx;
}

// The first hero centred on (cx, cy) at k of its size, eyes where the game puts them.
void drawFirstHero(const Ctx& ctx, double cx, double cy, double k) {
    cairo_t* cr = ctx.cr;
    const Hero& hero = heroes()[0];
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -hero.bodyW / 2, -hero.bodyH / 2);
    Ctx inner = ctx;
    drawHeroBody(inner, 0, hero.bodyW / 2, hero.bodyH / 2);
    drawHeroEyes(inner, 0, hero.eyesX, hero.eyesY);
    cairo_restore(cr);
}
}  // namespace

cairo_surface_t* renderLogo(double scale) {
    const double w = 112, h = 126;
    cairo_surface_t* s = nullptr;
    Ctx ctx = canvas(s, w, h, int(std::lround(w * scale)), int(std::lround(h * scale)), scale, "logo");
    cairo_t* cr = ctx.cr;

    softSpot(cr, 56, 52, 54, rgb255(165, 199, 89), 0.35, 1.6);
    drawLeafShape(ctx, 62, 40, 78, 38, -0.65, rgb255(125, 180, 60), true);
    drawLeafShape(ctx, 38, 58, 46, 22, -2.5, rgb255(100, 150, 50), false);

    // The first hero sits on the leaf.
    drawFirstHero(ctx, 54, 62, 0.82);

    cairo_font_face_t* face = fontFace("Woodstamp.otf");
    if (face) {
        const std::string text = "UMBRAWOOD";
        fitFont(cr, face, text, 104, 24);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        double x = (w - e.width) / 2 - e.x_bearing, y = 116 - e.height / 2 - e.y_bearing;
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setSource(cr, rgb255(16, 24, 14));
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y + e.y_bearing + e.height);
        addStop(p, 0, rgb255(248, 255, 225));
        addStop(p, 1, rgb255(165, 199, 89));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

cairo_surface_t* renderAppIcon(int size) {
    // Drawn on a 64-unit tile at any pixel size.
    const double w = 64, scale = size / w;
    cairo_surface_t* s = nullptr;
    Ctx ctx = canvas(s, w, w, size, size, scale, "app_icon");
    cairo_t* cr = ctx.cr;

    // The cave: near black with a green depth, lit from where the hero is.
    const double inset = size <= 24 ? 0.5 : 2, r = size <= 24 ? 8 : 12;
    roundedRectPath(cr, inset, inset, w - 2 * inset, w - 2 * inset, r);
    cairo_pattern_t* bg = cairo_pattern_create_radial(32, 30, 4, 32, 34, 44);
    addStop(bg, 0, rgb255(46, 72, 40));
    addStop(bg, 1, rgb255(8, 14, 10));
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    cairo_clip(cr);
    // A rock for it to stand on.
    setSource(cr, rgb255(30, 36, 34));
    roundedRectPath(cr, 10, 50, 44, 20, 6);
    cairo_fill(cr);
    setSource(cr, rgb255(70, 86, 66));
    roundedRectPath(cr, 10, 50, 44, 2.5, 1.2);
    cairo_fill(cr);
    softSpot(cr, 32, 33, 30, rgb255(165, 199, 89), 0.45, 1.6);

    drawFirstHero(ctx, 32, 33, 30.0 / 46.0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

cairo_surface_t* renderSoftGlow(int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    double c = size / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    for (int i = 0; i <= 16; ++i) {
        double t = i / 16.0;
        // A Gaussian that reaches exactly zero at the rim.
        double a = (std::exp(-4.5 * t * t) - std::exp(-4.5)) / (1 - std::exp(-4.5));
        cairo_pattern_add_color_stop_rgba(p, t, 1, 1, 1, a);
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

}  // namespace art
