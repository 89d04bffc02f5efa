/*
 * Looks for the root window property of a conforming window manager; without X11 support compiled
 * in, the answer is a constant true.
 */
#include "engine/sdl/SdlWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::sdl {

bool windowManagerTakesFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before it fills info.
    SDL_VERSION(&info.version);
    // Only a confirmed X11 session can answer false.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that keeps the desktop's conventions names itself on the root window.
    ::Display* x = info.info.x11.display;
    // True means look up only, so None says nobody has created the name on this server.
    Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int rc = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format,
                                      &items, &after, &value);
    if (value) XFree(value);
    return rc == Success && type != None && items > 0;
#else
    (void)window;
    return true;
#endif
}

}  // namespace engine::sdl
