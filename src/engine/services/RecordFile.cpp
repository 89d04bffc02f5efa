/*
 * Loads and saves a service's records as one JSON object, always as a whole file. Nothing is
 * cached between calls, so a caller loads the object, changes it and saves it again. Damage on
 * load gives an empty object, and a failed save gives false.
 */
#include "engine/services/RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine::services {

namespace {
// Moves a damaged file aside without overwriting an earlier copy.
std::string keepAside(const std::string& path) {
    std::string aside = path + ".damaged";
    for (int i = 1; i <= 9 && Files::exists(aside); ++i) aside = path + ".damaged." + std::to_string(i);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return std::string();
    // A rename changes the folder's entries, not the file, so the folder is what gets synced.
    Files::syncFolder(path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/')));
    return aside;
}
}  // namespace

RecordFile::RecordFile(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

std::string RecordFile::path() const {
    const std::string& dir = folder_.empty() ? Files::documentsDir() : folder_;
    return dir + "/" + name_;
}

nlohmann::json RecordFile::load() const {
    const std::string p = path();
    std::string text;
    if (!Files::readFile(p, text)) return nlohmann::json::object();
    // With exceptions off, bad text gives a discarded value, which is not an object. Valid JSON of
    // another type, such as [1], is moved aside in the same way.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object()) return j;
    const std::string aside = keepAside(p);
    Log::error("service records " + p + " do not decode; " +
               (aside.empty() ? std::string("left in place") : "kept as " + aside));
    return nlohmann::json::object();
}

bool RecordFile::save(const nlohmann::json& records, bool durable) const {
    const std::string p = path();
    if (folder_.empty()) Files::documentsDir();  // makes the directory on first use
    std::string why;
    // The replace handler writes U+FFFD for bytes that are not UTF-8; the default handler would
    // throw here.
    if (Files::writeAtomically(p, records.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &why,
                               durable))
        return true;
    Log::errorOnce("records " + p, "cannot write service records " + p + ": " + why);
    return false;
}

}  // namespace engine::services
