#pragma once

#include <string>

namespace game {

// The fonts shipped with the game, named the way each platform wants them.
namespace FontManager {
// On Android the file name; on iOS, the Apple desktop and Windows Phone the font's name;
// elsewhere empty (the platform's default font).
std::string getFont(const std::string& fileName);
std::string getDefault();     // "Woodstamp.otf": titles, score, button texts
std::string getAccentFont();  // "Bruzh.ttf": alerts, names, tips, labels
std::string getAccentFont2(); // "Ghosts.ttf": the level panel
// "Tally.ttf": scores. As rough as the titles' face, but its 3 stays open where the titles'
// face closes it into an 8.
std::string getDigitsFont();
// The shipped file a font name or file name stands for, as a path for text objects: every
// form getFont gives (and empty) resolves to a real file, so text never falls back to an
// ugly default.
std::string fontFile(const std::string& fontName);
}  // namespace FontManager

}  // namespace game
