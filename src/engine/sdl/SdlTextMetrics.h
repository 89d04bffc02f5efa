#pragma once

#include "engine/Canvas.h"

namespace engine::sdl {

class FontCache;

// Text sizes in content units, measured with the same fonts and line breaking that draw the
// text, at one pixel per content unit. Needs no window or renderer.
class SdlTextMetrics : public TextMetrics {
public:
    // fonts must outlive this object.
    explicit SdlTextMetrics(FontCache& fonts) : fonts_(fonts) {}

    // Empty text is 0 wide and one line high; wrapped text is wrapWidth wide.
    void measure(const std::string& text, const TextStyle& style, float& w, float& h) override;

private:
    FontCache& fonts_;
};

}  // namespace engine::sdl
