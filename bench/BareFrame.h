#pragma once

// The least a frame of the play screen must do, in bare SDL2 + Box2D and nothing of ours: the
// yardstick the game's frame benchmarks are divided by.
//
// Update: a Box2D world at 30 units/m holding the play screen's body mix mid-level (27 ground
// bodies scrolled by SetTransform, a floor, the hero, and 241 disabled bodies waiting in the
// pools), one 1/60 s step of 8/3 iterations, the hero hopping every 50 frames, and the sprites
// walked. Draw: a clear, then the play screen's textured quads from the game's atlas (their
// sizes and blend modes as the play screen has them, one SDL_RenderGeometry call each,
// premultiplied blending) at 1080 × 1920 on the OpenGL renderer of a hidden window, presented
// and finished.

#include <memory>
#include <string>
#include <vector>

class b2World;
class b2Body;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct BareOptions {
    int staticOn = 28;   // ground bodies on the screen (one less scrolls, plus the floor)
    int staticOff = 41;  // static bodies parked in the pools
    int dynOff = 200;    // dynamic bodies parked in the pools
    int quads = 130;
    double areaMpx = 5.2;  // textured area the quads cover together, in million pixels
    int width = 1080, height = 1920;
};

class BareFrame {
public:

    explicit BareFrame(BareOptions o = BareOptions());
    ~BareFrame();
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;

    // One frame's update of 1/60 s.
    void update();
    // Opens SDL video on the offscreen driver, a hidden window of the device's size and its
    // OpenGL renderer, and loads the atlas (a path under the resource directory). False, with
    // a reason, when any of it fails.
    bool openRenderer(const std::string& atlas, std::string& error);
    // One frame's drawing: clear, the quads, present, and wait for the GL to finish.
    void draw();

    int bodyCount() const;

private:
    struct Sprite {
        float x, y, rot, w, h;
        int mode;
    };
    BareOptions o_;
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> ground_;
    b2Body* hero_ = nullptr;
    std::vector<Sprite> sprites_;
    float scroll_ = 0.f;
    long frame_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* atlas_ = nullptr;
    void (*glFinish_)() = nullptr;
    bool videoStarted_ = false;
    int blend_[4] = {};
};
