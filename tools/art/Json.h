#pragma once

#include <cmath>
#include <nlohmann/json.hpp>

namespace art {

// Whole numbers are written without a fraction ("639", not "639.0"), as the engine's loader
// and a reader of the file expect.
inline nlohmann::ordered_json jsonNumber(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return (long long)v;
    return v;
}

}  // namespace art
