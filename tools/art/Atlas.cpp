/*
 * Draws each frame with cairo at one, two and three pixels per content unit, trims off the
 * transparent border and packs the rectangles into one sheet layout. The layout is worked out
 * once, in base pixels; sheet and description multiply it by their scale, so images and records
 * agree at each resolution. Both read what build stored, so build must have returned true first.
 */
#include "Atlas.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>

#include "Json.h"

namespace art {

namespace {

struct Box {
    int x0, y0, x1, y1;  // x1, y1 exclusive; empty when x1 <= x0
};

// The box starts inverted, so the first drawn pixel sets all four sides and a wholly transparent
// surface stays empty with x1 = 0. Alpha is the top byte of an ARGB32 pixel.
Box alphaBounds(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s) / 4;
    auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    Box b{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[y * stride + x] >> 24) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

}  // namespace

// Half the growth falls on each side, rounded up: w = 50 with look 1.25 gives 6.25, so 7 units.
// The 1e-9 keeps a rounding error just above a whole number from adding a unit, and a look below 1
// gives 0.
void frameMargin(const FrameDef& def, int& marginX, int& marginY) {
    marginX = std::max(0, int(std::ceil(def.w * (def.look - 1) / 2 - 1e-9)));
    marginY = std::max(0, int(std::ceil(def.h * (def.look - 1) / 2 - 1e-9)));
}

// The caller owns the returned surface.
cairo_surface_t* renderFrame(const FrameDef& def, double scale) {
    int mx = 0, my = 0;
    frameMargin(def, mx, my);
    int pw = std::max(1, int(std::ceil((def.w + 2 * mx) * scale - 1e-9)));
    int ph = std::max(1, int(std::ceil((def.h + 2 * my) * scale - 1e-9)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    if (def.look != 1) {
        // The box's drawing, grown about its centre: as the game once scaled the picture, but
        // drawn at the pixels it is shown with.
        cairo_translate(cr, mx + def.w / 2, my + def.h / 2);
        // Cairo applies the latest transform first: the box's centre moves to the origin, grows
        // there, then moves to its place inside the margin.
        cairo_scale(cr, def.look, def.look);
        cairo_translate(cr, -def.w / 2, -def.h / 2);
    }
    // Set after the transforms, so the clip is the grown box.
    cairo_rectangle(cr, 0, 0, def.w, def.h);
    cairo_clip(cr);
    Ctx ctx;
    ctx.cr = cr;
    ctx.scale = scale * def.look;
    ctx.w = def.w;
    ctx.h = def.h;
    ctx.pixelW = pw;
    ctx.pixelH = ph;
    // Seeded from the name alone, not the scale, so the copies at each resolution start from the
    // same generator.
    ctx.rng = Rng::forName(def.name);
    def.draw(ctx);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

Atlas::~Atlas() {
    for (PackedFrame& f : frames_) {
        if (f.base) cairo_surface_destroy(f.base);
        if (f.hi) cairo_surface_destroy(f.hi);
        if (f.x3) cairo_surface_destroy(f.x3);
    }
}

bool Atlas::build(std::string& error) {
    for (const FrameDef& def : allFrames()) {
        PackedFrame f;
        f.def = def;
        frameMargin(def, f.marginX, f.marginY);
        f.base = renderFrame(def, 1);
        f.hi = renderFrame(def, 2);
        // The triple copy is cut to the same rectangle: it serves phones of scale 2.5 and up
        // and leaves the two older sheets exactly as they were.
        f.x3 = renderFrame(def, 3);
        // Trim by what either resolution drew, so the doubled rectangle holds all of the
        // double-resolution pixels too.
        Box b = alphaBounds(f.base), h = alphaBounds(f.hi);
        if (h.x1 > h.x0) {
            // Starts round down and ends round up: double-resolution columns 5 to 12 become 2 to
            // 6, which doubled is 4 to 12 and loses nothing.
            b.x0 = std::min(b.x0, h.x0 / 2);
            b.y0 = std::min(b.y0, h.y0 / 2);
            b.x1 = std::max(b.x1, (h.x1 + 1) / 2);
            b.y1 = std::max(b.y1, (h.y1 + 1) / 2);
        }
        // A frame that drew nothing still gets one transparent pixel, so its rectangle is never
        // empty.
        if (b.x1 <= b.x0) b = {0, 0, 1, 1};
        f.trimX = b.x0;
        f.trimY = b.y0;
        f.trimW = b.x1 - b.x0;
        f.trimH = b.y1 - b.y0;
        frames_.push_back(f);
    }

    // A transparent gutter of 2 pixels keeps filtering from bleeding one frame into another.
    const int gutter = 2;
    std::vector<stbrp_rect> rects(frames_.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = frames_[i].trimW + gutter;
        rects[i].h = frames_[i].trimH + gutter;
    }
    // With a node for each column, the packer need not round widths up.
    std::vector<stbrp_node> nodes(kSheetWidth);
    stbrp_context ctx;
    stbrp_init_target(&ctx, kSheetWidth - 1, kSheetHeight - 1, nodes.data(), int(nodes.size()));
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    bool all = stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
    if (!all) {
        error = "frames do not fit the sheet:";
        for (const stbrp_rect& r : rects)
            if (!r.was_packed) error += " " + frames_[r.id].def.name;
        return false;
    }
    for (const stbrp_rect& r : rects) {
        // The offset of 1 splits the gutter around the frame: a width of 10 packed at 0 fills
        // columns 1 to 10, and a neighbour packed at 12 starts at 13.
        frames_[r.id].x = r.x + 1;
        frames_[r.id].y = r.y + 1;
    }
    return true;
}

// Null when no frame has the name; otherwise the pointer leads into frames_ and lives no longer
// than the atlas.
const PackedFrame* Atlas::find(const std::string& name) const {
    for (const PackedFrame& f : frames_)
        if (f.def.name == name) return &f;
    return nullptr;
}

// The caller owns the returned surface.
cairo_surface_t* Atlas::sheet(int scale) const {
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth * scale, kSheetHeight * scale);
    cairo_t* cr = cairo_create(out);
    for (const PackedFrame& f : frames_) {
        cairo_surface_t* src = scale == 1 ? f.base : scale == 2 ? f.hi : f.x3;
        cairo_save(cr);
        cairo_rectangle(cr, f.x * scale, f.y * scale, f.trimW * scale, f.trimH * scale);
        cairo_clip(cr);
        // Shifts the untrimmed surface so its trimmed corner lands on the frame's place: x = 100,
        // trimX = 8 at scale 2 puts the source at 184, and its column 16 at 200.
        cairo_set_source_surface(cr, src, (f.x - f.trimX) * scale, (f.y - f.trimY) * scale);
        // SOURCE copies pixels with their alpha, transparent ones included, so the clip is what
        // protects the frames already painted.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

nlohmann::ordered_json Atlas::description(int scale) const {
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const PackedFrame& f : frames_) {
        nlohmann::ordered_json rec;
        rec["name"] = f.def.name;
        rec["x"] = f.x * scale;
        rec["y"] = f.y * scale;
        rec["width"] = f.trimW * scale;
        rec["height"] = f.trimH * scale;
        // Measured from the box's corner, not the surface's, so it is negative where the drawing
        // reaches into the margin: trimX 1 with marginX 4 gives -3 at scale 1.
        rec["sourceX"] = (f.trimX - f.marginX) * scale;
        rec["sourceY"] = (f.trimY - f.marginY) * scale;
        rec["sourceWidth"] = jsonNumber(f.def.w * scale);
        rec["sourceHeight"] = jsonNumber(f.def.h * scale);
        frames.push_back(rec);
    }
    nlohmann::ordered_json out;
    out["sheetContentWidth"] = kSheetWidth;
    out["sheetContentHeight"] = kSheetHeight;
    out["frames"] = frames;
    return out;
}

}  // namespace art
