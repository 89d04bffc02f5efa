/*
 * Builds one hero of the strip from its options: the figure, the name and a check mark, in a group
 * that passes its taps to the owner's handler. The mark is created invisible, so show() has to
 * follow creation before isPlaying can be seen.
 */
#include "game/screens/ShopItem.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Shapes.h"
#include "game/world/Character.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Display.h"
#include "game/ui/FontManager.h"
#include "game/core/Globals.h"

namespace game {

void ShopItem::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    index = o.index;
    itemName = o.itemName;
    isPlaying = o.isPlaying;
    touchHanlder = o.onItemTouch;
    if (!touchHanlder)
        touchHanlder = [](engine::TouchEvent&) { engine::Log::debug("Item touch is not implemented"); };

    engine::TextStyle ts;
    ts.font = FontManager::fontFile(FontManager::getAccentFont());
    ts.size = NAME_SIZE;
    ts.align = engine::TextStyle::Align::Center;
    nameText = Display::newText(group(), itemName, 0, 0, ts, ColorUtils::accentGreen2());
    // Text is placed by its centre, so half its height is added to hold the top edge at NAME_TOP:
    // a name 20 high is centred at 116.
    nameText->setPosition(0, NAME_TOP + nameText->height() / 2.f);

    char frame[16];
    // The picture follows from the index alone, padded to two digits: 4 gives "hero_04", 10 gives
    // "hero_10". The id arrives separately, so the creator must pass an index and an id of the
    // same hero.
    std::snprintf(frame, sizeof(frame), "hero_%02d", index);
    Character::Opts co;
    co.parent = this;
    co.frameName = frame;
    figure = add<Character>(co);
    figure->group()->anchorChildren = true;
    figure->setPosition(0, FIGURE_Y);
    figure->startBlink();

    Props mp;
    mp.frameName = "ic_check";
    mp.alpha = 0.f;
    playingMark = Display::newImage(group(), 0, MARK_Y, Globals::_IMAGE_PATH_, mp);

    engine::Weak<ShopItem> self = engine::weak(this);
    view->focusable = true;
    view->tapListener = [self](engine::TouchEvent& e) {
        ShopItem* item = self.get();
        if (!item) return false;
        // The listener may rebuild the strip, and this item with it: call a copy.
        auto handler = item->touchHanlder;
        handler(e);
        return true;
    };
}

void ShopItem::show() {
    if (playingMark) playingMark->alpha = isPlaying ? 1.f : 0.f;
}

void ShopItem::postDestroy() {
    playingMark = nullptr;
    nameText = nullptr;
    figure = nullptr;
}

}  // namespace game
