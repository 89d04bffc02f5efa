/*
 * Opens font files through FreeType, wraps them as cairo faces and keeps them in a map for the
 * whole process, then sizes text to a given width. The folder is read only when a file is first
 * loaded.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>

namespace art {

namespace {
std::string gFontDir;
FT_Library gLibrary = nullptr;
std::map<std::string, cairo_font_face_t*> gFaces;
}  // namespace

void setFontDir(const std::string& dir) { gFontDir = dir; }

cairo_font_face_t* fontFace(const std::string& file) {
    auto it = gFaces.find(file);
    // The key is the file name alone, so changing the folder later does not replace a face already
    // loaded.
    if (it != gFaces.end()) return it->second;
    // FreeType returns zero on success. The library starts with the first face and is shared by
    // later ones.
    if (!gLibrary && FT_Init_FreeType(&gLibrary)) return nullptr;
    std::string path = gFontDir + "/" + file;
    FT_Face face = nullptr;
    // A failed load is not remembered, so the next request tries again and prints again.
    if (FT_New_Face(gLibrary, path.c_str(), 0, &face)) {
        std::fprintf(stderr, "umbrawood-art: cannot load font %s\n", path.c_str());
        return nullptr;
    }
    // The face lives as long as the process: cairo keeps using it for every frame.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    gFaces[file] = cf;
    return cf;
}

double fitFont(cairo_t* cr, cairo_font_face_t* face, const std::string& text, double maxWidth,
               double maxSize) {
    // Unhinted outlines scale exactly, so both atlas resolutions letter the same shapes.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, face);
    double size = maxSize;
    // Tries maxSize, then half a unit less each time, and stops at the first width that fits.
    for (; size > 4; size -= 0.5) {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        if (e.width <= maxWidth) break;
    }
    return size;
}

}  // namespace art
