/*
 * Turns boxes, circles, images, text and animated sprites into triangles in canvas coordinates.
 * Each draw places its geometry from boxOrigin, carries it through the world matrix and folds
 * alpha and tint into the vertex colours. Filled shapes go through a fan or a grid built in shared
 * scratch buffers, while images and text go out as textured quads. Text settles its size and its
 * way of drawing when it is measured, so draw relies on measure having run after the last change.
 * Sprites are images whose frame follows elapsed time; they enter a registry on construction,
 * through which one call advances them all.
 */
#include "engine/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/ImageSheet.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Color shade(Color c, float alpha, Color tint) {
    return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Clamping t gives points beyond the gradient's radius the plain outer colour instead of one
// extrapolated past it.
Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// fx and fy are fractions of the box, 0 to 1 from its top-left. The radius is a fraction of the
// longer side: on a 200 × 100 box a radius of 0.5 is 100 units, so with the centre at 0.5, 0.5 the
// middle of the right edge is 100 away, d is 1 and the colour is the outer one. A radius of 0
// paints everything in the outer colour.
Color paintAt(const Paint& p, float fx, float fy, float w, float h) {
    if (p.kind == Paint::Kind::Solid) return p.color;
    // Distance from the gradient centre, in units of the radius of the object's box.
    float dx = (fx - p.centerX) * w, dy = (fy - p.centerY) * h;
    float r = p.radius * std::max(w, h);
    float d = r > 0.f ? std::sqrt(dx * dx + dy * dy) / r : 1.f;
    return mix(p.color, p.outer, d);
}

// Outline of a rounded box, clockwise on screen, starting at the top-left arc.
void roundedOutline(float x0, float y0, float w, float h, float r, std::vector<Point>& out) {
    out.clear();
    // A radius over half the shorter side would make neighbouring arcs overlap.
    r = std::clamp(r, 0.f, std::min(w, h) / 2.f);
    // Eight segments make nine points per corner and 36 in all, whatever the radius. With radius 0
    // the nine points of a corner coincide, but the count stays, which lets the stroke pair two
    // outlines index by index.
    constexpr int kSeg = 8;
    const float cx[4] = {x0 + r, x0 + w - r, x0 + w - r, x0 + r};
    const float cy[4] = {y0 + r, y0 + r, y0 + h - r, y0 + h - r};
    for (int c = 0; c < 4; ++c) {
        // Angles grow clockwise because y points down: the first arc runs from 180° (left) to 270°
        // (top), and each next corner starts a quarter turn further on.
        float start = kPi + c * kPi / 2.f;
        for (int i = 0; i <= kSeg; ++i) {
            float a = start + (kPi / 2.f) * i / kSeg;
            out.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
        }
    }
}

struct Mesh {
    std::vector<Vertex> v;
    std::vector<int> idx;
    void clear() {
        v.clear();
        idx.clear();
    }
};

// Meshes are rebuilt per draw; the scratch storage keeps drawing free of allocation once warm.
Mesh& scratchMesh() {
    // There is one mesh for all shapes, and asking for it again empties it, so a mesh must be
    // handed to the canvas before the next one is begun.
    static Mesh m;
    m.clear();
    return m;
}
// Two outlines can be held at once, as a stroke needs for its outer and inner edge. Slot 0 also
// serves fills, so a fill has to be drawn before the stroke claims it.
std::vector<Point>& scratchPoints(int which) {
    static std::vector<Point> pts[2];
    return pts[which];
}

