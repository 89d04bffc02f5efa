/*
 * Measures how readable the texts on captured screens are by comparing two pictures of each
 * screen, one with its texts and one without. measureDirectory finds the screens by their layers
 * files, loads both pictures and hands them to judgeScreen, which turns each listed text into a
 * pixel box and sorts it into title, label or body. judgeText then compares the pictures inside
 * that box: the pixels that differ are the text, and their luminance against the bare picture
 * gives a contrast ratio. The weakest ratios and the texts under their limit flow back up into one
 * report, whose ok flag drops on a low text or an unreadable input.
 */
#include "Measure.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace look {

namespace {

// A channel step smaller than this between the two pictures is a glyph's blended edge, not its
// core (unless the whole text changes no more than that).
constexpr int kChanged = 30;
// Where a text reaches: any visible change, faint edges and glow included.
constexpr int kTouched = 8;
// Fewer changed pixels than this: the text is not really on screen.
constexpr int kMinPixels = 12;
// Body texts at or below this alpha are faint on purpose and not judged.
constexpr double kFaintAlpha = 0.301;
// Titles and button labels are read at any alpha but this, when they are all but gone on their
// way in or out.
constexpr double kGoneAlpha = 0.101;
// Worded texts this large (content units) that no control holds are titles; numbers are not.
constexpr double kTitleSize = 24;
// With this, a large "12:34" has no letters and "Go!" only two, so both are held to the body
// limits, while "Pause" is a title.
constexpr int kTitleLetters = 3;

// The unsigned char matters: isalpha is undefined for negative values, which bytes above 127 would
// be as a signed char.
int letters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += std::isalpha(c) ? 1 : 0;
    return n;
}

// Undoes the sRGB curve, giving 0 to 1. Channel values up to 10 (10 / 255 = 0.039) take the
// straight part, 11 and above the power.
double linear(uint8_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const uint8_t* p) { return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]); }

}  // namespace

bool Picture::load(const std::string& png) {
    int n = 0;
    unsigned char* d = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!d) return false;
    rgb.assign(d, d + static_cast<size_t>(w) * h * 3);
    stbi_image_free(d);
    return true;
}

// Weighs the stored channel values without undoing the sRGB curve, so the result runs from 0 to
// 255 and must not be mixed with luminance(). An empty picture gives 0.
double meanBrightness(const Picture& p) {
    double sum = 0;
    size_t n = static_cast<size_t>(p.w) * p.h;
    for (size_t i = 0; i < n; ++i) sum += 0.299 * p.rgb[i * 3] + 0.587 * p.rgb[i * 3 + 1] + 0.114 * p.rgb[i * 3 + 2];
    return n ? sum / n : 0;
}

// The box is in pixels, with x1 and y1 just outside it. A box with nothing left after clipping, or
// pictures of different sizes, returns the result as it was constructed.
TextLook judgeText(const Picture& shown, const Picture& bare, int x0, int y0, int x1, int y1) {
    TextLook out;
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(shown.w, x1), y1 = std::min(shown.h, y1);
    if (x1 <= x0 || y1 <= y0 || bare.w != shown.w || bare.h != shown.h) return out;
    struct Px {
        int change;
        double glyph;
    };
    std::vector<Px> changed;
    double backdrop = 0;
    int count = 0;
    // The bounds start crossed, so the first touched pixel sets both of them.
    out.left = x1, out.right = x0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            size_t i = (static_cast<size_t>(y) * shown.w + x) * 3;
            const uint8_t* a = &shown.rgb[i];
            const uint8_t* b = &bare.rgb[i];
            backdrop += luminance(b);
            ++count;
            // The largest channel step counts, not the brightness, so coloured text as bright as
            // its backdrop is still found: (200,40,40) over (60,60,60) gives 140.
            int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            if (d >= kTouched) {
                out.left = std::min(out.left, x);
                out.right = std::max(out.right, x);
            }
            if (d >= kTouched) changed.push_back({d, luminance(a)});
        }
    if (static_cast<int>(changed.size()) < kMinPixels) return out;
    out.visible = true;
    // A text barely apart from its backdrop is on screen all the same, and judged: its core is
    // then what it changed at all; otherwise the pixels it changed clearly.
    const auto clearly = std::count_if(changed.begin(), changed.end(), [](const Px& p) { return p.change >= kChanged; });
    // At least kMinPixels entries remain either way. A text that moves its pixels by only 20 has
    // no clear ones and keeps them all.
    if (clearly >= kMinPixels)
        changed.erase(std::remove_if(changed.begin(), changed.end(), [](const Px& p) { return p.change < kChanged; }),
                      changed.end());
    // The backdrop is the mean over the whole box of the bare picture, not just under the glyphs;
    // count is above zero because empty boxes returned early.
    backdrop /= count;
    // The glyphs' core: the half of the changed pixels that changed most (edges are blended).
    std::sort(changed.begin(), changed.end(), [](const Px& a, const Px& b) { return a.change > b.change; });
    size_t core = std::max<size_t>(1, changed.size() / 2);
    double glyph = 0;
    for (size_t i = 0; i < core; ++i) glyph += changed[i].glyph;
    glyph /= core;
    double hi = std::max(glyph, backdrop), lo = std::min(glyph, backdrop);
    // The ratio runs from 1 to 21 and is the same for light on dark as for dark on light. A glyph
    // at 0.80 over a backdrop at 0.05 gives 0.85 / 0.10 = 8.5.
    out.contrast = (hi + 0.05) / (lo + 0.05);
    return out;
}

