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
// Writes through a temporary file beside path, then renames it over path.
bool writeAtomically(const std::string& path, const std::string& bytes, bool durable, std::string& why) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if ((durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Moves a damaged file aside without overwriting an earlier copy.
std::string keepAside(const std::string& path) {
    std::string aside = path + ".damaged";
    for (int i = 1; i <= 9 && Files::exists(aside); ++i) aside = path + ".damaged." + std::to_string(i);
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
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
    if (writeAtomically(p, records.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), durable, why)) return true;
    Log::error("cannot write service records " + p + ": " + why);
    return false;
}

}  // namespace engine::services
