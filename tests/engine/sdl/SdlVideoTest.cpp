#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../AllocationCounter.h"
#include "engine/Canvas.h"
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlTextMetrics.h"
#include "engine/sdl/SdlVideo.h"
#include "PngReadBack.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Display;

namespace {

// Emptying the directory first means that a screenshot left by an earlier run cannot stand in for
// one that was not written. The name must differ between tests that need their own files.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(testing::TempDir()) / ("umbrawood_sdl_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

using testing_support::Png;

// Expects a pixel within tol of an rgb colour (0..255), which blending errors miss by far more.
void expectNear(const Png& png, int x, int y, int r, int g, int b, int tol, const char* what) {
    SCOPED_TRACE(std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(png.at(x, y, 0), r, tol);
    EXPECT_NEAR(png.at(x, y, 1), g, tol);
    EXPECT_NEAR(png.at(x, y, 2), b, tol);
}

// The position is the rectangle's centre: 160 with a width of 100 covers 110 to 210. The stage
// owns the rectangle, so the returned pointer is good only as long as the stage keeps it.
engine::Rect* addRect(engine::Stage& stage, float x, float y, float w, float h, Color c,
                      engine::BlendMode mode = engine::BlendMode::Normal) {
    auto* r = stage.add(std::make_unique<engine::Rect>(w, h));
    r->fill = engine::Paint::solid(c);
    r->blendMode = mode;
    r->setPosition(x, y);
    return r;
}

// Pixel of a content point on the 360 × 640 device below.
int px(const Display& d, float cx) { return static_cast<int>((cx - d.screenOriginX) * d.scale); }
int py(const Display& d, float cy) { return static_cast<int>((cy - d.screenOriginY) * d.scale); }

// The yellow pixels of a screenshot inside a text's box.
int yellowPixels(const Png& png, const Display& d, const engine::Text& t) {
    int n = 0;
    for (int y = py(d, t.y - t.height() / 2); y < py(d, t.y + t.height() / 2); ++y)
        for (int x = px(d, t.x - t.width() / 2); x < px(d, t.x + t.width() / 2); ++x)
            if (png.at(x, y, 0) > 200 && png.at(x, y, 1) > 200 && png.at(x, y, 2) < 100) ++n;
    return n;
}

class SdlVideoTest : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    // Undoes the software choice that a test may have made, so that the next test gets the default
    // renderer again, even if an assertion ended the test early.
    void TearDown() override { unsetenv("SDL_RENDER_DRIVER"); }

    // Draws a scene of known colours headless and checks the screenshot coarsely.
    void checkScreenshot(const std::string& name) {
        Display d = Display::letterBox(360, 640, 320, 569);
        std::string error;
        auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
        ASSERT_TRUE(video) << error;

        engine::Stage stage;
        stage.background = Color{0.1f, 0.2f, 0.8f, 1.f};                         // (26, 51, 204)
        addRect(stage, 160.f, 284.5f, 100.f, 100.f, Color{1.f, 0.f, 0.f, 1.f});  // content 110..210
        addRect(stage, 60.f, 100.f, 60.f, 60.f, Color{1.f, 1.f, 1.f, 0.5f});
        addRect(stage, 260.f, 100.f, 60.f, 60.f, Color{0.f, 0.5f, 0.f, 1.f}, engine::BlendMode::Add);
        addRect(stage, 60.f, 470.f, 60.f, 60.f, Color{0.5f, 0.5f, 0.5f, 1.f}, engine::BlendMode::Multiply);
        auto* label = stage.add(std::make_unique<engine::Text>("WWWW", engine::TextStyle{"", 30.f}));
        label->fill = Color{1.f, 1.f, 0.f, 1.f};
        label->setPosition(200.f, 420.f);

        fs::path shot = freshDir(name) / "shot.png";
        ASSERT_TRUE(video->screenshot(stage, shot.string(), error)) << error;
        EXPECT_FALSE(video->rendererName().empty());

        Png png;
        ASSERT_TRUE(png.load(shot.string()));
        ASSERT_EQ(png.w, 360);
        ASSERT_EQ(png.h, 640);
        expectNear(png, 180, 320, 255, 0, 0, 20, "red rect centre");
        // Just inside and just outside the red rect's edges: the content scale is applied.
        expectNear(png, px(d, 114.f), py(d, 284.5f), 255, 0, 0, 20, "red rect left edge");
        // The rectangle spans x 110 to 210 and y 234.5 to 334.5, so this point is 4 units from the
        // right edge and 5.5 from the top, while the next one is 6 units past the right edge.
        expectNear(png, px(d, 206.f), py(d, 240.f), 255, 0, 0, 20, "red rect top right");
        expectNear(png, px(d, 216.f), py(d, 284.5f), 26, 51, 204, 20, "right of the red rect");
        expectNear(png, 2, 2, 26, 51, 204, 20, "top-left corner");
        expectNear(png, 357, 637, 26, 51, 204, 20, "bottom-right corner");
        // Half-transparent white over the background: alpha applied once, not twice or never.
        expectNear(png, px(d, 60.f), py(d, 100.f), 140, 153, 229, 20, "half-transparent white");
        // Adding leaves red and blue as they were and raises green from 51 by about 128 to 178.
        expectNear(png, px(d, 260.f), py(d, 100.f), 26, 178, 204, 20, "added green");
        // Multiplying by 0.5 halves each channel of (26, 51, 204).
        expectNear(png, px(d, 60.f), py(d, 470.f), 13, 26, 102, 20, "multiplied grey");

        // The text is drawn, tinted yellow: some of its box is bright red and green, never blue.
        ASSERT_GT(label->width(), 40.f);
        // The upper limit also keeps the pixel loop below inside the image: the box is centred on
        // x = 200, so a width under 200 ends before content x = 300, short of the 320 of the
        // screen.
        ASSERT_LT(label->width(), 200.f);
        int bright = 0;
        for (int y = py(d, 420.f - label->height() / 2); y < py(d, 420.f + label->height() / 2); ++y)
            for (int x = px(d, 200.f - label->width() / 2); x < px(d, 200.f + label->width() / 2); ++x)
                if (png.at(x, y, 0) > 200 && png.at(x, y, 1) > 200 && png.at(x, y, 2) < 100) ++bright;
        // A count rather than fixed points, because the exact glyph shapes depend on the font and
        // the renderer. Smoothed edge pixels mostly miss the thresholds and are not needed.
        EXPECT_GT(bright, 100);
    }
};

TEST_F(SdlVideoTest, HeadlessScreenshotIsTheDeviceScreen) { checkScreenshot("default"); }

// A screen's opaque backdrop over the whole screen is the fill behind everything, not a second
// layer over the stage's colour; what is drawn over it blends with it. A number drawn from
// cached digits measures as the same text drawn whole and shows its digits.
TEST_F(SdlVideoTest, AWholeScreenBackdropIsTheFillAndNumbersDrawFromCachedDigits) {
    Display d = Display::letterBox(360, 640, 320, 569);
    std::string error;
    auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
    ASSERT_TRUE(video) << error;

    engine::Stage stage;
    stage.background = Color{0.1f, 0.2f, 0.8f, 1.f};
    addRect(stage, 160.f, 284.5f, 320.f, 569.f, Color{0.f, 0.5f, 0.f, 1.f});  // (0, 128, 0)
    addRect(stage, 60.f, 100.f, 60.f, 60.f, Color{1.f, 1.f, 1.f, 0.5f});
    engine::TextStyle whole{"", 40.f};
    engine::TextStyle digits = whole;
    digits.cachedGlyphs = engine::TextStyle::kDigits;
    auto* plain = stage.add(std::make_unique<engine::Text>("1234", whole));
    auto* cached = stage.add(std::make_unique<engine::Text>("1234", digits));
    for (auto* t : {plain, cached}) t->fill = Color{1.f, 1.f, 0.f, 1.f};
    plain->setPosition(160.f, 250.f);
    cached->setPosition(160.f, 350.f);
    EXPECT_NEAR(cached->width(), plain->width(), 1.f);
    EXPECT_NEAR(cached->height(), plain->height(), 1.f);
    cached->setText("0");  // and back: the glyphs are kept, the width follows the digits
    const float zero = cached->width();
    cached->setText("1234");
    EXPECT_GT(cached->width(), zero * 3.f);

    fs::path shot = freshDir("backdrop") / "shot.png";
    ASSERT_TRUE(video->screenshot(stage, shot.string(), error)) << error;
    Png png;
    ASSERT_TRUE(png.load(shot.string()));
    expectNear(png, 2, 2, 0, 128, 0, 20, "top-left corner");
    expectNear(png, 357, 637, 0, 128, 0, 20, "bottom-right corner");
    expectNear(png, px(d, 60.f), py(d, 100.f), 128, 191, 128, 20, "half-transparent white over the backdrop");
    auto yellow = [&](const engine::Text* t) { return yellowPixels(png, d, *t); };
    const int wholeYellow = yellow(plain), cachedYellow = yellow(cached);
    EXPECT_GT(wholeYellow, 100);
    EXPECT_NEAR(cachedYellow, wholeYellow, wholeYellow / 5);
}

// A window's first frame is shown before the room for a busy frame's draw commands is made;
// made after it, a frame of far more draws than any before it allocates nothing. (The GL
// driver's own allocations in presenting are not counted: see the steady-play test.)
TEST_F(SdlVideoTest, AWindowsDrawRoomIsMadeAfterItsFirstFrameAndBusyFramesThenAllocateNothing) {
    Display d = Display::letterBox(360, 640, 320, 569);
    std::string error;
    auto video = engine::sdl::SdlVideo::open(d, false, "test", error);
    ASSERT_TRUE(video) << error;
    engine::Stage stage;
    stage.background = Color{0.1f, 0.1f, 0.1f, 1.f};
    addRect(stage, 160.f, 284.f, 100.f, 100.f, Color{1.f, 0.f, 0.f, 1.f});
    video->present(stage);
    video->primeCommandQueue();
    for (int i = 0; i < 200; ++i)
        addRect(stage, static_cast<float>(i % 300), static_cast<float>(i / 3), 8.f, 8.f, Color{0.f, 1.f, 0.f, 0.5f});
    alloc_counter::arm(true);
    video->present(stage);
    EXPECT_EQ(alloc_counter::disarm(), 0u);
}

// A window's game controllers start when asked (after its first frame), not with the video,
// and stop with it; a headless video never starts them.
TEST_F(SdlVideoTest, AWindowsControllersStartWhenAskedAndStopWithTheVideo) {
    Display d = Display::letterBox(360, 640, 320, 569);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::string error;
        auto video = engine::sdl::SdlVideo::open(d, headless, "test", error);
        ASSERT_TRUE(video) << error;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
        video->startControllers();
        video->startControllers();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0, !headless);
        video.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "started twice, stopped once";
    }
}

