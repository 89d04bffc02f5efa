#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Group.h"

namespace engine {
class Runtime;
}

namespace engine::services {

// The screens of the stand-in services (leaderboards, achievements, the Facebook feed dialog):
// a dimmed screen with a panel, a title, lines of text and buttons, drawn by the engine at the
// top of the stage. It takes every touch while it is up, and the back key presses its first
// button, as the back key leaves a service's own screen. A button runs its action after the
// overlay is gone. Owned by the stage.
class ServiceOverlay : public Group {
public:
    ~ServiceOverlay() override;

    struct Button {
        std::string title;
        std::function<void()> onTap;
    };

    // name identifies the overlay in the scene graph ("standin.leaderboards" ...).
    static ServiceOverlay* show(Runtime& rt, const std::string& name, const std::string& title,
                                const std::vector<std::string>& lines, std::vector<Button> buttons);
    // The overlay of that name at the top of the stage, or null.
    static ServiceOverlay* find(Runtime& rt, const std::string& name);

    // The content position of a button's centre (for taps), or false when there is none.
    bool buttonCenter(const std::string& title, float& x, float& y) const;
    // Presses a button: closes the overlay, then runs the button's action.
    void press(const std::string& title);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<Button> buttons_;
    std::vector<DisplayObject*> buttonObjects_;
    std::vector<std::string> lines_;
    int keyListener_ = 0;
};

}  // namespace engine::services
