#include "engine/sdl/SdlTextMetrics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/FontCache.h"

namespace engine::sdl {

void SdlTextMetrics::measure(const std::string& text, const TextStyle& style, float& w, float& h) {
    w = h = 0.f;
    TTF_Font* font = fonts_.get(style.font, static_cast<int>(std::lround(style.size)));
    if (!font) return;
    if (text.empty()) {
        h = static_cast<float>(TTF_FontHeight(font));
        return;
    }
    int iw = 0, ih = 0;
    if (style.wrapWidth <= 0.f && text.find('\n') == std::string::npos) {
        // One line, the common case (scores, labels): measured without rendering.
        if (TTF_SizeUTF8(font, text.c_str(), &iw, &ih) == 0) {
            w = static_cast<float>(iw);
            h = static_cast<float>(ih);
        }
        return;
    }
    // SDL_ttf measures no wrapped text, so lay it out as drawing would and take the size.
    int wrap = style.wrapWidth > 0.f ? std::max(1, static_cast<int>(std::lround(style.wrapWidth))) : 0;
    if (SDL_Surface* s = FontCache::render(font, text, wrap, style.align)) {
        w = static_cast<float>(s->w);
        h = static_cast<float>(s->h);
        SDL_FreeSurface(s);
    }
}

}  // namespace engine::sdl
