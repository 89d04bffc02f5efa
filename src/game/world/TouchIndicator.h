#pragma once

#include <optional>
#include <string>

#include "game/core/View.h"

namespace game {

// The green ring that pops up under the finger when a press begins on the play screen.
class TouchIndicator : public View {
public:
    void onCreate(const Options& options) override;
    void play(float x, float y);
    // Stops the pop and parks the ring off screen.
    void cancel();
    void preDestroy() override { cancel(); }
};

// The crown with the best score beside it. Every badge of a game shows its context's one best
// value.
class HighScore : public View {
public:
    struct Opts : Options {
        std::string score = "0";
        std::optional<float> scale;
    };
    engine::Text* scoreNumber = nullptr;

    void onCreate(const Options& options) override;
    // The context's best becomes score when score is greater; the text shows the best.
    void setScore(std::optional<double> score);
};

}  // namespace game
