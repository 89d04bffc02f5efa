#include "engine/Canvas.h"

#include <algorithm>

namespace engine {

namespace {
TextMetrics* gMetrics = nullptr;
}

const Texture* Canvas::glyphTexture(char c, const TextStyle& style) {
    // A canvas without a glyph cache of its own keeps each character's texture as a text of
    // its own, named by the character's place in this table.
    static const char kKeys[256] = {};
    TextStyle one = style;
    one.wrapWidth = 0.f;
    one.cachedGlyphs = nullptr;
    return textTexture(&kKeys[static_cast<unsigned char>(c)], 0, std::string(1, c), one);
}

bool Canvas::pushClip(const Bounds& rect) {
    Bounds c = rect;
    if (!clips_.empty()) {
        const Bounds& outer = clips_.back();
        if (outer.empty || c.empty) {
            c.empty = true;
        } else {
            c.xMin = std::max(c.xMin, outer.xMin);
            c.yMin = std::max(c.yMin, outer.yMin);
            c.xMax = std::min(c.xMax, outer.xMax);
            c.yMax = std::min(c.yMax, outer.yMax);
        }
    }
    // Rectangles that merely touch count as empty, such as xMin 50 with xMax 50. The entry is
    // still pushed, so the caller's popClip finds its match.
    if (!c.empty && (c.xMax <= c.xMin || c.yMax <= c.yMin)) c.empty = true;
    clips_.push_back(c);
    applyClip(&clips_.back());
    return !c.empty;
}

void Canvas::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip(clips_.empty() ? nullptr : &clips_.back());
}

TextMetrics* TextMetrics::installed() { return gMetrics; }
void TextMetrics::install(TextMetrics* m) { gMetrics = m; }

}  // namespace engine
