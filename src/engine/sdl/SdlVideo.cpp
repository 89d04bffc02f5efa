#include "engine/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/SdlCanvas.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlTextMetrics.h"
#include "engine/sdl/SdlWindowManager.h"

namespace engine::sdl {

namespace {

// Share of the desktop the window takes, so its title bar and the task bar still fit.
constexpr float kDesktopShare = 0.9f;

void setUnlessUserSet(const char* variable, const char* value) {
    // The user's own choice (SDL_VIDEODRIVER=x11 to watch a headless run, say) wins.
    if (!std::getenv(variable)) SDL_SetHint(variable, value);
}

int renderDriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name) return i;
    }
    return -1;
}

}  // namespace

SdlVideo::SdlVideo(const Display& display, bool headless) : display_(display), headless_(headless) {}

std::unique_ptr<SdlVideo> SdlVideo::open(const Display& display, bool headless, const std::string& title,
                                         std::string& error) {
    if (display.pixelWidth <= 0 || display.pixelHeight <= 0) {
        error = "video: the device has no pixels";
        return nullptr;
    }
    if (headless) {
        setUnlessUserSet(SDL_HINT_VIDEODRIVER, "offscreen");
        setUnlessUserSet(SDL_HINT_AUDIODRIVER, "dummy");
        // A headless run has no event queue to read SDL's quit events from; it takes SIGTERM
        // and SIGINT itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The mixer may open audio after someone's SDL_Quit has cleared the hints; this stays.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else {
        // A headless video opened earlier in this process must not make this window offscreen.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Choosing a driver by index turns batching off; the canvas never calls GL itself.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The click that brings the window back only focuses it: it must not make the hero jump.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: SDL video failed to start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlVideo> video(new SdlVideo(display, headless));
    // From here the destructor undoes whatever was started.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) {
        error = std::string("video: TTF_Init failed: ") + TTF_GetError();
        return nullptr;
    }
    video->fonts_ = std::make_unique<FontCache>();
    // Texts are measured at the pixel size the canvas draws them at, the device's scale.
    video->metrics_ = std::make_unique<SdlTextMetrics>(*video->fonts_, display.scale);
    TextMetrics::install(video->metrics_.get());
    Log::debug(std::string("video: driver ") + SDL_GetCurrentVideoDriver() + (headless ? ", headless" : ""));
    if (!headless && (!video->makeWindow(title, error) || !video->makeRenderer(error))) return nullptr;
    return video;
}

