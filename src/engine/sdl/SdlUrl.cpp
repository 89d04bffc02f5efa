/*
 * Checks a link before SDL sees it, and logs either kind of failure.
 */
#include "engine/sdl/SdlUrl.h"

#include <SDL.h>

#include "engine/Links.h"
#include "engine/Log.h"

namespace engine::sdl {

bool openURL(const std::string& url) {
    if (!isOpenableLink(url)) {
        Log::error("not opening \"" + url + "\": only http, https, itms-apps and market links are opened");
        return false;
    }
    // Zero means SDL handed the link over, not that a page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
