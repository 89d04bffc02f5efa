#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// The least contrast a player can read at a glance: titles and button labels, body text.
constexpr double kTitleContrast = 3.0, kLabelContrast = 3.0, kBodyContrast = 4.5;

// One screenshot judged. Only the top screen is read: the texts of screens under the top modal
// one (the layers' "topModal") are counted in hidden and not judged; every other visible text is.
struct ScreenVerdict {
    double title = 99, label = 99, body = 99;  // the weakest contrast of each kind (99: none)
    double width = 0;                          // the widest title's share of the picture's width
    int judged = 0, hidden = 0;
    std::vector<std::string> low;  // each judged text under its kind's least contrast
    bool ok() const { return low.empty(); }
};
ScreenVerdict judgeScreen(const Picture& shown, const Picture& bare, const nlohmann::json& layers);

struct Report {
    std::string text;
    bool ok = true;
};
// Judges every screenshot with layers in dir (see the tool's usage).
Report measureDirectory(const std::string& dir);

}  // namespace look
