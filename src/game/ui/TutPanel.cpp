#include "game/ui/TutPanel.h"

#include "engine/Easing.h"
#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "game/ui/ChainPanel.h"
#include "game/ui/FontManager.h"
#include "game/core/Screen.h"

namespace game {

namespace {

ChainPanel* board(TutPanel* parent, int leftLinks, int rightLinks, const char* text) {
    ChainPanel::Opts o;
    o.parent = parent;
    o.type = "tutorial";
    o.leftLinks = leftLinks;
    o.rightLinks = rightLinks;
    o.font = FontManager::getAccentFont();
    o.fontSize = TutPanel::FONT_SIZE;
    // Wider than the level's board: the longer lessons take two lines at a readable size.
    o.boardWidth = TutPanel::BOARD_WIDTH;
    ChainPanel* p = add<ChainPanel>(o);
    // The board sets a text that would spill over it smaller until it fits.
    p->setText(text);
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
    p->runtime().tweenTo(p->view, std::move(tp));
}
}  // namespace

void TutPanel::onCreate(const Options&) {
    // Four links more for each board on both sides: the three hang 64 units apart with the
    // same tilt, so they swing side by side without ever touching.
    tut3 = board(this, 12, 13, "Collect leaves before energy runs out");
    tut2 = board(this, 8, 9, "Tap a bit longer jump higher and further");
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
