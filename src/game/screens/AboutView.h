#pragma once

#include <functional>

#include "engine/Events.h"
#include "engine/Scene.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Text;
}

namespace game {

class BgGlare;
class Button;
class TitleLeaf;

// The about screen: the game's name and version and the credits, which slide up one block
// after another each time it shows. It replaces the settings overlay, and its back button
// brings settings back.
//
// The credit lines come from Constants::ABOUT_CREDITS: line 1 is the music credit, line 2 the
// sound-effects credit, and the lines from 3 on (art, fonts, libraries) stand under "CREDITS",
// one under the other.
class AboutView : public ViewGroup {
public:
    static constexpr float TEXT_SIZE = 15.f;
    static constexpr float BLOCK_GAP = 12.f;  // between a block and the heading under it
    static constexpr float MIN_TEXT_SIZE = 10.f;
    static constexpr float BOTTOM_MARGIN = 8.f;  // the credits end at least this far above BOTTOM

    BgGlare* background = nullptr;
    TitleLeaf* leaf = nullptr;
    engine::Text* title = nullptr;
    engine::Text* version = nullptr;
    engine::Text* development = nullptr;
    engine::Text* music = nullptr;
    engine::Text* musicCredit = nullptr;
    engine::Text* sfx = nullptr;
    engine::Text* sfxCredit = nullptr;
    engine::Text* credits = nullptr;
    engine::Text* moreCredits = nullptr;
    Button* btnBack = nullptr;

    void onCreate(const Options& options) override;
    // Each showing (the scene's "will" phase): the entrance.
    void reload(const engine::SceneParams& params);
    void animate();
    // The back button: fades out, then the settings screen again.
    void back();
    void animateOut(std::function<void()> onComplete);

private:
    // Places the texts one under the other at the size; answers whether they end in time.
    bool layOut(float size);
};

}  // namespace game
