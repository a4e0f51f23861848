#include "platform/ui/TextCase.h"

#include <cstdint>

namespace tv {
namespace {

// Lower-case letters from `first` to `last`, every `step`-th one, and the distance to their capital.
struct CaseRange {
    char32_t first, last;
    int step;
    int32_t toUpper;
};

constexpr CaseRange kRanges[] = {
    {'a', 'z', 1, -32},
    {0x00E0, 0x00F6, 1, -32},
    {0x00F8, 0x00FE, 1, -32},
    {0x00FF, 0x00FF, 1, 0x0178 - 0x00FF},  // ÿ: its capital lives in Extended-A
    {0x0101, 0x012F, 2, -1},
    {0x0131, 0x0131, 1, 'I' - 0x0131},  // dotless ı
    {0x0133, 0x0137, 2, -1},
    {0x013A, 0x0148, 2, -1},  // the pairs shift by one after ĸ, which has no capital
    {0x014B, 0x0177, 2, -1},
    {0x017A, 0x017E, 2, -1},
    {0x017F, 0x017F, 1, 'S' - 0x017F},  // long ſ
};

char32_t upper(char32_t c) {
    for (const CaseRange& r : kRanges) {
        if (c >= r.first && c <= r.last && (c - r.first) % char32_t(r.step) == 0)
            return char32_t(int32_t(c) + r.toUpper);
    }
    return c;
}

// Decodes the two-byte sequence at `i` (all the letters above fit in two bytes); 0 if it is not one.
char32_t twoByte(std::string_view s, size_t i) {
    if (i + 1 >= s.size()) return 0;
    const auto b0 = uint8_t(s[i]), b1 = uint8_t(s[i + 1]);
    if ((b0 & 0xE0) != 0xC0 || (b1 & 0xC0) != 0x80) return 0;
    const char32_t c = char32_t(b0 & 0x1F) << 6 | char32_t(b1 & 0x3F);
    return c >= 0x80 ? c : 0;  // an overlong form is left alone
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUpperText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = uint8_t(utf8[i]);
        if (b < 0x80) {
            append(out, upper(b));
            ++i;
        } else if (const char32_t c = twoByte(utf8, i)) {
            append(out, upper(c));
            i += 2;
        } else {
            out += utf8[i++];  // a longer sequence or a stray byte: not a letter of the table
        }
    }
    return out;
}

}  // namespace tv
