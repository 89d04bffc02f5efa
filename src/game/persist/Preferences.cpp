/*
 * Keeps a flat table of settings in memory over one JSON file. Each getter and setter first goes
 * through ensureLoaded, so the file is read on first use, repaired against the initial set and
 * from then on answered from memory. putValue changes memory only and raises pendingCommit_; save
 * writes the whole table and lowers the flag when the write succeeds.
 */
#include "game/persist/Preferences.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace game {

namespace {
// Integers and floats count as one kind, so a stored 3.0 matches a default of 0. Null, arrays and
// objects match nothing and are replaced by the default.
bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
    return (a.is_boolean() && b.is_boolean()) || (a.is_number() && b.is_number()) ||
           (a.is_string() && b.is_string());
}
}  // namespace

Preferences::Preferences(std::string folder) : files_(std::move(folder)) {}

const nlohmann::json& Preferences::initialSet() {
    static const nlohmann::json set = {
        {"soundOn", true},
        {"musicOn", true},
        {"playing_hero", "com.quillory.marrowglen.nonconsume.hero_01"},
        {"points", 0},
        {"played_times", 0},
        {"use_hero_color", true},
        {"collected_leaves", 0},
    };
    return set;
}

void Preferences::ensureLoaded() {
    if (!hasLoaded_) loadPreferences();
}

void Preferences::loadPreferences() {
    // Set first: the repair save below must not load again.
    hasLoaded_ = true;
    // On a repeated load the unsaved values are about to be dropped, so nothing is pending any
    // more.
    pendingCommit_ = false;
    FileUtils::LoadResult read = files_.readTable(preferencesName_);
    if (read.status == FileUtils::LoadStatus::Missing) {
        // Nothing is written until the first save.
        preferences_ = initialSet();
        return;
    }
    bool mayRewrite = true;
    if (read.status == FileUtils::LoadStatus::Undecodable) {
        const std::string path = filePath();
        const std::string aside = FileUtils::keepAside(path);
        if (aside.empty()) {
            // Left in place rather than lost; the player's next save replaces it.
            engine::Log::error("preferences file " + path + " does not decode and could not be moved aside");
            // The damaged file is still under its own name, and the automatic save below would
            // overwrite the only copy. The defaults then stay in memory with pendingCommit_ set.
            mayRewrite = false;
        } else {
            engine::Log::error("preferences file " + path + " does not decode; kept as " + aside);
        }
        // Starting from an empty object lets completeFromInitialSet supply each default.
        preferences_ = nlohmann::json::object();
    } else {
        preferences_ = std::move(read.table);
    }
    bool changed = read.status == FileUtils::LoadStatus::Undecodable;
    // The call stands on the left of || so that it runs even when changed is already true. The
    // other way round, an undecodable file would skip the filling and leave the table empty.
    changed = completeFromInitialSet() || changed;
    // The hero-colour choice lasts until the next start.
    if (preferences_["use_hero_color"] != true) {
        preferences_["use_hero_color"] = true;
        changed = true;
    }
    if (changed) {
        // Set before saving, so the repair stays marked as unsaved when the save is skipped.
        pendingCommit_ = true;
        if (mayRewrite) save();
    }
}

bool Preferences::completeFromInitialSet() {
    bool filled = false;
    for (const auto& [key, value] : initialSet().items()) {
        auto it = preferences_.find(key);
        if (it != preferences_.end() && sameKind(*it, value)) continue;
        engine::Log::debug("Preferences: " + key +
                           (it == preferences_.end() ? " missing" : " of the wrong type") + ", set to " +
                           value.dump());
        preferences_[key] = value;
        filled = true;
    }
    return filled;
}

nlohmann::json Preferences::getValue(const std::string& key) {
    ensureLoaded();
    auto it = preferences_.find(key);
    return it == preferences_.end() ? nlohmann::json() : *it;
}

bool Preferences::getBool(const std::string& key, bool fallback) {
    ensureLoaded();
    auto it = preferences_.find(key);
    return it != preferences_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Whole numbers come back as double: a stored 5 is answered as 5.0. A caller that adds 1 and puts
// the result back stores a float, which sameKind still accepts at the next load.
double Preferences::getNumber(const std::string& key, double fallback) {
    ensureLoaded();
    auto it = preferences_.find(key);
    return it != preferences_.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) {
    ensureLoaded();
    auto it = preferences_.find(key);
    return it != preferences_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Removing a key of the initial set lasts only until the next load, which fills it in again with
// its default.
void Preferences::putValue(const std::string& key, nlohmann::json value) {
    ensureLoaded();
    if (value.is_structured() || value.is_binary()) {
        engine::Log::debug("Preferences: " + key + " refused: only booleans, numbers and texts are kept");
        return;
    }
    if (value.is_null())
        preferences_.erase(key);
    else
        preferences_[key] = std::move(value);
    pendingCommit_ = true;
}

bool Preferences::putValueAndSave(const std::string& key, nlohmann::json value) {
    // A refused value leaves the table as it was, yet the save still runs, so true means the file
    // was written and not that the value was accepted.
    putValue(key, std::move(value));
    return save();
}

bool Preferences::save() {
    ensureLoaded();
    std::string error;
    const bool ok = files_.saveTable(preferences_, preferencesName_, "", &error);
    // The file still differs from memory after a failed write, so the commit stays pending and
    // the next save writes it; said once until a save works again.
    if (ok) {
        pendingCommit_ = false;
        failing_ = false;
    } else {
        pendingCommit_ = true;
        // Only the first failure in a row is logged as an error; a successful save clears
        // failing_, so a later failure is logged again.
        if (!failing_)
            engine::Log::error("preferences not saved (" + error + "); kept in memory and tried again at the next save");
        failing_ = true;
    }
    engine::Trace::emit("save", {{"what", "preferences"}, {"ok", ok}});
    return ok;
}

const nlohmann::json& Preferences::preferences() {
    ensureLoaded();
    return preferences_;
}

}  // namespace game
