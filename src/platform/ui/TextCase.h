#pragma once
// Upper case for interface captions, on UTF-8 text: ASCII, Latin-1 and Latin Extended-A letters
// (every country name the game shows); other characters and malformed bytes pass unchanged.
#include <string>
#include <string_view>

namespace tv {

std::string ToUpperText(std::string_view utf8);

}  // namespace tv
