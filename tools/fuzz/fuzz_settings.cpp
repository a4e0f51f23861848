// settings.json from any bytes: opened, read, changed and saved as the game does.
#include "FuzzSupport.h"
#include "platform/store/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One folder per process, made on first use. mkdtemp fills in the X's in place with a unique name,
// so parallel fuzzers do not share files.
const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tv-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Gives the types of three keys; the others have none declared.
std::optional<tv::StoredType> types(std::string_view key) {
    if (key == "ActiveLevel" || key == "PlayerExp") return tv::StoredType::Int;
    if (key == "PlayerName") return tv::StoredType::String;
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::log::Capture quiet;
    const auto& dir = folder();
    // Clears what the previous input left, so a result depends on this input alone.
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    {
        // The scope closes the stream, so the bytes are in the file before the store opens it.
        std::ofstream out(dir / tv::SettingsStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // Odd sizes open the store with declared key types, even sizes without. Choosing by size
    // covers both ways and still repeats exactly for the same input.
    tv::SettingsStore::open(dir, size % 2 ? tv::StoredKeyTypes(types) : tv::StoredKeyTypes{});
    tv::SettingsStore::GetInt("ActiveLevel");
    tv::SettingsStore::GetString("PlayerName");
    tv::SettingsStore::SetInt("ActiveLevel", tv::SettingsStore::GetInt("ActiveLevel") + 1);
    tv::SettingsStore::Save();
    return 0;
}
