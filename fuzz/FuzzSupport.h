#pragma once

// What the fuzz targets share: the input as text, and a private folder for targets whose
// loader reads a file.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzzing {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The input cut at each NUL byte: several texts in one input.
inline std::vector<std::string> split(const std::string& s, size_t parts) {
    std::vector<std::string> out;
    size_t from = 0;
    while (out.size() + 1 < parts) {
        size_t nul = s.find('\0', from);
        if (nul == std::string::npos) break;
        out.push_back(s.substr(from, nul - from));
        from = nul + 1;
    }
    out.push_back(s.substr(from));
    out.resize(parts);
    return out;
}

// A folder of this process's own, made once, reused by every input and removed at exit (kept
// on the heap so that it outlives the exit handler).
inline const std::string& folder() {
    static const std::string* dir = [] {
        // Memory-backed when it can be: the loaders fsync what they write.
        const char* tmp = getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/umbrawood-fuzz-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return new std::string(buf.data());
    }();
    return *dir;
}

// Removes everything in the folder, so that one input's files never reach the next.
inline void clearFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) abort();
}

}  // namespace fuzzing
