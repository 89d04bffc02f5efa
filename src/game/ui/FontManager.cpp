/*
 * Translates between the shipped font files and the form each platform wants. The getters pass a
 * fixed file name through getFont, and fontFile goes the other way, from either form to a resource
 * path. Both read the same table, so a new face needs one entry there.
 */
#include "game/ui/FontManager.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "game/core/Helper.h"

namespace game {
namespace FontManager {

namespace {
struct Font {
    const char* file;
    const char* name;
};
const Font kFonts[] = {
    {"Woodstamp.otf", "Woodstamp"}, {"Bruzh.ttf", "Bruzh"}, {"Ghosts.ttf", "Ghosts"}, {"Tally.ttf", "Tally"}};
}  // namespace

std::string getFont(const std::string& fileName) {
    if (Helper::isAndroid()) return fileName;
    if (Helper::isIOS() || Helper::isWindows()) {
        for (const Font& f : kFonts)
            if (fileName == f.file) return f.name;
        // A file the table doesn't list comes back unchanged.
        return fileName;
    }
    return "";
}

std::string getDefault() { return getFont("Woodstamp.otf"); }
std::string getAccentFont() { return getFont("Bruzh.ttf"); }
std::string getAccentFont2() { return getFont("Ghosts.ttf"); }
std::string getDigitsFont() { return getFont("Tally.ttf"); }

std::string fontFile(const std::string& fontName) {
    // An empty or unknown name matches no entry below and so keeps this first one,
    // "Woodstamp.otf".
    std::string file = kFonts[0].file;  // the platform default is our default face
    for (const Font& f : kFonts)
        if (fontName == f.file || fontName == f.name) file = f.file;
    std::string path = engine::Files::resourcePath(std::string("asset/fonts/") + file);
    // A missing font file falls back to the engine's default font, and says so once.
    if (engine::Files::exists(path)) return path;
    engine::Log::errorOnce("font " + path, "font " + path + " is missing; using the default font");
    return "";
}

}  // namespace FontManager
}  // namespace game
