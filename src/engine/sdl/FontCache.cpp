/*
 * Turns a path and pixel size into an open font and draws text with it. A request is looked up
 * among past answers first, then tried as its own file, then as the default font. Open handles are
 * kept by resolved file and size, so several paths can share one.
 */
#include "engine/sdl/FontCache.h"

#include <SDL_ttf.h>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine::sdl {

FontCache::~FontCache() { clear(); }

void FontCache::clear() {
    // Closes through fonts_, where a handle sits once: two missing files asked at 16 leave two
    // answers with the same default font. Handles from get() are dead after this; broken_ stays.
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    fonts_.clear();
    answers_.clear();
}

TTF_Font* FontCache::open(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font) fonts_.emplace(key, font);
    return font;
}

TTF_Font* FontCache::get(const std::string& path, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    for (const Answer& a : answers_)
        if (a.pixelSize == pixelSize && a.path == path) return a.font;
    TTF_Font* font = find(path, pixelSize);
    if (font) answers_.push_back(Answer{path, pixelSize, font});
    return font;
}

TTF_Font* FontCache::find(const std::string& path, int pixelSize) {
    // broken_ ignores the size, so a file that failed at 12 goes straight to the default font at
    // 20.
    if (!path.empty() && !broken_.count(path)) {
        std::string file = path[0] == '/' ? path : Files::resourcePath(path);
        if (TTF_Font* font = open(file, pixelSize)) return font;
        // Remembered so a missing font costs one failed open and one log line, not one a frame.
        broken_.insert(path);
        Log::error("font: cannot open " + file + " (" + TTF_GetError() + "); using the default font");
    }
    TTF_Font* font = open(kDefaultFont, pixelSize);
    // A null is not cached, so later calls try again, but insert() succeeds once and so logs once.
    if (!font && broken_.insert(kDefaultFont).second)
        Log::error(std::string("font: cannot open the default font ") + kDefaultFont + " (" + TTF_GetError() +
                   ")");
    return font;
}

SDL_Surface* FontCache::render(TTF_Font* font, const std::string& text, int wrapPixels,
                               TextStyle::Align align) {
    if (!font || text.empty()) return nullptr;
    int a = align == TextStyle::Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
            : align == TextStyle::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is state of the shared font, so each render sets it anew.
    TTF_SetFontWrappedAlign(font, a);
    // The wrapped renderer also breaks at "\n" when wrapLength is 0, so one call covers both.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(wrapPixels > 0 ? wrapPixels : 0));
}

}  // namespace engine::sdl
