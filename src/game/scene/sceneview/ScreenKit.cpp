/*
 * Makes the shared parts of the simple screens in one font and colour scheme. title is a centred
 * label of fixed size, and textButton joins a label, a plate and a ButtonPress that handles the
 * touches. Each function adds its object to the given group and returns a pointer for further
 * changes.
 */
#include "game/scene/sceneview/ScreenKit.h"

#include <algorithm>
#include <memory>

#include "game/comp/Button.h"

#include "game/utils/ColorUtils.h"
#include "game/utils/Display.h"
#include "game/utils/FontManager.h"
#include "game/utils/Screen.h"

namespace game {
namespace ScreenKit {

engine::Rect* dim(engine::Group* g, float alpha) {
    Props p;
    p.w = Screen::WIDTH;
    p.h = Screen::HEIGHT;
    p.fill = engine::Paint::solid(ColorUtils::black(alpha));
    engine::Rect* r = Display::newRect(g, Screen::CENTER_X, Screen::CENTER_Y, p);
    // Takes every touch that reaches it, so the screen underneath does not react.
    r->touchListener = [](engine::TouchEvent&) { return true; };
    return r;
}

engine::Text* label(engine::Group* g, const std::string& text, float x, float y, float size) {
    engine::TextStyle s;
    s.font = FontManager::fontFile(FontManager::getDefault());
    s.size = size;
    s.align = engine::TextStyle::Align::Center;
    return Display::newText(g, text, x, y, s, ColorUtils::accentGreen2());
}

engine::Text* title(engine::Group* g, const std::string& text, float y) {
    return label(g, text, Screen::CENTER_X, y, 32.f);
}

engine::Group* textButton(engine::Group* g, const std::string& text, float x, float y, std::function<void()> fn,
                          float w, float h) {
    engine::Group* b = Display::newGroup(g);
    // Made before the plate, whose width depends on it.
    engine::Text* caption = label(b, text, 0, 1, 20.f);
    Props plate;
    // The plate grows with its label, so a long word never touches the rim.
    plate.w = std::max(w, caption->width() + 28.f);
    plate.h = h;
    plate.cornerRadius = 10.f;
    plate.fill = engine::Paint::solid(ColorUtils::accent(0.9f));
    plate.stroke = ColorUtils::accentGreen(0.8f);
    plate.strokeWidth = 2.f;
    engine::Rect* back = Display::newRect(b, 0, 0, plate);
    // The plate was added after the caption and would cover it, so it moves to the back.
    b->insertAt(0, back);
    b->setPosition(x, y);
    // The same press as every other control: click, bounce, then the action; repeats swallowed.
    auto press = std::make_shared<ButtonPress>();
    press->touchListener = [fn](engine::TouchEvent&) {
        // An empty fn is allowed; the button then only shows the press.
        if (fn) fn();
    };
    engine::Weak<engine::DisplayObject> self = engine::weak<engine::DisplayObject>(b);
    // The listener shares ownership of press, so its state lasts from one touch to the next.
    b->touchListener = [self, press](engine::TouchEvent& e) { return press->handle(e, self.get(), true); };
    return b;
}

}  // namespace ScreenKit
}  // namespace game
