#include "engine/Links.h"

#include <cctype>

namespace engine {

bool isOpenableLink(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    if (scheme != "http" && scheme != "https" && scheme != "itms-apps" && scheme != "market") return false;
    // Something must follow the scheme, and nothing a shell or a terminal would read as a break.
    if (url.compare(colon, 3, "://") != 0 || url.size() == colon + 3) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace engine
