#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/persist/FileUtils.h"

namespace game {

// The player's settings and small counters, held in memory and written whole to the JSON file
// "bk.a" in the documents directory. Values are booleans, numbers or texts.
//
// Loading (on first use): no file gives the initial set, written at the first save. A file that
// does not decode is kept aside as "bk.a.damaged" (logged) and the initial set takes over. Keys
// of the initial set that are missing or hold a value of another type are filled from it, other
// keys are kept as they are. `use_hero_color` is set back to true at every start. When loading
// changed an existing file's content, it is saved at once.
//
// Every write emits a trace event {"type": "save", "what": "preferences", "ok": ...}. A failed
// write keeps the old file and the values in memory, logs, and leaves pendingCommit set.
class Preferences {
public:
    static constexpr const char* kFileName = "bk.a";

    // folder: where the file lives; empty means the documents directory at the time of use.
    // Nothing is read until the first call that needs the values; the game's store is its
    // context's, read at start.
    explicit Preferences(std::string folder = "");

    // The values used when there is no file, and the defaults of their keys.
    static const nlohmann::json& initialSet();

    // Reads the file (see above). Called once on first use; calling it again re-reads the file
    // and drops values not saved.
    void loadPreferences();

    // The value, or null when the key is absent.
    nlohmann::json getValue(const std::string& key);
    // The value when it has the asked type, else fallback.
    bool getBool(const std::string& key, bool fallback);
    double getNumber(const std::string& key, double fallback);
    std::string getString(const std::string& key, const std::string& fallback);

    // Sets the value in memory and marks pendingCommit; nothing is written. A null value removes
    // the key; arrays and objects are refused (debug log), since the file is a flat table.
    void putValue(const std::string& key, nlohmann::json value);
    // putValue, then save(); answers save's result.
    bool putValueAndSave(const std::string& key, nlohmann::json value);
    // Writes the whole map over the file. True when written; false when it could not be, with the
    // old file left intact.
    bool save();

    bool hasLoaded() const { return hasLoaded_; }
    bool pendingCommit() const { return pendingCommit_; }
    // The map as it is in memory (loaded first when needed).
    const nlohmann::json& preferences();
    // Full path of the file.
    std::string filePath() const { return files_.pathOf(preferencesName_); }

private:
    void ensureLoaded();
    // Fills keys of the initial set that are missing or of another type; answers whether any was.
    bool completeFromInitialSet();

    FileUtils files_;
    std::string preferencesName_ = kFileName;
    nlohmann::json preferences_ = nlohmann::json::object();
    bool hasLoaded_ = false;
    bool pendingCommit_ = false;
    bool failing_ = false;
};

}  // namespace game
