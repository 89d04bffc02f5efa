#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ViewGroup.h"

namespace engine {
class Rect;
}

namespace game {

class Alert;

struct AlertEvent {
    int index = 0;  // the pressed button, from 1; 0 when closed from outside
    Alert* target = nullptr;
};

// The game's own modal message box: a dimmed screen, a panel with a message and up to three
// buttons. It sits at the top of the scene graph and owns itself: it goes once dismissed.
class Alert : public ViewGroup {
public:
    struct Opts : Options {
        std::string text;
        std::vector<std::string> buttons;
        std::string buttonTitle;
        std::function<void(const AlertEvent&)> onDismiss;
    };
    static constexpr int MAX_BUTTONS = 3;

    // Builds and shows the box; options.context holds it until it goes. Stops, naming the fix,
    // without a context.
    static Alert* show(const Opts& options);

    std::function<void(const AlertEvent&)> onDismiss;
    engine::Rect* overlay = nullptr;
    engine::Group* content = nullptr;
    bool isDismiss = false;
    std::vector<engine::DisplayObject*> buttons;
    // The message; a long one is set smaller so that it clears the buttons.
    engine::Text* message = nullptr;

    void onCreate(const Options& options) override;
    // Closes the box, then calls onDismiss with the event (index 0 from outside).
    void dismiss(AlertEvent event = {});
    // Takes the box away at once, without its animation or onDismiss (its owner is going).
    void close();
    // The x of button i (from 1) of n, relative to the panel's x.
    static float buttonOffset(int i, int n);

private:
    // The panel at the content's centre, with the dark board behind it.
    engine::DisplayObject* addPanel();
    // Button i (from 1) with its title, its centre at (x, y).
    void addButton(int i, const std::string& title, float x, float y);
    // Sets a long message smaller until it stands between the panel's top edge and the buttons
    // whose centres are at y.
    void fitMessage(const engine::DisplayObject& panel, float buttonsY);
    void onButton(int index, engine::DisplayObject* button);
    void release();
    bool closing_ = false;
};

}  // namespace game
