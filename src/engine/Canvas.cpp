#include "engine/Canvas.h"

namespace engine {

namespace {
TextMetrics* gMetrics = nullptr;
}

TextMetrics* TextMetrics::installed() { return gMetrics; }
void TextMetrics::install(TextMetrics* m) { gMetrics = m; }

}  // namespace engine
