/*
 * Decodes an image into packed RGB bytes that tests probe by pixel; load must succeed before at or
 * red is called.
 */
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// An image read back from disk as RGB, with per-pixel access.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool load(const std::string& path) {
        int n = 0;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!p) return false;
        rgb.assign(p, p + static_cast<size_t>(w) * h * 3);
        stbi_image_free(p);
        return true;
    }
    // Row by row, three bytes a pixel: with w = 360, green of (2, 1) is index (360 + 2) * 3 + 1 =
    // 1087.
    int at(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * w + x) * 3 + c]; }
    bool red(int x, int y) const { return at(x, y, 0) > 200 && at(x, y, 1) < 60 && at(x, y, 2) < 60; }
};

}  // namespace testing_support
