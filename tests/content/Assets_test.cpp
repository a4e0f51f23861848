// Checks the content under assets/: every sprite and sound the game names by resource path
// exists, every prefab and scene loads strictly, every SVG draws with our rasteriser, every sprite
// metadata file is sound, and every sound loads with a sensible length and level.

#include "platform/assets/Assets.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "settings/GameSettings.h"
#include "settings/table/Units.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = TV_ASSETS_DIR_FOR_TESTS;
// The list of named assets sits beside this file; it was taken once from the game's design text.
// The flags and the troop icons come from the game's own lists, which the design text also names.
const fs::path kExpected = fs::path(__FILE__).parent_path() / "expected_assets.txt";

// Index keys and looked-up paths both pass through here, so a difference in ASCII case alone does
// not make an asset count as missing.
std::string lower(std::string s) {
    // ASCII only: names such as "Côte_d'Ivoire" keep their other bytes as they are.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return c < 0x80 ? std::tolower(c) : c; });
    return s;
}

// Gives the last extension only, with its dot: "Flag.PNG" gives ".png" and "a.meta.json" gives
// ".json". Double suffixes need filesWithExtension instead.
std::string extensionOf(const fs::path& p) {
    return lower(p.extension().string());
}

// Each item starts with its own line break, so the result can follow a colon directly, and an
// empty list adds nothing to the message.
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) {
        out += "\n  " + s;
    }
    return out;
}

struct Expected {
    std::string kind;  // "sprite" or "sound"
    std::string path;  // resource path, no extension
};

// Joins three sources into one list: the text file, one flag per country and one icon per unit
// row. The list is built anew on each call.
std::vector<Expected> loadExpected() {
    std::vector<Expected> out;
    std::ifstream in(kExpected);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        auto space = line.find(' ');
        // Only the first space splits, so a path may hold spaces: "sprite UI/Big Button" gives the
        // path "UI/Big Button". A line without a space gets an empty path, which
        // ExpectedListIsReadable reports.
        out.push_back({line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)});
    }
    for (const std::string& country : tv::GameSettings::GetCountryList()) {
        out.push_back({"sprite", "Prefabs/flags_style1_small/" + country});
    }
    for (const tv::UnitRow& row : tv::unitRows()) {
        // A unit without an icon is left out, since an empty path would be reported as a malformed
        // entry.
        if (!row.icon.empty()) out.push_back({"sprite", std::string(row.icon)});
    }
    return out;
}

// "a/b/c" gives "a/b". A resource with no slash gives an empty folder, which the parameterised
// cases show as "Root".
std::string folderOf(const std::string& resource) {
    auto slash = resource.rfind('/');
    return slash == std::string::npos ? "" : resource.substr(0, slash);
}

// Runs when googletest registers the cases, before SetUpTestSuite, so it must not rely on SDL or
// on the asset root having been set. The set drops duplicates and sorts, giving one case per
// folder in a steady order.
std::vector<std::string> expectedFolders() {
    std::set<std::string> folders;
    for (const auto& e : loadExpected()) {
        folders.insert(folderOf(e.path));
    }
    return {folders.begin(), folders.end()};
}

