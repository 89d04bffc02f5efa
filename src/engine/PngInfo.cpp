/*
 * Checks a file's first 24 bytes for the PNG signature and the IHDR tag, then takes the size from
 * that chunk.
 */
#include "engine/PngInfo.h"

#include <cstdio>
#include <cstring>

namespace engine {

bool pngSize(const std::string& path, int& width, int& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[24];
    size_t n = std::fread(h, 1, sizeof(h), f);
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    // Sizes are big-endian: bytes 0, 0, 4, 0 give 1024.
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return width > 0 && height > 0;
}

}  // namespace engine
