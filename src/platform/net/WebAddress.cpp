#include "platform/net/WebAddress.h"

#include "platform/core/AsciiCase.h"

#include <algorithm>
#include <cctype>

namespace tv {
namespace {

// Browsers strip or reinterpret these, so an address holding them may not mean what it reads.
bool plain(std::string_view url) {
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '\\';
    });
}

// The scheme before ':' when the address starts with one, else empty.
std::string_view schemeOf(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return url.substr(0, i);
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

}  // namespace

std::string WebOriginOf(std::string_view url) {
    if (!plain(url)) return {};
    const std::string scheme = asciiLower(schemeOf(url));
    if (scheme != "http" && scheme != "https") return {};
    std::string_view rest = url.substr(scheme.size() + 1);
    if (!rest.starts_with("//")) return {};
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    std::string origin = scheme + "://" + asciiLower(authority);
    const std::string defaultPort = scheme == "https" ? ":443" : ":80";
    if (origin.ends_with(defaultPort)) origin.resize(origin.size() - defaultPort.size());
    return origin;
}

bool WebAddressAllowed(std::string_view url, std::string_view pageOrigin,
                       const std::vector<std::string>& configured) {
    if (url.empty() || !plain(url)) return false;
    if (!schemeOf(url).empty()) {
        const std::string origin = WebOriginOf(url);
        if (origin.empty()) return false;
        return origin == WebOriginOf(pageOrigin) ||
               std::find(configured.begin(), configured.end(), url) != configured.end();
    }
    // A relative address stays on the page's origin, unless it names a host of its own.
    return !url.starts_with("//");
}

}  // namespace tv
