#pragma once

struct SDL_Window;

namespace engine::sdl {

// Whether a window manager is there to carry out the window's fullscreen request: always, but
// on an X server that runs without one. Apart from SdlVideo so that Xlib's macros (None,
// Success, Display) reach no other code.
bool windowManagerTakesFullscreen(SDL_Window* window);

}  // namespace engine::sdl
