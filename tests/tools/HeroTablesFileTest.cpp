// The hero tables as shipped: where each hero's eyes sit (asset/images/eyes.json) and each
// hero's colour (asset/images/colors.json).

#include <gtest/gtest.h>

#include <cmath>

#include "AssetTestSupport.h"

namespace {

using namespace assettest;

struct HeroRow {
    const char* hero;
    const char* eyes;
    double eyesX, eyesY;
    int r, g, b;
};

// The tables of the hero character's design.
const HeroRow kHeroes[] = {
    {"hero_01", "eyes_01", 50.75, 24.75, 26, 255, 236},  {"hero_02", "eyes_02", 33.75, 25.25, 255, 235, 0},
    {"hero_03", "eyes_03", 36, 28.5, 197, 0, 232},       {"hero_04", "eyes_04", 48.5, 42.5, 228, 0, 4},
    {"hero_05", "eyes_05", 27.5, 19.75, 0, 19, 255},     {"hero_06", "eyes_06", 29, 21.75, 0, 236, 255},
    {"hero_07", "eyes_07", 29.75, 25.25, 255, 255, 255}, {"hero_08", "eyes_08", 28.75, 17.5, 255, 235, 0},
    {"hero_09", "eyes_09", 35.75, 18, 167, 0, 255},      {"hero_10", "eyes_10", 41, 30, 244, 121, 0},
};

TEST(HeroTablesFile, EyePositionsAreTheTable) {
    nlohmann::json eyes = readJson(assetDir() / "images/eyes.json");
    ASSERT_FALSE(eyes.is_discarded());
    EXPECT_EQ(eyes.size(), 10u);
    for (const HeroRow& row : kHeroes) {
        SCOPED_TRACE(row.eyes);
        ASSERT_TRUE(eyes.contains(row.eyes));
        EXPECT_EQ(eyes[row.eyes].size(), 2u);
        EXPECT_EQ(eyes[row.eyes]["x"].get<double>(), row.eyesX);
        EXPECT_EQ(eyes[row.eyes]["y"].get<double>(), row.eyesY);
    }
}

TEST(HeroTablesFile, ColoursAreTheTable) {
    nlohmann::json colors = readJson(assetDir() / "images/colors.json");
    ASSERT_FALSE(colors.is_discarded());
    EXPECT_EQ(colors.size(), 10u);
    for (const HeroRow& row : kHeroes) {
        SCOPED_TRACE(row.hero);
        ASSERT_TRUE(colors.contains(row.hero));
        EXPECT_EQ(colors[row.hero].get<std::vector<int>>(), (std::vector<int>{row.r, row.g, row.b}));
    }
}

// The eyes image is laid over the body image with its top-left corner at the table's
// position, so it must lie inside the body's artwork, and its drawn pixels with it.
TEST(HeroTablesFile, EyesLieOnTheirBody) {
    nlohmann::json atlas = readJson(assetDir() / "images/sprite.json");
    ASSERT_FALSE(atlas.is_discarded());
    auto frame = [&](const std::string& name) {
        for (const auto& f : atlas["frames"])
            if (f["name"] == name) return f;
        return nlohmann::json();
    };
    for (const HeroRow& row : kHeroes) {
        SCOPED_TRACE(row.hero);
        nlohmann::json body = frame(row.hero), eyes = frame(row.eyes);
        ASSERT_FALSE(body.is_null());
        ASSERT_FALSE(eyes.is_null());
        EXPECT_LE(row.eyesX + eyes["sourceWidth"].get<double>(), body["sourceWidth"].get<double>());
        EXPECT_LE(row.eyesY + eyes["sourceHeight"].get<double>(), body["sourceHeight"].get<double>());
        // The drawn eyes sit on the ball: within 23 units of the body's centre.
        double cx = body["sourceWidth"].get<double>() / 2, cy = body["sourceHeight"].get<double>() / 2;
        double ex0 = row.eyesX + eyes["sourceX"].get<double>(),
               ey0 = row.eyesY + eyes["sourceY"].get<double>();
        double ex1 = ex0 + eyes["width"].get<double>(), ey1 = ey0 + eyes["height"].get<double>();
        for (double x : {ex0, ex1})
            for (double y : {ey0, ey1})
                EXPECT_LT(std::hypot(x - cx, y - cy), 23.0) << "corner " << x << "," << y;
    }
}

}  // namespace