// Lower-cased resource path (relative, no extension) -> the extensions present for it.
std::map<std::string, std::set<std::string>> indexAssets() {
    std::map<std::string, std::set<std::string>> index;
    std::error_code ec;
    // With the error code the walk ends instead of throwing when a directory can't be opened. An
    // absent root therefore gives an empty index, and the named assets are then listed as missing.
    for (auto it = fs::recursive_directory_iterator(kAssets, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        fs::path rel = fs::relative(it->path(), kAssets);
        std::string ext = extensionOf(rel);
        // replace_extension changes rel itself, so ext has to be taken before this line. Only the
        // last extension goes: "Flag.meta.json" is stored under "flag.meta" and can't stand in for
        // the picture "flag".
        index[lower(rel.replace_extension().generic_string())].insert(ext);
    }
    return index;
}

// Compares the end of the file name rather than its extension, so that ".scene.json" works as a
// suffix. Suffixes must be given in lower case, because the name is lowered before the comparison.
// The result is sorted since directory order is unspecified, which keeps fault lists the same from
// run to run.
std::vector<fs::path> filesWithExtension(std::initializer_list<const char*> exts) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(kAssets, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = lower(it->path().filename().string());
        for (const char* ext : exts) {
            std::string e = ext;
            if (it->is_regular_file() && name.size() > e.size() &&
                name.compare(name.size() - e.size(), e.size(), e) == 0) {
                out.push_back(it->path());
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Binary mode keeps the bytes exactly as stored, which the PNG pictures read through here need.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string relativeName(const fs::path& p) {
    return fs::relative(p, kAssets).generic_string();
}

class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already set in the environment; otherwise SDL's dummy driver
        // lets the tests run on a machine without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        Mix_Init(MIX_INIT_OGG);
        // A mixer that fails to open is only noted here. The sound test asserts the flag itself,
        // so the tests that need no audio still run.
        audioOpen_ = Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        if (audioOpen_) {
            Mix_CloseAudio();
        }
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    static constexpr int kRate = 44100;
    static inline bool audioOpen_ = false;
};

// Guards the list the folder cases are built from: each entry needs a known kind and a path.
// NamedAssetsTest treats whatever is not "sprite" as a sound, so a misspelt kind has to be caught
// here.
TEST_F(AssetsTest, ExpectedListIsReadable) {
    auto expected = loadExpected();
    ASSERT_FALSE(expected.empty()) << "no entries in " << kExpected;
    std::vector<std::string> bad;
    for (const auto& e : expected) {
        if ((e.kind != "sprite" && e.kind != "sound") || e.path.empty()) {
            bad.push_back(e.kind + " " + e.path);
        }
    }
    EXPECT_TRUE(bad.empty()) << "lines of " << kExpected << " without a kind and a path:" << join(bad);
    ASSERT_TRUE(fs::is_directory(kAssets)) << kAssets;
}

// One case per resource folder, so that a missing batch of content names its own folder.
class NamedAssetsTest : public AssetsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(NamedAssetsTest, EveryNamedAssetExists) {
    // Static, so the asset tree is walked once, in the first folder's case, and the index is
    // shared by the cases that follow in the same process.
    static const auto index = indexAssets();
    const std::string& folder = GetParam();
    std::vector<std::string> missing;
    int checked = 0;
    for (const auto& e : loadExpected()) {
        if (folderOf(e.path) != folder) {
            continue;
        }
        ++checked;
        auto it = index.find(lower(e.path));
        bool found = false;
        if (it != index.end()) {
            const auto& exts = it->second;
            // The kind decides which extensions count, so a sound of the same name does not
            // satisfy a sprite entry. One matching extension is enough.
            found = e.kind == "sprite" ? (exts.count(".svg") || exts.count(".png"))
                                       : (exts.count(".wav") || exts.count(".ogg"));
        }
        if (!found) {
            missing.push_back(e.path + (e.kind == "sprite" ? " (.svg or .png)" : " (.wav or .ogg)"));
        }
    }
    // The folder came from this same list, so at least one entry must match; zero would mean that
    // the case had checked nothing.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << checked << " named assets in \"" << folder
                                 << "\" are missing under " << kAssets << ":" << join(missing);
}

INSTANTIATE_TEST_SUITE_P(Folders, NamedAssetsTest, ::testing::ValuesIn(expectedFolders()),
                         [](const auto& info) {
                             // googletest accepts only letters, digits and underscores in a case
                             // name, and no empty name. "Prefabs/flags_style1_small" becomes
                             // "Prefabs_flags_style1_small". Names must also be unique, so two
                             // folders may not differ only in the characters replaced here.
                             std::string name = info.param.empty() ? "Root" : info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Every prefab and scene builds with the loader's strict checks: an unknown component, field or
// key, a bad value, or a missing sprite, nested prefab or referenced asset fails with the file and
// the JSON pointer in the message.
TEST_F(AssetsTest, EveryPrefabAndSceneLoadsStrictly) {
    // The asset root and then the project settings are in place before the first prefab is built.
    // The settings are global, so they are reset after both loops to keep them from reaching later
    // tests.
    tv::Assets::setRoot(kAssets);
    tv::Assets::reload();
    const auto project = tv::Assets::resolve("ProjectSettings", {".json"});
    ASSERT_TRUE(project);
    tv::ProjectSettings::load(tv::Assets::readJson(*project), project->string());
    std::vector<std::string> bad;
    const auto prefabs = tv::Assets::list("", ".prefab.json");
    for (const std::string& path : prefabs) {
        try {
            // A prefab can fail in two ways, by a null result or by an exception. Both end up in
            // the same list, so one run names all the broken files instead of stopping at the
            // first.
            if (!tv::Assets::LoadPrefabStrict(path)) bad.push_back(path + ": not found by its resource path");
        } catch (const std::exception& e) {
            bad.push_back(e.what());
        }
    }
    const auto scenes = filesWithExtension({".scene.json"});
    for (const fs::path& file : scenes) {
        try {
            // The built scene is not kept; the check is only whether building it throws.
            tv::PrefabLoader::buildScene(tv::Assets::readJson(file), file.string());
        } catch (const std::exception& e) {
            bad.push_back(e.what());
        }
    }
    tv::ProjectSettings::reset();
    // With no files found the loops would pass without checking anything, so empty lists count as
    // failures.
    EXPECT_GT(prefabs.size(), 0u);
    EXPECT_GT(scenes.size(), 0u);
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << prefabs.size() + scenes.size()
                             << " prefabs and scenes do not load:" << join(bad);
}

// Reads a numeric attribute of the root <svg> element; NaN when it is absent.
double svgAttribute(const std::string& tag, const std::string& name, int index = 0) {
    // The leading space and the trailing =" make the whole name match, so asking for "width" does
    // not pick up "stroke-width". The attribute must therefore follow a plain space.
    std::string key = " " + name + "=\"";
    auto at = tag.find(key);
    if (at == std::string::npos) {
        return NAN;
    }
    std::istringstream in(tag.substr(at + key.size()));
    double v = NAN;
    // Reads up to the number wanted and steps over commas: for viewBox "0 0 64 32", index 2 gives
    // 64 and index 3 gives 32. With too few numbers the read fails at the closing quote and the
    // result is NaN.
    for (int i = 0; i <= index; ++i) {
        in >> v;
        if (in.peek() == ',') {
            in.get();
        }
    }
    return in.fail() ? NAN : v;
}

TEST_F(AssetsTest, EverySvgDrawsAtItsNominalSize) {
    std::vector<std::string> bad;
    auto files = filesWithExtension({".svg"});
    for (const auto& file : files) {
        std::string text = readFile(file);
        auto start = text.find("<svg");
        // Cut at the first '>' so that a width or height on a child element is not mistaken for
        // the root's. Without an <svg> the tag is empty and both sizes come back as NaN.
        std::string tag = start == std::string::npos ? "" : text.substr(start, text.find('>', start) - start);
        double w = svgAttribute(tag, "width"), h = svgAttribute(tag, "height");
        // Written as a negated test because comparisons with NaN are false: a missing attribute
        // fails here just as zero or a negative size does.
        if (!(w > 0 && h > 0)) {
            bad.push_back(relativeName(file) + ": no width and height on <svg>");
            continue;
        }
        double vw = svgAttribute(tag, "viewBox", 2), vh = svgAttribute(tag, "viewBox", 3);
        // A viewBox is optional, so NaN skips the comparison. When there is one, its size may
        // differ from width and height by at most 0.01.
        if (!std::isnan(vw) && (std::abs(vw - w) > 0.01 || std::abs(vh - h) > 0.01)) {
            bad.push_back(relativeName(file) + ": width/height differ from the viewBox");
        }
        // Searches the raw text of the whole file, so a mention inside an XML comment counts as a
        // use too.
        for (const char* unsupported : {"<use", "<text", "clip-path=", "<mask", "<pattern", "filter="}) {
            if (text.find(unsupported) != std::string::npos) {
                bad.push_back(relativeName(file) + ": uses " + unsupported +
                              ", which our rasteriser does not draw");
            }
        }
        // SDL reads straight from text's buffer without copying it, so text must outlive rw. The
        // SVG loader leaves rw open, hence the separate close.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 64, 64);
        SDL_RWclose(rw);
        if (raw == nullptr || raw->w <= 0 || raw->h <= 0) {
            bad.push_back(relativeName(file) + ": does not rasterise (" + SDL_GetError() + ")");
            SDL_FreeSurface(raw);
            continue;
        }
        // The conversion puts alpha in the top byte of each 32-bit pixel, whatever format the
        // loader returned; the shift by 24 below relies on that.
        SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        bool visible = false;
        for (int y = 0; y < img->h && !visible; ++y) {
            // Rows lie pitch bytes apart, which can be more than four times the width, so the
            // offset is added in bytes before the cast to pixels.
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) + y * img->pitch);
            for (int x = 0; x < img->w && !visible; ++x) {
                visible = (row[x] >> 24) != 0;
            }
        }
        SDL_FreeSurface(img);
        if (!visible) {
            bad.push_back(relativeName(file) + ": draws nothing (all pixels transparent)");
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << files.size()
                             << " SVG files have faults:" << join(bad);
}

// Sprites take their size from the file's header and rasterise only when drawn; the size must
// be the one the rasteriser gives, or bounds (which place the map's ground) would change.
TEST_F(AssetsTest, EverySpritesHeaderSizeIsTheSizeItRasterisesAt) {
    std::vector<std::string> bad;
    const auto files = filesWithExtension({".svg", ".png"});
    for (const auto& file : files) {
        const std::string text = readFile(file);
        const bool vector = file.extension() == ".svg";
        const auto header = tv::Sprites::headerSize(text, vector);
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        // A size of 0 by 0 asks for the SVG's own size. The last 0 of IMG_Load_RW leaves rw open
        // as well, so both branches share the one close below.
        SDL_Surface* s = vector ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
        if (!s) {
            bad.push_back(relativeName(file) + ": does not rasterise");
            continue;
        }
        // A file whose header yields no size is not compared. Surface sizes are whole numbers and
        // the match is exact, so a header size of 64.5 would be reported.
        if (header && (header->x != float(s->w) || header->y != float(s->h))) {
            bad.push_back(relativeName(file) + ": header says " + std::to_string(int(header->x)) + "x" +
                          std::to_string(int(header->y)) + ", drawn " + std::to_string(s->w) + "x" +
                          std::to_string(s->h));
        }
        SDL_FreeSurface(s);
    }
    EXPECT_FALSE(files.empty());
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << files.size() << " pictures:" << join(bad);
}

TEST_F(AssetsTest, EverySpriteMetadataIsValid) {
    std::vector<std::string> bad;
    const std::string suffix = ".meta.json";
    for (const auto& file : filesWithExtension({suffix.c_str()})) {
        std::string name = relativeName(file);
        // Strips the full double suffix: "Flag.meta.json" leaves "Flag", beside which the picture
        // must lie.
        std::string stem = file.string().substr(0, file.string().size() - suffix.size());
        if (!fs::exists(stem + ".svg") && !fs::exists(stem + ".png")) {
            bad.push_back(name + ": no .svg or .png beside it");
        }
        // With exceptions turned off a syntax error gives a discarded value, so one broken file is
        // listed and the loop goes on.
        auto json = nlohmann::json::parse(readFile(file), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            bad.push_back(name + ": not a JSON object");
            continue;
        }
        auto ppu = json.find("pixelsPerUnit");
        if (ppu == json.end() || !ppu->is_number() || !(ppu->get<double>() > 0)) {
            bad.push_back(name + ": /pixelsPerUnit must be a positive number");
        }
        auto pivot = json.find("pivot");
        if (pivot == json.end() || !pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
            !(*pivot)[1].is_number()) {
            bad.push_back(name + ": /pivot must be two numbers");
        }
        // Unlike pixelsPerUnit and pivot, border may be absent; it is checked only when present.
        if (auto border = json.find("border"); border != json.end()) {
            bool ok = border->is_array() && border->size() == 4;
            // Having ok in the condition keeps the indexing from running on a value that is not an
            // array of four, and stops at the first bad entry. A value written 4.0 fails, because
            // JSON parsing makes it a floating-point number.
            for (size_t i = 0; ok && i < 4; ++i) {
                ok = (*border)[i].is_number_integer() && (*border)[i].get<int>() >= 0;
            }
            if (!ok) {
                bad.push_back(name + ": /border must be four non-negative whole pixel counts");
            }
        }
    }
    EXPECT_TRUE(bad.empty()) << "sprite metadata faults:" << join(bad);
}

constexpr int kFullScale = 32700;

// The result of measure. The run length counts consecutive samples of one channel, not interleaved
// ones. The starting peak of minus infinity is also what silence gives, and it fails the loudness
// check.
struct Level {
    double seconds = 0;
    double peakDb = -INFINITY;
    int longestFullScaleRun = 0;
};

// Samples are 16-bit, interleaved with `channels` channels.
Level measure(const Sint16* samples, size_t count, int channels, int rate) {
    Level level;
    // count covers all channels together: 22050 stereo samples at 44100 a second last 22050 / 2 /
    // 44100 = 0.25 s.
    level.seconds = double(count) / channels / rate;
    int peak = 0;
    std::vector<int> run(channels, 0);
    for (size_t i = 0; i < count; ++i) {
        // Widened to int before taking the absolute value, because 32768, the size of the lowest
        // sample, does not fit in 16 bits.
        int v = std::abs(int(samples[i]));
        peak = std::max(peak, v);
        // Each channel has its own run, since neighbouring samples belong to different channels
        // and a quiet right side would otherwise keep breaking a clipped run on the left.
        int& r = run[i % channels];
        // Just under full scale counts too: decoding and resampling round a clipped run down a little.
        r = v >= kFullScale ? r + 1 : 0;
        level.longestFullScaleRun = std::max(level.longestFullScaleRun, r);
    }
    // 32768 is 0 dB, so a peak of 16384 gives 20 * log10(0.5), about -6.02. Silence is handled
    // apart because the logarithm of zero has no finite value.
    level.peakDb = peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -INFINITY;
    return level;
}

TEST_F(AssetsTest, MeasureFindsLengthPeakAndClipping) {
    // A check on the checker: a quarter-second stereo tone at half scale, then a clipped burst.
    std::vector<Sint16> tone(2 * 11025);
    for (size_t i = 0; i < tone.size(); ++i) {
        // i / 2 is a whole-number division, so both samples of a stereo pair get the same value.
        tone[i] = Sint16(16384 * std::sin(double(i / 2) * 0.05));
    }
    Level l = measure(tone.data(), tone.size(), 2, 44100);
    EXPECT_NEAR(l.seconds, 0.25, 1e-9);
    EXPECT_NEAR(l.peakDb, -6.02, 0.05);
    EXPECT_EQ(l.longestFullScaleRun, 0);
    std::fill(tone.begin() + 100, tone.begin() + 120, Sint16(32767));
    // The 20 overwritten samples are 10 for each channel, so 10 is right and 20 would mean that
    // the channels were counted together.
    EXPECT_EQ(measure(tone.data(), tone.size(), 2, 44100).longestFullScaleRun, 10);
}

TEST_F(AssetsTest, EverySoundLoadsWithSensibleLengthAndLevel) {
    ASSERT_TRUE(audioOpen_) << "Mix_OpenAudio failed: " << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those asked for, so the real rate and
    // channel count are read back for measuring decoded chunks. The format must be 16-bit, because
    // the chunk's bytes are read as Sint16 below.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    std::vector<std::string> bad;
    for (const auto& file : filesWithExtension({".wav", ".ogg"})) {
        std::string name = relativeName(file);
        Level l;
        if (extensionOf(file) == ".wav") {
            // Measured on the file's own samples: resampling to the mixer's rate would smooth clipping away.
            SDL_AudioSpec audioSpec;
            Uint8* buf = nullptr;
            Uint32 len = 0;
            if (SDL_LoadWAV(file.string().c_str(), &audioSpec, &buf, &len) == nullptr) {
                bad.push_back(name + ": SDL_LoadWAV fails (" + SDL_GetError() + ")");
                continue;
            }
            SDL_AudioCVT cvt;
            // Only the sample format changes; channels and rate are the same on both sides.
            SDL_BuildAudioCVT(&cvt, audioSpec.format, audioSpec.channels, audioSpec.freq, AUDIO_S16SYS,
                              audioSpec.channels, audioSpec.freq);
            // SDL converts in place, so the buffer needs room for the grown data: 8-bit input
            // doubles in size, for example.
            std::vector<Uint8> data(size_t(len) * std::max(1, cvt.len_mult));
            std::copy(buf, buf + len, data.begin());
            SDL_FreeWAV(buf);
            cvt.buf = data.data();
            cvt.len = int(len);
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                bad.push_back(name + ": cannot convert its samples (" + SDL_GetError() + ")");
                continue;
            }
            // len_cvt is the length after a conversion; when none was needed, the loaded length
            // stands.
            int bytes = cvt.needed ? cvt.len_cvt : int(len);
            l = measure(reinterpret_cast<const Sint16*>(data.data()), size_t(bytes) / sizeof(Sint16),
                        audioSpec.channels, audioSpec.freq);
        }
        // A .wav is loaded a second time here, to check that the mixer takes it too.
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (chunk == nullptr) {
            bad.push_back(name + ": does not load (" + Mix_GetError() + ")");
            continue;
        }
        // An .ogg is measured after decoding, in the mixer's own rate and channels. This has to
        // come before Mix_FreeChunk, which releases abuf; alen is in bytes, hence the division.
        if (extensionOf(file) != ".wav") {
            l = measure(reinterpret_cast<const Sint16*>(chunk->abuf), chunk->alen / sizeof(Sint16), channels,
                        rate);
        }
        Mix_FreeChunk(chunk);
        char line[256];
        if (l.seconds < 0.05 || l.seconds > 180) {
            std::snprintf(line, sizeof line, ": %.3f s long (0.05 .. 180 s expected)", l.seconds);
            bad.push_back(name + line);
        }
        if (!(l.peakDb > -30)) {
            std::snprintf(line, sizeof line, ": peak %.1f dBFS is too quiet (above -30 expected)", l.peakDb);
            bad.push_back(name + line);
        }
        // Up to four full-scale samples in a row on one channel are accepted as a peak that just
        // touches the top; five or more are reported as clipping.
        if (l.longestFullScaleRun > 4) {
            std::snprintf(line, sizeof line, ": clipped, %d samples in a row at full scale",
                          l.longestFullScaleRun);
            bad.push_back(name + line);
        }
    }
    EXPECT_TRUE(bad.empty()) << "sound faults:" << join(bad);
}

}  // namespace
