#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Events.h"
#include "game/core/ViewGroup.h"

namespace engine {
class Image;
class Text;
class PhysicsBody;
}  // namespace engine

namespace game {

// A signboard hanging from two chains of linked bodies. Showing it gathers every link and the
// board at one height and lets go, so the board drops in and swings until damping settles it.
// Everything lies in the panel's own group, in the group's coordinates; the bodies collide
// with nothing. Hidden after construction, hide and reset: paused, invisible, bodies inactive.
class ChainPanel : public ViewGroup {
public:
    static constexpr float LINK_SPACING = 16.f;
    static constexpr float RIGHT_CHAIN_X = 40.f;

    struct Opts : Options {
        int leftLinks = 10, rightLinks = 11;
        std::optional<std::string> font;  // default the second accent font
        float fontSize = 18.f;
        std::optional<engine::Color> textColor;  // default accent green
        std::function<void(engine::TouchEvent&)> onPanelTouch;
        std::optional<float> boardWidth;  // the board's art stretched to this width; its own if none
    };

    std::vector<engine::Image*> leftLinks, rightLinks;  // top first
    engine::Group* panel = nullptr;                     // the board
    engine::Image* board = nullptr;                     // the board's image
    engine::Text* levelLabel = nullptr;
    int level = 0, prevLevel = -1;
    float offset = 0.f;  // past this x the panel hides itself
    std::function<void(engine::TouchEvent&)> onPanelTouch;

    // Chains, board and joints; hidden at x = RIGHT + 10.
    void onCreate(const Options& options) override;
    // prevLevel := level, level := n, label "Level n".
    void setLevel(int n);
    // The label only; the level numbers stay.
    void setText(const std::string& text);
    // Drops the panel in with its fixed top links at (x, y) and (x + RIGHT_CHAIN_X, y), each
    // coordinate when given; nothing when level equals prevLevel.
    void show(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt);
    // Bodies off, paused, moved far right, invisible.
    void hide();
    // Levels cleared (0 and −1) and hidden.
    void reset() override;
    void pausePhysic(bool paused);
    bool isVisible() const;
    // How far the panel reaches below its top.
    float getLength() const;
    // Hides once left of offset, otherwise scrolls with the world.
    void onUpdate(float dt) override;
    void displayObjectDeleted(engine::DisplayObject* obj) override;

private:
    void buildChain(std::vector<engine::Image*>& links, float x, int count);
    void forEachPiece(const std::function<void(engine::DisplayObject*)>& fn) const;
    int leftCount_ = 0, rightCount_ = 0;
    float labelSize_ = 18.f;
};

}  // namespace game
