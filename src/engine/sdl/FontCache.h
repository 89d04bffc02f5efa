#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Canvas.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

// Open fonts, one per (file, pixel size), shared by text measuring and text drawing.
// Needs TTF_Init before the first get(); close it (or destroy it) before TTF_Quit.
class FontCache {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of a file at a pixel size (at least 1). An empty path is the default font; a
    // relative path is under the resource directory. A file that does not open falls back to
    // the default font (logged once per file). Null only when the default font cannot open.
    TTF_Font* get(const std::string& path, int pixelSize);
    void clear();

    // White text with straight alpha, lines broken at "\n" and, when wrapPixels > 0, wrapped at
    // that width and aligned. The caller frees the surface. Null for empty text or on failure.
    static SDL_Surface* render(TTF_Font* font, const std::string& text, int wrapPixels,
                               TextStyle::Align align);

private:
    TTF_Font* open(const std::string& path, int pixelSize);
    TTF_Font* find(const std::string& path, int pixelSize);

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> broken_;
    // What get() answered for each path and size asked, found without building a key: text is
    // measured and drawn every frame.
    struct Answer {
        std::string path;
        int pixelSize;
        TTF_Font* font;
    };
    std::vector<Answer> answers_;
};

}  // namespace engine::sdl
