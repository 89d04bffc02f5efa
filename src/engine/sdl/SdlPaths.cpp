/*
 * Fetches SDL's folder paths through one helper that takes ownership and trims them.
 */
#include "engine/sdl/SdlPaths.h"

#include <SDL.h>

namespace engine::sdl {

namespace {
std::string taken(char* path) {
    if (!path) return "";
    std::string s = path;
    // SDL's string is the caller's to free, but only after the copy.
    SDL_free(path);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

std::string basePath() { return taken(SDL_GetBasePath()); }

std::string prefPath(const std::string& name) { return taken(SDL_GetPrefPath("", name.c_str())); }

}  // namespace engine::sdl