// Fills an outline with triangles that share the centre, so each outline point must be visible
// from the centre in a straight line. A gradient is evaluated at the centre and on the rim alone
// and is interpolated between them.
void fanFill(Canvas& canvas, const Affine& world, const std::vector<Point>& outline, Point centre, float x0,
             float y0, float w, float h, const Paint& paint, float alpha, Color tint, BlendMode mode) {
    Mesh& m = scratchMesh();
    auto colourAt = [&](Point p) {
        // A box without width or height takes the middle of the gradient rather than dividing by
        // zero.
        return shade(paintAt(paint, w > 0 ? (p.x - x0) / w : 0.5f, h > 0 ? (p.y - y0) / h : 0.5f, w, h), alpha,
                     tint);
    };
    Point c = world.apply(centre);
    m.v.push_back({c.x, c.y, colourAt(centre), 0.f, 0.f});
    for (const Point& p : outline) {
        Point q = world.apply(p);
        m.v.push_back({q.x, q.y, colourAt(p), 0.f, 0.f});
    }
    int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        m.idx.push_back(0);
        m.idx.push_back(1 + i);
        // The modulo closes the fan: with 36 outline points the last triangle is 0, 36, 1.
        m.idx.push_back(1 + (i + 1) % n);
    }
    canvas.drawTriangles(nullptr, m.v.data(), static_cast<int>(m.v.size()), m.idx.data(),
                         static_cast<int>(m.idx.size()), mode);
}

// A gradient over a plain box needs interior vertices: a grid carries the colour across.
void gridFill(Canvas& canvas, const Affine& world, float x0, float y0, float w, float h, const Paint& paint,
              float alpha, Color tint, BlendMode mode) {
    constexpr int kN = 16;
    Mesh& m = scratchMesh();
    for (int j = 0; j <= kN; ++j) {
        for (int i = 0; i <= kN; ++i) {
            float fx = float(i) / kN, fy = float(j) / kN;
            Point q = world.apply({x0 + fx * w, y0 + fy * h});
            m.v.push_back({q.x, q.y, shade(paintAt(paint, fx, fy, w, h), alpha, tint), 0.f, 0.f});
        }
    }
    for (int j = 0; j < kN; ++j) {
        for (int i = 0; i < kN; ++i) {
            // Vertices lie row by row, 17 to a row. The first cell of the second row has a = 17, b
            // = 18, c = 34 and d = 35, and is split along the diagonal from a to d.
            int a = j * (kN + 1) + i, b = a + 1, c = a + kN + 1, d = c + 1;
            m.idx.insert(m.idx.end(), {a, b, d, a, d, c});
        }
    }
    canvas.drawTriangles(nullptr, m.v.data(), static_cast<int>(m.v.size()), m.idx.data(),
                         static_cast<int>(m.idx.size()), mode);
}

// Corners run clockwise from the top-left. texturedQuad assigns its texture coordinates in this
// same order, so changing one means changing the other.
void quadCorners(const Affine& world, float x0, float y0, float w, float h, Point (&p)[4]) {
    p[0] = world.apply({x0, y0});
    p[1] = world.apply({x0 + w, y0});
    p[2] = world.apply({x0 + w, y0 + h});
    p[3] = world.apply({x0, y0 + h});
}

// p: the quad's corners from quadCorners.
void texturedQuad(Canvas& canvas, const Texture* tex, const Point (&p)[4], float u0, float v0, float u1, float v1,
                  Color c, BlendMode mode) {
    Vertex v[4] = {{p[0].x, p[0].y, c, u0, v0},
                   {p[1].x, p[1].y, c, u1, v0},
                   {p[2].x, p[2].y, c, u1, v1},
                   {p[3].x, p[3].y, c, u0, v1}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    canvas.drawTriangles(tex, v, 4, idx, 6, mode);
}

// For callers that have no other use for the corners; images compute them first, to test them
// against the surface.
void texturedQuad(Canvas& canvas, const Texture* tex, const Affine& world, float x0, float y0, float w, float h,
                  float u0, float v0, float u1, float v1, Color c, BlendMode mode) {
    Point p[4];
    quadCorners(world, x0, y0, w, h, p);
    texturedQuad(canvas, tex, p, u0, v0, u1, v1, c, mode);
}

}  // namespace