// A label of cached glyphs that stays hidden until play changes it ("Level 1", then "Level 12")
// measures as the same text drawn whole, and changing and first drawing it renders and
// allocates nothing: its glyphs were made with the frame after they were measured.
TEST_F(SdlVideoTest, AHiddenLabelOfCachedGlyphsChangesAndShowsWithoutAllocating) {
    Display d = Display::letterBox(360, 640, 320, 569);
    std::string error;
    auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
    ASSERT_TRUE(video) << error;
    engine::Stage stage;
    engine::TextStyle whole{"", 30.f};
    whole.align = engine::TextStyle::Align::Center;
    engine::TextStyle glyphs = whole;
    glyphs.cachedGlyphs = "Level 0123456789";
    glyphs.wrapWidth = 200.f;
    auto* plain = stage.add(std::make_unique<engine::Text>("Level 12", whole));
    auto* label = stage.add(std::make_unique<engine::Text>("Level 1", glyphs));
    label->balanceLines(200.f);
    label->isVisible = false;
    plain->setPosition(160.f, 200.f);
    label->setPosition(160.f, 300.f);
    ASSERT_TRUE(video->drawOffscreen(stage, error)) << error;

    alloc_counter::arm(true);
    label->setText("Level 12");
    label->balanceLines(200.f);
    label->isVisible = true;
    const bool drawn = video->drawOffscreen(stage, error);
    EXPECT_EQ(alloc_counter::disarm(), 0u);
    ASSERT_TRUE(drawn) << error;
    EXPECT_NEAR(label->width(), plain->width(), plain->width() * 0.05f);
    EXPECT_NEAR(label->height(), plain->height(), 1.f);
    // Too wide for its wrap, a run of glyphs is laid out whole, on its lines.
    label->setText("Level 1111111111");
    label->balanceLines(100.f);
    EXPECT_GT(label->height(), plain->height() * 1.5f);

    // And it shows its letters where the whole text shows them.
    fs::path shot = freshDir("glyph-label") / "shot.png";
    label->setText("Level 12");
    label->balanceLines(200.f);
    for (auto* t : {plain, label}) t->fill = Color{1.f, 1.f, 0.f, 1.f};
    ASSERT_TRUE(video->screenshot(stage, shot.string(), error)) << error;
    Png png;
    ASSERT_TRUE(png.load(shot.string()));
    auto yellow = [&](const engine::Text* t) { return yellowPixels(png, d, *t); };
    const int wholeYellow = yellow(plain), glyphYellow = yellow(label);
    EXPECT_GT(wholeYellow, 100);
    EXPECT_NEAR(glyphYellow, wholeYellow, wholeYellow / 5);
}

