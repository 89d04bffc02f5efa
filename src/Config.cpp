/*
 * Turns a device's pixel size into a content area and the letter-boxed display built on it.
 */
#include "Config.h"

#include <cmath>

namespace config {

// 1080x1920 has r = 1.78, giving 320 by ceil(568.9) = 569; at exactly 1.5 both formulas meet at
// 320x480.
void contentSize(int pw, int ph, float& width, float& height) {
    double r = static_cast<double>(ph) / pw;
    width = r > 1.5 ? 320.f : static_cast<float>(std::ceil(480.0 / r));
    height = r < 1.5 ? 480.f : static_cast<float>(std::ceil(320.0 * r));
}

std::vector<engine::Display::Suffix> imageSuffixes() { return {{"@2x", 1.3f}, {"@3x", 2.5f}}; }

engine::Display displayFor(int pw, int ph) {
    float w = 0, h = 0;
    contentSize(pw, ph, w, h);
    return engine::Display::letterBox(pw, ph, w, h, imageSuffixes());
}

}  // namespace config
