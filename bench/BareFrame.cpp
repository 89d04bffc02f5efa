/*
 * Steps a small Box2D world and draws a list of textured quads with SDL's renderer, as a fixed
 * load to measure other frames against. The constructor builds bodies and sprites from the
 * options, so update works without a window. Drawing needs openRenderer first, which fills in the
 * renderer, the atlas and the blend modes that draw reads. Update and draw meet only in the sprite
 * list: update moves and turns the sprites, draw turns them into vertices. Positions are kept in
 * units on a screen 320 wide, divided by kScale for Box2D and multiplied by width / 320 for
 * pixels.
 */
#include "BareFrame.h"

#include <SDL.h>
#include <SDL_image.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Files.h"

namespace {
constexpr float kScale = 30.f;  // units per metre, as the game's world
constexpr float kSpeed = 140.f;  // the world's scroll, units per second

// The play screen's textured quads mid-level 1: pixel area at 1080 × 1920 and blend mode
// (0 normal, 1 add, 2 screen, 3 multiply), back to front.
struct Quad {
    double area;
    int mode;
};
// The order matters, as sprites are made and drawn in it. A quad count above the table's length
// starts again from the top.
const Quad kQuads[] = {
    {161239, 0}, {161239, 0}, {447887, 0}, {165039, 0}, {299502, 0}, {447887, 0}, {467972, 0}, {35416, 0},
    {41974, 0}, {15175, 0}, {54783, 0}, {23911, 0}, {11716, 0}, {23911, 0}, {25086, 0}, {15175, 0},
    {288731, 0}, {288731, 0}, {455447, 0}, {455447, 0}, {5713, 1}, {2915, 1}, {2915, 1}, {4197, 1},
    {5713, 1}, {4197, 1}, {2915, 1}, {4197, 1}, {7462, 1}, {1866, 1}, {5713, 1}, {2915, 1},
    {7462, 1}, {1866, 1}, {4742, 0}, {49352, 0}, {62961, 0}, {32360, 0}, {24594, 0}, {3786, 0},
    {5452, 0}, {5452, 0}, {7420, 0}, {67174, 0}, {35416, 0}, {87737, 0}, {49352, 0}, {32360, 0},
    {16510, 0}, {32360, 0}, {6832, 0}, {7420, 0}, {10592, 0}, {6832, 0}, {7355, 0}, {10592, 0},
    {3786, 0}, {13390, 0}, {17489, 0}, {272, 0}, {272, 0}, {444, 0}, {444, 0}, {725, 0},
    {725, 0}, {1183, 0}, {1183, 0}, {167, 0}, {167, 0}, {21042, 0}, {17854, 0}, {17854, 0},
    {23364, 0}, {25095, 0}, {52786, 0}, {23364, 0}, {23364, 0}, {40706, 0}, {31938, 0}, {20666, 0},
    {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0},
    {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {5033, 0}, {38876, 0}, {1339, 0},
    {23364, 0}, {52786, 0}, {25095, 0}, {5033, 0}, {16180, 0}, {8471, 0}, {6456, 0}, {1742, 0},
    {11840, 2}, {21053, 2}, {5033, 0}, {21053, 1},
};
}  // namespace

BareFrame::BareFrame(BareOptions o) : o_(o), world_(std::make_unique<b2World>(b2Vec2(0.f, 9.8f))) {
    const float S = kScale;
    // With the defaults this makes 68 bodies: the first 27 stay enabled and go into ground_, the
    // other 41 are disabled at once. ground_ and hero_ hold plain pointers, the world owns the
    // bodies.
    for (int i = 0; i < o_.staticOn - 1 + o_.staticOff; ++i) {
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position.Set((40.f + 60.f * (i % o_.staticOn ? i % std::max(1, o_.staticOn) : 0)) / S, 480.f / S);
        b2Body* b = world_->CreateBody(&d);
        b2PolygonShape box;
        box.SetAsBox(28.f / S, 12.f / S);
        b->CreateFixture(&box, 0.f);
        if (i < o_.staticOn - 1)
            ground_.push_back(b);
        else
            b->SetEnabled(false);
    }
    for (int i = 0; i < o_.dynOff; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set((600.f + i) / S, 100.f / S);
        b2Body* b = world_->CreateBody(&d);
        b2PolygonShape box;
        box.SetAsBox(3.f / S, 6.f / S);
        b->CreateFixture(&box, 1.f);
        // A disabled body takes no part in collision or stepping, so these boxes can overlap, one
        // unit apart. They still count as bodies of the world.
        b->SetEnabled(false);
    }
    {
        b2BodyDef d;
        d.type = b2_staticBody;
        // This body stays put while the ground scrolls. Its top is at 466, two above the ground's
        // 468 (y grows downwards), so the hero lands here whatever gap passes below.
        d.position.Set(150.f / S, 470.f / S);
        b2Body* floor = world_->CreateBody(&d);
        b2PolygonShape box;
        box.SetAsBox(60.f / S, 4.f / S);
        floor->CreateFixture(&box, 0.f);
    }
    b2BodyDef hd;
    hd.type = b2_dynamicBody;
    hd.position.Set(150.f / S, 440.f / S);
    hero_ = world_->CreateBody(&hd);
    b2CircleShape c;
    c.m_radius = 11.f / S;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.density = 1.f;
    fd.friction = 0.3f;
    hero_->CreateFixture(&fd);

    // The quads' sizes are scaled so that together they cover the play screen's textured area.
    const size_t n = sizeof(kQuads) / sizeof(kQuads[0]);
    double listArea = 0;
    for (int i = 0; i < o_.quads; ++i) listArea += kQuads[i % n].area;
    // Scaling every area by k makes the squares drawn add up to areaMpx, before any clipping at
    // the screen's edges.
    const double k = o_.areaMpx * 1e6 / listArea;
    const float pixelsPerUnit = o_.width / 320.f;
    for (int i = 0; i < o_.quads; ++i) {
        // Each quad becomes a square of the same area. At width 1080 a unit is 3.375 pixels, so
        // with k = 1 an area of 161239 gives a side of about 402 pixels, or 119 units.
        float side = static_cast<float>(std::sqrt(kQuads[i % n].area * k)) / pixelsPerUnit;
        sprites_.push_back(Sprite{float((i * 37) % 320), float(40 + (i * 53) % 480), 0.f, side, side, kQuads[i % n].mode});
    }
}

// Each handle is tested because openRenderer may have stopped halfway or never run. The order is
// the reverse of creation: the texture belongs to the renderer and the renderer to the window.
BareFrame::~BareFrame() {
    if (atlas_) SDL_DestroyTexture(atlas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BareFrame::update() {
    ++frame_;
    const float S = kScale;
    scroll_ -= kSpeed / 60.f;
    for (size_t g = 0; g < ground_.size(); ++g) {
        // Bodies wrap over a span of 1800, from -100 up to 1700; 27 of them 60 apart take 1620, so
        // they never overlap. The large multiple of 1800 keeps the argument positive while scroll_
        // falls, since fmod keeps the sign of its first argument.
        float x = std::fmod(40.f + 60.f * g + scroll_ + 1800.f * 100, 1800.f) - 100.f;
        ground_[g]->SetTransform(b2Vec2(x / S, 480.f / S), 0.f);
    }
    // The impulse is scaled by mass, so it adds 4 m/s upwards at any weight. Under 9.8 m/s² that
    // hop lasts about 0.82 s, or 49 frames, and lands just before the next. The true wakes a
    // sleeping body, which would otherwise ignore the impulse.
    if (frame_ % 50 == 0) hero_->ApplyLinearImpulseToCenter(b2Vec2(0, -4.f * hero_->GetMass()), true);
    // Pins x so that rolling cannot carry the hero off the floor; height, angle and velocity are
    // kept.
    hero_->SetTransform(b2Vec2(150.f / S, hero_->GetPosition().y), hero_->GetAngle());
    world_->Step(1.f / 60.f, 8, 3);
    for (Sprite& sp : sprites_) {
        sp.x -= kSpeed / 60.f * 0.5f;
        if (sp.x < -100.f) sp.x += 520.f;
        sp.rot += 0.1f;
    }
}

bool BareFrame::openRenderer(const std::string& atlas, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL turns batching off by default when a particular render driver is asked for, as is done
    // below, so it is requested here before the renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow("bare", 0, 0, o_.width, o_.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    // Left at -1, the index lets SDL choose a driver itself.
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && !std::strcmp(info.name, "opengl")) index = i;
    }
    renderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* loaded = IMG_Load(engine::Files::resourcePath(atlas).c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) {
        error = "cannot load " + atlas;
        return false;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, which may be wider than the pixels in them. RGBA32 puts alpha
        // in the fourth byte on any byte order.
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            unsigned a = p[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 becomes 100, and full alpha leaves a
            // colour unchanged.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>((p[c] * a + 127) / 255);
        }
    }
    SDL_UnlockSurface(s);
    atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (atlas_) {
        SDL_UpdateTexture(atlas_, nullptr, s->pixels, s->pitch);
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(s);
    if (!atlas_) {
        error = SDL_GetError();
        return false;
    }
    // The factors expect premultiplied colour, so a fully transparent texel leaves the target as
    // it was in all four modes.
    auto compose = [](SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendFactor srcA, SDL_BlendFactor dstA) {
        return static_cast<int>(
            SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, srcA, dstA, SDL_BLENDOPERATION_ADD));
    };
    blend_[0] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    blend_[1] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE);
    blend_[2] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDFACTOR_ONE,
                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    blend_[3] = compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    return true;
}