// Without custom blend modes the canvas falls back to straight alpha; the scene still looks right.
TEST_F(SdlVideoTest, SoftwareRendererFallsBackAndStillDraws) {
    // The variable must be set before checkScreenshot opens the video, because SDL reads it when
    // it creates the renderer. TearDown clears it.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    checkScreenshot("software");
}

TEST_F(SdlVideoTest, ImagesPreferTheDisplaySuffixAndFallBackToTheBaseFile) {
    fs::path res = freshDir("resources");
    fs::create_directories(res / "asset/images");
    // Writes an 8 by 8 image of one colour, with 3 bytes a pixel and so 24 bytes a row. The
    // directory must already exist. A failed assertion here leaves only the lambda, and the test
    // itself runs on.
    auto writeSolid = [&](const std::string& rel, unsigned char r, unsigned char g, unsigned char b) {
        std::vector<unsigned char> px(8 * 8 * 3);
        for (size_t i = 0; i < px.size(); i += 3) px[i] = r, px[i + 1] = g, px[i + 2] = b;
        ASSERT_TRUE(stbi_write_png((res / rel).string().c_str(), 8, 8, 3, px.data(), 8 * 3));
    };
    // The colour tells which file was loaded: red would mean that the base file won over its @2x
    // copy, green that the copy was found, and blue that the fallback worked.
    writeSolid("asset/images/both.png", 255, 0, 0);
    writeSolid("asset/images/both@2x.png", 0, 255, 0);
    writeSolid("asset/images/base.png", 0, 0, 255);
    // Put back for the tests that follow, however this one ends.
    struct ResourceDirGuard {
        // The old directory is read when the guard is built, so the guard has to stand before
        // setResourceDir. Being declared before the video and the stage, it is also destroyed
        // after them.
        std::string old = engine::Files::resourceDir();
        ~ResourceDirGuard() { engine::Files::setResourceDir(old); }
    } guard;
    engine::Files::setResourceDir(res.string());

    Display d = Display::letterBox(360, 640, 320, 569, {{"@2x", 1.f}});
    // The scale of about 1.125 is above the 1.0 listed for "@2x". Without this suffix in force,
    // the expectations on the images would say nothing about the preference.
    ASSERT_EQ(d.imageSuffix(), "@2x");
    std::string error;
    auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
    ASSERT_TRUE(video) << error;
    engine::Stage stage;
    stage.background = Color{0.f, 0.f, 0.f, 1.f};
    stage.add(std::make_unique<engine::Image>("asset/images/both.png", 100.f, 100.f))
        ->setPosition(80.f, 200.f);
    stage.add(std::make_unique<engine::Image>("asset/images/base.png", 100.f, 100.f))
        ->setPosition(240.f, 200.f);
    stage.add(std::make_unique<engine::Image>("asset/images/missing.png", 100.f, 100.f))
        ->setPosition(160.f, 400.f);
    fs::path shot = freshDir("images") / "shot.png";
    ASSERT_TRUE(video->screenshot(stage, shot.string(), error)) << error;

    Png png;
    ASSERT_TRUE(png.load(shot.string()));
    expectNear(png, px(d, 80.f), py(d, 200.f), 0, 255, 0, 20, "the @2x copy");
    expectNear(png, px(d, 240.f), py(d, 200.f), 0, 0, 255, 20, "the base file, no @2x copy");
    // The stage is black here, so an untouched pixel reads (0, 0, 0); a placeholder in another
    // colour would show.
    expectNear(png, px(d, 160.f), py(d, 400.f), 0, 0, 0, 20, "a missing image draws nothing");
}

