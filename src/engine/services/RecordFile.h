#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine::services {

// A stand-in service's own records: one JSON object in a file of the documents directory. A save
// goes through a temporary file that is flushed and renamed over the old one, so a crash leaves
// the old records or the new ones. A file that does not decode is moved aside (".damaged"),
// logged, and the records start empty.
class RecordFile {
public:
    // folder: empty means the documents directory at the time of use.
    explicit RecordFile(std::string name, std::string folder = "");

    // The records; an empty object when there is no file or it was damaged.
    nlohmann::json load() const;
    // True when the new records are in place; false (logged) with the old file untouched.
    // durable: flushed to the disk before the rename, so a power cut keeps them too.
    bool save(const nlohmann::json& records, bool durable = true) const;
    std::string path() const;

private:
    std::string name_, folder_;
};

}  // namespace engine::services