void Rect::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    Point o = boxOrigin();
    // A gradient counts as a fill even when its inner colour is transparent, since its outer
    // colour may still show.
    bool hasFill = fill.kind != Paint::Kind::Solid || fill.color.a > 0.f;
    if (hasFill) {
        // A solid colour is the same at each vertex, so the fan is enough even with square
        // corners. The grid is left for gradients on square-cornered boxes.
        if (cornerRadius > 0.f || fill.kind == Paint::Kind::Solid) {
            std::vector<Point>& outline = scratchPoints(0);
            roundedOutline(o.x, o.y, w_, h_, cornerRadius, outline);
            fanFill(canvas, world, outline, {o.x + w_ / 2.f, o.y + h_ / 2.f}, o.x, o.y, w_, h_, fill, alpha, tint,
                    blendMode);
        } else {
            gridFill(canvas, world, o.x, o.y, w_, h_, fill, alpha, tint, blendMode);
        }
    }
    if (strokeWidth > 0.f && stroke.a > 0.f) {
        std::vector<Point>& outer = scratchPoints(0);
        std::vector<Point>& inner = scratchPoints(1);
        // The stroke straddles the edge, half outside and half inside: 4 units on a 100 × 50 box
        // run from a 104 × 54 outline to a 96 × 46 one.
        float s = strokeWidth / 2.f;
        // Square corners stay square on the outside; a rounded corner grows by half the stroke so
        // that the band keeps its width around the bend.
        roundedOutline(o.x - s, o.y - s, w_ + 2 * s, h_ + 2 * s, cornerRadius > 0 ? cornerRadius + s : 0.f, outer);
        roundedOutline(o.x + s, o.y + s, w_ - 2 * s, h_ - 2 * s, std::max(cornerRadius - s, 0.f), inner);
        Mesh& m = scratchMesh();
        Color c = shade(stroke, alpha, tint);
        int n = static_cast<int>(outer.size());
        for (int i = 0; i < n; ++i) {
            Point a = world.apply(outer[i]), b = world.apply(inner[i]);
            m.v.push_back({a.x, a.y, c, 0.f, 0.f});
            m.v.push_back({b.x, b.y, c, 0.f, 0.f});
        }
        for (int i = 0; i < n; ++i) {
            // Even indices are outer points and odd ones inner. Each step joins a pair to the next
            // with two triangles, and the last pair (70, 71) joins back to 0 and 1.
            int a = 2 * i, b = 2 * i + 1, c2 = 2 * ((i + 1) % n), d = c2 + 1;
            m.idx.insert(m.idx.end(), {a, c2, b, b, c2, d});
        }
        canvas.drawTriangles(nullptr, m.v.data(), static_cast<int>(m.v.size()), m.idx.data(),
                             static_cast<int>(m.idx.size()), blendMode);
    }
}

// Narrows the touchable area from the box to the disc, rim included. With radius 10, a point 6
// across and 8 down from the centre counts, as 36 + 64 equals 100.
bool Circle::hits(Point content) const {
    Point l = contentToLocal(content.x, content.y);
    Point o = boxOrigin();
    float dx = l.x - (o.x + radius), dy = l.y - (o.y + radius);
    return dx * dx + dy * dy <= radius * radius;
}

void Circle::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    Point o = boxOrigin();
    std::vector<Point>& outline = scratchPoints(0);
    // A square box with a corner radius of half its side is a circle, drawn here as 32 straight
    // segments.
    roundedOutline(o.x, o.y, 2 * radius, 2 * radius, radius, outline);
    fanFill(canvas, world, outline, {o.x + radius, o.y + radius}, o.x, o.y, 2 * radius, 2 * radius, fill, alpha,
            tint, blendMode);
}

Image::Image(std::shared_ptr<const ImageSheet> sheet, int frameIndex) : sheet_(std::move(sheet)) { setFrame(frameIndex); }

// The size comes from the caller, not from the picture. With no sheet set, draw takes its path
// branch and stretches the whole texture over the box.
Image::Image(std::string path, float w, float h) : path_(std::move(path)), w_(w), h_(h) {}

