// The shipped fonts: each loads, draws every character of the texts the game sets in
// it, and has its licence beside it.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "AssetTestSupport.h"

namespace {

using namespace assettest;

// Opens each font of a table with SDL_ttf and looks up the glyph of every character in the texts
// listed for it, then checks the licence file next to the font. The suite starts SDL_ttf once, and
// only the glyph test depends on that. This string must stay above the table, whose rows copy it
// during start-up in order of definition.
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct FontRow {
    const char* file;
    std::vector<std::string> texts;  // what the game shows in this font
};

const FontRow kFonts[] = {
    {"Woodstamp.otf",
     {kLetters, "TAP THE HERO TO START", "GAME OVER", "NEW HIGH SCORE", "SCORE", "PAUSE", "SETTINGS",
      "NEW HEROS", "UMBRAWOOD", "v1.1", "DESIGNED & DEVELOPED BY QUILLORY", "MUSIC", "SFX", "?",
      "Lorem Ipsum", "x2 !:.,'-"}},
    {"Bruzh.ttf",
     {kLetters, "Do you want to exit game?", "YEAH",
      "You did not log in. Please log into Game Circle and retry!", "Success share your post",
      "Fail posting your sharing", "Dialog was cancelled by user.",
      "Touch a bit longer after falling to jump further and move continuously",
      "Aim closer to the obstacles/traps and jump over", "Jump from the rock's edge to fall further distance",
      "Don't be too tough. Just feel the falling.", "Tap-tap faster to get small jump", "Hero movement color",
      "Zezz Rony Brain Fiir Pandada Somazzy Criiana Mongoo Cowaki Prett", "www.example.com/music: x"}},
    {"Ghosts.ttf", {kLetters, "Level 16", "Thank you!", "?:.,'-"}},
    {"Tally.ttf", {"0123456789"}},
};

class FontFiles : public ::testing::Test {
protected:
    // Keeps the result instead of failing here, so the glyph test can report it with the library's
    // error text.
    static void SetUpTestSuite() { ready_ = TTF_WasInit() || TTF_Init() == 0; }
    static bool ready_;
};
bool FontFiles::ready_ = false;

TEST_F(FontFiles, EachDrawsEveryCharacterTheGameShows) {
    ASSERT_TRUE(ready_) << TTF_GetError();
    for (const FontRow& row : kFonts) {
        SCOPED_TRACE(row.file);
        TTF_Font* font = TTF_OpenFont((assetDir() / "fonts" / row.file).string().c_str(), 32);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        // Collects the failing characters, so one failure message names them all instead of
        // stopping at the first.
        std::string missing;
        // Each byte is taken as one code point, which holds for ASCII texts; a character of
        // several UTF-8 bytes would be looked up as several wrong ones.
        for (const std::string& text : row.texts)
            for (unsigned char c : text) {
                // A space has no outline and would fail the box test below. A character already
                // found missing is not listed twice.
                if (c == ' ' || missing.find(char(c)) != std::string::npos) continue;
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                // A decorative face may map a character to an empty outline: that counts as missing.
                bool drawn = TTF_GlyphIsProvided32(font, c) &&
                             TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0 &&
                             maxx > minx && maxy > miny && advance > 0;
                if (!drawn) missing += char(c);
            }
        EXPECT_EQ(missing, "");
        TTF_CloseFont(font);
    }
}

TEST_F(FontFiles, EachShipsWithItsLicence) {
    for (const FontRow& row : kFonts) {
        SCOPED_TRACE(row.file);
        // The suffix follows the full file name, extension included: Woodstamp.otf needs
        // Woodstamp.otf.LICENSE.
        fs::path licence = assetDir() / "fonts" / (std::string(row.file) + ".LICENSE");
        ASSERT_TRUE(fs::exists(licence));
        std::string text = readText(licence);
        // The search is case-sensitive, so a text that has the word only in capitals does not
        // pass.
        EXPECT_NE(text.find("License"), std::string::npos);
        EXPECT_NE(text.find("Copyright"), std::string::npos);
    }
}

}  // namespace
