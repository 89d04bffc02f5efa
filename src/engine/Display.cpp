/*
 * Fits the content area into the device at the smaller of the two axis ratios and picks image
 * suffixes by the resulting scale. The suffix methods rely on letterBox having sorted the list by
 * falling minScale.
 */
#include "engine/Display.h"

#include <algorithm>
#include <cmath>

namespace engine {

Display Display::letterBox(int pw, int ph, float cw, float ch, std::vector<Suffix> suffixes) {
    Display d;
    d.pixelWidth = pw;
    d.pixelHeight = ph;
    d.contentWidth = cw;
    d.contentHeight = ch;
    double scale = std::min(double(pw) / cw, double(ph) / ch);
    d.scale = static_cast<float>(scale);
    // A device of exactly the content's shape has no margin, not a rounding error's worth.
    auto snap = [](double v) { return std::fabs(v) < 1e-4 ? 0.0 : v; };
    // The axis with pixels to spare gets a negative origin: content 320 x 480 on 640 x 1136 pixels
    // has scale 2, so y starts at (480 - 568) / 2 = -44 and the actual height is 568.
    d.screenOriginX = static_cast<float>(snap((cw - pw / scale) / 2.0));
    d.screenOriginY = static_cast<float>(snap((ch - ph / scale) / 2.0));
    d.actualContentWidth = cw - 2.f * d.screenOriginX;
    d.actualContentHeight = ch - 2.f * d.screenOriginY;
    std::sort(suffixes.begin(), suffixes.end(),
              [](const Suffix& a, const Suffix& b) { return a.minScale > b.minScale; });
    d.imageSuffixes = std::move(suffixes);
    return d;
}

std::string Display::imageSuffix() const {
    for (const auto& s : imageSuffixes)
        if (scale >= s.minScale) return s.suffix;
    return "";
}

std::vector<std::string> Display::imageSuffixCandidates() const {
    std::vector<std::string> out;
    for (const auto& s : imageSuffixes)
        if (scale >= s.minScale) out.push_back(s.suffix);
    out.push_back("");
    return out;
}

}  // namespace engine
