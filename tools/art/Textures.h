#pragma once

#include <cairo.h>

namespace art {

// The splash logo, drawn 112 x 126 content units at `scale` pixels per unit.
cairo_surface_t* renderLogo(double scale);
// The soft round glow of the glares and the aurora's columns: white, alpha falling smoothly
// from the centre to nothing at the edge. The game stretches it freely.
cairo_surface_t* renderSoftGlow(int size);
// The application's icon, size x size pixels: the first hero glowing in its dark cave, on a
// rounded tile. The desktop's icon at every size and the window's own.
cairo_surface_t* renderAppIcon(int size);

}  // namespace art
