#pragma once

#include <string>

namespace engine {

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool validUtf8(const std::string& text);
// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD, so
// that text read from a damaged file can be shown, logged and written as JSON.
std::string repairUtf8(const std::string& text);

}  // namespace engine
