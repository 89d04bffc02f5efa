// The sprite atlas as shipped: its two descriptions, its two images, and how they agree with
// each other and with the body data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "AssetTestSupport.h"

namespace {

using namespace assettest;

// The frame names the game asks for, by family.
std::vector<std::string> expectedFrameNames() {
    std::vector<std::string> names = {"bg_alert",      "btn_bg",         "big_leaf",
                                      "big_redleaf",   "leaf_small",     "ceiling_01",
                                      "ceiling_02",    "ceiling_03",     "chain",
                                      "chain_2",       "level_panel",    "rock_3cell_01",
                                      "rock_3cell_02", "saw_long_01",    "saw_round_01",
                                      "mace_01",       "glow",           "light",
                                      "light_flare",   "energy_full",    "tail_ball",
                                      "eye",           "eyes",           "ic_achievement",
                                      "ic_back",       "ic_btn_checked", "ic_btn_unchecked",
                                      "ic_check",      "ic_crown",       "ic_heart",
                                      "ic_home",       "ic_leaderboard", "ic_musicoff",
                                      "ic_musicon",    "ic_pause",       "ic_play",
                                      "ic_restart",    "ic_settings",    "ic_share",
                                      "ic_soundoff",   "ic_soundon",     "elf_01",
                                      "text_title",    "touch_indicator", "dust"};
    auto series = [&](const std::string& stem, int from, int to) {
        for (int i = from; i <= to; ++i) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02d", i);
            names.push_back(stem + buf);
        }
    };
    series("bat_", 1, 4);
    series("spider_", 1, 4);
    series("hero_", 1, 10);
    series("eyes_", 1, 10);
    series("floor_", 1, 5);
    series("rock_4cell_", 1, 3);
    series("rock_5cell_", 1, 3);
    series("rock_big_", 1, 3);
    series("rock_broken_", 1, 6);
    series("rock_small_", 1, 7);
    series("rope_", 1, 4);
    series("tree_", 1, 4);
    // Every rock has a sinking twin.
    for (const char* stem : {"rock_small_", "rock_3cell_", "rock_4cell_", "rock_5cell_", "rock_big_"}) {
        const int count = std::string(stem) == "rock_small_" ? 7 : std::string(stem) == "rock_3cell_" ? 2 : 3;
        for (int i = 1; i <= count; ++i) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02d", i);
            names.push_back(std::string("sinking_") + stem + buf);
        }
    }
    return names;
}

class AtlasFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = readJson(assetDir() / "images/sprite.json");
        hi_ = readJson(assetDir() / "images/sprite@2x.json");
    }
    static const nlohmann::json& frames() { return base_["frames"]; }
    // Frame index from 1, or 0 for a name the atlas does not have.
    static int indexOf(const std::string& name) {
        for (size_t i = 0; i < frames().size(); ++i)
            if (frames()[i]["name"] == name) return int(i) + 1;
        return 0;
    }
    static nlohmann::json base_, hi_;
};
nlohmann::json AtlasFiles::base_;
nlohmann::json AtlasFiles::hi_;

TEST_F(AtlasFiles, DescriptionsLoadWithTheContentSize) {
    for (const nlohmann::json* d : {&base_, &hi_}) {
        ASSERT_FALSE(d->is_discarded());
        EXPECT_EQ((*d)["sheetContentWidth"], 639);
        EXPECT_EQ((*d)["sheetContentHeight"], 1021);
        ASSERT_TRUE((*d)["frames"].is_array());
    }
}

TEST_F(AtlasFiles, HoldsExactlyTheGamesFramesInAlphabeticalOrder) {
    ASSERT_EQ(frames().size(), 126u);
    std::vector<std::string> names;
    for (const auto& f : frames()) names.push_back(f["name"]);
    std::vector<std::string> expected = expectedFrameNames();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "duplicate name";
}

TEST_F(AtlasFiles, NeighboursTheGameReliesOnAreAdjacent) {
    const std::pair<const char*, const char*> pairs[] = {
        {"ic_musicoff", "ic_musicon"}, {"ic_soundoff", "ic_soundon"}, {"ic_btn_checked", "ic_btn_unchecked"},
        {"bat_01", "bat_02"},          {"bat_02", "bat_03"},          {"bat_03", "bat_04"},
        {"spider_01", "spider_02"},    {"spider_02", "spider_03"},    {"spider_03", "spider_04"}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string(first) + " -> " + second);
        ASSERT_GT(indexOf(first), 0);
        EXPECT_EQ(indexOf(second), indexOf(first) + 1);
    }
    EXPECT_EQ(indexOf("bat_01"), 1);
    EXPECT_EQ(indexOf("tree_04"), int(frames().size()));
    EXPECT_EQ(indexOf("no_such_frame"), 0);
}