TEST_F(SdlVideoTest, TextMetricsAreInstalledWhileOpenAndMeasureRealText) {
    Display d = Display::letterBox(360, 640, 320, 569);
    std::string error;
    auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
    ASSERT_TRUE(video) << error;
    engine::TextMetrics* m = engine::TextMetrics::installed();
    ASSERT_NE(m, nullptr);

    engine::TextStyle style{"", 20.f};
    float shortW = 0, shortH = 0, longW = 0, longH = 0;
    m->measure("Jump", style, shortW, shortH);
    m->measure("Jump over the saws", style, longW, longH);
    EXPECT_GT(shortW, 20.f);
    // Widths are held to loose ratios rather than exact numbers, which depend on the font in use.
    EXPECT_GT(longW, shortW * 2.f);
    EXPECT_NEAR(longH, shortH, 1.f);
    EXPECT_GT(shortH, 15.f);
    EXPECT_LT(shortH, 40.f);

    float twoW = 0, twoH = 0;
    m->measure("Jump\nJump", style, twoW, twoH);
    EXPECT_NEAR(twoW, shortW, 1.f);
    // Two lines need only exceed 1.8 times the height of one, which allows for line spacing that
    // is not exactly the height of a single line.
    EXPECT_GT(twoH, shortH * 1.8f);

    engine::TextStyle wrapped = style;
    wrapped.wrapWidth = 80.f;
    float wrapW = 0, wrapH = 0;
    m->measure("Jump over the saws", wrapped, wrapW, wrapH);
    // The extra half unit allows for rounding to whole pixels. At more than 1.8 times the height
    // of a single line, the text must really have been broken.
    EXPECT_LE(wrapW, 80.5f);
    EXPECT_GT(wrapH, longH * 1.8f);

    // Twice the size measures about twice as large.
    engine::TextStyle big = style;
    big.size = 40.f;
    float bigW = 0, bigH = 0;
    m->measure("Jump over the saws", big, bigW, bigH);
    // The ratio is only near 2, as glyph widths are rounded and hinted separately at each size.
    EXPECT_NEAR(bigW / longW, 2.f, 0.2f);

    // A font that does not open measures as the default font.
    engine::TextStyle broken = style;
    broken.font = "/nonexistent/Nothing.ttf";
    float brokenW = 0, brokenH = 0;
    m->measure("Jump over the saws", broken, brokenW, brokenH);
    // Exact equality is intended: both calls must end up with the same font at the same size, so
    // there is no rounding to allow for.
    EXPECT_EQ(brokenW, longW);
    EXPECT_EQ(brokenH, longH);

    video.reset();
    // From here on m is only compared, not called through, because the metrics are tied to the
    // open video.
    EXPECT_NE(engine::TextMetrics::installed(), m);
}

