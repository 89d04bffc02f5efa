/*
 * Finds and caches the two base folders, joins names onto them, and reads and replaces whole files
 * through POSIX calls. A resource path goes through resourceDir, which searches its candidates on
 * first use and keeps the answer; a documents path goes through documentsDir, which also makes the
 * folder. A save fills a temporary beside the target and then renames it, so the target holds
 * either the old bytes or the new. The folders, the write hook and the name counter are statics
 * used without a lock, so threads sharing them need their own ordering.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace Files {

namespace {
std::string gResourceDir;
std::string gDocumentsDir;
bool gDocumentsMade = false;

// Works on the text alone: "a/b" gives "a", "/a" gives "/" and "a" gives ".". Both "/" and "." are
// their own parents, which is what ends the climbs in makeDirs and resourceDirCandidates.
std::string parentOf(const std::string& p) {
    auto pos = p.find_last_of('/');
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return p.substr(0, pos);
}

// stat follows symbolic links, so a link to a folder counts as one.
bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

void setResourceDir(const std::string& dir) { gResourceDir = dir; }

const std::string& resourceDir() {
    if (gResourceDir.empty()) {
        ResourceSearch search;
        search.executableDir = executableDir();
        char cwd[4096];
        if (::getcwd(cwd, sizeof(cwd))) search.workingDir = cwd;
        gResourceDir = findResourceDir(search);
        // A non-empty fallback marks the search as done; an empty string would start it again at
        // each call.
        if (gResourceDir.empty()) gResourceDir = ".";
    }
    return gResourceDir;
}

std::string resourcePath(const std::string& relative) {
    // An absolute path skips the resource folder and comes back unchanged.
    if (!relative.empty() && relative[0] == '/') return relative;
    return resourceDir() + "/" + relative;
}

void setDocumentsDir(const std::string& dir) {
    gDocumentsDir = dir;
    // A new folder has to be made in its turn, so the next documentsDir call runs makeDirs again.
    gDocumentsMade = false;
}

const std::string& documentsDir() {
    if (gDocumentsDir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            gDocumentsDir = std::string(xdg) + "/umbrawood";
        else if (home && *home)
            gDocumentsDir = std::string(home) + "/.local/share/umbrawood";
        else
            gDocumentsDir = "./umbrawood-documents";
    }
    if (!gDocumentsMade) {
        gDocumentsMade = makeDirs(gDocumentsDir);
        // Asked for at every save: said once, and tried again each time in case it comes back.
        if (!gDocumentsMade)
            Log::errorOnce("documents " + gDocumentsDir, "cannot make the documents directory " + gDocumentsDir);
    }
    return gDocumentsDir;
}

std::string documentsPath(const std::string& name) { return documentsDir() + "/" + name; }

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool readFile(const std::string& path, std::string& out, size_t maxBytes) {
    std::string why;
    return readFile(path, out, maxBytes, why);
}

bool readFile(const std::string& path, std::string& out, size_t maxBytes, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        why = "is a directory";
        return false;
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses a large regular file before reading any of it; the loop checks again, since the file
    // may grow meanwhile. If fstat failed, st is still zeroed, neither type test matches, and the
    // check in the loop alone keeps the limit.
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        why = tooLarge;
        return false;
    }
    std::string text;
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0) {
            // A signal came before any byte was read, so the same read is repeated.
            if (errno == EINTR) continue;
            why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Devices and pipes have no size to check first.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            why = tooLarge;
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // out is assigned only here, after the end of the file was reached, which keeps it untouched
    // on every failure.
    out = std::move(text);
    return true;
}

namespace {
std::function<int(const std::string&)> gWriteHook;

// write may take fewer bytes than offered: of 10 bytes the first call may take 4, then p moves on
// by 4 and n drops to 6. On failure errno is left for the caller to report.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
}  // namespace

void setWriteHook(std::function<int(const std::string&)> hook) { gWriteHook = std::move(hook); }

std::string temporaryPrefix(const std::string& path) { return path + ".tmp-"; }

// Best effort: a folder that cannot be opened or flushed is passed over without a report.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAtomically(const std::string& path, const std::string& bytes, std::string* error, bool durable) {
    std::string tmp;
    // Names the temporary once one has been chosen, and path before that. The error number comes
    // in as an argument because building the message could change errno.
    auto fail = [&](const char* step, int err) {
        if (error) *error = std::string(step) + " " + (tmp.empty() ? path : tmp) + ": " + std::strerror(err);
        return false;
    };
    // Runs before a temporary exists, so a refused write leaves nothing to remove.
    if (gWriteHook)
        if (int err = gWriteHook(path)) return fail("cannot write", err);
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long long counter = 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Unique within the process by the counter, across processes by the pid and the clock.
        unsigned long long x = (static_cast<unsigned long long>(::getpid()) << 32) ^ ++counter ^
                               static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        tmp = temporaryPrefix(path);
        for (int i = 0; i < 6; ++i) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            // The size less one leaves out the closing NUL, giving 62 characters. The shift takes
            // higher bits of x, because the low bits of a multiply-and-add generator repeat after
            // short cycles.
            tmp += kChars[(x >> 33) % (sizeof(kChars) - 1)];
        }
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already in use is worth another attempt; other errors, such as a missing
        // folder, would come back for each name.
        if (fd < 0 && errno != EEXIST) return fail("cannot open", errno);
    }
    if (fd < 0) return fail("cannot open", EEXIST);
    // Until the rename the old file is untouched, so every failure below just drops the temporary.
    auto drop = [&](const char* step) {
        // Saved first, since close and unlink may overwrite errno before the message is built.
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return fail(step, err);
    };
    if (!writeAll(fd, bytes.data(), bytes.size())) return drop("cannot write");
    if (durable && ::fsync(fd) != 0) return drop("cannot flush");
    // The final file reads as the player's other files do.
    if (::fchmod(fd, 0644) != 0) return drop("cannot set the mode of");
    int closed = ::close(fd);
    // Cleared even when close failed, so that drop does not close a descriptor number that may
    // already belong to another file.
    fd = -1;
    if (closed != 0) return drop("cannot close");
    // rename replaces the target in one step only within one filesystem, which is why the
    // temporary lies in the same folder.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        if (error) *error = "cannot rename " + tmp + " to " + path + ": " + std::strerror(err);
        return false;
    }
    // Must follow the rename, as it is the changed folder entry that is flushed. The new file is
    // already in place, so the result stays true whatever happens here.
    if (durable) syncFolder(parentOf(path));
    return true;
}

// Climbs to the nearest folder that exists, then makes the missing ones on the way back: for
// "a/b/c" with only "a" present, "a/b" comes first and "a/b/c" second. An empty name needs nothing
// made.
bool makeDirs(const std::string& dir) {
    if (dir.empty() || isDir(dir)) return true;
    std::string parent = parentOf(dir);
    if (parent != dir && !makeDirs(parent)) return false;
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string executableDir() {
    char buf[4096];
    // readlink adds no terminator, so one byte of the buffer is held back for the NUL written
    // below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return parentOf(buf);
}

std::vector<std::string> resourceDirCandidates(const ResourceSearch& search) {
    std::vector<std::string> out;
    // Skips places that are not set and keeps a repeated folder at its first, preferred position.
    auto add = [&out](const std::string& d) {
        if (d.empty()) return;
        for (const std::string& o : out)
            if (o == d) return;
        out.push_back(d);
    };
    add(search.dataDir);
    add(search.envDataDir);
    const std::string& exe = search.executableDir;
    if (!exe.empty()) {
        // For "/opt/x/bin" this adds "/opt/x/bin", "/opt/x", "/opt" and "/", in that order.
        for (std::string d = exe;; d = parentOf(d)) {
            add(d);
            if (d == "/" || d == "." || parentOf(d) == d) break;
        }
        // PREFIX/bin/umbrawood or PREFIX/games/umbrawood: the data under PREFIX/share.
        const std::string prefix = parentOf(exe);
        // With the binary in "/bin" the prefix is "/", and the empty root gives "/share/umbrawood"
        // instead of a doubled slash.
        const std::string root = prefix == "/" ? "" : prefix;
        add(root + "/share/umbrawood");
        add(root + "/share/games/umbrawood");
    }
    // The match must end at a whole folder name: "/src/build2" starts with "/src/build" but is not
    // inside it. An empty dir contains nothing, so an unset buildDir never brings in the source
    // tree.
    auto inside = [](const std::string& path, const std::string& dir) {
        return !dir.empty() && path.compare(0, dir.size(), dir) == 0 &&
               (path.size() == dir.size() || path[dir.size()] == '/');
    };
    if (inside(exe, search.buildDir)) add(search.sourceDir);
    add(search.workingDir);
    return out;
}

std::string findResourceDir(const ResourceSearch& search) {
    for (const std::string& d : resourceDirCandidates(search))
        if (exists(d + "/asset/levels/blocks.json")) return d;
    return "";
}

}  // namespace Files
}  // namespace engine
