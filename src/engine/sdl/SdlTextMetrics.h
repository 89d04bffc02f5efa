#pragma once

#include <vector>

#include "engine/Canvas.h"

namespace engine::sdl {

class FontCache;

// Text sizes in content units, measured with the same fonts, pixel size and line breaking
// that draw the text (SdlCanvas at the same text scale), so the texture fills its box
// unstretched. Needs no window or renderer.
class SdlTextMetrics : public TextMetrics {
public:
    // fonts must outlive this object. scale: pixels per content unit texts are drawn at.
    explicit SdlTextMetrics(FontCache& fonts, float scale = 1.f) : fonts_(fonts) { setScale(scale); }

    void setScale(float s) { scale_ = s > 0.f ? s : 1.f; }
    float scale() const { return scale_; }

    // Empty text is 0 wide and one line high; wrapped text is at most wrapWidth wide.
    void measure(const std::string& text, const TextStyle& style, float& w, float& h) override;
    // Each style whose glyphs were measured, once, in order, for the canvas to render ahead.
    void glyphsMeasured(const TextStyle& style) override;
    const std::vector<TextStyle>& glyphStyles() const { return glyphStyles_; }

    // The pixel size and wrap width in pixels (0: none) a style is rendered at, for the
    // metrics and the canvas alike.
    static int pixelSize(const TextStyle& style, float scale);
    static int pixelWrap(const TextStyle& style, float scale);

private:
    FontCache& fonts_;
    float scale_ = 1.f;
    std::vector<TextStyle> glyphStyles_;
};

}  // namespace engine::sdl
