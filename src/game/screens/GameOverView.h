#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/Timers.h"
#include "engine/particles/Emitter.h"
#include "game/core/ViewGroup.h"
#include "game/ui/Button.h"

namespace engine {
class Text;
}

namespace game {

class BgGlare;
class GameContext;
class Button;
class GlobalSettings;
class HighScore;
class Tip;
class TitleLeaf;

// The game-over screen, a modal overlay over the still visible game: the run's score and the
// best, restart, share and home, the options panel and now and then a tip. A new best score is
// celebrated with a green title and a burst of leaves and flares. Each showing counts the game
// as played, hands the best score to the game network a second later and checks the
// achievements.
class GameOverView : public ViewGroup {
public:
    static constexpr double SUBMIT_AFTER = 1000.0;      // ms
    static constexpr double READY_AFTER = 1200.0;       // ms, ordinary end: touchEnable and the tip
    static constexpr double BEST_READY_AFTER = 2000.0;  // ms, new best: both flags, the tip, burst ends

    struct Opts : Options {
        engine::Scene* scene = nullptr;  // the game-over scene, which restarts the run
    };

    BgGlare* background = nullptr;
    TitleLeaf* leaf = nullptr;       // red: an ordinary end
    TitleLeaf* leafGreen = nullptr;  // green: a new best score
    engine::Text* title = nullptr;
    GlobalSettings* globalSettings = nullptr;
    Button* btnRestart = nullptr;
    Button* btnShare = nullptr;
    Button* btnHome = nullptr;
    engine::Group* newScoreGroup = nullptr;
    engine::Text* scoreLabel = nullptr;
    engine::Text* newScore = nullptr;
    HighScore* highScore = nullptr;
    Tip* tips = nullptr;
    std::unique_ptr<engine::Emitter> highScoreEffect;  // made on the first new best, then kept
    // The screen's own buttons act only while both are true: touchEnable once the entrance
    // delay has passed, enableInput while no entrance animation runs (the back key too).
    bool touchEnable = false;
    bool enableInput = false;

    void onCreate(const Options& options) override;
    // Each showing (the scene's "will" phase): scores, the hand-off, the entrance, the count.
    void reload(const engine::SceneParams& params);
    // The listener of restart, share or home: act, while the screen is ready.
    ButtonListener whenReady(void (GameOverView::*act)());
    // Fades out, then home.
    void goHome();
    // Hands the stored best score to the game network. Not tied to the view: it runs even when
    // the player has left the screen.
    static void submitScore(GameContext& context);
    // Leaves first, then counts the game (saved at once), then the games-played achievements.
    void unlockAchievements();
    void startAnimation();
    void playHighScoreEffect();
    void animateOut(std::function<void()> onComplete);
    void share();
    void restart();
    void preDestroy() override;

private:
    void showScores();
    // Wraps a button so that a press while the screen is not ready does not even bounce.
    void guard(Button* b);
    engine::EmitterParams burstParams() const;

    engine::Scene* scene_ = nullptr;
    std::vector<engine::TimerId> timers_;
};

}  // namespace game
