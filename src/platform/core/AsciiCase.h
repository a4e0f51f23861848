#pragma once
// Case folding for the names the game matches without regard to case: asset paths, file
// extensions, enum names in data, key names, header fields.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace tv {

inline std::string asciiLower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace tv
