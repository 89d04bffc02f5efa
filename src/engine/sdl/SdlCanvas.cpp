/*
 * Turns content-space triangles, images and text into SDL renderer calls. Whether the renderer
 * takes custom blend modes is settled once in the constructor, and that choice governs both how
 * textures are stored and how vertex colours are sent, so the two must stay in step. Drawing goes
 * through drawTriangles(), which maps points to pixels and first settles a backdrop fill still
 * waiting from fillBehind(); clips and finishFrame() settle it too. Images, texts and glyphs are
 * made on first request and kept in separate caches, which own the textures and hand out plain
 * pointers.
 */
#include "engine/sdl/SdlCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Shapes.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/SdlTextMetrics.h"

namespace engine::sdl {

namespace {

// Text textures of objects that stopped drawing (deleted, hidden) are dropped after this many frames.
constexpr long kTextIdleFrames = 120;

// Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp comes first
// because converting an out-of-range float to Uint8 is undefined.
Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// These factors expect a source colour already multiplied by its alpha. With straight colours Add
// and Screen would ignore alpha altogether, since their colour factor for the source is one.
SDL_BlendMode premultipliedMode(BlendMode m) {
    auto compose = [](SDL_BlendFactor src, SDL_BlendFactor dst, SDL_BlendFactor srcA, SDL_BlendFactor dstA) {
        return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, srcA, dstA,
                                          SDL_BLENDOPERATION_ADD);
    };
    switch (m) {
        case BlendMode::Add:
            // Light adds to what is there and leaves its coverage alone.
            return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO,
                           SDL_BLENDFACTOR_ONE);
        // Gives src + dst * (1 - src) for each colour channel: 0.5 over 0.5 becomes 0.75, so the
        // result never passes 1.
        case BlendMode::Screen:
            return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDFACTOR_ONE,
                           SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        // Gives dst * (src + 1 - alpha). Colour 0.5 at alpha 0.5 arrives as 0.25, so the target is
        // scaled by 0.25 + 0.5 = 0.75, halfway between untouched and fully multiplied.
        case BlendMode::Multiply:
            return compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                           SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        case BlendMode::Normal:
        default:
            return compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                           SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    }
}

// Straight-alpha built-ins, the nearest each mode has where custom modes are refused.
SDL_BlendMode builtInMode(BlendMode m) {
    switch (m) {
        case BlendMode::Add:
        case BlendMode::Screen:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Normal:
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

std::string withSuffix(const std::string& path, const std::string& suffix) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.wrapWidth == b.wrapWidth && a.align == b.align &&
           a.cachedGlyphs == b.cachedGlyphs;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, FontCache& fonts, std::vector<std::string> imageSuffixes)
    : renderer_(renderer), fonts_(fonts), imageSuffixes_(std::move(imageSuffixes)) {
    // Has to run before a texture is made, because makeTexture() bakes premultiplied_ into the
    // pixels and they are not converted again later.
    chooseBlendModes();
}

SdlCanvas::~SdlCanvas() = default;

void SdlCanvas::chooseBlendModes() {
    // A renderer either takes custom modes or not; probe on a throwaway texture to find out.
    SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    // Without a probe texture nothing can be tested, so the canvas takes the straight-alpha path.
    premultiplied_ = probe != nullptr;
    for (int i = 0; i < 4 && premultiplied_; ++i) {
        SDL_BlendMode m = premultipliedMode(static_cast<BlendMode>(i));
        // Both setters must accept the mode: textured draws take their blend mode from the
        // texture, plain ones from the renderer. One refusal ends the loop and moves all four
        // modes to the built-in ones, because premultiplied and straight colours cannot be mixed.
        premultiplied_ =
            SDL_SetTextureBlendMode(probe, m) == 0 && SDL_SetRenderDrawBlendMode(renderer_, m) == 0;
    }
    if (probe) SDL_DestroyTexture(probe);
    for (int i = 0; i < 4; ++i) {
        auto m = static_cast<BlendMode>(i);
        blend_[i] = premultiplied_ ? premultipliedMode(m) : builtInMode(m);
    }
    if (!premultiplied_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        Log::error(std::string("video: renderer ") + (info.name ? info.name : "?") +
                   " has no custom blend modes; using straight alpha, \"screen\" drawn as \"add\"");
    }
}

void SdlCanvas::beginFrame() {
    ++frame_;
    // The sweep runs only on multiples of 120, so an idle text lives between 121 and 240 frames.
    // One last used in frame 119 goes at frame 240 (121 > 120); one last used in frame 120 is kept
    // then (120 is not more) and goes at frame 360.
    if (frame_ % kTextIdleFrames != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextIdleFrames)
            it = texts_.erase(it);
        else
            ++it;
    }
}