// The size becomes the frame's untrimmed size, so a size set earlier is lost. Without a sheet or
// such a frame it becomes 0 × 0.
void Image::setFrame(int frameIndex) {
    frame_ = frameIndex;
    const SheetFrame* f = sheet_ ? sheet_->frame(frameIndex) : nullptr;
    w_ = f ? f->sourceWidth : 0.f;
    h_ = f ? f->sourceHeight : 0.f;
}

void Image::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    Point o = boxOrigin();
    Color c = shade(Color{}, alpha, tint);
    if (sheet_) {
        const SheetFrame* f = sheet_->frame(frame_);
        if (!f || f->sourceWidth <= 0 || f->sourceHeight <= 0) return;
        // The trimmed pixels sit at their offset inside the untrimmed box, which may be resized.
        float sx = w_ / f->sourceWidth, sy = h_ / f->sourceHeight;
        Point p[4];
        // For a source 100 wide shown at 50, sx is 0.5: pixels trimmed to start at 20 and 60 wide
        // land at 10 and are 30 wide. Skipping the offset would make trimmed frames jump about
        // during an animation.
        quadCorners(world, o.x + f->sourceX * sx, o.y + f->sourceY * sy, f->width * sx, f->height * sy, p);
        // Off the surface it is not drawn, and its sheet is not loaded for it.
        if (canvas.offSurface(p, 4)) return;
        const Texture* tex = canvas.imageTexture(sheet_->imagePath);
        if (!tex) return;
        float W = sheet_->sheetContentWidth, H = sheet_->sheetContentHeight;
        // Dividing by the sheet's content size gives fractions from 0 to 1: a frame at x 64, 32
        // wide, on a sheet 256 wide spans 0.25 to 0.375.
        texturedQuad(canvas, tex, p, f->x / W, f->y / H, (f->x + f->width) / W, (f->y + f->height) / H, c, blendMode);
        return;
    }
    Point p[4];
    quadCorners(world, o.x, o.y, w_, h_, p);
    if (canvas.offSurface(p, 4)) return;
    const Texture* tex = canvas.imageTexture(path_);
    if (!tex) return;
    texturedQuad(canvas, tex, p, 0.f, 0.f, 1.f, 1.f, c, blendMode);
}

Text::Text(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) { measure(); }

void Text::setText(const std::string& t) {
    // Setting the same text again costs no measuring and leaves version_ alone.
    if (t == text_) return;
    text_ = t;
    measure();
}

void Text::setFontSize(float size) {
    // The glyphs keep their sizes when the size stays, as a label set again at its own does.
    if (size != style_.size) glyphsMeasured_ = false;
    style_.size = size;
    measure();
}

// Narrows the wrap by bisection until the lines are about even in width without adding a line. The
// narrowed width stays in style_, so a later setText is wrapped at it; call this again with the
// full width after changing the text.
void Text::balanceLines(float wrapWidth) {
    style_.wrapWidth = wrapWidth;
    measure();
    // One line drawn from glyphs: nothing to balance.
    if (wrapWidth <= 0.f || fromGlyphs_) return;
    const float lines = h_;
    // The narrowest wrap that keeps the height (the count of lines) lies between the widest
    // line's half and its whole width.
    float keeps = wrapWidth, breaks = w_ / 2.f;
    // With a wrap of 320 and a widest line of 300 the search starts between 150 and 320 and tries
    // 235 first. It stops within half a unit, or after 12 trials.
    for (int i = 0; i < 12 && keeps - breaks > 0.5f; ++i) {
        style_.wrapWidth = (keeps + breaks) / 2.f;
        measure();
        if (h_ <= lines + 0.5f)
            keeps = style_.wrapWidth;
        else
            breaks = style_.wrapWidth;
    }
    // The last trial may have been one that added a line, so the width known to fit is put back
    // and measured again.
    style_.wrapWidth = keeps;
    measure();
}