ScreenVerdict judgeScreen(const Picture& shown, const Picture& bare, const nlohmann::json& layers) {
    ScreenVerdict v;
    const nlohmann::json mapping = layers.value("mapping", nlohmann::json::object());
    const double scale = mapping.value("scale", 1.0);
    const double ox = mapping.value("offsetX", 0.0), oy = mapping.value("offsetY", 0.0);
    // Layers from before screens were told apart have no top modal: every text is judged.
    const int topModal = layers.value("topModal", -1);
    char buf[256];
    for (const nlohmann::json& t : layers.value("texts", nlohmann::json::array())) {
        // Texts on the top modal itself are judged; only those on lower screens are counted as
        // hidden.
        if (t.value("screen", 0) < topModal) {
            ++v.hidden;
            continue;
        }
        const std::string words = t.value("text", "");
        const bool control = t.value("control", false);
        const bool isTitle = !control && t.value("size", 0.0) >= kTitleSize && letters(words) >= kTitleLetters;
        const double alpha = t["color"][3].get<double>();
        // A label at alpha 0.3 is judged, a body text at 0.3 is skipped.
        if (alpha <= ((control || isTitle) ? kGoneAlpha : kFaintAlpha)) continue;
        // Rounding outward keeps partly covered edge pixels in the box. With scale 2 and offset
        // 10, x 5.3 and width 20.1 give the columns 20 up to, not including, 61.
        const int x0 = static_cast<int>(std::floor(t["x"].get<double>() * scale + ox));
        const int y0 = static_cast<int>(std::floor(t["y"].get<double>() * scale + oy));
        const int x1 = static_cast<int>(std::ceil((t["x"].get<double>() + t["w"].get<double>()) * scale + ox));
        const int y1 = static_cast<int>(std::ceil((t["y"].get<double>() + t["h"].get<double>()) * scale + oy));
        const TextLook look = judgeText(shown, bare, x0, y0, x1, y1);
        if (!look.visible) continue;
        ++v.judged;
        double& slot = control ? v.label : isTitle ? v.title : v.body;
        slot = std::min(slot, look.contrast);
        // Both bounds are touched columns, hence the 1: 100 to 419 on a picture 1280 wide is 320 /
        // 1280 = 0.25.
        if (isTitle) v.width = std::max(v.width, (look.right - look.left + 1) / static_cast<double>(shown.w));
        const double least = control ? kLabelContrast : isTitle ? kTitleContrast : kBodyContrast;
        if (look.contrast < least) {
            std::snprintf(buf, sizeof buf, "%s \"%s\" %.1f:1 (under %.1f)",
                          control ? "label" : isTitle ? "title" : "body", words.substr(0, 40).c_str(),
                          look.contrast, least);
            v.low.push_back(buf);
        }
    }
    return v;
}

