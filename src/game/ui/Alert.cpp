#include "game/ui/Alert.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Trace.h"
#include "game/core/Display.h"
#include "game/core/GameContext.h"
#include "game/core/Globals.h"
#include "game/core/Screen.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/ui/FontManager.h"

namespace game {

namespace {
// How much smaller than the panel art its dark board is, so the art's rim stays its own.
constexpr float kBoardInset = 14.f;
// The buttons stand 70 apart: 62 wide leaves a finger's gap between them, and the labels,
// set a little smaller than the box's message, sit inside with room on every side.
constexpr float kButtonWidth = 62.f;
constexpr float kButtonHeight = 36.f;
constexpr float kLabelSize = 19.f;
constexpr float kLabelMargin = 8.f;
}  // namespace

Alert* Alert::show(const Opts& options) {
    if (!options.context) noContext("Alert::show");
    Opts o = options;
    o.parent = nullptr;
    std::unique_ptr<Alert> a = create<Alert>(o);
    Alert* raw = a.get();
    o.context->alerts().push_back(std::move(a));
    return raw;
}

float Alert::buttonOffset(int i, int n) { return -(50.f * n + 20.f * (n - 1) - 50.f) / 2.f + (i - 1) * 70.f; }

engine::DisplayObject* Alert::addPanel() {
    Props panelProps;
    panelProps.frameName = "bg_alert";
    engine::DisplayObject* panel =
        Display::newImage(content, Screen::CENTER_X, 0, Globals::_IMAGE_PATH_, panelProps);
    if (panel->width() <= 0.f) {
        // An atlas without the panel still gives a readable box.
        panel->removeSelf();
        Props box;
        box.w = 260.f;
        box.h = 170.f;
        box.cornerRadius = 12.f;
        box.fill = engine::Paint::solid(ColorUtils::primary());
        box.stroke = ColorUtils::accentGreen(0.6f);
        box.strokeWidth = 2.f;
        panel = Display::newRect(content, Screen::CENTER_X, 0, box);
    }

    // The panel's art is see-through at its heart: a dark board behind it keeps the screen
    // below from showing through the question.
    Props board;
    board.w = panel->width() - kBoardInset;
    board.h = panel->height() - kBoardInset;
    board.cornerRadius = 14.f;
    board.fill = engine::Paint::solid(engine::Color{0.03f, 0.05f, 0.04f, 1.f});
    content->insertAt(0, Display::newRect(content, panel->x, panel->y, board));
    return panel;
}

void Alert::addButton(int i, const std::string& title, float x, float y) {
    Props bp;
    bp.frameName = "btn_bg";
    bp.fill = engine::Paint::solid(ColorUtils::accentGreen());
    bp.width = kButtonWidth;
    bp.height = kButtonHeight;
    engine::DisplayObject* btn = Display::newImage(content, x, y, Globals::_IMAGE_PATH_, bp);
    if (btn->width() <= 0.f) {
        btn->removeSelf();
        Props r;
        r.w = kButtonWidth;
        r.h = kButtonHeight;
        r.cornerRadius = 8.f;
        r.fill = engine::Paint::solid(ColorUtils::accentGreen());
        btn = Display::newRect(content, x, y, r);
    }
    engine::Weak<Alert> self = engine::weak(this);
    btn->tapListener = [self, i, btn](engine::TouchEvent&) {
        if (Alert* a = self.get()) a->onButton(i, btn);
        return true;
    };
    btn->touchListener = [](engine::TouchEvent&) { return true; };
    btn->focusable = true;
    buttons.push_back(btn);
    engine::TextStyle ls;
    ls.font = FontManager::fontFile(FontManager::getAccentFont());
    ls.size = kLabelSize;
    ls.align = engine::TextStyle::Align::Center;
    // Dark ink on the light button reads at a glance; a long title is set smaller until it
    // stays inside its button.
    engine::Text* label = Display::newText(content, title.empty() ? "YEAH" : title, x, y + 1.f, ls,
                                           engine::Color{0.06f, 0.09f, 0.04f, 1.f});
    while (label->width() > btn->width() - 2.f * kLabelMargin && label->style().size > 10.f)
        label->setFontSize(label->style().size - 1.f);
}

void Alert::fitMessage(const engine::DisplayObject& panel, float buttonsY) {
    // Three lines in the accent font would run into the buttons.
    const float buttonTop = buttonsY - buttons.front()->height() / 2.f;
    const float roomAbove = panel.y - panel.height() / 2.f + 12.f;
    const float limit = 2.f * std::min(message->y - roomAbove, buttonTop - 4.f - message->y);
    while (message->height() > limit && message->style().size > 12.f)
        message->setFontSize(message->style().size - 1.f);
}

void Alert::onCreate(const Options& options) {
    const auto& o = static_cast<const Opts&>(options);
    onDismiss = o.onDismiss;

    Props dim;
    dim.w = Screen::WIDTH;
    dim.h = Screen::HEIGHT;
    dim.fill = engine::Paint::solid(ColorUtils::black(0.75f));
    overlay = Display::newRect(group(), Screen::CENTER_X, Screen::CENTER_Y, dim);
    // Nothing below reacts while the box is up.
    overlay->touchListener = [](engine::TouchEvent&) { return true; };
    overlay->tapListener = [](engine::TouchEvent&) { return true; };

    content = Display::newGroup(group());
    const engine::DisplayObject* panel = addPanel();

    std::vector<std::string> titles = o.buttons.empty() ? std::vector<std::string>{o.buttonTitle} : o.buttons;
    const int n = std::min<int>(static_cast<int>(titles.size()), MAX_BUTTONS);
    const float by = panel->y + panel->height() / 2.f - 55.f;
    for (int i = 1; i <= n; ++i)
        addButton(i, titles[static_cast<size_t>(i - 1)], panel->x + buttonOffset(i, n), by);

    engine::TextStyle ts;
    ts.font = FontManager::fontFile(FontManager::getAccentFont());
    ts.size = 20.f;
    ts.wrapWidth = panel->width() - 20.f;
    ts.align = engine::TextStyle::Align::Center;
    message =
        Display::newText(content, o.text, Screen::CENTER_X, panel->y - 20.f, ts, ColorUtils::accentGreen());
    if (n > 0) fitMessage(*panel, by);

    content->anchorChildren = true;
    content->setPosition(Screen::CENTER_X, Screen::CENTER_Y);
    isDismiss = false;
    if (engine::Trace::isOpen()) {
        engine::Trace::emit("alert",
                            {{"action", "show"},
                             {"text", o.text},
                             {"buttons", std::vector<std::string>(titles.begin(), titles.begin() + n)}});
    }
    AnimationUtils::fadeIn(overlay);
    AnimationUtils::fadeInUp2(content);
}

void Alert::onButton(int index, engine::DisplayObject* button) {
    if (isDismiss) return;
    isDismiss = true;
    AlertEvent ev{index, this};
    engine::Weak<Alert> self = engine::weak(this);
    AnimationUtils::tapBounce(button, 0.2f, 80, [self, ev]() {
        if (Alert* a = self.get()) a->dismiss(ev);
    });
}

void Alert::dismiss(AlertEvent event) {
    if (closing_) return;
    closing_ = true;
    isDismiss = true;
    event.target = this;
    engine::Trace::emit("alert", {{"action", "dismiss"}, {"index", event.index}});
    AnimationUtils::fadeOut(overlay);
    engine::Weak<Alert> self = engine::weak(this);
    AnimationUtils::fadeOutDown2(content, 0, [self, event]() {
        Alert* a = self.get();
        if (!a) return;
        auto done = a->onDismiss;
        a->destroy();
        a->release();  // the alert is gone from here on
        if (done) done(event);
    });
}

void Alert::close() {
    destroy();
    release();
}

void Alert::release() {
    auto& all = context().alerts();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].get() != this) continue;
        // Deleted on the next frame: we may be inside one of our own callbacks. The delayed call
        // owns it, so a frame that never comes (the game exits: "Exit" on the exit question)
        // still deletes it, with the runtime's timers.
        std::shared_ptr<Alert> doomed(all[i].release());
        all.erase(all.begin() + static_cast<long>(i));
        context().runtime().performWithDelay(1, [doomed]() mutable { doomed.reset(); });
        return;
    }
}

}  // namespace game
