/*
 * Keeps best scores and achievement progress in memory over a RecordFile. The public reads and
 * writes call load() first, which reads the file once, and each change is saved at once as the
 * whole set of records.
 */
#include "engine/services/ScoreRecords.h"

#include <utility>

namespace engine::services {

ScoreRecords::ScoreRecords(std::string fileName, std::string folder)
    : file_(std::move(fileName), std::move(folder)) {}

void ScoreRecords::load() const {
    if (loaded_) return;
    loaded_ = true;
    records_ = file_.load();
    // Operator [] inserts null for a missing key, so a missing table and one of the wrong type
    // both become an empty object. The at() calls below rely on that.
    if (!records_["leaderboards"].is_object()) records_["leaderboards"] = nlohmann::json::object();
    if (!records_["achievements"].is_object()) records_["achievements"] = nlohmann::json::object();
}

bool ScoreRecords::submit(const std::string& leaderboard, double value) {
    load();
    nlohmann::json& boards = records_["leaderboards"];
    auto it = boards.find(leaderboard);
    // A tie is no improvement: with a best of 100, another 100 answers false and 101 is saved. An
    // entry that isn't a number is replaced.
    if (it == boards.end() || !it->is_number() || value > it->get<double>()) {
        boards[leaderboard] = value;
        file_.save(records_);
        return true;
    }
    return false;
}

void ScoreRecords::setAchievement(const std::string& id, double percent) {
    load();
    records_["achievements"][id] = percent;
    file_.save(records_);
}

std::optional<double> ScoreRecords::bestScore(const std::string& leaderboard) const {
    const nlohmann::json& boards = leaderboards();
    auto it = boards.find(leaderboard);
    if (it == boards.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

bool ScoreRecords::hasAchievement(const std::string& id) const { return achievements().contains(id); }

const nlohmann::json& ScoreRecords::leaderboards() const {
    load();
    return records_.at("leaderboards");
}

const nlohmann::json& ScoreRecords::achievements() const {
    load();
    return records_.at("achievements");
}

}  // namespace engine::services
