#pragma once
// Which addresses the browser build may request: its own page's origin (a relative address, or an
// absolute one with the page's scheme, host and port) and the addresses the game is configured
// with, exactly. Anything that a browser could read as another origin is refused: "//host",
// backslashes, user names before the host, other schemes.
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// "https://host[:port]" in lower case with a default port dropped; empty for an address that is
// not an absolute http(s) address the rule above accepts.
std::string WebOriginOf(std::string_view url);

bool WebAddressAllowed(std::string_view url, std::string_view pageOrigin,
                       const std::vector<std::string>& configured);

}  // namespace tv