void SdlCanvas::fillBehind(float x, float y, float w, float h, Color c) {
    // A fill still waiting from an earlier call is drawn first, or the new one would overwrite it
    // unseen.
    putDownBehind();
    behindPending_ = true;
    behindX_ = x;
    behindY_ = y;
    behindW_ = w;
    behindH_ = h;
    behindColor_ = c;
}

void SdlCanvas::finishFrame() { putDownBehind(); }

bool SdlCanvas::coversBehind(const Texture* tex, const Vertex* v, int n, const int* idx, int indexCount,
                             BlendMode mode) const {
    // A texture can vary the colour from pixel to pixel, and the other modes need the fill's
    // colour beneath them, so neither can stand in for the fill.
    if (tex || mode != BlendMode::Normal || n < 3) return false;
    const Color c = v[0].color;
    // A translucent draw lets the fill show through, so both have to be painted.
    if (c.a < 1.f) return false;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 0; i < n; ++i) {
        const Color& ci = v[i].color;
        // Colours are compared exactly; a gradient must be drawn as triangles, since the fill
        // holds a single colour.
        if (ci.r != c.r || ci.g != c.g || ci.b != c.b || ci.a != c.a) return false;
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    // An axis-aligned box no smaller than the fill, which the triangles tile: their areas add
    // up to the box's (the meshes of rectangles never overlap themselves).
    const float eps = 1e-3f * std::max(behindW_, behindH_);
    // The tolerance is a thousandth of the fill's longer side: for a fill of 800 by 600 the box
    // may fall short by 0.8 units on a side and still count as covering it.
    if (x0 > behindX_ + eps || y0 > behindY_ + eps || x1 < behindX_ + behindW_ - eps ||
        y1 < behindY_ + behindH_ - eps)
        return false;
    // The bounding box alone would also accept a circle or a rounded panel. Two triangles of an
    // 800 by 600 rectangle add up to 240000 + 240000 = 480000, the whole box, while a shape with
    // cut corners comes out smaller and is refused.
    double area = 0.0;
    auto tri = [&](int a, int b, int d) {
        area += std::fabs((v[b].x - v[a].x) * (v[d].y - v[a].y) - (v[d].x - v[a].x) * (v[b].y - v[a].y)) / 2.0;
    };
    if (idx && indexCount > 0) {
        for (int i = 0; i + 2 < indexCount; i += 3) tri(idx[i], idx[i + 1], idx[i + 2]);
    } else {
        // Without indices, consecutive vertex triples are the triangles, as SDL_RenderGeometry
        // reads them.
        for (int i = 0; i + 2 < n; i += 3) tri(i, i + 1, i + 2);
    }
    const double box = static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
    return std::fabs(area - box) <= 1e-4 * box;
}

