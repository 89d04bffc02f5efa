#pragma once

#include <string>

namespace engine::sdl {

// The folder of the running binary (SDL_GetBasePath, without its trailing slash); empty when
// SDL cannot tell.
std::string basePath();
// The player's own folder for this application (SDL_GetPrefPath: $XDG_DATA_HOME/NAME, else
// ~/.local/share/NAME, made if missing); empty when SDL cannot tell.
std::string prefPath(const std::string& name);

}  // namespace engine::sdl
