/*
 * Renders a scroll view with oversized content to a PNG and probes pixels on both sides of the
 * view's edges. Both tests run the same scene through drawClipped, once with the default renderer
 * and once with SDL's software one. The fixture selects the offscreen video driver before either
 * opens its video.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Runtime.h"
#include "engine/ScrollView.h"
#include "engine/Shapes.h"
#include "engine/sdl/SdlVideo.h"
#include "PngReadBack.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Display;

namespace {

using testing_support::Png;

// A scroll view 100 units square at (110, 234) over a blue screen, holding a red bar three
// times its width; a second red bar stands outside any clip, to show the clip comes off again.
void drawClipped(const std::string& name) {
    Display d = Display::letterBox(360, 640, 320, 569);
    std::string error;
    auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
    ASSERT_TRUE(video) << error;
    engine::Stage stage;
    stage.background = Color{0.1f, 0.2f, 0.8f, 1.f};
    auto* sv = stage.add(std::make_unique<engine::ScrollView>(100.f, 100.f));
    sv->setPosition(110.f, 234.f);
    auto* bar = sv->content().add(std::make_unique<engine::Rect>(300.f, 20.f));
    bar->fill = engine::Paint::solid(Color{1.f, 0.f, 0.f, 1.f});
    bar->setPosition(50.f, 50.f);  // from x = 10 to 310 on screen, if nothing clipped it
    auto* free = stage.add(std::make_unique<engine::Rect>(20.f, 20.f));
    free->fill = engine::Paint::solid(Color{1.f, 0.f, 0.f, 1.f});
    free->setPosition(30.f, 500.f);

    // A directory per name keeps one renderer's screenshot from being read as the other's.
    fs::path dir = fs::path(testing::TempDir()) / ("umbrawood_clip_" + name);
    fs::create_directories(dir);
    std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(video->screenshot(stage, file, error)) << error;
    Png s;
    ASSERT_TRUE(s.load(file));
    // Shifts by the screen origin, then scales to device pixels; the cast drops the fraction.
    auto px = [&](float cx) { return static_cast<int>((cx - d.screenOriginX) * d.scale); };
    auto py = [&](float cy) { return static_cast<int>((cy - d.screenOriginY) * d.scale); };
    EXPECT_TRUE(s.red(px(160.f), py(284.f))) << "inside the view";
    EXPECT_TRUE(s.red(px(113.f), py(284.f))) << "just inside its left edge";
    // Unclipped, the bar would cover both x = 106 and x = 260, so only the clip to 110..210 keeps
    // these two pixels from being red.
    EXPECT_FALSE(s.red(px(106.f), py(284.f))) << "just outside its left edge";
    EXPECT_FALSE(s.red(px(260.f), py(284.f))) << "far right of it";
    EXPECT_TRUE(s.red(px(30.f), py(500.f))) << "drawn after the view, unclipped";
}

struct SdlClip : testing::Test {
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    // Drops the software test's choice, which would otherwise carry over to later tests in the
    // same process.
    void TearDown() override { unsetenv("SDL_RENDER_DRIVER"); }
};

}  // namespace

TEST_F(SdlClip, AScrollViewShowsItsContentOnlyInsideItsBox) { drawClipped("default"); }

TEST_F(SdlClip, TheSoftwareRendererClipsAsWell) {
    // Must come before drawClipped, since SDL reads the variable when the renderer is created.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    drawClipped("software");
}