namespace {
// Where c stands in the glyphs, or -1.
int glyphIndex(const char* glyphs, char c) {
    // The limit keeps an index inside the glyphs that measureGlyphs has measured. A repeated
    // character resolves to its first place.
    for (int i = 0; glyphs[i] && i < static_cast<int>(Text::kMaxGlyphs); ++i)
        if (glyphs[i] == c) return i;
    return -1;
}
}  // namespace

// One byte outside the cached set, such as a line break that is not listed there, sends the whole
// text to the ordinary layout.
bool Text::glyphRun() const {
    if (!style_.cachedGlyphs || text_.empty()) return false;
    for (char ch : text_)
        if (glyphIndex(style_.cachedGlyphs, ch) < 0) return false;
    return true;
}

// Measures each cached glyph by itself, without wrapping, and keeps the tallest height for the
// whole run, so labels of one style keep their height as their characters change.
void Text::measureGlyphs() {
    glyphsMeasured_ = true;
    glyphHeight_ = 0.f;
    TextStyle one = style_;
    one.wrapWidth = 0.f;
    for (size_t i = 0; i < kMaxGlyphs && style_.cachedGlyphs[i]; ++i) {
        float w = style_.size * 0.55f, h = style_.size * 1.2f;  // the estimate, as below
        if (TextMetrics* m = TextMetrics::installed()) m->measure(std::string(1, style_.cachedGlyphs[i]), one, w, h);
        glyphWidth_[i] = w;
        glyphHeight_ = std::max(glyphHeight_, h);
    }
    if (TextMetrics* m = TextMetrics::installed()) m->glyphsMeasured(one);
}

// Tries three ways in turn: summed glyph widths, the installed font metrics, then an estimate. It
// also decides fromGlyphs_, which draw follows, so every change to the text or style must end
// here.
void Text::measure() {
    // The version goes to the canvas with the text, so it has to rise whenever the look of the
    // text may have changed.
    ++version_;
    fromGlyphs_ = false;
    if (glyphRun()) {
        if (!glyphsMeasured_) measureGlyphs();
        float w = 0.f;
        for (char ch : text_) w += glyphWidth_[static_cast<size_t>(glyphIndex(style_.cachedGlyphs, ch))];
        // A run too wide for the wrap is laid out whole, on its lines.
        if (style_.wrapWidth <= 0.f || w <= style_.wrapWidth) {
            fromGlyphs_ = true;
            w_ = w;
            h_ = glyphHeight_;
            return;
        }
    }
    if (TextMetrics* m = TextMetrics::installed()) {
        m->measure(text_, style_, w_, h_);
        return;
    }
    // Without a font engine (unit tests): a rough estimate that still grows with the text.
    int lines = 1, longest = 0, cur = 0;
    for (char ch : text_) {
        if (ch == '\n') {
            ++lines;
            cur = 0;
            continue;
        }
        // UTF-8 continuation bytes, whose top bits are 10, are not counted, so an accented letter
        // of two bytes counts once.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) longest = std::max(longest, ++cur);
    }
    w_ = longest * style_.size * 0.55f;
    if (style_.wrapWidth > 0.f && w_ > style_.wrapWidth) {
        // Thirty characters at size 20 are 330 wide; with a wrap of 100 that adds 3 lines to the
        // first, giving a box 100 wide and 96 high.
        lines += static_cast<int>(w_ / style_.wrapWidth);
        w_ = style_.wrapWidth;
    }
    h_ = lines * style_.size * 1.2f;
}

void Text::draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
    if (text_.empty()) return;
    if (fromGlyphs_) {
        Point o = boxOrigin();
        const Color c = shade(fill, alpha, tint);
        float x = o.x;
        for (char ch : text_) {
            // The index cannot be -1 here: fromGlyphs_ is set only after glyphRun has found each
            // character.
            const size_t i = static_cast<size_t>(glyphIndex(style_.cachedGlyphs, ch));
            if (ch != ' ') {
                if (const Texture* g = canvas.glyphTexture(ch, style_))
                    texturedQuad(canvas, g, world, x, o.y, glyphWidth_[i], h_, 0.f, 0.f, 1.f, 1.f, c, blendMode);
            }
            // The pen moves on for spaces and for glyphs without a texture too, so the run fills
            // exactly the width that measure summed.
            x += glyphWidth_[i];
        }
        return;
    }
    const Texture* tex = canvas.textTexture(this, version_, text_, style_);
    if (!tex) return;
    Point o = boxOrigin();
    texturedQuad(canvas, tex, world, o.x, o.y, w_, h_, 0.f, 0.f, 1.f, 1.f, shade(fill, alpha, tint), blendMode);
}

