#pragma once

#include <string>

namespace engine::sdl {

// Hands a link to the desktop's browser or store through SDL_OpenURL, after
// engine::isOpenableLink allowed it. Answers false, with one line in the error log, when the
// link is refused or SDL could not hand it over.
bool openURL(const std::string& url);

}  // namespace engine::sdl
