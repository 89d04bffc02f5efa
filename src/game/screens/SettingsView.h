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
class ButtonText;
class ButtonToggle;
class GlobalSettings;
class TitleLeaf;

// The settings screen, a modal overlay over the home screen: the options panel, the "Hero
// movement color" switch, a back button (home) and a "?" button (the about screen).
class SettingsView : public ViewGroup {
public:
    BgGlare* background = nullptr;
    TitleLeaf* leaf = nullptr;
    engine::Text* title = nullptr;
    ViewGroup* btnHeroColor = nullptr;  // the row holding the switch and its label
    ButtonToggle* heroColorSwitch = nullptr;
    engine::Text* heroColorLabel = nullptr;
    GlobalSettings* globalSettings = nullptr;
    ButtonText* btnInfo = nullptr;
    Button* btnBack = nullptr;

    void onCreate(const Options& options) override;
    // The entrance; the settings scene calls it in the "will" phase of its show.
    void animateIn();
    // "use_hero_color" := isOn, saved at once; the hero's effects take it at their next rebuild.
    void setHeroColorPreference(bool isOn);
    // Fades out, then home.
    void gotoHome();
    // The about screen takes this overlay's place.
    void gotoInfo();
    void animateOut(std::function<void()> onComplete);
};

}  // namespace game
