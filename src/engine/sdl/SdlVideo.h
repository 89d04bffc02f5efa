#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Runtime;
class Stage;
class Rect;
class Text;
}  // namespace engine

namespace engine::sdl {

class FontCache;
class SdlCanvas;
class SdlInput;
class SdlTextMetrics;

// The simulator's screen: SDL video, its window (or none, headless), the renderer, text and
// screenshots. One may be open at a time; it installs its text metrics for as long as it lives.
// It starts and stops SDL's video subsystem only; SDL_Quit at the very end is the caller's.
class SdlVideo {
public:
    // Opens SDL video for a device. Headless: SDL's "offscreen" video driver (EGL on Mesa, no
    // X server) and the dummy audio driver, unless SDL_VIDEODRIVER / SDL_AUDIODRIVER say
    // otherwise; no window, and the renderer is made on the first screenshot. Otherwise: a
    // resizable window of the device's shape, about 90% of the desktop's height. Renderers are
    // tried in the order opengl, opengles2, software (SDL_RENDER_DRIVER, when set, first).
    // Null, with a reason in error, when SDL, the window, the renderer or fonts cannot start.
    static std::unique_ptr<SdlVideo> open(const engine::Display& display, bool headless,
                                          const std::string& title, std::string& error);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Window mode: the window's icon from a PNG (logged and left as it was when it does not
    // load). Headless: does nothing.
    void setWindowIcon(const std::string& pngPath);
    // Window mode: moves pending SDL events into the runtime (see SdlInput). Answers false once
    // the window was closed. Headless: does nothing and answers true.
    bool pumpEvents(engine::Runtime& rt);
    // When set, F3, F5 and F6 are the developer's keys (the number goes here), not the game's.
    std::function<void(int)> onDebugKey;
    // Window mode: clears to black, fills the device's screen with stage.background, draws the
    // stage letter-boxed into the window, then the overlay's lines over its top left corner,
    // and presents. Headless: does nothing.
    void present(engine::Stage& stage, const std::vector<std::string>& overlay = {});
    // Draws the device's screen at its resolution (display.pixelWidth × pixelHeight) offscreen
    // and writes it as an RGB PNG. Works headless and windowed; the window is left as it was.
    bool screenshot(engine::Stage& stage, const std::string& pngPath, std::string& error);
    // Headless: draws the device's screen at its resolution into the hidden window's own
    // buffer, presents it and waits for the GL to finish, so a headless frame costs what a
    // window's does (benchmarks and tests draw through it). The renderer is made on first use;
    // false, with a reason, when it cannot be. In a window: present().
    bool drawOffscreen(engine::Stage& stage, std::string& error);
    // Loads an image's texture now rather than at its first draw.
    void preloadImage(const std::string& path);
    // Makes room in SDL's draw-command queue for far more commands than a frame of play queues,
    // so drawing never has to make more. A renderer made headless has it at once; the window's
    // waits for this, so its first frame does not wait for the room. Once is enough.
    void primeCommandQueue();
    // Window mode: starts SDL's game controllers, which the window's first frame does not wait
    // for; once is enough. Headless: does nothing.
    void startControllers();

    // Milliseconds on a steady real clock (the window runtime's frame clock).
    static double ticksMs();
    // Sleeps the thread (the window's frame pacing).
    static void delayMs(double ms);
    // Shuts SDL down entirely; call once, after every SDL user is gone.
    static void quitAll();

    const engine::Display& display() const { return display_; }
    bool headless() const { return headless_; }
    // The render driver in use ("opengl", "opengles2", "software"); empty until one is made.
    std::string rendererName() const;

private:
    SdlVideo(const engine::Display& display, bool headless);
    bool makeWindow(const std::string& title, std::string& error);
    bool makeRenderer(std::string& error);
    void drawStage(engine::Stage& stage);
    void drawOverlay(const std::vector<std::string>& lines);
    // F11: fullscreen on the desktop, or back to the window it was.
    void toggleFullscreen();

    engine::Display display_;
    bool headless_;
    bool closed_ = false;
    bool controllers_ = false;  // SDL's game controllers started, to be stopped with the video
    bool controllersTried_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* shotTarget_ = nullptr;
    bool primed_ = false;  // primeCommandQueue() has run for renderer_
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SdlTextMetrics> metrics_;
    std::unique_ptr<SdlCanvas> canvas_;
    size_t glyphStylesMade_ = 0;  // of the metrics' glyph styles
    std::unique_ptr<SdlInput> input_;
    std::vector<unsigned char> shotPixels_;
    void (*glFinish_)() = nullptr;
    // Fullscreen made by hand (no window manager), and the window's place to go back to.
    bool ownFullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    // The overlay draws outside the stage, so the game never sees or touches it.
    std::unique_ptr<engine::Rect> overlayBack_;
    std::unique_ptr<engine::Text> overlayText_;
};

}  // namespace engine::sdl
