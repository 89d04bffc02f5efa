#pragma once

#include <cairo.h>

namespace art {

// The splash logo, drawn 112 x 126 content units at `scale` pixels per unit.
cairo_surface_t* renderLogo(double scale);
// The soft round glow of the glares and the aurora's columns: white, alpha falling smoothly
// from the centre to nothing at the edge. The game stretches it freely.
cairo_surface_t* renderSoftGlow(int size);

}  // namespace art
