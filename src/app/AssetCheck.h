#pragma once

#include <string>

namespace app {

// Reads every shipped data file the game relies on (body data at the game's body scale, the
// hero tables, the atlas descriptions, the block table, the configuration) as strictly as the
// game would use it. A damaged one is a broken install, not a player's file: false, with one
// line naming the file and the member in error.
bool checkShippedAssets(float bodyScale, std::string& error);

}  // namespace app
