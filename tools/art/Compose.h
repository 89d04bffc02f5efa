#pragma once

#include <string>

#include "Atlas.h"
#include "Paint.h"

// Drawing atlas frames the way the game shows them, for the contact sheet and the previews.
namespace art::compose {

// A copy of a frame with its colour multiplied by a tint, as the game's tinting does.
cairo_surface_t* tinted(cairo_surface_t* src, Rgb tint);

struct Put {
    double anchorX = 0.5, anchorY = 0.5;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees, clockwise on screen
    double alpha = 1;
    Rgb tint{1, 1, 1};
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    double width = 0, height = 0;  // drawn size instead of the natural one
};

// Draws a frame (its double-resolution pixels) at (x, y) in content units.
void put(cairo_t* cr, const PackedFrame& f, double x, double y, const Put& o = {});
// The frame of that name; stops the tool when there is none (a typo in a preview).
const PackedFrame& frame(const Atlas& atlas, const std::string& name);
void label(cairo_t* cr, double x, double y, const std::string& text, double size, Rgb c);
// A hero with its eyes, as the game's character draws it: the eyes' top-left at the table's
// position inside the body image.
void putHero(cairo_t* cr, const Atlas& atlas, int index, double x, double y, double scale);

}  // namespace art::compose
