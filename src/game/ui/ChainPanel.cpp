/*
 * Builds a sign board hanging from two chains and carries it across the screen. onCreate makes the
 * links, then the board, and joins them with physics if a world exists; without one they are plain
 * images. setLevel or setText changes the label, show places the group and wakes its bodies, and
 * onUpdate moves it by finalSpeed until it passes offset, where hide switches the bodies off
 * again. Code that touches the pieces goes through forEachPiece, which skips links already
 * deleted.
 */
#include "game/ui/ChainPanel.h"

#include <algorithm>

#include "engine/Group.h"
#include "engine/Shapes.h"
#include "engine/physics/Physics.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"
#include "game/ui/ColorUtils.h"
#include "game/ui/FontManager.h"
#include "game/world/PhysicsData.h"

namespace game {

namespace {
constexpr float kPivotBelowUpper = 7.f;
constexpr float kHookBelowLowest = 6.f;
constexpr float kLeftHookX = -28.f, kRightHookX = 31.f;
constexpr float kHookLength = 1.f;
// What the board's rim keeps free above and below its label, and the smallest label it sets.
constexpr float kLabelRim = 14.f;
constexpr float kSmallestLabel = 10.f;

// Null for a missing object as well as for one without a body, so callers need a single check.
engine::PhysicsBody* bodyOf(const engine::DisplayObject* d) {
    return d ? static_cast<engine::PhysicsBody*>(d->body) : nullptr;
}

// Links and board touch nothing: they hang in front of the play field.
std::vector<engine::FixtureDef> fixtures(std::vector<engine::FixtureDef> defs, float w, float h,
                                         float density) {
    // Without shapes of its own a piece gets a box around its centre: 20 by 10 gives corners from
    // (-10, -5) to (10, 5).
    if (defs.empty()) {
        engine::FixtureDef box;
        box.polygon = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        defs.push_back(box);
    }
    for (engine::FixtureDef& f : defs) {
        f.density = density;
        f.friction = 0.f;
        f.bounce = 0.f;
        f.maskBits = 0;
    }
    return defs;
}

// Ties a chain's lowest link to the board's top edge. Both anchors are in the same coordinates as
// the link's and panel's positions, so those must be final before this is called.
void hook(engine::PhysicsWorld* world, engine::Image* link, engine::PhysicsBody* boardBody,
          engine::Point boardAnchor) {
    engine::PhysicsBody* a = bodyOf(link);
    engine::PhysicsJoint* j = world->newDistanceJoint(
        a, boardBody, engine::Point{link->x, link->y + kHookBelowLowest}, boardAnchor);
    if (!j) return;
    // The engine's distance joint keeps the anchors' distance; the board hangs on a short one.
    j->setLength(kHookLength);
}
}  // namespace

void ChainPanel::onCreate(const Options& options) {
    // Options of another type fall back to the defaults, which live as long as this function
    // because o may point at them.
    const auto* o = dynamic_cast<const Opts*>(&options);
    const Opts defaults;
    if (!o) o = &defaults;
    // At least one link per side, since back() is called on both lists below.
    leftCount_ = std::max(o->leftLinks, 1);
    rightCount_ = std::max(o->rightLinks, 1);
    onPanelTouch = o->onPanelTouch;
    // One screen width beyond the left edge: with LEFT at 0 and WIDTH at 320 it is -320. onUpdate
    // hides the panel once its x falls below this.
    offset = Screen::LEFT - Screen::WIDTH;

    buildChain(leftLinks, 0.f, leftCount_);
    buildChain(rightLinks, RIGHT_CHAIN_X, rightCount_);

    panel = Display::newGroup(group());
    Props bp;
    bp.frameName = "level_panel";
    bp.width = o->boardWidth;
    board = Display::newImage(panel, 0, 0, imagePath, bp);
    engine::TextStyle ts;
    ts.font = FontManager::fontFile(o->font.value_or(FontManager::getAccentFont2()));
    ts.size = o->fontSize;
    labelSize_ = o->fontSize;
    ts.wrapWidth = board->width() - 10.f;
    ts.align = engine::TextStyle::Align::Center;
    // A level's number changes in play: "Level n" is drawn from glyphs measured here.
    ts.cachedGlyphs = "Level 0123456789";
    levelLabel =
        Display::newText(panel, "Level 1", 0, 2, ts, o->textColor.value_or(ColorUtils::accentGreen()));
    // Midway between the chains and just under the last left link, so the chains have to be built
    // first.
    panel->setPosition(RIGHT_CHAIN_X * 0.5f, leftLinks.back()->y + 8.f);
    engine::Weak<ChainPanel> self = engine::weak(this);
    panel->touchListener = [self](engine::TouchEvent& e) {
        ChainPanel* p = self.get();
        if (!p || !p->onPanelTouch) return false;
        p->onPanelTouch(e);
        return true;
    };

    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current()) {
        engine::PhysicsBody* b = world->addBody(panel, engine::BodyType::Dynamic,
                                                fixtures({}, board->width(), board->height(), 1.f));
        b->setAngularDamping(0.3f);
        b->setLinearDamping(0.5f);
        const float top = panel->y - board->height() * 0.5f;
        hook(world, leftLinks.back(), b, engine::Point{panel->x + kLeftHookX, top});
        hook(world, rightLinks.back(), b, engine::Point{panel->x + kRightHookX, top});
    }

    hide();
    // Set after hide(), which shifts the view itself; the panel thus waits just outside the right
    // edge.
    view->setPosition(Screen::RIGHT + 10.f, view->y);
}

