/*
 * Measures text in pixels with SDL_ttf and divides by the scale to get content units, and
 * separately gathers the distinct styles whose glyphs are wanted.
 */
#include "engine/sdl/SdlTextMetrics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/FontCache.h"

namespace engine::sdl {

int SdlTextMetrics::pixelSize(const TextStyle& style, float scale) {
    // Never below one pixel: size 0.3 at scale 1 rounds to 0 and becomes 1.
    return std::max(1, static_cast<int>(std::lround(style.size * scale)));
}

int SdlTextMetrics::pixelWrap(const TextStyle& style, float scale) {
    // 0 means no wrapping, so a small positive width must not round down to it: 0.4 at scale 1
    // gives 1.
    return style.wrapWidth > 0.f ? std::max(1, static_cast<int>(std::lround(style.wrapWidth * scale))) : 0;
}

void SdlTextMetrics::measure(const std::string& text, const TextStyle& style, float& w, float& h) {
    // Set first, so a missing font or a failed layout leaves 0 by 0.
    w = h = 0.f;
    TTF_Font* font = fonts_.get(style.font, pixelSize(style, scale_));
    if (!font) return;
    if (text.empty()) {
        h = static_cast<float>(TTF_FontHeight(font)) / scale_;
        return;
    }
    int iw = 0, ih = 0;
    if (style.wrapWidth <= 0.f && text.find('\n') == std::string::npos) {
        // One line, the common case (scores, labels): measured without rendering.
        if (TTF_SizeUTF8(font, text.c_str(), &iw, &ih) == 0) {
            w = static_cast<float>(iw) / scale_;
            h = static_cast<float>(ih) / scale_;
        }
        return;
    }
    // SDL_ttf measures no wrapped text, so lay it out as drawing would and take the size.
    if (SDL_Surface* s = FontCache::render(font, text, pixelWrap(style, scale_), style.align)) {
        w = static_cast<float>(s->w) / scale_;
        h = static_cast<float>(s->h) / scale_;
        SDL_FreeSurface(s);
    }
}

void SdlTextMetrics::glyphsMeasured(const TextStyle& style) {
    // Styles differing only in wrap width or alignment count as one, and the first is kept.
    for (const TextStyle& s : glyphStyles_)
        if (s.cachedGlyphs == style.cachedGlyphs && s.size == style.size && s.font == style.font) return;
    glyphStyles_.push_back(style);
}

}  // namespace engine::sdl