SdlVideo::~SdlVideo() {
    if (metrics_ && TextMetrics::installed() == metrics_.get()) TextMetrics::install(nullptr);
    // The input holds the controllers open; they close before their subsystem does.
    input_.reset();
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Textures before their renderer, fonts before TTF_Quit.
    canvas_.reset();
    if (shotTarget_) SDL_DestroyTexture(shotTarget_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    metrics_.reset();
    fonts_.reset();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    // Only video: the mixer's audio is its owner's to close.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::makeWindow(const std::string& title, std::string& error) {
    float aspect = static_cast<float>(display_.pixelWidth) / static_cast<float>(display_.pixelHeight);
    int h = 640;
    int w = static_cast<int>(std::lround(h * aspect));
    SDL_Rect desk{};
    if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
        h = static_cast<int>(desk.h * kDesktopShare);
        w = static_cast<int>(std::lround(h * aspect));
        if (w > desk.w * kDesktopShare) {
            w = static_cast<int>(desk.w * kDesktopShare);
            h = static_cast<int>(std::lround(w / aspect));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags | SDL_WINDOW_OPENGL);
    if (!window_)
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("video: cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_ = std::make_unique<SdlInput>(display_);
    input_->setWindowSize(ww, wh);
    return true;
}

bool SdlVideo::makeRenderer(std::string& error) {
    if (!window_) {
        // Headless: a renderer needs a window, which the offscreen driver never shows.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        int w = display_.pixelWidth, h = display_.pixelHeight;
        window_ = SDL_CreateWindow("", 0, 0, w, h, flags | SDL_WINDOW_OPENGL);
        if (!window_) window_ = SDL_CreateWindow("", 0, 0, w, h, flags);
        if (!window_) {
            error = std::string("video: cannot make an offscreen window: ") + SDL_GetError();
            return false;
        }
    }
    std::vector<std::string> order;
    if (const char* forced = std::getenv("SDL_RENDER_DRIVER")) order.emplace_back(forced);
    for (const char* name : {"opengl", "opengles2", "software"}) order.emplace_back(name);
    for (const std::string& name : order) {
        int index = renderDriverIndex(name);
        if (index < 0) continue;
        renderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) break;
        Log::debug("video: renderer " + name + " failed: " + SDL_GetError());
    }
    if (!renderer_) {
        error = std::string("video: no renderer: ") + SDL_GetError();
        return false;
    }
    Log::debug("video: renderer " + rendererName());
    primed_ = false;
    if (headless_) primeCommandQueue();
    canvas_ = std::make_unique<SdlCanvas>(renderer_, *fonts_, display_.imageSuffixCandidates());
    glyphStylesMade_ = 0;
    canvas_->setTextScale(display_.scale);
    return true;
}

void SdlVideo::startControllers() {
    // Controllers are for players at a window; they may come and go while it is open. Those
    // already plugged in arrive as events, as later ones do.
    if (headless_ || controllersTried_) return;
    controllersTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        controllers_ = true;
    else
        Log::debug(std::string("video: no game controllers: ") + SDL_GetError());
}

void SdlVideo::primeCommandQueue() {
    if (!renderer_ || primed_) return;
    primed_ = true;
    // SDL keeps the draw commands of a flushed frame for the next one and makes more only when a
    // frame queues more than any before; a frame of play queues a few hundred. Queuing this many
    // invisible triangles once at the start leaves that room made, so play never adds to it.
    constexpr int kCommands = 4096;
    const SDL_Vertex nothing[3] = {};
    for (int i = 0; i < kCommands; ++i) SDL_RenderGeometry(renderer_, nullptr, nothing, 3, nullptr, 0);
    SDL_RenderFlush(renderer_);
}

std::string SdlVideo::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

void SdlVideo::setWindowIcon(const std::string& pngPath) {
    if (headless_ || !window_) return;
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        Log::error("video: no window icon: " + pngPath + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlVideo::pumpEvents(Runtime& rt) {
    if (headless_ || !input_) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (onDebugKey && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F3 || k == SDLK_F5 || k == SDLK_F6) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) onDebugKey(k == SDLK_F3 ? 3 : k == SDLK_F5 ? 5 : 6);
                continue;
            }
        }
        switch (input_->handle(e, rt)) {
            case SdlInput::Action::Quit:
                closed_ = true;
                break;
            case SdlInput::Action::ToggleFullscreen:
                toggleFullscreen();
                break;
            case SdlInput::Action::None:
                break;
        }
    }
    return !closed_;
}