// Hangs count links below one another, link i at LINK_SPACING * i. The first is static and carries
// the rest, and the last has its own frame; with a count of 1 the same link is both.
void ChainPanel::buildChain(std::vector<engine::Image*>& links, float x, int count) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    const auto data = context().globals()._PHYSICS_DATA_;
    engine::PhysicsBody* above = nullptr;
    for (int i = 1; i <= count; ++i) {
        Props p;
        p.frameName = i == count ? "chain_2" : "chain";
        engine::Image* link = Display::newImage(group(), x, LINK_SPACING * i, imagePath, p);
        link->owner = this;
        links.push_back(link);
        if (!world) continue;
        const engine::BodyType type = i == 1 ? engine::BodyType::Static : engine::BodyType::Dynamic;
        auto defs = fixtures(data ? data->fixtureDefs("chain") : std::vector<engine::FixtureDef>{},
                             link->width(), link->height(), 3.f);
        engine::PhysicsBody* b = world->addBody(link, type, defs);
        // The new link is already in the list, so size() - 2 is the one above it. The pivot sits a
        // little below that link's centre.
        if (above) world->newPivotJoint(above, b, x, links[links.size() - 2]->y + kPivotBelowUpper);
        above = b;
    }
}

void ChainPanel::forEachPiece(const std::function<void(engine::DisplayObject*)>& fn) const {
    for (engine::Image* l : leftLinks)
        if (l) fn(l);
    for (engine::Image* l : rightLinks)
        if (l) fn(l);
    if (panel) fn(panel);
}

// Keeps the former level for show() to compare: setLevel(3) twice leaves 3 and 3, and show() then
// does nothing, while 3 followed by 4 shows the panel.
void ChainPanel::setLevel(int n) {
    prevLevel = level;
    level = n;
    setText("Level " + std::to_string(n));
}

void ChainPanel::setText(const std::string& text) {
    if (!levelLabel) return;
    levelLabel->setText(text);
    // A text that wraps into more lines than the board holds is set smaller until it stays on
    // the board, clear of its rim.
    const float wrap = board ? board->width() - 10.f : 0.f;
    // Starts again from the full size, so a short text after a long one is not left small.
    levelLabel->setFontSize(labelSize_);
    levelLabel->balanceLines(wrap);
    // A board 60 high leaves 46 for the label. Without a board the room is the label's own height,
    // and the loop never runs.
    const float room = board ? board->height() - kLabelRim : levelLabel->height();
    while (levelLabel->height() > room && levelLabel->style().size > kSmallestLabel) {
        levelLabel->setFontSize(levelLabel->style().size - 1.f);
        // A smaller size breaks the lines differently, so they are balanced anew before the height
        // is measured again.
        levelLabel->balanceLines(wrap);
    }
}

void ChainPanel::show(std::optional<float> x, std::optional<float> y) {
    // The same level is not announced twice in a row.
    if (level == prevLevel) return;
    isPause = false;
    view->isVisible = true;
    if (x) view->x = *x;
    if (y) view->y = *y;
    view->setPosition(view->x, view->y);
    forEachPiece([&](engine::DisplayObject* d) {
        // Let go from rest: a panel hidden mid-swing would otherwise keep its speed.
        d->rotation = 0.f;
        // The group already stands at y: the pieces gather at its origin, so the fixed top
        // links hang at the given height rather than at twice it.
        if (y)
            d->setPosition(d->x, 0.f);
        else
            d->setPosition(d->x, d->y);
        if (engine::PhysicsBody* b = bodyOf(d)) {
            b->setLinearVelocity(0, 0);
            b->setAngularVelocity(0);
            // Undoes the deactivation done by hide(); the body is also woken so that it moves at
            // once.
            b->setActive(true);
            b->setAwake(true);
        }
    });
}

void ChainPanel::hide() {
    pausePhysic(true);
    isPause = true;
    // Throws the group far to the right, so the next onUpdate does not find it past offset again.
    // With WIDTH 320 and offset -320 the shift is 320 + 960 = 1280, taking x from -321 to 959.
    view->translate(Screen::WIDTH - 3.f * offset, 0);
    view->isVisible = false;
}

void ChainPanel::reset() {
    // Two differing values, so show() is not held back by the last level; setLevel(1) after this
    // compares 0 with 1.
    prevLevel = -1;
    level = 0;
    hide();
}

void ChainPanel::pausePhysic(bool paused) {
    forEachPiece([paused](engine::DisplayObject* d) {
        if (engine::PhysicsBody* b = bodyOf(d)) b->setActive(!paused);
    });
}

bool ChainPanel::isVisible() const { return view && view->isVisible; }

// Length at rest, from the longer chain and the board: 4 and 6 links give 6 * LINK_SPACING plus
// the board's height. The swing and deleted links do not change it.
float ChainPanel::getLength() const {
    return static_cast<float>(std::max(leftCount_, rightCount_)) * LINK_SPACING +
           (board ? board->height() : 0.f);
}

void ChainPanel::onUpdate(float dt) {
    if (!view) return;
    if (view->x < offset) {
        hide();
        return;
    }
    view->translate(finalSpeed * dt, 0);
}

// Links are held as plain pointers, so a deleted one is set to null before the base class is told.
// The entry stays in the list, which is why forEachPiece tests each link.
void ChainPanel::displayObjectDeleted(engine::DisplayObject* obj) {
    for (auto* list : {&leftLinks, &rightLinks})
        for (engine::Image*& l : *list)
            if (l == obj) l = nullptr;
    ViewGroup::displayObjectDeleted(obj);
}

}  // namespace game
