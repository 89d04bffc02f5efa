#pragma once

// Helpers for the tests of the shipped resource files and their generators.

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace assettest {

namespace fs = std::filesystem;

inline fs::path repoDir() { return fs::path(UMBRAWOOD_REPO_DIR); }
inline fs::path assetDir() { return repoDir() / "asset"; }

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<unsigned char> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parses a JSON file; a missing or broken file gives a discarded value (is_discarded()).
inline nlohmann::json readJson(const fs::path& path) {
    return nlohmann::json::parse(readText(path), nullptr, false);
}

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ =
            fs::temp_directory_path() / ("umbrawood-assets-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs a command through the shell; answers its exit status.
inline int run(const std::string& command) {
    int status = std::system(command.c_str());
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// An image decoded to RGBA, 4 bytes a pixel, rows without padding.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return width > 0 && height > 0; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

inline Image loadImage(const fs::path& path) {
    Image img;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return img;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(size_t(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.rgba[size_t(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace assettest
