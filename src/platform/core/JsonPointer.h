#pragma once
// Data errors name the place of a fault as a JSON pointer (RFC 6901), in which a key is one token.
#include <string>
#include <string_view>

namespace tv {

// `key` as a pointer token: "~" is written "~0" and "/" is written "~1".
inline std::string jsonPointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tv