// Window events to runtime input, without a window: letter-boxing, ids and key names.
class SdlInputTest : public testing::Test {
protected:
    struct Touch {
        engine::TouchPhase phase;
        float x, y;
        int id;
    };
    void SetUp() override {
        // SDL's touch bookkeeping lives in its video subsystem.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        rt = std::make_unique<engine::Runtime>();
        rt->touch().addGlobalListener([this](engine::TouchEvent& e) {
            touches.push_back({e.phase, e.x, e.y, e.id});
            return true;
        });
        rt->addKeyListener([this](const engine::KeyEvent& e) {
            keys.push_back(e.keyName + " " + engine::keyPhaseName(e.phase));
            return true;
        });
    }
    void TearDown() override { SDL_Quit(); }
    void frame() { rt->frame(++frames * 16.0); }

    // SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made from a finger; the default of 0
    // stands for a real mouse. Unset fields are zero.
    static SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // For a size change, a and b are the new width and height; the focus and minimise events leave
    // them at 0.
    static SDL_Event window(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }

    Display d = Display::letterBox(360, 640, 320, 569);
    std::unique_ptr<engine::Runtime> rt;
    std::vector<Touch> touches;
    std::vector<std::string> keys;
    long frames = 0;
};

TEST_F(SdlInputTest, MouseBecomesOneTouchThroughTheLetterBoxEvenAfterAResize) {
    engine::sdl::SdlInput in(d);
    in.setWindowSize(180, 320);           // half the device
    in.handle(mouseMotion(10, 10), *rt);  // not held: no touch
    // The middle of the half-size window, (90, 160), is (180, 320) on the device and so (160,
    // 284.5) in content units.
    in.handle(mouseButton(true, 90, 160), *rt);
    in.handle(mouseButton(true, 90, 160, SDL_TOUCH_MOUSEID), *rt);  // SDL's echo of a finger
    in.handle(mouseMotion(45, 80), *rt);
    // Motion echoed from a finger must not move the held mouse either; if it did, a fourth touch
    // would be recorded.
    in.handle(mouseMotion(1, 1, SDL_TOUCH_MOUSEID), *rt);
    in.handle(mouseButton(false, 45, 80), *rt);
    in.handle(mouseMotion(30, 30), *rt);  // released: no touch
    frame();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    EXPECT_NEAR(touches[0].x, 160.f, 0.5f);
    EXPECT_NEAR(touches[0].y, 284.5f, 0.5f);
    EXPECT_EQ(touches[1].phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(touches[1].x, 80.f, 0.5f);
    EXPECT_EQ(touches[2].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(touches[2].id, 0);

    // A window twice as wide as the phone: black bars left and right, touches still exact.
    EXPECT_EQ(in.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 640), *rt),
              engine::sdl::SdlInput::Action::None);
    touches.clear();
    in.handle(mouseButton(true, 360, 320), *rt);
    in.handle(mouseButton(false, 180, 0), *rt);
    frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[0].x, 160.f, 0.5f);
    EXPECT_NEAR(touches[0].y, 284.5f, 0.5f);
    EXPECT_NEAR(touches[1].x, d.screenOriginX, 0.5f);
    EXPECT_NEAR(touches[1].y, d.screenOriginY, 0.5f);
}

