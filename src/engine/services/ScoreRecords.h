#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/services/RecordFile.h"

namespace engine::services {

// What a stand-in game network remembers across starts: each leaderboard's best score and the
// achievements with their progress, in a record file of its own. The file is read at the first
// call that needs it.
class ScoreRecords {
public:
    // folder: empty means the documents directory at the time of use.
    explicit ScoreRecords(std::string fileName, std::string folder = "");

    // Reads the file unless it has been read (a damaged one is moved aside and logged then).
    void load() const;
    // Keeps the score, and saves, when it beats the board's best; answers whether it did.
    bool submit(const std::string& leaderboard, double value);
    // Sets the achievement's progress and saves.
    void setAchievement(const std::string& id, double percent);

    std::optional<double> bestScore(const std::string& leaderboard) const;
    bool hasAchievement(const std::string& id) const;
    // Board name to best score; achievement id to progress.
    const nlohmann::json& leaderboards() const;
    const nlohmann::json& achievements() const;
    std::string path() const { return file_.path(); }

private:
    RecordFile file_;
    mutable nlohmann::json records_;
    mutable bool loaded_ = false;
};

}  // namespace engine::services
