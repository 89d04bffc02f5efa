#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/sdl/ContentMapping.h"
#include "engine/sdl/SdlTexture.h"

namespace engine::sdl {

class FontCache;

// The canvas of an SDL renderer: draws content-space triangles onto the renderer's current
// target through a content-to-pixel mapping, so a window and a device-sized screenshot share
// the code. Textures are premultiplied, and so are vertex colours, which makes "add" and
// "screen" exact; on a renderer without custom blend modes (the software one) everything
// stays straight alpha and each mode falls back to SDL's nearest built-in one.
class SdlCanvas : public Canvas {
public:
    // renderer and fonts must outlive the canvas. The image suffixes ("@3x", "@2x", best
    // first) are tried in turn for every image file before the base file.
    SdlCanvas(SDL_Renderer* renderer, FontCache& fonts, std::vector<std::string> imageSuffixes);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    void setMapping(const ContentMapping& m) { mapping_ = m; }
    const ContentMapping& mapping() const { return mapping_; }
    // Pixels per content unit that text is rendered at; texts are remade when it changes.
    void setTextScale(float s) { textScale_ = s > 0.f ? s : 1.f; }
    // Starts a frame: text textures of objects that have not drawn for a while are dropped.
    void beginFrame();
    // Whether colours are blended premultiplied (false: the built-in fallback modes).
    bool premultiplied() const { return premultiplied_; }

    // Fills a rectangle given in content coordinates.
    void fillRect(float x, float y, float w, float h, Color c);
    // Fills the rectangle (content coordinates) behind everything drawn after it, filling each
    // pixel once: the fill waits for the first draw, and when that draw is an opaque plain
    // colour over the whole rectangle (a screen's backdrop) it is taken as the fill's colour
    // instead of drawn over it. A fill over the whole target is a clear. Call at the start of
    // a frame; the frame's first other draw, clip or finishFrame() puts it down.
    void fillBehind(float x, float y, float w, float h, Color c);
    // Puts down a fill still waiting (a frame that drew nothing else).
    void finishFrame();

    void drawTriangles(const Texture* tex, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode mode) override;
    bool offSurface(const Point* pts, int n) const override;
    const Texture* imageTexture(const std::string& path) override;
    const Texture* textTexture(const void* key, int version, const std::string& text,
                               const TextStyle& style) override;
    const Texture* glyphTexture(char c, const TextStyle& style) override;
    // Renders the glyphs of every style from the first not yet made on (the metrics' list of
    // styles measured from glyphs); done is where the next call starts.
    void makeGlyphs(const std::vector<TextStyle>& styles, size_t& done);

protected:
    // Clips through the renderer's clip rectangle, inside whatever clip the renderer had when
    // the first clip was pushed (the window's screen glass), which comes back when the last goes.
    void applyClip(const Bounds* rect) override;

private:
    struct TextEntry {
        int version = 0;
        int pixelSize = 0;
        std::string text;
        TextStyle style;
        std::unique_ptr<SdlTexture> texture;
        long lastUsed = 0;
    };
    struct GlyphEntry {
        std::string font;
        int pixelSize = 0;
        char c = 0;
        std::unique_ptr<SdlTexture> texture;
    };
    void chooseBlendModes();
    // A texture of a surface (any format), premultiplied when the canvas blends so; null on
    // failure. The surface stays the caller's.
    std::unique_ptr<SdlTexture> makeTexture(SDL_Surface* surface);
    std::unique_ptr<SdlTexture> loadImage(const std::string& relative, bool quiet);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::vector<std::string> imageSuffixes_;
    ContentMapping mapping_;
    float textScale_ = 1.f;
    bool premultiplied_ = true;
    SDL_BlendMode blend_[4] = {};
    std::unordered_map<std::string, std::unique_ptr<SdlTexture>> images_;
    std::unordered_map<const void*, TextEntry> texts_;
    std::vector<GlyphEntry> glyphs_;  // the few styles' glyphs in use, never dropped
    long frame_ = 0;
    // Whether the draw is an opaque plain colour covering the waiting fill's rectangle.
    bool coversBehind(const Texture* tex, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, BlendMode mode) const;
    void putDownBehind();
    std::vector<SDL_Vertex> scratch_;
    bool behindPending_ = false;
    float behindX_ = 0.f, behindY_ = 0.f, behindW_ = 0.f, behindH_ = 0.f;
    Color behindColor_{};
    bool clipping_ = false;
    bool baseClipEnabled_ = false;
    SDL_Rect baseClip_{};
};

}  // namespace engine::sdl
