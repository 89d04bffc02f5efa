/*
 * Keeps a stack of nested clips in which each entry is already cut to the one below it, so a pop
 * only has to reapply the entry underneath.
 */
#include "engine/Canvas.h"

#include <algorithm>

namespace engine {

namespace {
TextMetrics* gMetrics = nullptr;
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