namespace {
// Holds plain pointers and owns nothing; a sprite has to leave it on destruction or advanceAll
// would call a dead object.
std::vector<Sprite*>& spriteRegistry() {
    static std::vector<Sprite*> all;
    return all;
}
}  // namespace

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<Sequence> sequences)
    : Image(std::move(sheet), 0), sequences_(std::move(sequences)) {
    // Guarantees at least one sequence, so that sequences_[seq_] is valid in the other methods.
    if (sequences_.empty()) sequences_.push_back(Sequence{});
    spriteRegistry().push_back(this);
    showFrame();
}

Sprite::~Sprite() {
    auto& all = spriteRegistry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Rewinds to the first frame, even if the sequence is already the current one, and leaves playing
// or paused as it was. An unknown name changes nothing.
void Sprite::setSequence(const std::string& name) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name == name) {
            seq_ = i;
            frameNum_ = 1;
            elapsed_ = 0.0;
            loopsDone_ = 0;
            showFrame();
            return;
        }
    }
}

void Sprite::setFrameNumber(int n) {
    const Sequence& s = sequences_[seq_];
    int count = s.frames.empty() ? s.count : static_cast<int>(s.frames.size());
    // Frame numbers count from 1. The inner max keeps the clamp's range valid for a sequence
    // without frames.
    frameNum_ = std::clamp(n, 1, std::max(count, 1));
    float per = count > 0 ? s.time / count : s.time;
    // Moves the clock to the start of that frame, so playing goes on from there: frame 3 of 8
    // frames in 800 ms sets it to 200.
    elapsed_ = (frameNum_ - 1) * per;
    showFrame();
}

// Position and finished loops carry on from where they were; setSequence is what resets them.
void Sprite::play() { playing_ = true; }
void Sprite::pause() { playing_ = false; }

void Sprite::showFrame() {
    const Sequence& s = sequences_[seq_];
    // Without an explicit list, frames are consecutive: start 5 and frame number 3 show sheet
    // frame 7.
    int index = s.frames.empty() ? s.start + frameNum_ - 1 : s.frames[static_cast<size_t>(frameNum_ - 1)];
    setFrame(index);
}

void Sprite::advance(double ms) {
    if (!playing_) return;
    const Sequence& s = sequences_[seq_];
    int count = s.frames.empty() ? s.count : static_cast<int>(s.frames.size());
    if (count <= 1 || s.time <= 0.f) return;
    elapsed_ += ms;
    // One long step may finish several loops. With 400 ms per loop and a loopCount of 2, a step of
    // 1000 from the start ends the second loop and stops on the last frame. A loopCount of 0 or
    // less repeats without end.
    while (elapsed_ >= s.time) {
        elapsed_ -= s.time;
        ++loopsDone_;
        if (s.loopCount > 0 && loopsDone_ >= s.loopCount) {
            playing_ = false;
            frameNum_ = count;
            showFrame();
            return;
        }
    }
    // With 4 frames in 400 ms, 250 ms gives 1 + 2, frame 3.
    int n = 1 + static_cast<int>(elapsed_ / (s.time / count));
    if (n != frameNum_) {
        // Rounding in the division could yield one frame too many, hence the min.
        frameNum_ = std::min(n, count);
        showFrame();
    }
}

void Sprite::advanceAll(double ms) {
    auto& all = spriteRegistry();
    for (size_t i = 0; i < all.size(); ++i) all[i]->advance(ms);
}

}  // namespace engine