TEST_F(AtlasFiles, EveryFrameLiesInsideItsSheetAndItsArtworkButTheEnlargedCreatures) {
    for (const auto& f : frames()) {
        SCOPED_TRACE(f["name"].get<std::string>());
        int x = f["x"], y = f["y"], w = f["width"], h = f["height"];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        EXPECT_LE(x + w, 639);
        EXPECT_LE(y + h, 1021);
        double sw = f["sourceWidth"], sh = f["sourceHeight"];
        int sx = f["sourceX"], sy = f["sourceY"];
        const std::string name = f["name"];
        if (name.rfind("bat_", 0) == 0 || name.rfind("spider_", 0) == 0) {
            // Drawn larger than the boxes play reads, about their centres: the pictures reach
            // past the boxes on the left and the top, by at most a sixth of the box each way.
            const double mx = std::ceil(sw / 6), my = std::ceil(sh / 6);
            EXPECT_LT(sx, 0);
            EXPECT_GT(sx + w, sw);
            EXPECT_GE(sx, -mx);
            EXPECT_GE(sy, -my);
            EXPECT_LE(sx + w, sw + mx);
            EXPECT_LE(sy + h, sh + my);
            continue;
        }
        EXPECT_GE(sx, 0);
        EXPECT_GE(sy, 0);
        // Artwork of a fractional size covers the partly covered last pixel too.
        EXPECT_LE(sx + w, std::ceil(sw));
        EXPECT_LE(sy + h, std::ceil(sh));
    }
}

TEST_F(AtlasFiles, FramesDoNotOverlap) {
    const auto& fs = frames();
    for (size_t i = 0; i < fs.size(); ++i)
        for (size_t j = i + 1; j < fs.size(); ++j) {
            int ax = fs[i]["x"], ay = fs[i]["y"], aw = fs[i]["width"], ah = fs[i]["height"];
            int bx = fs[j]["x"], by = fs[j]["y"], bw = fs[j]["width"], bh = fs[j]["height"];
            bool apart = ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay;
            EXPECT_TRUE(apart) << fs[i]["name"] << " overlaps " << fs[j]["name"];
        }
}

TEST_F(AtlasFiles, DoubleResolutionDescriptionDoublesEveryRectangle) {
    ASSERT_EQ(hi_["frames"].size(), frames().size());
    for (size_t i = 0; i < frames().size(); ++i) {
        const auto& b = frames()[i];
        const auto& h = hi_["frames"][i];
        SCOPED_TRACE(b["name"].get<std::string>());
        EXPECT_EQ(h["name"], b["name"]);
        for (const char* key :
             {"x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth", "sourceHeight"})
            EXPECT_DOUBLE_EQ(h[key].get<double>(), 2 * b[key].get<double>()) << key;
    }
}

TEST_F(AtlasFiles, ImagesHaveTheSheetSizes) {
    Image base = loadImage(assetDir() / "images/sprite.png");
    Image hi = loadImage(assetDir() / "images/sprite@2x.png");
    ASSERT_TRUE(base.ok()) << IMG_GetError();
    ASSERT_TRUE(hi.ok()) << IMG_GetError();
    EXPECT_EQ(base.width, 639);
    EXPECT_EQ(base.height, 1021);
    EXPECT_EQ(hi.width, 1278);
    EXPECT_EQ(hi.height, 2042);
    // The default phone's content scale is 3.375: its sprites come from a triple sheet.
    Image x3 = loadImage(assetDir() / "images/sprite@3x.png");
    ASSERT_TRUE(x3.ok()) << IMG_GetError();
    EXPECT_EQ(x3.width, 1917);
    EXPECT_EQ(x3.height, 3063);
}

