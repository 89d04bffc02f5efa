/*
 * Makes display objects and hands each one to a group, returning a raw pointer while ownership
 * passes to the scene graph. The makers build the object, place it, and, where they take props,
 * finish with apply, which writes only the values that were given. newSprite first turns the
 * requested size into scales. A null group means the stage of the current runtime, so such calls
 * need a runtime in place.
 */
#include "game/core/Display.h"

#include "engine/Files.h"
#include "engine/ImageSheet.h"
#include "engine/Log.h"
#include "engine/PngInfo.h"

namespace game {
namespace Display {

namespace {
engine::Group& target(engine::Group* group) { return group ? *group : engine::Runtime::current().stage(); }

template <class T>
T* place(engine::Group* group, std::unique_ptr<T> obj, float x, float y) {
    // The position is set before add, because the move leaves obj empty.
    obj->x = x;
    obj->y = y;
    return target(group).add(std::move(obj));
}
}  // namespace

engine::Group* newGroup(engine::Group* group) { return target(group).add(std::make_unique<engine::Group>()); }

engine::Image* newImage(engine::Group* group, float x, float y, const std::string& path, const Props& props) {
    std::unique_ptr<engine::Image> img;
    if (!props.frameName.empty()) {
        auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(path));
        int index = sheet->indexOf(props.frameName);
        // Index 0 means the atlas lacks the frame. The image is still made with that index, so
        // callers get an object either way.
        if (index == 0)
            engine::Log::errorOnce("frame " + sheet->moduleName + "/" + props.frameName,
                                   "atlas " + sheet->moduleName + " has no frame \"" + props.frameName + "\"");
        img = std::make_unique<engine::Image>(sheet, index);
    } else {
        int w = 0, h = 0;
        if (!engine::pngSize(engine::Files::resourcePath(path), w, h))
            engine::Log::errorOnce("image " + path, "cannot read the size of image " + path);
        img = std::make_unique<engine::Image>(path, float(w), float(h));
    }
    engine::Image* raw = place(group, std::move(img), x, y);
    apply(*raw, props);
    return raw;
}

engine::Rect* newRect(engine::Group* group, float x, float y, const Props& props) {
    // Each side falls back to size and then to 40: size 60 with h 20 gives 60 × 20.
    float w = props.w.value_or(props.size.value_or(40.f));
    float h = props.h.value_or(props.size.value_or(40.f));
    engine::Rect* r = place(group, std::make_unique<engine::Rect>(w, h), x, y);
    r->cornerRadius = props.cornerRadius;
    if (props.fill) r->fill = *props.fill;
    if (props.stroke) {
        r->stroke = *props.stroke;
        r->strokeWidth = props.strokeWidth.value_or(1.f);
    }
    apply(*r, props);
    return r;
}

engine::Sprite* newSprite(engine::Group* group, float x, float y, const std::string& path,
                          const std::vector<engine::Sequence>& sequences, const Props& props) {
    auto sheet = engine::ImageSheet::get(engine::ImageSheet::pathToModule(path));
    engine::Sprite* s = place(group, std::make_unique<engine::Sprite>(sheet, sequences), x, y);
    if (!props.sequence.empty()) s->setSequence(props.sequence);
    // 0 stands for "not given".
    if (props.frameNum > 0) s->setFrameNumber(props.frameNum);
    if (!props.frameName.empty()) s->setFrame(sheet->indexOf(props.frameName));
    // A size scales the sprite to it; scale and xScale / yScale multiply that.
    float sx = 1.f, sy = 1.f;
    std::optional<float> w = props.w ? props.w : props.size, h = props.h ? props.h : props.size;
    // A sprite of 50 × 100 with only w = 100 gets sx = 2, and sy copies it, which keeps the
    // proportions. With size = 100 both sides count as given, so sx = 2 and sy = 1. A sprite
    // without width or height skips the division.
    if (w && s->width() > 0) sx = *w / s->width();
    if (h && s->height() > 0) sy = *h / s->height();
    if (w && !h) sy = sx;
    if (h && !w) sx = sy;
    Props rest = props;
    float m = props.scale.value_or(1.f);
    rest.scale.reset();
    // An axis scale replaces the common scale instead of multiplying it. With sx = sy = 2, scale
    // 0.5 and yScale 3, the result is 1 across and 6 down.
    rest.xScale = sx * props.xScale.value_or(m);
    rest.yScale = sy * props.yScale.value_or(m);
    apply(*s, rest);
    if (props.autoPlay) s->play();
    return s;
}

engine::Text* newText(engine::Group* group, const std::string& text, float x, float y, const engine::TextStyle& style,
                      engine::Color fill) {
    engine::Text* t = place(group, std::make_unique<engine::Text>(text, style), x, y);
    t->fill = fill;
    return t;
}

void apply(engine::DisplayObject& obj, const Props& p) {
    // The common scale goes first so that xScale or yScale can override it on one axis.
    if (p.scale) obj.xScale = obj.yScale = *p.scale;
    if (p.xScale) obj.xScale = *p.xScale;
    if (p.yScale) obj.yScale = *p.yScale;
    if (p.alpha) obj.alpha = *p.alpha;
    if (p.rotation) obj.rotation = *p.rotation;
    if (p.anchorX) obj.anchorX = *p.anchorX;
    if (p.anchorY) obj.anchorY = *p.anchorY;
    if (p.width) obj.setWidth(*p.width);
    if (p.height) obj.setHeight(*p.height);
    if (p.isVisible) obj.isVisible = *p.isVisible;
    // A rectangle's fill is left alone here, since newRect has already set it. Circles take the
    // whole paint, other objects only its colour.
    if (p.fill && !dynamic_cast<engine::Rect*>(&obj)) {
        if (auto* c = dynamic_cast<engine::Circle*>(&obj)) c->fill = *p.fill;
        else obj.tint = p.fill->color;  // an image's fill colour tints its pixels
    }
}

}  // namespace Display
}  // namespace game