TEST_F(SdlInputTest, FingersSpaceAndKeys) {
    engine::sdl::SdlInput in(d);
    in.setWindowSize(360, 640);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Finger 2 arrives as touch 3: the ids are shifted by one, which keeps finger 0 apart from the
    // mouse, whose touch has id 0.
    f.tfinger.fingerId = 2;
    // SDL gives finger positions as fractions of the window, so 0.25 is a quarter of the visible
    // content width, about x = 80.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    in.handle(f, *rt);
    frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].id, 3);
    EXPECT_NEAR(touches[0].x, d.screenOriginX + d.actualContentWidth / 4.f, 0.5f);
    EXPECT_NEAR(touches[0].y, 284.5f, 0.5f);
    // Space is a key like the others; the game makes it the finger.
    in.handle(key(true, SDLK_SPACE), *rt);
    // A held key is reported by SDL again and again with the repeat flag; only the first press may
    // reach the runtime, or one press would count as many.
    in.handle(key(true, SDLK_SPACE, true), *rt);  // repeat
    in.handle(key(false, SDLK_SPACE), *rt);
    frame();
    EXPECT_EQ(keys, (std::vector<std::string>{"space down", "space up"}));
    keys.clear();

    in.handle(key(true, SDLK_ESCAPE), *rt);
    in.handle(key(false, SDLK_ESCAPE), *rt);
    in.handle(key(true, SDLK_AC_BACK), *rt);
    in.handle(key(true, SDLK_a), *rt);
    in.handle(key(true, SDLK_a, true), *rt);
    in.handle(key(false, SDLK_LEFT), *rt);
    // F11 is answered with an action for the caller and only on the press. It also stays out of
    // the key list checked below, so the game does not see it.
    EXPECT_EQ(in.handle(key(true, SDLK_F11), *rt), engine::sdl::SdlInput::Action::ToggleFullscreen);
    EXPECT_EQ(in.handle(key(false, SDLK_F11), *rt), engine::sdl::SdlInput::Action::None);
    frame();
    // Escape and the Android back key share the name "back", and the repeat of "a" is missing. The
    // list also shows that a release is passed on without a press before it, as with "left up".
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up", "back down", "a down", "left up"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(in.handle(quit, *rt), engine::sdl::SdlInput::Action::Quit);
}

TEST_F(SdlInputTest, ControllerButtonsAreTheArrowsBackAndTheirOwnKeys) {
    engine::sdl::SdlInput in(d);
    in.setWindowSize(360, 640);
    struct Case {
        SDL_GameControllerButton button;
        const char* key;
    };
    // Button A gets a name of its own, so it cannot be mistaken for the letter "a" on the
    // keyboard, while B shares "back" with Escape.
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_DPAD_UP, "up"}, Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"}, Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
                          Case{SDL_CONTROLLER_BUTTON_A, "gamepad a"}, Case{SDL_CONTROLLER_BUTTON_B, "back"},
                          Case{SDL_CONTROLLER_BUTTON_START, "gamepad start"},
                          Case{SDL_CONTROLLER_BUTTON_X, "gamepad x"}}) {
        SCOPED_TRACE(c.key);
        keys.clear();
        // Press and release are both handed over before the one frame, which has to deliver the
        // two in that order.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = static_cast<Uint8>(c.button);
            in.handle(e, *rt);
        }
        frame();
        EXPECT_EQ(keys, (std::vector<std::string>{std::string(c.key) + " down", std::string(c.key) + " up"}));
    }
    // A controller that goes away unknown, or one SDL cannot open, changes nothing.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal, which is the instance id of a joystick; for an arrival, as with the 99 below,
    // it is a device index. Neither number belongs to a controller opened here.
    gone.cdevice.which = 42;
    in.handle(gone, *rt);
    SDL_Event bogus{};
    bogus.type = SDL_CONTROLLERDEVICEADDED;
    bogus.cdevice.which = 99;
    in.handle(bogus, *rt);
    EXPECT_EQ(in.controllers(), 0);
}

