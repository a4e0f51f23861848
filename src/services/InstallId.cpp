/*
 * Makes, checks and keeps the install id. get() ties the parts together: it reads the file, takes
 * the line only if isUuid() accepts it, and otherwise calls makeUuid() and writes the result back.
 * A failed write costs only a warning, so callers still receive an id.
 */
#include "services/InstallId.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <random>

namespace tv {

// Not the game's generator: the battle's draws must not depend on whether an id was made.
std::string InstallId::makeUuid() {
    std::random_device device;
    std::array<uint8_t, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        // Each draw gives 32 bits, split low byte first, so four draws fill the 16 bytes.
        const uint32_t v = device();
        for (size_t k = 0; k < 4; ++k) b[i + k] = uint8_t(v >> (8 * k));
    }
    // The high half of byte 6 becomes the version, so 0xAB turns into 0x4B; the next line forces
    // the top two bits of byte 8 to 10, so 0xFF turns into 0xBF.
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", b[i]);
    }
    return s;
}

// Checks the form only: 36 characters, dashes in place, lower-case hex, with no look at the
// version bits.
bool InstallId::isUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = s[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string InstallId::get(const std::filesystem::path& dir) {
    if (dir.empty()) {
        static const std::string forRun = makeUuid();
        return forRun;
    }
    const auto file = dir / kFileName;
    {
        std::ifstream in(file);
        std::string line;
        if (in && std::getline(in, line) && isUuid(line)) return line;
        if (in) log::warn("services", "'{}' holds no install id; a new one is made", file.string());
    }
    const std::string id = makeUuid();
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    // Renaming a fully flushed temporary file means a failed write never leaves half an id under
    // the real name.
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec)
        log::warn("services", "the install id could not be kept in '{}': {}", file.string(), ec.message());
    return id;
}

}  // namespace tv