// The image holds pixels only inside the described rectangles, and every rectangle is
// trimmed: each of its four edges touches drawn pixels at one of the two resolutions.
TEST_F(AtlasFiles, ImagesMatchTheTrimmedRectangles) {
    Image base = loadImage(assetDir() / "images/sprite.png");
    Image hi = loadImage(assetDir() / "images/sprite@2x.png");
    ASSERT_TRUE(base.ok() && hi.ok());
    std::vector<uint8_t> covered(size_t(base.width) * base.height, 0);
    for (const auto& f : frames()) {
        int x = f["x"], y = f["y"], w = f["width"], h = f["height"];
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) covered[size_t(yy) * base.width + xx] = 1;
        auto drawn = [&](int bx, int by) {
            if (base.at(bx, by)[3]) return true;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (hi.at(2 * bx + dx, 2 * by + dy)[3]) return true;
            return false;
        };
        bool left = false, right = false, top = false, bottom = false;
        for (int yy = y; yy < y + h; ++yy) {
            left = left || drawn(x, yy);
            right = right || drawn(x + w - 1, yy);
        }
        for (int xx = x; xx < x + w; ++xx) {
            top = top || drawn(xx, y);
            bottom = bottom || drawn(xx, y + h - 1);
        }
        EXPECT_TRUE(left && right && top && bottom) << f["name"] << " is not trimmed tightly";
    }
    size_t stray = 0;
    for (int yy = 0; yy < base.height; ++yy)
        for (int xx = 0; xx < base.width; ++xx)
            if (!covered[size_t(yy) * base.width + xx] && base.at(xx, yy)[3]) ++stray;
    EXPECT_EQ(stray, 0u) << "pixels drawn outside every frame";
}

// Placement reads a rock by the top edge and width of its artwork, while its body hangs from
// the artwork's centre: so the artwork is as wide as the body and twice as tall as the body
// reaches above the centre.
TEST_F(AtlasFiles, RockArtworkIsSizedFromItsBody) {
    nlohmann::json bodies = readJson(assetDir() / "images/bodies.json");
    ASSERT_FALSE(bodies.is_discarded());
    int rocks = 0;
    for (const auto& f : frames()) {
        std::string name = f["name"];
        if (name.rfind("rock_", 0) != 0 || name.rfind("rock_broken_", 0) == 0) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(bodies.contains(name));
        double minX = 1e9, maxX = -1e9, minY = 1e9;
        for (const auto& fixture : bodies[name]) {
            const auto& s = fixture["shape"];
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                minX = std::min(minX, s[i].get<double>() * 0.25);
                maxX = std::max(maxX, s[i].get<double>() * 0.25);
                minY = std::min(minY, s[i + 1].get<double>() * 0.25);
            }
        }
        EXPECT_NEAR(f["sourceWidth"].get<double>(), maxX - minX, 1e-9);
        EXPECT_NEAR(f["sourceHeight"].get<double>(), -2 * minY, 1e-9);
        ++rocks;
    }
    EXPECT_EQ(rocks, 18);
    EXPECT_NEAR(frames()[indexOf("rock_small_01") - 1]["sourceHeight"].get<double>(), 79.2, 1e-9);
}

// A floating rock shows its sinking twin in the same box: a twin of another size would move
// the rock's top edge, its width on the road and its landing test.
TEST_F(AtlasFiles, EverySinkingTwinHasItsRocksBox) {
    int twins = 0;
    for (const auto& f : frames()) {
        const std::string name = f["name"];
        if (name.rfind("sinking_", 0) != 0) continue;
        SCOPED_TRACE(name);
        const int solid = indexOf(name.substr(8));
        ASSERT_GT(solid, 0);
        EXPECT_EQ(f["sourceWidth"], frames()[solid - 1]["sourceWidth"]);
        EXPECT_EQ(f["sourceHeight"], frames()[solid - 1]["sourceHeight"]);
        ++twins;
    }
    EXPECT_EQ(twins, 18);
}

// Play reads two creature frames' sizes: a spider's thread hangs three of its heights below
// where it is placed, and a bat is given back half its width past the left limit. Their
// pictures may change; these measures may not.
TEST_F(AtlasFiles, CreatureFramesKeepTheSizesPlayReads) {
    for (int i = 1; i <= 4; ++i) {
        char bat[16], spider[16];
        std::snprintf(bat, sizeof bat, "bat_%02d", i);
        std::snprintf(spider, sizeof spider, "spider_%02d", i);
        EXPECT_EQ(frames()[indexOf(bat) - 1]["sourceWidth"].get<double>(), 44.0) << bat;
        EXPECT_EQ(frames()[indexOf(spider) - 1]["sourceHeight"].get<double>(), 16.0) << spider;
    }
}

TEST_F(AtlasFiles, HeroBallFitsThePlayCircle) {
    // The play screen draws a hero at 0.7 over a circle of radius 16: the artwork must leave
    // room for a ball about 46 units across.
    for (int i = 1; i <= 10; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "hero_%02d", i);
        const auto& f = frames()[indexOf(name) - 1];
        SCOPED_TRACE(name);
        EXPECT_GE(f["sourceWidth"].get<double>(), 46.0);
        EXPECT_GE(f["sourceHeight"].get<double>(), 46.0);
        EXPECT_GE(f["width"].get<int>(), 44);
        EXPECT_GE(f["height"].get<int>(), 44);
    }
}

}  // namespace
