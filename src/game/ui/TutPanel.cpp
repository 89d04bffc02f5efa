#include "game/ui/TutPanel.h"

#include "engine/Easing.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/ui/ChainPanel.h"
#include "game/ui/FontManager.h"
#include "game/core/Screen.h"

namespace game {

namespace {
constexpr float kBoardPadding = 8.f;
constexpr float kMinFontSize = 9.f;

ChainPanel* board(TutPanel* parent, int leftLinks, int rightLinks, const char* text) {
    ChainPanel::Opts o;
    o.parent = parent;
    o.type = "tutorial";
    o.leftLinks = leftLinks;
    o.rightLinks = rightLinks;
    o.font = FontManager::getAccentFont();
    o.fontSize = TutPanel::FONT_SIZE;
    ChainPanel* p = add<ChainPanel>(o);
    p->setText(text);
    // Our stand-in for the accent font is wider than the one the size was chosen for: a text
    // that would spill over its board gets a little smaller until it fits.
    if (p->levelLabel && p->board) {
        float size = TutPanel::FONT_SIZE;
        while (p->levelLabel->height() > p->board->height() - kBoardPadding && size > kMinFontSize) {
            size -= 0.5f;
            p->levelLabel->setFontSize(size);
        }
    }
    return p;
}

// Tweens the panel's group above the top edge by its whole length.
void pullUp(ChainPanel* p, double delay, std::function<void()> done) {
    if (!p || !p->view) return;
    engine::TweenParams tp;
    tp.delay = delay;
    tp.easing = engine::Easing::outQuad;
    tp.set(engine::Prop::Y, Screen::TOP - p->getLength());
    tp.onComplete = std::move(done);
    engine::Runtime::current().tweenTo(p->view, std::move(tp));
}
}  // namespace

void TutPanel::onCreate(const Options&) {
    tut3 = board(this, 11, 11, "Collect leaves before energy runs out");
    tut2 = board(this, 8, 7, "Tap a bit longer jump higher and further");
    tut1 = board(this, 4, 5, "Tap anywhere to jump");
}

void TutPanel::showAt(float x, float y) {
    for (ChainPanel* p : {tut1, tut2, tut3})
        if (p && p->view) p->show(x, y);
}

void TutPanel::hide() {
    pullUp(tut1, 0, {});
    pullUp(tut2, HIDE_DELAY_TUT2, {});
    engine::Weak<TutPanel> self = engine::weak(this);
    pullUp(tut3, HIDE_DELAY_TUT3, [self]() {
        if (TutPanel* t = self.get()) t->destroy();
    });
}

void TutPanel::preDestroy() { tut1 = tut2 = tut3 = nullptr; }

}  // namespace game
