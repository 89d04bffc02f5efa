/*
 * Lays out the settings overlay and moves it in and out. The layout in onCreate runs downwards,
 * the title placed from the leaf and the switch row from the title, so that order of creation has
 * to stay. The switch writes its state straight to the preferences, while the two buttons leave
 * through the Navigator.
 */
#include "game/screens/SettingsView.h"

#include "engine/ImageSheet.h"
#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/ui/Button.h"
#include "game/fx/BgGlare.h"
#include "game/ui/GlobalSettings.h"
#include "game/fx/TitleLeaf.h"
#include "game/screens/ScreenKit.h"
#include "game/services/Analytics.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/ui/FontManager.h"
#include "game/persist/Preferences.h"
#include "game/core/Screen.h"

namespace game {

void SettingsView::onCreate(const Options&) {
    background = ScreenKit::backdrop(this);
    leaf = ScreenKit::titleLeaf(this, "big_leaf", 40.f);
    title = ScreenKit::screenTitle(group(), "SETTINGS", leaf->view, -10.f, ScreenKit::titleColor());

    engine::Weak<SettingsView> self = engine::weak(this);

    Options ro;
    ro.parent = this;
    btnHeroColor = add<ViewGroup>(ro);
    ButtonToggle::Opts so;
    so.parent = btnHeroColor;
    so.id = "btnHeroColor";
    so.frameOff = sheetInfo ? sheetInfo->indexOf("ic_btn_unchecked") : 0;
    so.frameOn = sheetInfo ? sheetInfo->indexOf("ic_btn_checked") : 0;
    // With nothing saved yet the switch starts on.
    so.initialSwitchState = context().prefs().getBool("use_hero_color", true);
    // The new value is read from the switch, not from the event, and the weak handle makes a call
    // after the view has gone do nothing.
    so.onTouch = [self](engine::TouchEvent&) {
        if (SettingsView* v = self.get()) v->setHeroColorPreference(v->heroColorSwitch->isOn());
    };
    heroColorSwitch = add<ButtonToggle>(so);
    engine::DisplayObject* sw = heroColorSwitch->view;
    heroColorLabel = ScreenKit::text(btnHeroColor->group(), "Hero movement color",
                                     FontManager::getAccentFont(), 18.f, ColorUtils::accentGreen2(), 0, 0);
    // The label starts at the switch's right edge, a little lower than its centre.
    heroColorLabel->anchorX = 0.f;
    // With its anchor at the left edge, x is where the text begins: a switch at x 0 and 40 wide
    // puts it at 20.
    heroColorLabel->setPosition(sw->x + sw->width() / 2.f, sw->y + 5.f);
    // The row's position now stands for the middle of its content, so switch and label are centred
    // together on CENTER_X rather than the switch alone.
    btnHeroColor->group()->anchorChildren = true;
    btnHeroColor->view->setPosition(Screen::CENTER_X, ScreenKit::bottomOf(title) + 20.f);

    Options po;
    po.parent = this;
    globalSettings = add<GlobalSettings>(po);

    ButtonText::Opts io;
    io.parent = this;
    io.id = "btnInfo";
    io.text = "?";
    io.color = ColorUtils::accentGreen();
    io.fontSize = 30.f;
    io.touchSize = 40.f;
    io.onTouch = calls(this, &SettingsView::gotoInfo);
    btnInfo = add<ButtonText>(io);
    btnInfo->view->setPosition(Screen::RIGHT - 38.f, Screen::TOP + 30.f);
    btnInfo->view->alpha = 0.8f;

    btnBack = ScreenKit::iconButton(this, "btnBack", "ic_back", Screen::LEFT + 38.f, Screen::TOP + 30.f, 0.9f,
                                    40.f, calls(this, &SettingsView::gotoHome));
    // Every screen's corner buttons in one quiet but readable green, as the run's "?" and pause.
    if (btnBack->content) btnBack->content->tint = ColorUtils::accentGreen(0.8f);
}

// The numbers are delays in milliseconds: the leaf comes first, then the title, then the row and
// the panel together, and the corner buttons last. The ScreenKit moves return to the alpha they
// find, so the backdrop and title must be at their final alpha when this is called.
void SettingsView::animateIn() {
    ScreenKit::dimAndReturn(background->view);
    AnimationUtils::fadeInDown(leaf->view, 100);
    ScreenKit::fromTransparent(title, 500);
    AnimationUtils::fadeIn(btnHeroColor->view, 800);
    AnimationUtils::inBottom(globalSettings->view, 800);
    AnimationUtils::inLeft(btnBack->view, 1000);
    AnimationUtils::inRight(btnInfo->view, 1000);
}

void SettingsView::setHeroColorPreference(bool isOn) {
    context().prefs().putValueAndSave("use_hero_color", isOn);
    Analytics::event("Options", "Hero Color", isOn ? "On" : "Off");
}

void SettingsView::gotoHome() {
    // The callback holds the Navigator itself and needs nothing of this view when the fade ends;
    // the Navigator must outlive the fade.
    animateOut([&nav = context().nav()] { nav.gotoHome(); });
}

void SettingsView::gotoInfo() { context().nav().gotoInfo(); }

void SettingsView::animateOut(std::function<void()> onComplete) {
    AnimationUtils::fadeOut(view, 0, std::move(onComplete));
}

}  // namespace game
