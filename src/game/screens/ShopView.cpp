/*
 * Shows a strip of heroes above a large, blinking figure of the one that plays. The saved
 * preference "playing_hero" is the single source for both: a tap on an item writes it, and reload
 * rebuilds the strip and the showcase from it, so the view keeps no selection of its own. The
 * layout runs from the top down, since each part takes its place from the one above, and the strip
 * must therefore exist before the showcase is built. Callbacks that may outlive the view hold it
 * through a weak handle.
 */
#include "game/screens/ShopView.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Shapes.h"
#include "engine/ScrollView.h"
#include "engine/Trace.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/ui/Button.h"
#include "game/ui/ScrollList.h"
#include "game/fx/BgGlare.h"
#include "game/world/Hero.h"
#include "game/screens/ShopItem.h"
#include "game/fx/TitleLeaf.h"
#include "game/screens/ScreenKit.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/persist/Preferences.h"
#include "game/core/Display.h"
#include "game/core/Screen.h"
#include "game/ui/FontManager.h"
#include "game/world/Character.h"

namespace game {

namespace {
constexpr float kShowcaseMargin = 12.f;
constexpr float kShowcaseGap = 6.f;
// The room from the strip's bottom to the screen's that shows the playing hero at its full
// size. A shorter screen (a tablet's 3:4) takes it from the leaf above the title: first its
// margin to the top, then its size.
constexpr float kShowcaseRoom = 230.f;
constexpr float kLeafMargin = 30.f, kLeafMarginMin = 10.f, kLeafScaleMin = 0.5f;
constexpr float kTitleUnderLeaf = -10.f, kStripUnderTitle = 5.f;
constexpr double kBlinkShut = 100.0, kBlinkEvery = 2300.0;
}  // namespace

const std::array<ShopView::HeroEntry, 10> ShopView::HEROES = {{{"Zezz", "hero_01"},
                                                               {"Rony", "hero_02"},
                                                               {"Brain", "hero_03"},
                                                               {"Fiir", "hero_04"},
                                                               {"Pandada", "hero_05"},
                                                               {"Somazzy", "hero_06"},
                                                               {"Criiana", "hero_07"},
                                                               {"Mongoo", "hero_08"},
                                                               {"Cowaki", "hero_09"},
                                                               {"Prett", "hero_10"}}};

// This key is used three ways: as the saved preference, as an item's id and to find the playing
// hero. All must come from here, or the comparisons fail.
std::string ShopView::keyOf(const std::string& frame) { return std::string(Hero::HERO_PREFIX) + frame; }

void ShopView::onCreate(const Options&) {
    background = ScreenKit::backdrop(this);
    leaf = ScreenKit::titleLeaf(this, "big_leaf", kLeafMargin);
    title =
        ScreenKit::screenTitle(group(), "NEW HEROS", leaf->view, kTitleUnderLeaf, ScreenKit::titleColor());
    // Our title font runs wider than the one the size was chosen for: a title that would leave
    // the screen is made smaller until it fits, keeping its place under the leaf.
    const float room = ScreenKit::titleRoom();
    // Width is taken to grow in step with the font size: a title 400 wide with room for 340 gets
    // 0.85 of its size.
    if (title->width() > room) title->setFontSize(title->style().size * room / title->width());
    const float leafHeight = leaf->view->height();
    // What is missing below the strip once leaf, title and strip are stacked at full size. Zero or
    // less means the screen is tall enough and the leaf stays as built.
    float shortfall =
        kShowcaseRoom - (Screen::BOTTOM - (Screen::TOP + kLeafMargin + leafHeight + kTitleUnderLeaf +
                                           title->height() + kStripUnderTitle + STRIP_HEIGHT));
    if (shortfall > 0.f) {
        // With 50 missing and a leaf 100 high, the margin drops from 30 to its minimum of 10 and
        // gives 20; the other 30 come from the leaf, whose scale becomes 0.7. Its centre then lies
        // 10 + 35 below the top. What is still missing at half scale is left to the showcase,
        // which shrinks its figure.
        const float margin = std::max(kLeafMarginMin, kLeafMargin - shortfall);
        shortfall -= kLeafMargin - margin;
        const float scale = std::clamp(1.f - shortfall / std::max(leafHeight, 1.f), kLeafScaleMin, 1.f);
        leaf->view->setScale(scale, scale);
        leaf->view->setPosition(Screen::CENTER_X, Screen::TOP + margin + leafHeight * scale / 2.f);
    }
    // Placed only now, because the bottom of the leaf depends on the margin and scale chosen
    // above.
    title->setPosition(Screen::CENTER_X,
                       ScreenKit::bottomOf(leaf->view) + title->height() / 2.f + kTitleUnderLeaf);

    engine::Weak<ShopView> self = engine::weak(this);
    btnBack = ScreenKit::iconButton(this, "btnBack", "ic_back", Screen::LEFT + 38.f, Screen::TOP + 30.f, 0.7f,
                                    40.f, calls(this, &ShopView::goHome));
    // Every screen's corner buttons in one quiet but readable green, as the run's "?" and pause.
    if (btnBack->content) btnBack->content->tint = ColorUtils::accentGreen(0.8f);

    ScrollList::Opts so;
    so.parent = this;
    so.top = ScreenKit::bottomOf(title) + kStripUnderTitle;
    so.left = Screen::LEFT;
    so.pageWidth = Screen::WIDTH;
    so.pageHeight = STRIP_HEIGHT;
    so.itemCount = static_cast<int>(HEROES.size());
    so.itemWidth = itemWidth;
    so.startX = Screen::CENTER_X;
    so.scrollWidth = itemWidth * so.itemCount + 2.f * Screen::CENTER_X;
    so.params.backgroundColor = ColorUtils::transparent();
    so.params.time = SNAP_TIME;
    so.itemCreator = [self, ctx = &context(),
                      &prefs = context().prefs()](int i) -> std::unique_ptr<BaseView> {
        // The list counts its items from 1, the array from 0: item 10 reads HEROES[9].
        const HeroEntry& h = HEROES[static_cast<size_t>(i - 1)];
        std::string key = keyOf(h.frame);
        ShopItem::Opts io;
        io.id = key;
        io.index = i;
        io.itemName = h.name;
        io.context = ctx;
        // With nothing saved yet the first hero counts as playing; showPlaying uses the same
        // default, so mark and showcase agree.
        io.isPlaying = prefs.getString("playing_hero", keyOf("hero_01")) == key;
        io.onItemTouch = [self](engine::TouchEvent& e) {
            if (ShopView* v = self.get()) v->handleItemTouch(e);
        };
        std::unique_ptr<ShopItem> item = create<ShopItem>(io);
        item->show();
        return item;
    };
    shopList = add<ScrollList>(so);
    // Needs the finished strip, whose position gives the showcase its top edge.
    showPlaying();
}

void ShopView::showPlaying() {
    if (showcase) showcase->destroy();
    if (showcaseName) showcaseName->removeSelf();
    showcase = nullptr;
    showcaseName = nullptr;
    const std::string playing = context().prefs().getString("playing_hero", keyOf("hero_01"));
    // A saved key that matches no entry leaves the first hero on show.
    const HeroEntry* h = &HEROES[0];
    for (const HeroEntry& e : HEROES)
        if (keyOf(e.frame) == playing) h = &e;

    engine::TextStyle ts;
    ts.font = FontManager::fontFile(FontManager::getAccentFont());
    ts.size = SHOWCASE_NAME_SIZE;
    ts.align = engine::TextStyle::Align::Center;
    showcaseName = Display::newText(group(), h->name, Screen::CENTER_X, 0, ts, ColorUtils::accentGreen2());

    // The room between the strip and the bottom edge holds the figure with its name below.
    const float top = shopList->scrollView->y + STRIP_HEIGHT + kShowcaseMargin;
    const float bottom = Screen::BOTTOM - kShowcaseMargin;
    Character::Opts co;
    co.parent = this;
    co.frameName = h->frame;
    showcase = add<Character>(co);
    showcase->group()->anchorChildren = true;
    // At least 1, as the scale below divides by it.
    const float art = showcase->hero ? std::max(showcase->hero->height(), 1.f) : 1.f;
    const float room = bottom - top - showcaseName->height() - kShowcaseGap;
    // The figure fills the free height within limits: art 100 high in a room of 150 gets scale
    // 1.5, if SHOWCASE_SCALE allows it. It is not drawn below its own size, even when the room is
    // too small.
    const float scale = std::clamp(room / art, 1.f, SHOWCASE_SCALE);
    showcase->group()->setScale(scale, scale);
    const float used = art * scale + kShowcaseGap + showcaseName->height();
    // Figure and name are centred as one block: 200 free and 160 used leave 20 above. When the
    // block is too tall, the zero keeps it from moving up into the strip.
    const float figureTop = top + std::max(0.f, (bottom - top - used) / 2.f);
    showcase->setPosition(Screen::CENTER_X, figureTop + art * scale / 2.f);
    showcaseName->setPosition(Screen::CENTER_X, figureTop + art * scale + kShowcaseGap + showcaseName->height() / 2.f);
    // A rebuild finds the blink already running. Starting another would leave two chains of
    // timers, with only the later id kept for cancelling.
    if (!blinkTimer_) blinkShowcase();
}

void ShopView::blinkShowcase() {
    // A steady blink on the screen's own timer: the strip's figures already draw their blink
    // times from the game's one random generator, and a run after this screen must see the
    // same draws as before.
    if (showcase && showcase->eyes) showcase->eyes->alpha = 0.2f;
    engine::Runtime& rt = runtime();
    engine::Weak<ShopView> self = engine::weak(this);
    // This timer's id is not kept, so it can fire after a rebuild or after the view has gone. It
    // therefore looks up the view and its present figure afresh.
    rt.performWithDelay(kBlinkShut, [self] {
        if (ShopView* v = self.get())
            if (v->showcase && v->showcase->eyes) v->showcase->eyes->alpha = 1.f;
    });
    // Each blink books the next, and the id always names the pending one, which is what preDestroy
    // cancels.
    blinkTimer_ = rt.performWithDelay(kBlinkEvery, [self] {
        if (ShopView* v = self.get()) v->blinkShowcase();
    });
}

void ShopView::preDestroy() {
    // The view may be torn down after the runtime itself, when there is no timer left to cancel.
    if (blinkTimer_ && engine::Runtime::exists()) engine::Runtime::current().cancelTimer(blinkTimer_);
    blinkTimer_ = 0;
    showcase = nullptr;
    showcaseName = nullptr;
}

void ShopView::reload() {
    if (shopList) shopList->reload();
    showPlaying();
}

void ShopView::animateIn() {
    // Arms animateOut again, which lets one departure through per entrance.
    leaving_ = false;
    ScreenKit::dimAndReturn(background->view, 250.0);
    AnimationUtils::fadeInDown(leaf->view, 100);
    ScreenKit::fromTransparent(title, 500);
    AnimationUtils::inRight(shopList->view, 400);
    ScreenKit::fromTransparent(showcase->view, 600);
    ScreenKit::fromTransparent(showcaseName, 600);
    AnimationUtils::inLeft(btnBack->view, 700);
}

void ShopView::animateOut(std::function<void()> onComplete) {
    // A second call during the fade is dropped together with its callback, so pressing back twice
    // goes home once.
    if (leaving_) return;
    leaving_ = true;
    AnimationUtils::fadeOut(view, 0, std::move(onComplete));
}

void ShopView::goHome() {
    animateOut([&nav = context().nav()] { nav.gotoHome(); });
}

void ShopView::handleItemTouch(engine::TouchEvent& event) {
    // The item is found through the touched group's owner; a target that belongs to anything else
    // is ignored.
    if (!event.target) return;
    auto* item = dynamic_cast<ShopItem*>(event.target->owner);
    if (!item) return;
    engine::Trace::emit("shop", {{"event", "chosen"}, {"hero", item->id}, {"name", item->itemName}});
    // Must be saved before the reload, which reads the preference to set the check mark and pick
    // the showcase hero.
    context().prefs().putValueAndSave("playing_hero", item->id);
    // Rebuilds every item, this one included: nothing of it is touched after this line.
    reload();
}

}  // namespace game