TEST_F(SdlInputTest, FocusAndMinimisingSuspendAndResume) {
    engine::sdl::SdlInput in(d);
    in.setWindowSize(360, 640);
    in.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), *rt);
    EXPECT_TRUE(rt->suspended());
    in.handle(window(SDL_WINDOWEVENT_MINIMIZED), *rt);
    EXPECT_TRUE(rt->suspended());
    // One restore ends the suspension although two events asked for it, so suspending is a state
    // and not a count. A window that loses focus and is then minimised would otherwise stay
    // suspended.
    in.handle(window(SDL_WINDOWEVENT_RESTORED), *rt);
    EXPECT_FALSE(rt->suspended());
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    in.handle(bg, *rt);
    EXPECT_TRUE(rt->suspended());
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    in.handle(bg, *rt);
    EXPECT_FALSE(rt->suspended());
}

TEST_F(SdlInputTest, TheClickThatFocusesTheWindowNeverReachesTheGame) {
    engine::sdl::SdlInput in(d);
    in.setWindowSize(360, 640);
    // Stamps a copy of the event with a time in milliseconds. The timestamp is in the part common
    // to SDL's events, so one helper serves for window and mouse events alike.
    auto at = [](SDL_Event e, Uint32 ms) {
        e.common.timestamp = ms;
        return e;
    };
    in.handle(at(window(SDL_WINDOWEVENT_FOCUS_LOST), 500), *rt);
    in.handle(at(window(SDL_WINDOWEVENT_FOCUS_GAINED), 1000), *rt);
    EXPECT_FALSE(rt->suspended());
    // This press comes 10 ms after the focus at 1000. Its motion and release must be dropped along
    // with it, or the game would get a touch that moves and ends without having begun.
    in.handle(at(mouseButton(true, 180, 320), 1010), *rt);   // the focusing click
    in.handle(at(mouseMotion(150, 300), 1040), *rt);
    in.handle(at(mouseButton(false, 150, 300), 1080), *rt);  // and its release
    frame();
    EXPECT_TRUE(touches.empty());
    in.handle(at(mouseButton(true, 180, 320), 1300), *rt);  // the player's own tap
    in.handle(at(mouseButton(false, 180, 320), 1360), *rt);
    frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(touches[1].phase, engine::TouchPhase::Ended);

    // Focus that came back by the keyboard: a click a while later is a tap.
    touches.clear();
    in.handle(at(window(SDL_WINDOWEVENT_FOCUS_LOST), 2000), *rt);
    in.handle(at(window(SDL_WINDOWEVENT_FOCUS_GAINED), 3000), *rt);
    // The press is 100 ms past the limit for a focusing click, and with no release sent just one
    // touch is expected.
    in.handle(at(mouseButton(true, 180, 320), 3000 + engine::sdl::SdlInput::kFocusClickMs + 100), *rt);
    frame();
    EXPECT_EQ(touches.size(), 1u);
}

}  // namespace

