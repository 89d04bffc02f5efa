/*
 * Draws atlas frames onto a cairo context with anchor, scale, rotation, tint and opacity. put does
 * the main work: it goes through tinted when a colour change is asked for, and putHero calls it
 * twice to lay the eyes over a body. frame looks up by name and ends the process on a miss, so its
 * callers need no null check.
 */
#include "Compose.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Heroes.h"

namespace art::compose {

// ARGB32 colours are premultiplied by alpha, so scaling them and leaving alpha alone keeps the
// pixel valid. Tint channels must lie in 0 to 1, as a larger one can spill into the neighbouring
// channel's bits. The caller owns the returned surface.
cairo_surface_t* tinted(cairo_surface_t* src, Rgb tint) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Flush before reading pixels directly and mark dirty after writing them, or cairo may work
    // with stale data.
    cairo_surface_flush(src);
    // Rows may be padded, so step by stride, counted here in 32-bit pixels, and not by width.
    int ss = cairo_image_surface_get_stride(src) / 4, ds = cairo_image_surface_get_stride(out) / 4;
    auto* s = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src));
    auto* d = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = s[y * ss + x];
            uint32_t a = p >> 24;
            uint32_t r = uint32_t(((p >> 16) & 0xFF) * tint.r + 0.5);
            uint32_t g = uint32_t(((p >> 8) & 0xFF) * tint.g + 0.5);
            uint32_t b = uint32_t((p & 0xFF) * tint.b + 0.5);
            d[y * ds + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    cairo_surface_mark_dirty(out);
    return out;
}

void put(cairo_t* cr, const PackedFrame& f, double x, double y, const Put& o) {
    bool tint = o.tint.r < 1 || o.tint.g < 1 || o.tint.b < 1;
    cairo_surface_t* src = tint ? tinted(f.hi, o.tint) : f.hi;
    // A width or height replaces the natural size and is still multiplied by the scale: width 88
    // on a frame 44 wide with scaleX 0.5 gives 1. Setting only one of them stretches the picture.
    double sx = o.scaleX * (o.width > 0 ? o.width / f.def.w : 1);
    double sy = o.scaleY * (o.height > 0 ? o.height / f.def.h : 1);
    cairo_save(cr);
    // The transforms act on the pixels from last to first: halve the double-resolution surface,
    // shift it by anchor and margin, scale, rotate, then move to (x, y). The source is set after
    // them because cairo fixes its placement at that moment.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, o.rotation * M_PI / 180);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -o.anchorX * f.def.w - f.marginX, -o.anchorY * f.def.h - f.marginY);
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_set_operator(cr, o.op);
    cairo_paint_with_alpha(cr, o.alpha);
    cairo_restore(cr);
    // Only the tinted copy is released; f.hi still belongs to the frame.
    if (tint) cairo_surface_destroy(src);
}

const PackedFrame& frame(const Atlas& atlas, const std::string& name) {
    const PackedFrame* f = atlas.find(name);
    if (!f) {
        std::fprintf(stderr, "umbrawood-art: no frame %s\n", name.c_str());
        std::abort();
    }
    return *f;
}

// y is the text's baseline, not its top. The font and colour stay set on cr afterwards.
void label(cairo_t* cr, double x, double y, const std::string& text, double size, Rgb c) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    setSource(cr, c);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void putHero(cairo_t* cr, const Atlas& atlas, int index, double x, double y, double scale) {
    const Hero& h = heroes()[index];
    const PackedFrame& body = frame(atlas, h.frame);
    const PackedFrame& eyes = frame(atlas, eyesFrameOf(h));
    Put o;
    o.scaleX = o.scaleY = scale;
    put(cr, body, x, y, o);
    // put centres both images, so the eyes' top-left position becomes an offset between centres.
    // With a body 40 wide, eyes 20 wide and eyesX 12, that is 12 - 20 + 10 = 2 units to the right,
    // before scaling.
    double ex = (h.eyesX - body.def.w * 0.5 + eyes.def.w * 0.5) * scale;
    double ey = (h.eyesY - body.def.h * 0.5 + eyes.def.h * 0.5) * scale;
    put(cr, eyes, x + ex, y + ey, o);
}

}  // namespace art::compose
