/*
 * Stores JSON tables as files and reads them back, and supplies the path, atomic-write and
 * move-aside helpers used when saved data is replaced or damaged. A save encodes the table,
 * resolves its path and hands the bytes to engine::Files. Loads go through readTable, which tells
 * three outcomes apart, and loadTable folds them into an optional.
 */
#include "game/persist/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

namespace {
// Never answers an empty text: "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
std::string parentOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return path.substr(0, pos);
}

}  // namespace

FileUtils::FileUtils(std::string path) : path_(std::move(path)) {}

std::string FileUtils::folder() const { return path_.empty() ? engine::Files::documentsDir() : path_; }

std::string FileUtils::pathOf(const std::string& fileName, const std::string& folder) const {
    std::string dir = folder.empty() ? this->folder() : folder;
    if (!dir.empty() && dir.back() == '/') return dir + fileName;
    return dir + "/" + fileName;
}

bool FileUtils::saveTable(const nlohmann::json& table, const std::string& fileName, const std::string& folder,
                          std::string* why) const {
    // Replacing bad UTF-8 instead of throwing: a save must never stop the game.
    const std::string text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    if (writeFileAtomically(pathOf(fileName, folder), text, &error)) return true;
    engine::Log::debug("FileUtils: " + fileName + " not saved: " + error);
    if (why) *why = error;
    return false;
}

std::optional<nlohmann::json> FileUtils::loadTable(const std::string& fileName,
                                                   const std::string& folder) const {
    LoadResult r = readTable(fileName, folder);
    if (r.status == LoadStatus::Missing) return std::nullopt;
    // An undecodable file arrives here with the table still the empty object, so this call cannot
    // tell it from a stored {}.
    return std::move(r.table);
}

FileUtils::LoadResult FileUtils::readTable(const std::string& fileName, const std::string& folder) const {
    LoadResult r;
    std::string text;
    if (!engine::Files::readFile(pathOf(fileName, folder), text)) return r;
    nlohmann::json decoded;
    try {
        decoded = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    } catch (const nlohmann::json::exception&) {
        decoded = nlohmann::json::value_t::discarded;
    }
    // Valid JSON that is not an object, such as [1] or 5, is refused too, because callers look
    // values up by key.
    if (decoded.is_discarded() || !decoded.is_object()) {
        r.status = LoadStatus::Undecodable;
        return r;
    }
    r.status = LoadStatus::Loaded;
    r.table = std::move(decoded);
    return r;
}

std::string FileUtils::temporaryName(const std::string& name) { return engine::Files::temporaryPrefix(name); }

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    return engine::Files::writeAtomically(path, bytes, error, true);
}

std::string FileUtils::keepAside(const std::string& path, const std::string& suffix) {
    std::string target = path + suffix;
    for (int i = 1; i <= 9 && engine::Files::exists(target); ++i)
        target = path + suffix + "." + std::to_string(i);
    // The loop can end on ".9" without having tested it, so the name is checked once more before
    // falling back to the first.
    if (engine::Files::exists(target)) target = path + suffix;
    if (::rename(path.c_str(), target.c_str()) != 0) return "";
    // The rename changes only the folder's entries, so the folder is what has to be flushed for
    // the move to survive a power loss.
    engine::Files::syncFolder(parentOf(path));
    return target;
}

}  // namespace game