void SdlCanvas::putDownBehind() {
    if (!behindPending_) return;
    // Cleared before anything is drawn: the translucent path below goes through fillRect() to
    // drawTriangles(), which would otherwise find the fill still waiting and call back here
    // without end.
    behindPending_ = false;
    const Color c = behindColor_;
    const float x0 = mapping_.toPixelX(behindX_), y0 = mapping_.toPixelY(behindY_);
    const float x1 = mapping_.toPixelX(behindX_ + behindW_), y1 = mapping_.toPixelY(behindY_ + behindH_);
    int w = 0, h = 0;
    // The size is that of whatever is being drawn to, a texture or the window, in pixels like the
    // mapped corners.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float a = std::clamp(c.a, 0.f, 1.f);
    const float k = premultiplied_ ? a : 1.f;
    SDL_SetRenderDrawColor(renderer_, toByte(c.r * k), toByte(c.g * k), toByte(c.b * k), toByte(a));
    // Half a pixel of slack absorbs rounding in the mapping: on a target 1080 wide a right edge at
    // 1079.6 still counts as reaching the end.
    if (a >= 1.f && x0 <= 0.5f && y0 <= 0.5f && x1 >= w - 0.5f && y1 >= h - 0.5f) {
        // Over the whole target: a clear, the cheapest fill there is.
        SDL_RenderClear(renderer_);
        return;
    }
    // The NONE mode set here does not leak into later draws, because drawTriangles() sets the
    // blend mode it needs before it submits.
    if (a >= 1.f) {
        // Opaque: written, not blended.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // Passes the untouched colour, not the scaled one above: drawTriangles() multiplies by alpha
    // itself, and doing it twice would darken the fill.
    fillRect(behindX_, behindY_, behindW_, behindH_, c);
}

void SdlCanvas::drawTriangles(const Texture* tex, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount, BlendMode mode) {
    if (!vertices || vertexCount <= 0) return;
    if (behindPending_) {
        if (coversBehind(tex, vertices, vertexCount, indices, indexCount, mode)) {
            // The backdrop is the fill: each pixel is filled once, with its colour.
            behindColor_ = vertices[0].color;
            // The fill goes on waiting with its new colour, so a second covering draw can replace
            // it again before anything reaches the renderer.
            return;
        }
        putDownBehind();
    }
    // The buffer is a member so that its capacity is reused from draw to draw; its contents mean
    // nothing between calls.
    scratch_.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = scratch_[static_cast<size_t>(i)];
        o.position.x = mapping_.toPixelX(v.x);
        o.position.y = mapping_.toPixelY(v.y);
        // Alpha is clamped before it scales the colour. White at alpha 0.5 is sent as 128, 128,
        // 128, 128 when premultiplied, and as 255, 255, 255, 128 when straight.
        float a = std::clamp(v.color.a, 0.f, 1.f);
        float k = premultiplied_ ? a : 1.f;
        o.color = SDL_Color{toByte(v.color.r * k), toByte(v.color.g * k), toByte(v.color.b * k), toByte(a)};
        o.tex_coord.x = v.u;
        o.tex_coord.y = v.v;
    }
    // The mask keeps the index inside the four entries of blend_.
    SDL_BlendMode bm = blend_[static_cast<int>(mode) & 3];
    SDL_Texture* t = tex ? static_cast<const SdlTexture*>(tex)->texture : nullptr;
    if (t)
        SDL_SetTextureBlendMode(t, bm);
    else
        SDL_SetRenderDrawBlendMode(renderer_, bm);
    // A null or empty index list means the vertices are used in order, three to a triangle.
    bool indexed = indices && indexCount > 0;
    SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indexed ? indices : nullptr,
                       indexed ? indexCount : 0);
}

// Two triangles sharing the diagonal from the top left to the bottom right. It is an ordinary
// draw, so an opaque one that covers a waiting fill is absorbed into it.
void SdlCanvas::fillRect(float x, float y, float w, float h, Color c) {
    const Vertex v[4] = {
        {x, y, c, 0.f, 0.f}, {x + w, y, c, 1.f, 0.f}, {x + w, y + h, c, 1.f, 1.f}, {x, y + h, c, 0.f, 1.f}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Normal);
}

