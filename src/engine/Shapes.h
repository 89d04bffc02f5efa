#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/DisplayObject.h"

namespace engine {

class ImageSheet;

// A rectangle, rounded when cornerRadius > 0, filled with a paint and optionally stroked.
class Rect : public DisplayObject {
public:
    Rect(float w, float h) : w_(w), h_(h) {}
    float width() const override { return w_; }
    float height() const override { return h_; }
    void setWidth(float w) override { w_ = w; }
    void setHeight(float h) override { h_ = h; }

    float cornerRadius = 0.f;
    Paint fill = Paint::solid(Color{});
    Color stroke{0.f, 0.f, 0.f, 0.f};
    float strokeWidth = 0.f;

    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;

private:
    float w_, h_;
};

// A circle of a radius, filled with a paint.
class Circle : public DisplayObject {
public:
    explicit Circle(float radius) : radius(radius) {}
    float radius;
    Paint fill = Paint::solid(Color{});
    float width() const override { return radius * 2.f; }
    float height() const override { return radius * 2.f; }
    void setWidth(float w) override { radius = w / 2.f; }
    void setHeight(float h) override { radius = h / 2.f; }
    bool hits(Point content) const override;
    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;
};

// An image: one frame of an atlas, or a whole image file. A frame keeps its untrimmed size;
// its trimmed pixels are drawn at their offset inside that box.
class Image : public DisplayObject {
public:
    Image(std::shared_ptr<const ImageSheet> sheet, int frameIndex);  // frame from 1
    Image(std::string path, float w, float h);                        // a plain image file

    float width() const override { return w_; }
    float height() const override { return h_; }
    void setWidth(float w) override { w_ = w; }
    void setHeight(float h) override { h_ = h; }

    const ImageSheet* sheet() const { return sheet_.get(); }
    int frameIndex() const { return frame_; }
    // Shows another frame of the same sheet; the box takes that frame's untrimmed size.
    void setFrame(int frameIndex);
    const std::string& path() const { return path_; }

    // An image's fill colour is its tint (DisplayObject::tint).
    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;

protected:
    std::shared_ptr<const ImageSheet> sheet_;
    int frame_ = 0;
    std::string path_;
    float w_ = 0.f, h_ = 0.f;
};

// A text object: measured with the installed TextMetrics, drawn by the canvas.
class Text : public DisplayObject {
public:
    static constexpr size_t kMaxGlyphs = 24;
    Text(std::string text, TextStyle style);

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const TextStyle& style() const { return style_; }
    void setFontSize(float size);
    // Wraps at wrapWidth, then narrows the wrap as far as the lines stay as many: the lines come
    // out of even length, so no last line holds a lone word. Measures the text about a dozen
    // times: for texts set now and then, not every frame.
    void balanceLines(float wrapWidth);

    float width() const override { return w_; }
    float height() const override { return h_; }

    Color fill{};

    void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const override;

private:
    void measure();
    // With TextStyle::cachedGlyphs, whether the text is made of those characters only.
    bool glyphRun() const;
    void measureGlyphs();
    std::string text_;
    TextStyle style_;
    float w_ = 0.f, h_ = 0.f;
    int version_ = 0;
    std::array<float, kMaxGlyphs> glyphWidth_{};  // in the order of style_.cachedGlyphs
    float glyphHeight_ = 0.f;
    bool glyphsMeasured_ = false;
    bool fromGlyphs_ = false;  // as last measured: drawn from the glyphs
};

// A named run of atlas frames.
struct Sequence {
    std::string name;
    int start = 1;            // first frame index when frames is empty
    int count = 1;            // number of consecutive frames
    std::vector<int> frames;  // explicit frame indices, when given
    float time = 1000.f;      // ms for one pass
    int loopCount = 0;        // 0: forever
};

// An animated sprite over an atlas. Playing sprites advance on the runtime's clock.
class Sprite : public Image {
public:
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<Sequence> sequences);
    ~Sprite() override;

    void setSequence(const std::string& name);
    void setFrameNumber(int n);  // from 1 within the current sequence
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    const std::string& sequence() const { return seq_ < sequences_.size() ? sequences_[seq_].name : empty_; }

    // Advances every playing sprite; called once a frame by the runtime.
    static void advanceAll(double ms);

private:
    void advance(double ms);
    void showFrame();
    std::vector<Sequence> sequences_;
    size_t seq_ = 0;
    int frameNum_ = 1;
    double elapsed_ = 0.0;
    int loopsDone_ = 0;
    bool playing_ = false;
    std::string empty_;
};

}  // namespace engine
