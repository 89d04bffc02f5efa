// The preferences file "bk.a" in the documents directory: the player's own, so a damaged one is
// set aside and replaced, never a crash.
#include "FuzzSupport.h"
#include "engine/Log.h"
#include "game/persist/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::clearFolder();
    fuzzing::writeFile(fuzzing::folder() + "/" + game::Preferences::kFileName, fuzzing::text(data, size));
    game::Preferences prefs(fuzzing::folder());
    prefs.loadPreferences();
    // Every key of the initial set reads back with its own type.
    for (const auto& [key, value] : game::Preferences::initialSet().items()) {
        nlohmann::json got = prefs.getValue(key);
        if (got.type() != value.type() && !(got.is_number() && value.is_number())) __builtin_trap();
    }
    prefs.getNumber("played_times", 0);
    prefs.getString("hero", "");
    prefs.putValue("played_times", prefs.getNumber("played_times", 0) + 1);
    if (!prefs.save()) __builtin_trap();
    return 0;
}
