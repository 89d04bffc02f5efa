#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

// Reads and writes a table (a JSON object) as a file. A save is all or nothing: the text goes to
// a temporary file beside the target, is flushed to the disk and then renamed over the old file,
// so a crash or a full disk leaves either the old content or the new one, never a mix.
class FileUtils {
public:
    // What a read found: the decoded table, no file that could be opened, or a file whose content
    // is not a JSON object.
    enum class LoadStatus { Loaded, Missing, Undecodable };
    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        nlohmann::json table = nlohmann::json::object();  // empty unless Loaded
    };

    // path: the folder for calls that name none; empty means the documents directory as it is at
    // the time of each call.
    explicit FileUtils(std::string path = "");

    // The folder used when a call gives none.
    std::string folder() const;

    // JSON-encodes table and replaces fileName in folder (default: this instance's) with it.
    // True when the new content is in place; false when it could not be written, with the old file
    // left as it was and the reason in the debug log.
    bool saveTable(const nlohmann::json& table, const std::string& fileName, const std::string& folder = "",
                   std::string* error = nullptr) const;
    // The decoded table; an empty table when the content does not decode to an object; none when
    // the file cannot be opened.
    std::optional<nlohmann::json> loadTable(const std::string& fileName,
                                            const std::string& folder = "") const;
    // The same read, telling a missing file from one that does not decode.
    LoadResult readTable(const std::string& fileName, const std::string& folder = "") const;

    // Full path of fileName in folder (default: this instance's).
    std::string pathOf(const std::string& fileName, const std::string& folder = "") const;

    // Writes bytes to path through a temporary file of a unique name beside it, flushed and
    // renamed over path, the folder flushed (engine::Files::writeAtomically). On failure path is
    // untouched, the temporary file is gone and, when error is given, it receives the reason.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes,
                                    std::string* error = nullptr);
    // How the temporary files a write of name (a file name or a path) goes through begin.
    static std::string temporaryName(const std::string& name);
    // Moves path aside to path + suffix, or to path + suffix + ".1" … ".9" when that is taken, so
    // an earlier copy kept aside is not overwritten (when all ten are taken the first is
    // replaced). Answers the new path, or empty when the file could not be moved.
    static std::string keepAside(const std::string& path, const std::string& suffix = ".damaged");

private:
    std::string path_;
};

}  // namespace game
