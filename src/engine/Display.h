#pragma once

#include <string>
#include <vector>

namespace engine {

// How the content area maps onto the device: letter-box scaling, uniform, centred.
struct Display {
    int pixelWidth = 1080, pixelHeight = 1920;  // the device, portrait
    float contentWidth = 320.f, contentHeight = 569.f;
    float scale = 1.f;  // device pixels per content unit
    // Content coordinates of the device's top-left corner (0 or negative).
    float screenOriginX = 0.f, screenOriginY = 0.f;
    float actualContentWidth = 320.f, actualContentHeight = 569.f;
    // File suffixes for higher-resolution images, best first, with the scale each needs.
    struct Suffix {
        std::string suffix;
        float minScale;
    };
    std::vector<Suffix> imageSuffixes;

    // Letter-boxes a content area of cw × ch onto a device of pw × ph pixels.
    static Display letterBox(int pw, int ph, float cw, float ch, std::vector<Suffix> suffixes = {});
    // The suffix to try first for this display ("" for base resolution).
    std::string imageSuffix() const;
    // Every suffix this display may use, best first, ending with "" (base resolution): a
    // missing "@3x" copy falls back to "@2x", then to the base file.
    std::vector<std::string> imageSuffixCandidates() const;
};

}  // namespace engine
