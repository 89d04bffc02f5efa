/*
 * Checks and repairs UTF-8 text by walking it one sequence at a time. sequenceAt() judges the
 * bytes at an index and gives their length, 1 to 4, or 0 if they are malformed or cut short by the
 * end of the text; both public functions advance by that length.
 */
#include "engine/Utf8.h"

namespace engine {

namespace {
// Length of the well-formed sequence starting at i, or 0.
size_t sequenceAt(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // E0 80 80 would spell U+0000 in three bytes; raising the second byte's floor rejects such
        // overlong forms.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}
}  // namespace

bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string repairUtf8(const std::string& text) {
    if (validUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so C3 41 gives U+FFFD and then a readable A.
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace engine