Report measureDirectory(const std::string& dir) {
    Report r;
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            const std::string tail = ".layers.json";
            // The shooter's probes are for finding controls, not for judging.
            if (n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0 &&
                n.substr(0, n.size() - tail.size()) != "probe")
                names.push_back(n.substr(0, n.size() - tail.size()));
        }
        closedir(d);
    }
    // readdir promises no order; sorting makes reports comparable and settles which screen is
    // named on a tie.
    std::sort(names.begin(), names.end());
    std::ostringstream o;
    char buf[512];
    std::map<int, std::vector<double>> levels;
    double worstTitle = 99, worstLabel = 99, worstBody = 99, widest = 0;
    std::string worstTitleAt, worstLabelAt, worstBodyAt, widestAt;
    int lowTexts = 0;
    o << "screen                 title  label  body   title width  (contrast ratios; '-' none judged)\n";
    for (const std::string& n : names) {
        Picture shown, bare;
        if (!shown.load(dir + "/" + n + ".png") || !bare.load(dir + "/" + n + ".notext.png")) {
            o << n << ": cannot read its pictures\n";
            r.ok = false;
            continue;
        }
        // atoi starts after the six characters of "play_L" and stops at the first non-digit. The
        // brightness is taken before the layers are parsed, so a screen with broken layers still
        // counts here.
        if (n.rfind("play_L", 0) == 0) levels[std::atoi(n.c_str() + 6)].push_back(meanBrightness(shown));
        std::ifstream in(dir + "/" + n + ".layers.json");
        // With exceptions off, a missing or malformed file comes back as a discarded value and the
        // other screens still get measured.
        nlohmann::json layers = nlohmann::json::parse(in, nullptr, false);
        if (layers.is_discarded()) {
            o << n << ": layers do not parse\n";
            r.ok = false;
            continue;
        }
        const ScreenVerdict v = judgeScreen(shown, bare, layers);
        const double title = v.title, label = v.label, body = v.body, width = v.width;
        auto cell = [&](double v) {
            // No real ratio passes 21, so a value this high means nothing of that kind was judged.
            if (v > 98) return std::string("  -   ");
            std::snprintf(buf, sizeof buf, "%5.1f ", v);
            // The copy is needed: the three calls below share buf, and the row is then written
            // into it too.
            return std::string(buf);
        };
        std::snprintf(buf, sizeof buf, "%-22s %s %s %s", n.c_str(), cell(title).c_str(), cell(label).c_str(),
                      cell(body).c_str());
        o << buf;
        if (width > 0) {
            std::snprintf(buf, sizeof buf, "  %3.0f %%", width * 100);
            o << buf;
        }
        if (v.hidden > 0) o << "  (" << v.hidden << " texts under the top modal screen)";
        o << "\n";
        for (const std::string& l : v.low) {
            o << "  LOW " << l << "\n";
            r.ok = false;
            ++lowTexts;
        }
        auto keep = [&](double v, double& worst, std::string& at) {
            if (v < worst) worst = v, at = n;
        };
        keep(title, worstTitle, worstTitleAt);
        keep(label, worstLabel, worstLabelAt);
        keep(body, worstBody, worstBodyAt);
        if (width > widest) widest = width, widestAt = n;
    }
    o << "\nmid-level play, mean brightness of 255:";
    for (const auto& [level, values] : levels) {
        // Each screen weighs the same in its level's mean, whatever its picture size.
        double sum = 0;
        for (double v : values) sum += v;
        std::snprintf(buf, sizeof buf, "  level %d %.1f", level, values.empty() ? 0.0 : sum / values.size());
        o << buf;
    }
    o << "\n";
    std::snprintf(buf, sizeof buf,
                  "weakest title %.1f:1 (%s), weakest button label %.1f:1 (%s), weakest body text %.1f:1 (%s)\n"
                  "widest title %.0f %% of the width (%s)\n",
                  worstTitle, worstTitleAt.c_str(), worstLabel, worstLabelAt.c_str(), worstBody, worstBodyAt.c_str(),
                  widest * 100, widestAt.c_str());
    o << buf;
    std::snprintf(buf, sizeof buf, "%d texts under their least contrast (titles and labels %.1f:1, body %.1f:1)\n",
                  lowTexts, kTitleContrast, kBodyContrast);
    o << buf;
    r.text = o.str();
    return r;
}

}  // namespace look
