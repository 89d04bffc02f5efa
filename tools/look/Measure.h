#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace look {

// An RGB picture, 8 bits a channel.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool load(const std::string& png);
};

// The mean brightness (Rec. 601 luma, 0..255) of a picture.
double meanBrightness(const Picture& p);

// How one text stands out from what is behind it, from the screen with the text (shown) and
// the same screen without any (bare), inside the text's pixel box.
struct TextLook {
    bool visible = false;     // enough pixels changed to call it drawn
    double contrast = 0;      // WCAG ratio of the glyphs' core to the backdrop, 1..21
    int left = 0, right = 0;  // the leftmost and rightmost changed columns
};
TextLook judgeText(const Picture& shown, const Picture& bare, int x0, int y0, int x1, int y1);

struct Report {
    std::string text;
    bool ok = true;
};
// Judges every screenshot with layers in dir (see the tool's usage).
Report measureDirectory(const std::string& dir);

}  // namespace look