// A null rectangle ends clipping and a non-null one replaces the current clip.
void SdlCanvas::applyClip(const Bounds* rect) {
    putDownBehind();  // under the clip it was asked for
    if (!rect) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, baseClipEnabled_ ? &baseClip_ : nullptr);
        clipping_ = false;
        return;
    }
    // The renderer's own clip is saved only on the way from unclipped to clipped. Saving it again
    // on a nested clip would record the canvas's clip as the base, and the real one could not be
    // put back.
    if (!clipping_) {
        baseClipEnabled_ = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer_, &baseClip_);
        clipping_ = true;
    }
    // An empty clip stays a rectangle of zero size, which lets nothing through; passing null
    // instead would switch clipping off.
    SDL_Rect r{0, 0, 0, 0};
    if (!rect->empty) {
        // Whole pixels that the rectangle touches, so abutting clips leave no gap.
        int x0 = static_cast<int>(std::floor(mapping_.toPixelX(rect->xMin)));
        int y0 = static_cast<int>(std::floor(mapping_.toPixelY(rect->yMin)));
        int x1 = static_cast<int>(std::ceil(mapping_.toPixelX(rect->xMax)));
        int y1 = static_cast<int>(std::ceil(mapping_.toPixelY(rect->yMax)));
        // An edge pair of 10.2 and 20.1 becomes 10 and 21, so the clip is 11 pixels wide.
        r = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (baseClipEnabled_) {
            SDL_Rect both{};
            // With no overlap the clip becomes zero-sized, so nothing shows outside the base clip.
            r = SDL_IntersectRect(&r, &baseClip_, &both) ? both : SDL_Rect{r.x, r.y, 0, 0};
        }
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

std::unique_ptr<SdlTexture> SdlCanvas::makeTexture(SDL_Surface* surface) {
    // Null is let through so that callers can hand over the result of a failed load or render
    // unchecked.
    if (!surface) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on either endianness, which the loop
    // below relies on when it reads alpha from p[3].
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    if (premultiplied_ && SDL_LockSurface(rgba) == 0) {
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are found through the pitch, since a surface may pad them beyond four bytes a
            // pixel.
            Uint8* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x, p += 4) {
                unsigned a = p[3];
                // Adding 127 rounds to the nearest value instead of down: 255 at alpha 128 gives
                // (32640 + 127) / 255 = 128. Fully transparent pixels turn to zero, so linear
                // filtering draws no stray colour in from them.
                p[0] = static_cast<Uint8>((p[0] * a + 127) / 255);
                p[1] = static_cast<Uint8>((p[1] * a + 127) / 255);
                p[2] = static_cast<Uint8>((p[2] * a + 127) / 255);
            }
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, rgba->w, rgba->h);
    if (t && SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    SDL_FreeSurface(rgba);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(t);
}

std::unique_ptr<SdlTexture> SdlCanvas::loadImage(const std::string& relative, bool quiet) {
    std::string full = Files::resourcePath(relative);
    // A quiet load stays silent only about a file that is absent; one that exists but cannot be
    // decoded is still logged.
    if (quiet && !Files::exists(full)) return nullptr;
    SDL_Surface* s = IMG_Load(full.c_str());
    std::unique_ptr<SdlTexture> tex = makeTexture(s);
    if (!tex) Log::errorOnce("image " + full, "image: cannot load " + full + " (" + SDL_GetError() + ")");
    if (s) SDL_FreeSurface(s);
    return tex;
}

// Errs towards drawing: it answers true only when the points' bounding box lies wholly beyond one
// edge. A box that just touches an edge, an empty list or a surface of unknown size counts as
// visible.
bool SdlCanvas::offSurface(const Point* pts, int n) const {
    if (mapping_.surfaceW <= 0 || mapping_.surfaceH <= 0 || n <= 0) return false;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x);
        x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y);
        y1 = std::max(y1, pts[i].y);
    }
    return mapping_.toPixelX(x1) < 0.f || mapping_.toPixelY(y1) < 0.f ||
           mapping_.toPixelX(x0) > static_cast<float>(mapping_.surfaceW) ||
           mapping_.toPixelY(y0) > static_cast<float>(mapping_.surfaceH);
}

