#pragma once

#include <string>
#include <vector>

#include "engine/Affine.h"
#include "engine/Color.h"

namespace engine {

// Pixels on the graphics device; only the backend that made it knows more.
class Texture {
public:
    virtual ~Texture() = default;
    int pixelWidth = 0, pixelHeight = 0;
};

struct Vertex {
    float x = 0.f, y = 0.f;  // content coordinates
    Color color{};           // straight alpha; the backend premultiplies
    float u = 0.f, v = 0.f;  // 0..1 across the texture
};

struct TextStyle {
    std::string font;  // font file path; empty for the default font
    float size = 14.f;
    float wrapWidth = 0.f;  // 0: one line per "\n"
    enum class Align { Left, Center, Right } align = Align::Left;
    // A text made only of these characters (static storage, at most Text::kMaxGlyphs of
    // them), on one line within the wrap, is drawn from their glyphs, each measured once for
    // the text and rendered once for the canvas: a number that changes every frame (a score)
    // or a label that changes in play neither measures nor renders text as it changes. Any
    // other text is drawn whole as usual. Null: always whole.
    const char* cachedGlyphs = nullptr;
    static constexpr const char* kDigits = "0123456789";
};

// Where display objects draw themselves. The renderer of a window or screenshot implements it;
// tests use a recording one.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Draws triangles (indices into the vertices); tex may be null for plain colour.
    virtual void drawTriangles(const Texture* tex, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode mode) = 0;
    // True when n points (content coordinates) lie wholly off the surface drawn into, on one
    // side of it: a shape within them can be skipped, and its texture need not be loaded.
    virtual bool offSurface(const Point* pts, int n) const {
        (void)pts;
        (void)n;
        return false;
    }
    // The texture of an image file under the resource directory, loaded once; null when it
    // cannot be loaded (logged once).
    virtual const Texture* imageTexture(const std::string& path) = 0;
    // The texture of a text, made when the text or its style changes; null for empty text.
    // key identifies the text object so its texture can be reused from frame to frame.
    virtual const Texture* textTexture(const void* key, int version, const std::string& text,
                                       const TextStyle& style) = 0;
    // The texture of one character in the style's font and size (wrap and alignment aside),
    // made once and kept for the canvas's life; null for none.
    virtual const Texture* glyphTexture(char c, const TextStyle& style);

    // Limits drawing to rect (content coordinates, axis-aligned) intersected with the clip in
    // force, until the matching popClip. Answers false when nothing is left to draw into; the
    // caller still pops. Pushes and pops must pair up within a frame.
    bool pushClip(const Bounds& rect);
    void popClip();
    // The clip in force (empty when nothing can be drawn); null when drawing is not clipped.
    const Bounds* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }

protected:
    // Backends limit what they draw to rect from now on; null lifts the limit.
    virtual void applyClip(const Bounds* rect) { (void)rect; }

private:
    std::vector<Bounds> clips_;  // keeps its capacity, so steady clipping allocates nothing
};

// Measures text in content units. The window and headless runtimes install the real one;
// without it, an estimate keeps layouts sane in unit tests.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual void measure(const std::string& text, const TextStyle& style, float& w, float& h) = 0;
    // A text drawn from cached glyphs tells their style when it measures them, so that they
    // can be rendered before it is first drawn (a label hidden until play changes it).
    virtual void glyphsMeasured(const TextStyle& style) { (void)style; }

    static TextMetrics* installed();
    static void install(TextMetrics* m);
};

}  // namespace engine
