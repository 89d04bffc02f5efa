#include "engine/Display.h"

#include <algorithm>

namespace engine {

Display Display::letterBox(int pw, int ph, float cw, float ch, std::vector<Suffix> suffixes) {
    Display d;
    d.pixelWidth = pw;
    d.pixelHeight = ph;
    d.contentWidth = cw;
    d.contentHeight = ch;
    d.scale = std::min(pw / cw, ph / ch);
    d.actualContentWidth = pw / d.scale;
    d.actualContentHeight = ph / d.scale;
    d.screenOriginX = (cw - d.actualContentWidth) / 2.f;
    d.screenOriginY = (ch - d.actualContentHeight) / 2.f;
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
