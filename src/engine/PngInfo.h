#pragma once

#include <string>

namespace engine {

// Reads a PNG file's pixel size from its header, without decoding it.
bool pngSize(const std::string& path, int& width, int& height);

}  // namespace engine
