#pragma once

#include <cairo.h>

#include <string>

namespace art {

// The game's shipped fonts, so lettering drawn into the art matches the text the game sets.
// setFontDir must be called before the first face is asked for.
void setFontDir(const std::string& dir);
// The face of a file in the font folder ("Woodstamp.otf"); null (with a message on stderr)
// when the file does not load.
cairo_font_face_t* fontFace(const std::string& file);

// Sets the current font to `file` at the largest size up to `maxSize` whose text fits in
// `maxWidth`; answers that size.
double fitFont(cairo_t* cr, cairo_font_face_t* face, const std::string& text, double maxWidth,
               double maxSize);

}  // namespace art
