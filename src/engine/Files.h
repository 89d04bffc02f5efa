#pragma once

#include <string>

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
// Finds the directory holding "asset/": dir itself, the directories above the executable, or
// the installed data directory.
std::string findResourceDir(const std::string& executablePath);
bool makeDirs(const std::string& dir);
}  // namespace Files

}  // namespace engine