void BareFrame::draw() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 10, 12, 20, 255);
    SDL_RenderClear(renderer_);
    const float pixelsPerUnit = o_.width / 320.f;
    SDL_Vertex v[4];
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (const Sprite& sp : sprites_) {
        // rot is in degrees; 0.01745 turns it into radians.
        const float cs = std::cos(sp.rot * 0.01745f), sn = std::sin(sp.rot * 0.01745f);
        const float lx[4] = {-sp.w / 2, sp.w / 2, sp.w / 2, -sp.w / 2}, ly[4] = {-sp.h / 2, -sp.h / 2, sp.h / 2, sp.h / 2};
        const float uu[4] = {0.1f, 0.3f, 0.3f, 0.1f}, vv[4] = {0.1f, 0.1f, 0.3f, 0.3f};
        for (int q = 0; q < 4; ++q) {
            v[q].position.x = (sp.x + cs * lx[q] - sn * ly[q]) * pixelsPerUnit;
            v[q].position.y = (sp.y + sn * lx[q] + cs * ly[q]) * pixelsPerUnit;
            v[q].color = SDL_Color{255, 255, 255, 255};
            v[q].tex_coord.x = uu[q];
            v[q].tex_coord.y = vv[q];
        }
        SDL_SetTextureBlendMode(atlas_, static_cast<SDL_BlendMode>(blend_[sp.mode & 3]));
        SDL_RenderGeometry(renderer_, atlas_, v, 4, idx, 6);
    }
    SDL_RenderPresent(renderer_);
    // Waits for the queued GL work, so its cost falls within this frame and not a later one.
    if (glFinish_) glFinish_();
}

int BareFrame::bodyCount() const { return world_->GetBodyCount(); }
