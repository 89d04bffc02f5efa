#include "game/fx/BgGlare.h"

#include "game/core/Display.h"
#include "game/core/Screen.h"

namespace game {

engine::Paint BgGlare::paint(float glowY) {
    // The fill's one radius is where it reaches the outer colour; it is white at the centre.
    return engine::Paint::radial(engine::Color{1.f, 1.f, 1.f, 1.f}, engine::Color{0.f, 0.f, 0.f, 1.f}, 0.5f,
                                 glowY / Screen::HEIGHT, OUTER_RADIUS);
}

void BgGlare::onCreate(const Options& options) {
    float y = DEFAULT_Y;
    for (const auto& [prop, value] : options.viewData.values)
        if (prop == engine::Prop::Y) y = value;
    Props p;
    p.w = Screen::WIDTH;
    p.h = Screen::WIDTH;
    p.fill = paint(y);
    p.alpha = ALPHA;
    view = Display::newRect(nullptr, Screen::CENTER_X, Screen::CENTER_Y, p);
}

}  // namespace game