// Entries are never erased, so a returned pointer holds for the canvas's lifetime.
const Texture* SdlCanvas::imageTexture(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second.get();
    std::unique_ptr<SdlTexture> tex;
    // Callers give UVs as fractions of the texture, so a double-size copy drops in unchanged.
    // Best copy first: a missing "@3x" falls back to "@2x", then to the base file.
    for (const std::string& suffix : imageSuffixes_) {
        if (tex) break;
        // An empty suffix would name the base file itself, which is left to the loud load below.
        if (!suffix.empty()) tex = loadImage(withSuffix(path, suffix), true);
    }
    if (!tex) tex = loadImage(path, false);
    // A failure is kept as null, so it is logged once and never retried.
    return images_.emplace(path, std::move(tex)).first->second.get();
}

// The pointer lasts until the same key is rendered anew or its entry is dropped as idle, so it
// should be asked for in each frame that draws it.
const Texture* SdlCanvas::textTexture(const void* key, int version, const std::string& text,
                                      const TextStyle& style) {
    if (text.empty()) return nullptr;
    int pixelSize = SdlTextMetrics::pixelSize(style, textScale_);
    // Creates the entry when the key is new. Its stored text is then empty while the requested one
    // is not, so a fresh entry cannot pass for a match.
    TextEntry& e = texts_[key];
    e.lastUsed = frame_;
    // The text and style are compared too: a new object may reuse a deleted one's address.
    if (e.version == version && e.pixelSize == pixelSize && e.text == text && sameStyle(e.style, style))
        return e.texture.get();
    // Recorded before rendering, so a failure is remembered too: the same request then returns
    // null without another attempt or log line until something about it changes.
    e.version = version;
    e.pixelSize = pixelSize;
    e.text = text;
    e.style = style;
    e.texture.reset();
    TTF_Font* font = fonts_.get(style.font, pixelSize);
    SDL_Surface* s = FontCache::render(font, text, SdlTextMetrics::pixelWrap(style, textScale_), style.align);
    if (s) {
        e.texture = makeTexture(s);
        SDL_FreeSurface(s);
    }
    if (!e.texture) Log::error("text: cannot render \"" + text + "\" (" + SDL_GetError() + ")");
    return e.texture.get();
}

void SdlCanvas::makeGlyphs(const std::vector<TextStyle>& styles, size_t& done) {
    // done belongs to the caller and only moves forward, so a later call handles just the styles
    // added since. After a change of text scale the new sizes are made by glyphTexture() on
    // demand.
    for (; done < styles.size(); ++done) {
        const TextStyle& st = styles[done];
        for (size_t i = 0; st.cachedGlyphs && st.cachedGlyphs[i] && i < Text::kMaxGlyphs; ++i)
            if (st.cachedGlyphs[i] != ' ') glyphTexture(st.cachedGlyphs[i], st);
    }
}

const Texture* SdlCanvas::glyphTexture(char c, const TextStyle& style) {
    const int pixelSize = SdlTextMetrics::pixelSize(style, textScale_);
    // Wrap and alignment are not part of the match, because a lone glyph is rendered without
    // either.
    for (const GlyphEntry& g : glyphs_)
        if (g.c == c && g.pixelSize == pixelSize && g.font == style.font) return g.texture.get();
    GlyphEntry g;
    g.font = style.font;
    g.pixelSize = pixelSize;
    g.c = c;
    const char text[2] = {c, '\0'};
    if (TTF_Font* font = fonts_.get(style.font, pixelSize)) {
        if (SDL_Surface* s = FontCache::render(font, text, 0, TextStyle::Align::Left)) {
            g.texture = makeTexture(s);
            SDL_FreeSurface(s);
        }
    }
    if (!g.texture) Log::error(std::string("text: cannot render the glyph \"") + text + "\" (" + SDL_GetError() + ")");
    // Stored even when rendering failed, so the glyph is tried and logged once. Growing the vector
    // moves the entries but not the textures they own, so pointers given out earlier stay good.
    glyphs_.push_back(std::move(g));
    return glyphs_.back().texture.get();
}

}  // namespace engine::sdl
