/*
 * Builds a modal panel on the stage: a dimmed backdrop, a title, text lines and a row of buttons.
 * The height is only known once the texts are laid out, so the panel is sized and centred last.
 * Taps and the back key both end in press(), which removes the overlay and then runs the button's
 * action. Buttons are told apart by title, so titles within one overlay should differ.
 */
#include "engine/services/ServiceOverlay.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Shapes.h"

namespace engine::services {

namespace {
constexpr float kPad = 14.f;
constexpr float kButtonW = 96.f, kButtonH = 34.f, kButtonGap = 16.f;
const Color kPanel = Color::rgb255(18, 24, 22, 0.96f);
const Color kEdge = Color::rgb255(150, 200, 150, 0.8f);
const Color kTitle = Color::rgb255(236, 244, 228);
const Color kBody = Color::rgb255(198, 212, 196);
const Color kButton = Color::rgb255(64, 110, 78);

Text* addText(Group& g, const std::string& s, float size, float wrap, Color c, TextStyle::Align align) {
    TextStyle st;
    st.size = size;
    st.wrapWidth = wrap;
    st.align = align;
    Text* t = g.add(std::make_unique<Text>(s, st));
    t->fill = c;
    return t;
}
}  // namespace

ServiceOverlay* ServiceOverlay::show(Runtime& rt, const std::string& name, const std::string& title,
                                     const std::vector<std::string>& lines, std::vector<Button> buttons) {
    const Display& d = rt.display;
    const float left = d.screenOriginX, top = d.screenOriginY;
    const float w = d.actualContentWidth, h = d.actualContentHeight;
    const float cx = left + w / 2.f, cy = top + h / 2.f;

    auto owned = std::make_unique<ServiceOverlay>();
    ServiceOverlay* o = owned.get();
    o->name = name;
    o->lines_ = lines;
    o->buttons_ = std::move(buttons);
    // The stage owns the overlay from here on; o is a borrowed pointer that holds until the
    // overlay is removed.
    rt.stage().insert(std::move(owned));

    // The dimmed screen takes every touch, so nothing below reacts.
    Rect* dim = o->add(std::make_unique<Rect>(w, h));
    dim->setPosition(cx, cy);
    dim->fill = Paint::solid(Color{0.f, 0.f, 0.f, 0.65f});
    dim->touchListener = [](TouchEvent&) { return true; };
    dim->tapListener = [](TouchEvent&) { return true; };

    // Leaves 12 on each side of a narrow screen and stops at 296 on wider ones: a width of 300
    // gives 276, and 400 gives 296.
    const float panelW = std::min(w - 24.f, 296.f);
    const float textW = panelW - 2 * kPad;
    Group* content = o->add(std::make_unique<Group>());
    // The height of 10 is a placeholder until the layout below has found the real one.
    Rect* panel = content->add(std::make_unique<Rect>(panelW, 10.f));
    panel->cornerRadius = 10.f;
    panel->fill = Paint::solid(kPanel);
    panel->stroke = kEdge;
    panel->strokeWidth = 1.5f;

    // Laid out from the top of the panel down, then the panel is sized to fit and centred.
    float y = kPad;
    Text* t = addText(*content, title, 17.f, textW, kTitle, TextStyle::Align::Center);
    // With the anchor at the top edge, y is where the text starts, so adding its height gives the
    // next free position.
    t->anchorY = 0.f;
    t->setPosition(0.f, y);
    y += t->height() + 10.f;
    for (const std::string& line : lines) {
        Text* l = addText(*content, line, 12.f, textW, kBody, TextStyle::Align::Left);
        l->anchorX = 0.f;
        l->anchorY = 0.f;
        l->setPosition(-textW / 2.f, y);
        y += l->height() + 5.f;
    }
    y += 8.f;
    const int n = static_cast<int>(o->buttons_.size());
    // Two buttons take 2 * 96 + 16 = 208, which puts their centres at -104 + 48 = -56 and at 56,
    // even about the middle.
    const float rowW = n * kButtonW + (n - 1) * kButtonGap;
    for (int i = 0; i < n; ++i) {
        Rect* b = content->add(std::make_unique<Rect>(kButtonW, kButtonH));
        b->cornerRadius = 8.f;
        b->fill = Paint::solid(kButton);
        b->setPosition(-rowW / 2.f + kButtonW / 2.f + i * (kButtonW + kButtonGap), y + kButtonH / 2.f);
        b->name = o->buttons_[static_cast<size_t>(i)].title;
        const std::string btitle = b->name;
        // The title is captured by value, since the loop's copy is gone by the time of a tap.
        b->tapListener = [o, btitle](TouchEvent&) {
            o->press(btitle);
            return true;
        };
        b->touchListener = [](TouchEvent&) { return true; };
        b->focusable = true;
        Text* label = addText(*content, btitle, 15.f, 0.f, kTitle, TextStyle::Align::Center);
        label->setPosition(b->x, b->y);
        o->buttonObjects_.push_back(b);
    }
    if (n > 0) y += kButtonH;
    y += kPad;
    panel->setHeight(y);
    panel->setPosition(0.f, y / 2.f);
    // Local y 0 is the panel's top edge, so moving up by half the height centres it on the screen.
    content->setPosition(cx, cy - y / 2.f);

    if (n > 0) {
        Weak<ServiceOverlay> self = weak(o);
        const std::string first = o->buttons_.front().title;
        // Back acts as the first button, so callers put the harmless choice there, such as Cancel
        // or Close. Every phase of the key is consumed, but only the release presses; other keys
        // pass on. An overlay without buttons registers no listener.
        o->keyListener_ = rt.addKeyListener([self, first](const KeyEvent& e) {
            if (e.keyName != "back" || !self) return false;
            if (e.phase == KeyPhase::Up) self->press(first);
            return true;
        });
    }
    return o;
}

ServiceOverlay::~ServiceOverlay() {
    // An overlay can be destroyed when no runtime exists any more, and then there is nothing to
    // unregister from.
    if (keyListener_ && Runtime::exists()) Runtime::current().removeKeyListener(keyListener_);
}

ServiceOverlay* ServiceOverlay::find(Runtime& rt, const std::string& name) {
    Stage& s = rt.stage();
    // Searched from the last child back, so the most recently inserted of several overlays with
    // the same name is found. Only direct children of the stage are looked at.
    for (int i = s.numChildren() - 1; i >= 0; --i) {
        auto* o = dynamic_cast<ServiceOverlay*>(s.child(i));
        if (o && o->name == name) return o;
    }
    return nullptr;
}

// Gives the position in content coordinates; x and y are left untouched when no button has the
// title.
bool ServiceOverlay::buttonCenter(const std::string& title, float& x, float& y) const {
    for (const DisplayObject* b : buttonObjects_) {
        if (b->name != title) continue;
        Point p = b->localToContent(0.f, 0.f);
        x = p.x;
        y = p.y;
        return true;
    }
    return false;
}

void ServiceOverlay::press(const std::string& title) {
    // A copy, because removeSelf may destroy buttons_ along with the overlay. An unknown title
    // still closes the overlay but runs nothing.
    std::function<void()> action;
    for (const Button& b : buttons_)
        if (b.title == title) action = b.onTap;
    // The overlay is gone before the action runs, so the action may open another.
    removeSelf();
    if (action) action();
}

}  // namespace engine::services
