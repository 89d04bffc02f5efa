#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Where the game's files are: the resource directory (holding "asset/") and the documents
// directory for the player's own files, made on first use.
namespace Files {
// The resource directory: set at start-up; found from the executable's place when not set.
void setResourceDir(const std::string& dir);
const std::string& resourceDir();
// Full path of a resource ("asset/images/sprite.png").
std::string resourcePath(const std::string& relative);

// The documents directory: --documents, else $XDG_DATA_HOME/umbrawood, else
// ~/.local/share/umbrawood. Made (with its parents) when first asked for.
void setDocumentsDir(const std::string& dir);
const std::string& documentsDir();
std::string documentsPath(const std::string& name);

bool exists(const std::string& path);
// Whole-file read; false (and out untouched) when it cannot be read, is a directory, or holds
// more than maxBytes (a damaged or hostile path, such as /dev/zero, cannot fill the memory).
constexpr size_t kMaxReadBytes = 256u << 20;
bool readFile(const std::string& path, std::string& out, size_t maxBytes = kMaxReadBytes);
// The same, saying why it could not: "cannot be read: <reason>", "is a directory", "is larger
// than N bytes".
bool readFile(const std::string& path, std::string& out, size_t maxBytes, std::string& why);
// Where the game looks for the folder holding "asset/", in order of preference.
struct ResourceSearch {
    std::string dataDir;        // --data-dir
    std::string envDataDir;     // $UMBRAWOOD_DATA_DIR
    std::string executableDir;  // the folder of the running binary
    // The tree the binary was built in and the source tree it was built from: a binary still
    // inside its build tree uses the source tree's asset/ (an installed copy never does).
    std::string buildDir, sourceDir;
    std::string workingDir;  // the last resort
};
// The folders to try, best first: the option, the variable, the binary's folder and those above
// it (a build inside the source tree, or asset/ unpacked beside the binary), the installed
// layouts share/umbrawood and share/games/umbrawood beside the binary's bin/ or games/, the
// source tree of a build-tree binary, and last the working folder.
std::vector<std::string> resourceDirCandidates(const ResourceSearch& search);
// The first candidate holding the game's assets (asset/levels/blocks.json); empty when none does.
std::string findResourceDir(const ResourceSearch& search);
// The folder of the running executable (through /proc/self/exe).
std::string executableDir();
// Replaces path with bytes, all or nothing: the bytes go to a temporary file of a unique name
// beside it (temporaryPrefix(path) and six random characters, made with O_EXCL|O_NOFOLLOW so
// a planted link is never followed and two writers never share one, mode 0600 until it is in
// place), are flushed to the disk (when durable), renamed over path, and the folder is flushed so
// the rename lasts. On failure path is untouched, the temporary is gone and error says why.
bool writeAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                     bool durable = true);
std::string temporaryPrefix(const std::string& path);
// For tests of a full or failing disk: called with the path before every write of
// writeAtomically; an errno other than 0 fails that write with it. Empty: writes go ahead.
void setWriteHook(std::function<int(const std::string& path)> hook);
// Flushes a folder, so that a rename or removal in it lasts a power cut.
void syncFolder(const std::string& dir);

bool makeDirs(const std::string& dir);
}  // namespace Files

}  // namespace engine
