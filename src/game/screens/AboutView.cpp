#include "game/screens/AboutView.h"

#include <string>
#include <vector>

#include "game/core/GameContext.h"
#include "game/screens/Navigator.h"
#include "game/ui/Button.h"
#include "game/fx/BgGlare.h"
#include "game/fx/TitleLeaf.h"
#include "game/screens/ScreenKit.h"
#include "game/ui/AnimationUtils.h"
#include "game/ui/ColorUtils.h"
#include "game/core/Constants.h"
#include "game/ui/FontManager.h"
#include "game/core/Screen.h"

namespace game {

namespace {
// Our stand-ins for the two fonts are much wider than the ones the screen was laid out with:
// wrapped as narrowly as that, the credits ran off the bottom of the screen. They break at the
// same width instead, a margin in from the edges.
constexpr float kSideMargin = 24.f;

std::string creditLine(const std::vector<std::string>& lines, size_t i) {
    return i < lines.size() ? lines[i] : "";
}

std::string otherLines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 2; i < lines.size(); ++i) out += (out.empty() ? "" : "\n") + lines[i];
    return out;
}
}  // namespace

void AboutView::onCreate(const Options&) {
    const Constants& c = Constants::shared();
    const std::string plain = FontManager::getDefault(), accent = FontManager::getAccentFont();
    const engine::Color green = ColorUtils::accentGreen();
    const float kHeadingWrap = Screen::WIDTH - 2.f * kSideMargin, kCreditWrap = kHeadingWrap;
    engine::Group* g = group();

    background = ScreenKit::backdrop(this);
    leaf = ScreenKit::titleLeaf(this, "big_leaf", 12.f);
    title = ScreenKit::screenTitle(g, "UMBRAWOOD", leaf->view, -10.f, green);
    auto make = [&](const std::string& text, const std::string& font, float wrap) {
        return ScreenKit::text(g, text, font, TEXT_SIZE, green, Screen::CENTER_X, 0, wrap);
    };
    version = make(c.version, plain, 0);
    development = make("DESIGNED & DEVELOPED BY QUILLORY", plain, kHeadingWrap);
    music = make("MUSIC", plain, kHeadingWrap);
    musicCredit = make(creditLine(c.ABOUT_CREDITS, 0), accent, kCreditWrap);
    sfx = make("SFX", plain, kHeadingWrap);
    sfxCredit = make(creditLine(c.ABOUT_CREDITS, 1), accent, kCreditWrap);
    credits = make("CREDITS", plain, kHeadingWrap);
    moreCredits = make(otherLines(c.ABOUT_CREDITS), accent, kCreditWrap);
    // The credits are configuration: on a short screen, or with long lines, the texts get
    // smaller until the last one ends above the bottom edge.
    for (float size = TEXT_SIZE; size >= MIN_TEXT_SIZE; size -= 0.5f)
        if (layOut(size)) break;
    btnBack = ScreenKit::iconButton(this, "btnBack", "ic_back", Screen::LEFT + 38.f, Screen::TOP + 30.f, 0.9f,
                                    40.f, calls(this, &AboutView::back));
    // Every screen's corner buttons in one quiet but readable green, as the run's "?" and pause.
    if (btnBack->content) btnBack->content->tint = ColorUtils::accentGreen(0.8f);
}

bool AboutView::layOut(float size) {
    // Each text hangs `gap` below the one above it, whatever its number of lines.
    const engine::DisplayObject* above = title;
    auto below = [&](engine::Text* t, float gap) {
        t->setFontSize(size);
        // Set smaller, a wrapped text breaks afresh into even lines at the full width.
        if (t->style().wrapWidth > 0.f) t->balanceLines(Screen::WIDTH - 2.f * kSideMargin);
        t->setPosition(Screen::CENTER_X, ScreenKit::bottomOf(above) + gap + t->height() / 2.f);
        above = t;
    };
    below(version, 0);
    below(development, BLOCK_GAP);
    below(music, BLOCK_GAP);
    below(musicCredit, 0);
    below(sfx, BLOCK_GAP);
    below(sfxCredit, 0);
    below(credits, BLOCK_GAP);
    below(moreCredits, 0);
    return ScreenKit::bottomOf(moreCredits) <= Screen::BOTTOM - BOTTOM_MARGIN;
}

void AboutView::reload(const engine::SceneParams&) { animate(); }

void AboutView::animate() {
    ScreenKit::dimAndReturn(background->view);
    AnimationUtils::fadeInDown(leaf->view, 100);
    ScreenKit::fromTransparent(title, 500);
    AnimationUtils::inBottom(version, 1200);
    AnimationUtils::inBottom(development, 1300);
    AnimationUtils::inBottom(music, 1500);
    AnimationUtils::inBottom(musicCredit, 1500);
    AnimationUtils::inBottom(sfx, 1800);
    AnimationUtils::inBottom(sfxCredit, 1800);
    AnimationUtils::inBottom(credits, 2100);
    AnimationUtils::inBottom(moreCredits, 2100);
}

void AboutView::back() {
    animateOut([&nav = context().nav()] { nav.gotoSettings(); });
}

void AboutView::animateOut(std::function<void()> onComplete) {
    AnimationUtils::fadeOut(view, 0, std::move(onComplete));
}

}  // namespace game