void SdlVideo::toggleFullscreen() {
    if (ownFullscreen_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        ownFullscreen_ = false;
        return;
    }
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    if (windowManagerTakesFullscreen(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // With no window manager nobody answers the fullscreen request: SDL takes the window for
    // the whole screen while it stays as it was, and the picture lands off its middle. The
    // window is laid over the screen by hand instead, which the X server does on its own.
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0) return;
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    ownFullscreen_ = true;
}

void SdlVideo::drawStage(Stage& stage) {
    canvas_->beginFrame();
    // Glyphs measured since the last frame, before anything draws from them.
    if (metrics_) canvas_->makeGlyphs(metrics_->glyphStyles(), glyphStylesMade_);
    canvas_->fillBehind(display_.screenOriginX, display_.screenOriginY, display_.actualContentWidth,
                        display_.actualContentHeight, stage.background);
    stage.draw(*canvas_, Affine{}, 1.f, Color{});
    canvas_->finishFrame();
}

void SdlVideo::drawOverlay(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    TextStyle style;
    style.size = 8.f;
    if (!overlayText_) {
        overlayText_ = std::make_unique<Text>(text, style);
        overlayText_->anchorX = overlayText_->anchorY = 0.f;
        overlayText_->fill = Color{0.6f, 1.f, 0.6f, 1.f};
        overlayBack_ = std::make_unique<Rect>(1.f, 1.f);
        overlayBack_->anchorX = overlayBack_->anchorY = 0.f;
        overlayBack_->fill = Paint::solid(Color{0.f, 0.f, 0.f, 0.7f});
    } else if (overlayText_->text() != text) {
        overlayText_->setText(text);
    }
    const float x = display_.screenOriginX + 2.f, y = display_.screenOriginY + 2.f;
    overlayBack_->setWidth(overlayText_->width() + 4.f);
    overlayBack_->setHeight(overlayText_->height() + 4.f);
    overlayBack_->draw(*canvas_, Affine::translate(x - 2.f, y - 2.f), 1.f, Color{});
    overlayText_->draw(*canvas_, Affine::translate(x, y), 1.f, Color{});
}

void SdlVideo::present(Stage& stage, const std::vector<std::string>& overlay) {
    if (headless_ || !renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    ContentMapping m = ContentMapping::fit(display_, w, h);
    // Texts stay at the device's resolution in any window: that is the size they were measured
    // at, so each texture fills its box exactly, and a screenshot is as crisp.
    canvas_->setMapping(m);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The phone's screen ends where its glass does: nothing spills into the bars.
    int x0 = static_cast<int>(std::lround(m.toPixelX(display_.screenOriginX)));
    int y0 = static_cast<int>(std::lround(m.toPixelY(display_.screenOriginY)));
    int x1 = static_cast<int>(std::lround(m.toPixelX(display_.screenOriginX + display_.actualContentWidth)));
    int y1 = static_cast<int>(std::lround(m.toPixelY(display_.screenOriginY + display_.actualContentHeight)));
    SDL_Rect screen{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &screen);
    drawStage(stage);
    if (!overlay.empty()) drawOverlay(overlay);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlVideo::screenshot(Stage& stage, const std::string& pngPath, std::string& error) {
    if (!renderer_ && !makeRenderer(error)) return false;
    const int w = display_.pixelWidth, h = display_.pixelHeight;
    if (!shotTarget_) {
        shotTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!shotTarget_) {
            error = std::string("screenshot: no offscreen target: ") + SDL_GetError();
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer_, shotTarget_) != 0) {
        error = std::string("screenshot: cannot draw offscreen: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    ContentMapping windowMapping = canvas_->mapping();
    canvas_->setMapping(ContentMapping::device(display_));
    drawStage(stage);
    canvas_->setMapping(windowMapping);
    shotPixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shotPixels_.data(), w * 3);
    if (rc != 0) error = std::string("screenshot: cannot read pixels: ") + SDL_GetError();
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) return false;
    if (!stbi_write_png(pngPath.c_str(), w, h, 3, shotPixels_.data(), w * 3)) {
        error = "screenshot: cannot write " + pngPath;
        return false;
    }
    return true;
}

void SdlVideo::preloadImage(const std::string& path) {
    if (canvas_) canvas_->imageTexture(path);
}

bool SdlVideo::drawOffscreen(Stage& stage, std::string& error) {
    if (!headless_) {
        present(stage);
        return true;
    }
    if (!renderer_) {
        if (!makeRenderer(error)) return false;
        if (rendererName() == "opengl" || rendererName() == "opengles2")
            glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    canvas_->setMapping(ContentMapping::device(display_));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawStage(stage);
    SDL_RenderPresent(renderer_);
    if (glFinish_) glFinish_();
    return true;
}

double SdlVideo::ticksMs() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SdlVideo::delayMs(double ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void SdlVideo::quitAll() { SDL_Quit(); }

}  // namespace engine::sdl
