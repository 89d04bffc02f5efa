#pragma once

#include <string>

namespace engine {

// Whether a link may be handed to the system's opener: web pages (http, https) and the two
// stores' own links (itms-apps, market), scheme in any case, with no spaces or control
// characters. Anything else (a file, a command-line option such as "-x", a made-up scheme)
// is refused, so configuration text can never make the opener run something.
bool isOpenableLink(const std::string& url);

}  // namespace engine