// Texts are measured and drawn at one pixel size, so a texture fills its measured box without
// being squeezed: where a wrapped text breaks into lines at 1 pixel a unit is not where it
// breaks at the device's scale, a box measured at one size and drawn at the other distorts.
TEST(SdlText, TheDrawnTextureIsTheMeasuredBoxAtTheDevicesScale) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The small target exists only because the software renderer needs a surface. The test
        // looks at texture sizes and never at pixels drawn to it.
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        engine::sdl::FontCache fonts;
        const std::string about =
            "Fonts: Decrepit and Plasdrip by their makers; Kaushan Script under the SIL Open Font "
            "License 1.1. Made with SDL, Box2D, SQLite and nlohmann/json";
        // The cases cover wrapped and unwrapped text, an explicit line break, a fractional font
        // size and fractional scales. A wrap width of 260 at a scale of 3.375 comes to 877.5
        // pixels, so rounding matters.
        struct Case {
            float scale;
            engine::TextStyle style;
            std::string text;
        } cases[] = {
            {3.375f, {"", 13.f, 260.f, engine::TextStyle::Align::Center}, about},
            {4.267f, {"", 13.f, 300.f, engine::TextStyle::Align::Center}, about},
            {1.125f, {"", 13.f, 260.f, engine::TextStyle::Align::Left}, about},
            {3.375f, {"", 50.f, 0.f, engine::TextStyle::Align::Center}, "SETTINGS"},
            {4.267f, {"", 18.7f, 0.f, engine::TextStyle::Align::Left}, "Hero movement color\nsecond line"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.substr(0, 12) + " at " + std::to_string(c.scale));
            // Metrics and canvas share the font cache and get the same scale. The canvas is local
            // to the round, so it is gone before the renderer is destroyed.
            engine::sdl::SdlTextMetrics metrics(fonts, c.scale);
            engine::sdl::SdlCanvas canvas(renderer, fonts, {""});
            canvas.setTextScale(c.scale);
            float w = 0, h = 0;
            metrics.measure(c.text, c.style, w, h);
            const engine::Texture* tex = canvas.textTexture(&c, 1, c.text, c.style);
            ASSERT_NE(tex, nullptr);
            // The box is in content units and the texture in pixels, so a box 100 units wide at
            // 3.375 needs a texture within half a pixel of 337.5.
            EXPECT_NEAR(tex->pixelWidth, w * c.scale, 0.5f);
            EXPECT_NEAR(tex->pixelHeight, h * c.scale, 0.5f);
            if (c.style.wrapWidth > 0.f) {
                EXPECT_LE(w, c.style.wrapWidth + 0.5f);
            }
        }
        // Order matters: the fonts are closed before TTF_Quit, and the surface is freed only after
        // the renderer that draws on it. The enclosing block ends the cache's life before SDL_ttf
        // shuts down.
        fonts.clear();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlVideoTest, TheInstalledMetricsMeasureAtTheDevicesScale) {
    // The first device is limited by its width, 1080 / 320 = 3.375 against 4, and the second by
    // its height, 2048 / 480 = 4.267 against 4.8, so both sides get to set the scale.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        Display d = Display::letterBox(w, h, 320, 480);
        std::string error;
        auto video = engine::sdl::SdlVideo::open(d, true, "test", error);
        ASSERT_TRUE(video) << error;
        // Only the SDL metrics have a scale to ask for. The video closes at the end of each round,
        // so the second round sees newly installed metrics.
        auto* m = dynamic_cast<engine::sdl::SdlTextMetrics*>(engine::TextMetrics::installed());
        ASSERT_NE(m, nullptr);
        EXPECT_FLOAT_EQ(m->scale(), d.scale);
    }
}

// A wrap that leaves the last word alone on its line is narrowed until the lines are even:
// as many lines, each about half the text.
TEST_F(SdlVideoTest, BalancedLinesLeaveNoWordAloneOnTheLastLine) {
    std::string error;
    auto video = engine::sdl::SdlVideo::open(Display::letterBox(1080, 1920, 320, 480), true, "test", error);
    ASSERT_TRUE(video) << error;
    const std::string head = "Made for Umbrawood with our own sound", text = head + " generator";
    engine::TextStyle one{"", 15.f, 0.f, engine::TextStyle::Align::Center};
    const float headWidth = engine::Text(head, one).width(), fullWidth = engine::Text(text, one).width();
    ASSERT_LT(headWidth, fullWidth);
    // Wide enough for all but the last word: two lines, the second "generator" alone.
    engine::TextStyle wrapped = one;
    // The 2 units of slack keep rounding from pushing "sound" to the second line too, while "
    // generator" still does not fit.
    wrapped.wrapWidth = headWidth + 2.f;
    engine::Text t(text, wrapped);
    const float twoLines = t.height();
    ASSERT_GT(twoLines, engine::Text(text, one).height() * 1.5f);
    t.balanceLines(wrapped.wrapWidth);
    // Narrowing must not add a line, so the height has to stay what it was before balancing.
    EXPECT_FLOAT_EQ(t.height(), twoLines) << "still two lines";
    EXPECT_LT(t.width(), 0.7f * headWidth) << "each line about half the text, not the whole head";
    // An even split is about half of the full width. The lower limit of 0.45 rules out a width too
    // small for two lines to hold the text.
    EXPECT_GT(t.width(), 0.45f * fullWidth);
}
