#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Events.h"
#include "engine/Timers.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Text;
}

namespace game {

class Button;
class ButtonShop;
class Ceiling;
class Forest;
class Hero;
class HighScore;
class LightAmbient;
class TitleLeaf;

// The title screen and the way into a run: the forest with its light and fireflies, the cave
// ceiling, the best score, the title with its leaf, the hero to tap, and the controls. Tapping
// the hero zooms the whole screen onto it until it stands where the game's hero starts, while
// the game scene cross-fades in. Settings and hero selection open above it as overlays and
// fade its content out.
class HomeView : public ViewGroup {
public:
    static constexpr double INTERACTIVE_AFTER = 1300.0;   // ms into the intro sequence
    static constexpr double SERVICE_INIT_AFTER = 5000.0;  // ms after the screen is built
    static constexpr float ZOOM = 2.5f;
    static constexpr double ZOOM_TIME = 1000.0;
    static constexpr double TITLE_WITH_LEAF = 250.0;  // ms into the first leaf's fall
    static constexpr double HERO_GONE = 120.0;        // ms the zooming hero takes to fade out
    static constexpr double ZOOM_RESET_AFTER = 300.0;  // ms after the zoom, back to rest
    // How much higher than its centre the game shows the hero's centre above the road.
    static constexpr float GAME_HERO_LIFT = 46.f;

    // Whether the screen takes touches: false until the intro has run for 1300 ms.
    bool interactive = false;
    // The title leaf falls on the first showing only. The home scene, and so its view, lives
    // for the whole run of the application.
    bool leafFallen = false;

    Forest* forest = nullptr;
    LightAmbient* lightAmbient = nullptr;
    Ceiling* ceiling = nullptr;
    // Everything that fades out when an overlay opens.
    ViewGroup* content = nullptr;
    HighScore* highScore = nullptr;
    engine::DisplayObject* title = nullptr;
    TitleLeaf* leaf = nullptr;
    // The hero's idle glow, between the leaf and the hero.
    engine::Group* effectGroup = nullptr;
    // The play button: a hero without a body, id "btnPlay".
    Hero* hero = nullptr;
    Button* btnSettings = nullptr;
    Button* btnRate = nullptr;
    Button* btnShare = nullptr;
    ButtonShop* btnShop = nullptr;
    engine::Text* promptText = nullptr;

    void onCreate(const Options& options) override;
    void preDestroy() override;
    // Before each showing: content back in, the best score, fireflies, the chosen hero.
    void reload();
    // The intro: the leaf's fall on the first showing, then the sequence that ends interactive.
    void startAnimation();
    // A control's handler: act once a press on it has ended, while the screen takes touches.
    // Answers whether the event was taken (always, while the view is there).
    std::function<bool(engine::TouchEvent&)> onPress(void (HomeView::*act)());
    // What the settings, hero-selection, rate and share buttons do.
    void openSettings();
    void openShop();
    void rate();
    void share();
    // Only when the content is fully visible: the hero stops breathing and glowing, the content
    // fades out, then onComplete. Otherwise nothing, and no callback.
    void hideContent(std::function<void()> onComplete);
    void animateOut(std::function<void()> onComplete) { hideContent(std::move(onComplete)); }
    // Consumed (true) while the content is not fully visible: an overlay is up or it fades.
    bool onBackPressed(const engine::KeyEvent& event);
    // The zoom into the game while the game scene cross-fades in.
    void startGame();

private:
    // The parts of the screen, built once by onCreate in this order: the forest, the light and
    // the ceiling; the content group with the best score, the title and its leaf; the hero, the
    // buttons and the prompt.
    void createScenery();
    void createTitle();
    void createControls();
    void introSequence(bool firstShowing);
    void cancelIntro();
    // Puts a group so the centre of its children stands at x = cx (and y = cy when given).
    // Taken once, when built: particles coming and going later must not move the scenery.
    static void placeByCentre(engine::DisplayObject* g, float cx, std::optional<float> cy = std::nullopt);
    struct RestPlace {
        engine::DisplayObject* obj;
        float x, y;
    };
    struct LeafRest {
        bool set = false;
        float x = 0.f, y = 0.f;
    };
    std::vector<RestPlace> restPlaces_;
    LeafRest leafRest_;  // where the leaf came to rest after its fall
    engine::TimerId serviceTimer_ = 0, interactiveTimer_ = 0, settleTimer_ = 0, glowTimer_ = 0,
                    zoomTimer_ = 0;
    float promptAlpha_ = 0.1f;  // the start hint's alpha as built
};

}  // namespace game
