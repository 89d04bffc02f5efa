#pragma once

#include <array>
#include <functional>

#include "engine/Events.h"
#include "engine/Timers.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Text;
}

namespace game {

class BgGlare;
class Button;
class Character;
class ScrollList;
class TitleLeaf;

// The hero-selection screen, a modal overlay over the home screen: a title, a back button, a
// strip of the ten heroes, each named under its blinking figure, a check mark under the one
// that plays, and the playing hero large below the strip. Tapping a hero makes it the playing
// hero at once.
class ShopView : public ViewGroup {
public:
    struct HeroEntry {
        const char* name;
        const char* frame;
    };
    // The heroes in strip order; the preference key of each is the hero prefix + its frame.
    static const std::array<HeroEntry, 10> HEROES;
    static constexpr float ITEM_WIDTH = 120.f;
    static constexpr float STRIP_HEIGHT = 156.f;
    // The playing hero shown large below the strip, at most this many times its strip size.
    static constexpr float SHOWCASE_SCALE = 2.5f;
    static constexpr float SHOWCASE_NAME_SIZE = 28.f;
    static constexpr double SNAP_TIME = 200.0;

    BgGlare* background = nullptr;
    TitleLeaf* leaf = nullptr;
    engine::Text* title = nullptr;
    Button* btnBack = nullptr;
    ScrollList* shopList = nullptr;
    float itemWidth = ITEM_WIDTH;
    // The playing hero, large and centred in the room below the strip, with its name.
    Character* showcase = nullptr;
    engine::Text* showcaseName = nullptr;

    void onCreate(const Options& options) override;
    // Rebuilds the strip where it stands (the check mark follows the preference).
    void reload();
    void animateIn();
    // Fades the whole screen out, then calls back; a second call while fading does nothing.
    void animateOut(std::function<void()> onComplete);
    // The back button: fade out, then home.
    void goHome();
    // A tap on a hero: it becomes "playing_hero", saved at once, and the strip reloads.
    void handleItemTouch(engine::TouchEvent& event);
    // The preference key of a hero frame ("hero_08" gives "com.quillory.marrowglen.nonconsume.hero_08").
    static std::string keyOf(const std::string& frame);

    void preDestroy() override;

private:
    // Builds the showcase afresh for the playing hero.
    void showPlaying();
    void blinkShowcase();
    bool leaving_ = false;
    engine::TimerId blinkTimer_ = 0;
};

}  // namespace game
