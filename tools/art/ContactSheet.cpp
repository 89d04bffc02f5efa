/*
 * Lays all atlas frames out in rows on one PNG, with a strip of heroes below them. A first pass
 * only places cells, because the image height must be known before the surface is created; a
 * second pass draws them from the stored positions.
 */
#include <algorithm>
#include <cstdio>

#include "Compose.h"
#include "Heroes.h"
#include "Sheets.h"

namespace art {

using namespace compose;

bool writeContactSheet(const Atlas& atlas, const std::string& path) {
    const double sheetW = 1500, pad = 14, maxCell = 300;
    // Lay the cells out first to learn the height.
    struct Cell {
        // Points into the atlas, which must keep its frames in place until the drawing is done.
        const PackedFrame* f;
        double x, y, w, h, zoom;
    };
    std::vector<Cell> cells;
    double x = pad, y = pad + 40, rowH = 0;
    for (const PackedFrame& f : atlas.frames()) {
        // Frames are doubled unless that would pass 300 pixels: one 200 wide gets 1.5. Cells are
        // at least 110 wide to leave room for the name, so eleven of the narrowest fit in a row.
        // The extra 34 in height holds the two text lines.
        double zoom = std::min(2.0, maxCell / std::max(f.def.w, f.def.h));
        double w = std::max(f.def.w * zoom, 110.0), h = f.def.h * zoom + 34;
        if (x + w > sheetW - pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        cells.push_back({&f, x, y, w, h, zoom});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    double heroesTop = y + rowH + pad + 40;
    double height = heroesTop + 260;

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(sheetW), int(height));
    cairo_t* cr = cairo_create(s);
    setSource(cr, rgb255(24, 26, 25));
    cairo_paint(cr);
    label(cr, pad, 30, "Umbrawood atlas: 107 frames, drawn at 2x; grey boxes are the untrimmed sizes", 18,
          rgb255(225, 255, 164));
    for (const Cell& c : cells) {
        const PackedFrame& f = *c.f;
        double fw = f.def.w * c.zoom, fh = f.def.h * c.zoom;
        double fx = c.x + (c.w - fw) / 2;
        cairo_rectangle(cr, fx, c.y, fw, fh);
        setSource(cr, rgb255(62, 62, 62));
        cairo_fill(cr);
        cairo_save(cr);
        // The pixel surface starts marginX and marginY outside the grey box, so it is shifted back
        // by them. Its pixels are double resolution, hence half the zoom.
        cairo_translate(cr, fx - f.marginX * c.zoom, c.y - f.marginY * c.zoom);
        cairo_scale(cr, c.zoom / 2, c.zoom / 2);
        cairo_set_source_surface(cr, f.hi, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // The half-pixel inset puts the one-pixel line on whole pixels instead of blurring it
        // across two.
        cairo_rectangle(cr, fx + 0.5, c.y + 0.5, fw - 1, fh - 1);
        cairo_set_line_width(cr, 1);
        setSource(cr, rgb255(110, 110, 110), 0.7);
        cairo_stroke(cr);
        label(cr, c.x, c.y + fh + 14, f.def.name, 12, rgb255(235, 240, 230));
        char size[64];
        std::snprintf(size, sizeof size, "%gx%g", f.def.w, f.def.h);
        label(cr, c.x, c.y + fh + 28, size, 10, rgb255(150, 160, 150));
    }
    label(cr, pad, heroesTop - 12, "Heroes with their eyes (eye table), at 2x and at the play screen's 0.7",
          16, rgb255(225, 255, 164));
    setSource(cr, rgb255(62, 62, 62));
    cairo_rectangle(cr, pad, heroesTop, sheetW - 2 * pad, 240);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, pad, heroesTop);
    cairo_scale(cr, 2, 2);
    // Everything here is doubled by the scale above: the last hero is at 675 * 2 + 14 = 1364,
    // inside the panel. The indexes go straight to putHero, so the hero table needs at least ten
    // entries.
    for (int i = 0; i < 10; ++i) {
        double hx = 36 + i * 71;
        putHero(cr, atlas, i, hx, 40, 0.62);
        putHero(cr, atlas, i, hx, 95, 0.7 * 0.62 * 1.0);
    }
    cairo_restore(cr);
    cairo_destroy(cr);
    // Earlier cairo failures show up here too, because a surface in an error state ignores drawing
    // and then refuses to be written.
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace art
