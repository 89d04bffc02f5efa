/*
 * Puts a thread and a sprite with a static body into the parent's group and moves them in two
 * independent ways. onUpdate scrolls both sideways and asks for recycling at the left limit, while
 * the frame ticker calls run, which changes the thread's length and keeps the sprite at its lower
 * end. setPosition must come before setAttribute, because startRun begins from the thread length
 * it has set.
 */
#include "game/world/Spider.h"

#include "engine/ImageSheet.h"
#include "engine/Shapes.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"

namespace game {

Spider::~Spider() {
    stop();
    removePieces();
}

void Spider::onCreate(const Options& options) {
    // Without a parent group the pieces go into the spider's own group.
    engine::Group* pieces = options.parent && options.parent->group() ? options.parent->group() : group();
    Props threadProps;
    threadProps.w = THREAD_WIDTH;
    threadProps.h = 1.f;
    threadProps.fill = engine::Paint::solid(engine::Color{0.86f, 0.8f, 0.98f, 0.62f});
    threadProps.anchorY = 0.f;
    string = Display::newRect(pieces, 0, 0, threadProps);
    string->owner = this;
    string->name = "string";

    engine::Sequence crawl;
    crawl.name = "spider";
    crawl.time = CRAWL_MS;
    crawl.loopCount = 0;
    for (const char* frame : {"spider_01", "spider_02", "spider_03", "spider_04"})
        crawl.frames.push_back(sheetInfo->indexOf(frame));
    spider = Display::newSprite(pieces, 0, 0, imagePath, {crawl}, Props{});
    spider->owner = this;
    spider->name = "spider";
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        body = world->addBody(spider, engine::BodyType::Static,
                              context().globals()._PHYSICS_DATA_->fixtureDefs("spider_01"));
    // The frames' pictures reach past their boxes (the spider is drawn larger than its box, at
    // the pixels it is shown with); height(), the thread and the body go by the box.
    offset = Screen::LEFT - Screen::WIDTH * 0.5f;
}

void Spider::setPosition(float x, float y) {
    if (!string || !spider) return;
    string->setPosition(x, string->y);
    // With y 60 and a sprite 20 high the thread is 120 long. The sprite itself is set at y and
    // moves to the thread's end on the first step of run.
    string->setHeight(y + THREAD_BELOW * spider->height());
    spider->setPosition(x, y);
    // Kept apart because run keeps changing the thread's height, while each swing needs the full
    // length as its limit.
    stringLong = string->height();
}

void Spider::setAttribute(int attribute) {
    (void)attribute;
    startRun();
}

void Spider::startRun() {
    if (!string || !spider) return;
    spider->play();
    // The first stroke goes from the full length down to 0, so the spider begins by climbing.
    runningAnimator = engine::Stroke{0.f, CLIMB_DURATION, string->height(), -string->height()};
    running = true;
    context().fps().registerListener(this);
    ticking_ = true;
}

void Spider::run(float dt) {
    if (!running || !string || !spider) return;
    engine::Stroke& a = runningAnimator;
    if (a.held(dt)) return;
    bool turned = false;
    const float h = a.swing(dt, engine::Easing::inOutQuad, stringLong, 0.f, stringLong, turned);
    // The pause starts on the frame that reaches an end; held then makes run return early until it
    // is over.
    if (turned) a.hold(PAUSE_SECONDS);
    string->setHeight(h);
    // Only y is set from the climb; x belongs to onUpdate.
    spider->setPosition(spider->x, string->y + h);
}

void Spider::stop() {
    running = false;
    runningAnimator.delaying = false;
    if (spider) spider->pause();
    // stop is called from preRecycle, preDestroy and the destructor, so leaving the ticker a
    // second time must do nothing.
    if (!ticking_) return;
    context().fps().unregisterListener(this);
    ticking_ = false;
}

void Spider::onUpdate(float dt) {
    if (!spider || !string) return;
    if (spider->x < offset) {
        recycle();
        return;
    }
    const float dx = finalSpeed * dt;
    string->translate(dx, 0);
    spider->translate(dx, 0);
}

void Spider::onEnterFrame(const engine::FrameEvent& event, float dt) {
    (void)event;
    run(dt);
}

void Spider::resume() {
    hit = false;
    isPause = false;
    if (view) view->isVisible = true;
    if (string) string->isVisible = true;
    if (spider) spider->isVisible = true;
    if (body) body->setActive(true);
}

void Spider::preRecycle() {
    isPause = true;
    if (view) view->isVisible = false;
    // Right of the screen, so the parked sprite is no longer past the recycle limit.
    const float parkX = Screen::WIDTH + 200.f;
    if (string) {
        string->isVisible = false;
        string->setPosition(parkX, string->y);
    }
    if (spider) {
        spider->isVisible = false;
        spider->setPosition(parkX, spider->y);
    }
    if (body) body->setActive(false);
    stop();
}

void Spider::preDestroy() {
    stop();
    removePieces();
}

void Spider::displayObjectDeleted(engine::DisplayObject* obj) {
    // The parent's group can delete the pieces before the spider goes, so the pointers are dropped
    // here; the null checks elsewhere rely on it.
    if (obj == spider) {
        spider = nullptr;
        body = nullptr;  // the body went with the sprite
    }
    if (obj == string) string = nullptr;
    ViewGroup::displayObjectDeleted(obj);
}

void Spider::removePieces() {
    // They live in another view's group: take them away with the spider.
    engine::DisplayObject* pieces[] = {string, spider};
    for (engine::DisplayObject* piece : pieces) {
        if (!piece) continue;
        piece->owner = nullptr;
        if (piece->parent()) piece->removeSelf();
    }
    string = nullptr;
    spider = nullptr;
    body = nullptr;
}

}  // namespace game
