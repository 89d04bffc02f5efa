/*
 * Runs the shipped data files through the game's own parsers and stops at the first fault. The
 * parsed results are thrown away; only success and the error text matter. Each parser reports into
 * a local text or list, and the file's path is put in front of it to make the one line the caller
 * gets.
 */
#include "app/AssetCheck.h"

#include <vector>

#include "engine/Files.h"
#include "engine/ImageSheet.h"
#include "game/core/Constants.h"
#include "game/level/Blocks.h"
#include "game/world/PhysicsData.h"

namespace app {

namespace {
// Sets error only on failure, so a caller can return false straight after it.
bool read(const std::string& relative, std::string& text, std::string& error) {
    if (engine::Files::readFile(engine::Files::resourcePath(relative), text)) return true;
    error = relative + ": cannot be read";
    return false;
}
}  // namespace

bool checkShippedAssets(float bodyScale, std::string& error) {
    std::string text, why;
    if (!read("asset/images/bodies.json", text, error)) return false;
    if (!game::PhysicsData::parse(text, bodyScale, why)) {
        error = "asset/images/bodies.json: " + why;
        return false;
    }
    game::HeroTables tables;
    if (!game::HeroTables::load(tables, why)) {
        // Only the folder is added here; the rest of the line is whatever load() reported.
        error = "asset/images/" + why;
        return false;
    }
    for (const char* atlas : {"asset/images/sprite.json", "asset/images/sprite@2x.json"}) {
        if (!read(atlas, text, error)) return false;
        if (!engine::ImageSheet::parse(text, atlas, why)) {
            error = std::string(atlas) + ": " + why;
            return false;
        }
    }
    std::vector<std::string> problems;
    game::Blocks blocks;
    // Loading can succeed and still report problems, and here one problem is enough to fail. Past
    // this check the list is empty, so it can be reused for the configuration.
    if (!blocks.load(engine::Files::resourcePath("asset/levels/blocks.json"), &problems) || !problems.empty()) {
        error = "asset/levels/blocks.json: " + (problems.empty() ? std::string("cannot be read") : problems.front());
        return false;
    }
    // Members that are wrong fall back to built-in values, so the problem list is the only sign of
    // damage.
    game::Constants::load(engine::Files::resourcePath(game::Constants::kConfigFile), &problems, false);
    if (!problems.empty()) {
        error = std::string(game::Constants::kConfigFile) + ": " + problems.front();
        return false;
    }
    return true;
}

}  // namespace app
