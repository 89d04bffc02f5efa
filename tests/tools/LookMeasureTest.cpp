// The look tool's legibility verdict: only the top screen is read, and a weak text there fails.

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Measure.h"

namespace {

using nlohmann::json;

constexpr int kW = 120, kH = 80;
constexpr uint8_t kBackdrop = 40;  // a dark screen, luminance about 0.02

// A screen's picture without its texts, and one with each text's box filled in its grey.
struct Shot {
    look::Picture bare, shown;
    json layers;

    Shot() {
        bare.w = shown.w = kW;
        bare.h = shown.h = kH;
        bare.rgb.assign(static_cast<size_t>(kW) * kH * 3, kBackdrop);
        shown.rgb = bare.rgb;
        layers = {{"mapping", {{"scale", 1.0}, {"offsetX", 0.0}, {"offsetY", 0.0}}}, {"texts", json::array()}};
    }
    // A text whose glyphs are a solid grey box of 30 x 10 at (x, y).
    void text(const std::string& words, int x, int y, uint8_t grey, int screen, bool control = false,
              double size = 30, double alpha = 1) {
        for (int j = y; j < y + 10; ++j)
            for (int i = x; i < x + 30; ++i)
                for (int c = 0; c < 3; ++c) shown.rgb[(static_cast<size_t>(j) * kW + i) * 3 + c] = grey;
        layers["texts"].push_back({{"text", words},
                                   {"x", x},
                                   {"y", y},
                                   {"w", 30},
                                   {"h", 10},
                                   {"size", size},
                                   {"color", {1, 1, 1, alpha}},
                                   {"control", control},
                                   {"screen", screen}});
    }
};

// Against the dark backdrop: grey 60 is about 1.4:1 (a step too small for a glyph's clear core,
// yet plainly there), grey 120 about 3.5:1, white about 15:1.
constexpr uint8_t kFaint = 60, kMiddling = 120, kWhite = 255;

TEST(LookMeasure, OnlyTheTopScreenIsJudgedAndAWeakTextOnItFails) {
    const struct {
        const char* what;
        uint8_t underGrey, topGrey;
        int topModal, topScreen;
        bool ok;
        int judged, hidden;
    } cases[] = {
        // A dimmed home title under the settings panel is not read; the panel's bright title is.
        {"weak text under the modal, bright on top", kFaint, kWhite, 1, 1, true, 1, 1},
        {"weak title on the top modal screen", kWhite, kFaint, 1, 1, false, 1, 1},
        // Something drawn above the modal (a focus ring's caption) is on top too.
        {"weak text above the modal", kWhite, kFaint, 1, 2, false, 1, 1},
        // Layers that tell no screens apart (an older game): every text is judged.
        {"no top modal told", kFaint, kWhite, -1, 1, false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shot s;
        s.text("HOME TITLE", 10, 10, c.underGrey, 0);
        s.text("SETTINGS", 10, 50, c.topGrey, c.topScreen);
        if (c.topModal >= 0) s.layers["topModal"] = c.topModal;
        look::ScreenVerdict v = look::judgeScreen(s.shown, s.bare, s.layers);
        EXPECT_EQ(v.ok(), c.ok);
        EXPECT_EQ(v.judged, c.judged);
        EXPECT_EQ(v.hidden, c.hidden);
        if (!c.ok) {
            ASSERT_EQ(v.low.size(), 1u);
            EXPECT_NE(v.low[0].find("title"), std::string::npos) << v.low[0];
        }
    }
}

// Titles and button labels need 3:1, body text 4.5:1; a grey that is about 3.5:1 passes the
// first two and fails the third. A body text at alpha 0.3 or less is faint on purpose and not
// judged; a title or label is, unless it is all but gone (0.1 or less) on its way in or out.
TEST(LookMeasure, EachKindOfTextHasItsOwnLeastContrast) {
    enum class Kind { Title, Label, Body };
    const struct {
        const char* what;
        bool control;
        double size;
        const char* words;
        Kind kind;
        bool ok;
        double alpha = 1;
        bool exempt = false;
    } cases[] = {
        {"title", false, 30, "PAUSE", Kind::Title, true},
        {"button label", true, 14, "PLAY", Kind::Label, true},
        {"body text", false, 14, "Tap to jump", Kind::Body, false},
        {"a large number is body text, not a title", false, 30, "1234", Kind::Body, false},
        {"body text faint on purpose", false, 14, "Tap to jump", Kind::Body, true, 0.3, true},
        {"a button fading out", true, 14, "PLAY", Kind::Label, true, 0.04, true},
        {"a faint title is still judged", false, 30, "PAUSE", Kind::Title, true, 0.3, false},
        {"a faint button label is still judged", true, 14, "PLAY", Kind::Label, true, 0.3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shot s;
        s.text(c.words, 20, 30, kMiddling, 0, c.control, c.size, c.alpha);
        s.layers["topModal"] = 0;
        look::ScreenVerdict v = look::judgeScreen(s.shown, s.bare, s.layers);
        EXPECT_EQ(v.ok(), c.ok);
        if (c.exempt) {
            EXPECT_EQ(v.judged, 0);
            continue;
        }
        EXPECT_EQ(v.judged, 1);
        const double seen = c.kind == Kind::Title ? v.title : c.kind == Kind::Label ? v.label : v.body;
        EXPECT_GT(seen, 3.0);
        EXPECT_LT(seen, 4.5);
    }
}

// The directory's report fails when one screenshot has a weak text on its top screen, and names it.
TEST(LookMeasure, TheReportFailsAndNamesAWeakTextOnATopScreen) {
    struct Scratch {
        std::string path;
        Scratch() {
            char tmpl[] = "/tmp/umbrawood-look-XXXXXX";
            if (mkdtemp(tmpl)) path = tmpl;
        }
        ~Scratch() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } dir;
    ASSERT_FALSE(dir.path.empty());
    auto save = [&](const std::string& name, const Shot& s) {
        ASSERT_TRUE(stbi_write_png((dir.path + "/" + name + ".png").c_str(), kW, kH, 3, s.shown.rgb.data(), kW * 3));
        ASSERT_TRUE(
            stbi_write_png((dir.path + "/" + name + ".notext.png").c_str(), kW, kH, 3, s.bare.rgb.data(), kW * 3));
        std::ofstream(dir.path + "/" + name + ".layers.json") << s.layers.dump();
    };
    Shot good;
    good.text("HOME TITLE", 10, 10, kFaint, 0);
    good.text("SETTINGS", 10, 50, kWhite, 1);
    good.layers["topModal"] = 1;
    save("settings", good);
    look::Report r = look::measureDirectory(dir.path);
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_NE(r.text.find("1 texts under the top modal screen"), std::string::npos) << r.text;

    Shot bad;
    bad.text("PAUSE", 10, 50, kFaint, 1);
    bad.layers["topModal"] = 1;
    save("pause", bad);
    r = look::measureDirectory(dir.path);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text.find("LOW title \"PAUSE\""), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("HOME TITLE"), std::string::npos) << r.text;
}

}  // namespace
