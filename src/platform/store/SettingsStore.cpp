/*
 * Keeps named integers and texts in memory and mirrors them in one JSON file. open() resets the
 * shared State, reads the file through readSettingsFile() and Reader, and passes its entries
 * through convert() into the values map; getters and setters then work on that map alone, and
 * Save() writes it out once something has changed. A file that is unusable, or that a save would
 * alter, is first kept under another name, and when that fails State::blocked holds Save() back.
 * Call open() or openInMemory() before anything else, since both discard what was held.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/JsonPointer.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentFiles.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <variant>
#include <vector>

namespace tv {
namespace {

using Entry = std::variant<int32_t, std::string>;
using Values = std::map<std::string, Entry, std::less<>>;

struct State {
    Values values;
    std::filesystem::path dir;
    // May be empty, and then a usable key of either type is accepted. When set, it gives the type
    // of a key, or nothing for a key the game does not store.
    StoredKeyTypes types;
    // False for a store in memory, where Save() clears the dirty flag and writes nothing.
    bool onDisk = false;
    // The values differ from the file, or the file has to be written again after values were
    // recovered or dropped.
    bool dirty = false;
    // Quietens repeated save failures: the first is logged, the following ones are not until a
    // save succeeds.
    bool reportedFailure = false;
    // Why nothing may be written this run (no folder, or a file that could not be kept aside).
    std::string blocked;
    std::set<std::string, std::less<>> refused;  // key and reason, reported once each
};

// One state for the whole process, built on the first call. Nothing locks it, so calls must not
// overlap between threads.
State& state() {
    static State s;
    return s;
}

// Text for a log line: control bytes escaped, cut after `max` bytes.
std::string excerpt(std::string_view text, size_t max = 60) {
    // The limit counts bytes of input, not of output: a control byte such as 0x1b becomes the four
    // characters \x1b, so the result can be longer than `max`.
    std::string out;
    for (size_t i = 0; i < text.size() && i < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += char(c);
        }
    }
    if (text.size() > max) out += fmt::format("… ({} bytes)", text.size());
    return out;
}

std::string errnoText(int e) {
    return std::strerror(e);
}

// A write may take less than it was given, so the loop goes on from where the last one stopped: if
// 4096 of 10000 bytes went out, the next call starts at byte 4096. An interrupted call is simply
// repeated. On false, errno still holds the reason.
bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The map is sorted by key, so the same values give the same text whatever order they were set in.
std::string serialise(const State& s) {
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int32_t>(&v))
            keys[k] = *i;
        else
            keys[k] = std::get<std::string>(v);
    }
    nlohmann::json doc = {{"format", 1}, {"keys", keys}};
    // Every text was checked on the way in; replacing is only the last guard against a throw.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// One value under "keys", as the file wrote it.
struct Raw {
    // The kind decides which field counts: `i` for Integer, `u` for Unsigned, `b` for Bool, `text`
    // for String and Float. Null, Object and Array carry nothing more.
    enum Kind { Null, Bool, Integer, Unsigned, Float, String, Object, Array } kind = Null;
    int64_t i = 0;
    uint64_t u = 0;
    std::string text;  // the string, or the number as written
    bool b = false;

    // The value as a log line shows it. Text is shortened and escaped, and the content of objects
    // and arrays is left out.
    std::string shown() const {
        switch (kind) {
            case Null:
                return "null";
            case Bool:
                return b ? "true" : "false";
            case Integer:
                return std::to_string(i);
            case Unsigned:
                return std::to_string(u);
            case Float:
                return excerpt(text);
            case String:
                return "\"" + excerpt(text) + "\"";
            case Object:
                return "an object";
            case Array:
                return "an array";
        }
        return "?";
    }
};

Raw rawOf(Raw::Kind kind) {
    Raw r;
    r.kind = kind;
    return r;
}

// Reads the file's shape without building a document: {"format": 1, "keys": {KEY: VALUE, ...}}.
// Stops at the first syntax error or at kMaxDepth, and knows the JSON pointer of where it is.
class Reader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // In file order, with a repeated key listed as often as it was written; open() sorts out the
    // repeats.
    std::vector<std::pair<std::string, Raw>> entries;
    // Both flags are needed because a file can be valid JSON and still have the wrong shape, such
    // as a bare list or a number under "keys".
    bool topIsObject = false;
    bool keysIsObject = false;
    // Empty as long as the reading went well. A callback that returns false ends the parse, so the
    // first error is the one that stays.
    std::string error;

    bool null() override { return scalar(rawOf(Raw::Null)); }
    bool boolean(bool v) override {
        Raw r = rawOf(Raw::Bool);
        r.b = v;
        return scalar(std::move(r));
    }
    bool number_integer(number_integer_t v) override {
        Raw r = rawOf(Raw::Integer);
        r.i = v;
        return scalar(std::move(r));
    }
    bool number_unsigned(number_unsigned_t v) override {
        Raw r = rawOf(Raw::Unsigned);
        r.u = v;
        return scalar(std::move(r));
    }
    // The text is kept rather than the double, so integralText() can judge the number as written.
    // A whole number too large for 64 bits also arrives here.
    bool number_float(number_float_t, const string_t& s) override {
        Raw r = rawOf(Raw::Float);
        r.text = s;
        return scalar(std::move(r));
    }
    bool string(string_t& v) override {
        Raw r = rawOf(Raw::String);
        r.text = std::move(v);
        return scalar(std::move(r));
    }
    // JSON text has no binary values; the interface demands the method.
    bool binary(binary_t&) override { return scalar(rawOf(Raw::Null)); }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        // Remembered in the innermost frame, because the value that follows needs it for record()
        // and for where().
        frames_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // The library's message quotes the token it read, which can be the rest of the file.
        error = fmt::format("{} at byte {}{}", excerpt(e.what(), 200), position, where());
        return false;
    }

    // " at /keys/ActiveLevel", or nothing at the top.
    std::string where() const {
        std::string p;
        size_t shown = 0;
        for (const Frame& f : frames_) {
            // A deep pointer's head says where it is; the rest only how deep.
            if (++shown > 8) {
                p += fmt::format("/… ({} levels)", frames_.size());
                break;
            }
            p += "/" + excerpt(f.object ? jsonPointerToken(f.key) : std::to_string(f.index), 40);
        }
        return p.empty() ? std::string() : " at " + p;
    }

private:
    // One for each object or array now open, outermost first.
    struct Frame {
        bool object;
        std::string key;   // the member being read
        size_t index = 0;  // the element being read
    };
    std::vector<Frame> frames_;

    // True directly inside the top-level "keys" object and no deeper. With {"keys": {"a": {"b":
    // 1}}}, "a" is recorded as an object and "b" is not recorded at all.
    bool inKeys() const {
        return frames_.size() == 2 && frames_[0].object && frames_[0].key == "keys" && frames_[1].object;
    }
    void record(Raw r) {
        if (inKeys()) entries.emplace_back(frames_[1].key, std::move(r));
    }
    // Called after a complete value. In a list it moves on to the next element; in an object the
    // next key() does that job.
    void done() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    bool scalar(Raw r) {
        // A plain value under the top-level "keys" clears the flag, even if an object stood under
        // the same name earlier in the file.
        if (frames_.size() == 1 && frames_[0].object && frames_[0].key == "keys") keysIsObject = false;
        record(std::move(r));
        done();
        return true;
    }
    bool open(bool object) {
        // Checked before the new level is added, so at most kMaxDepth frames are ever held.
        if (int(frames_.size()) >= SettingsStore::kMaxDepth) {
            error = fmt::format("nested deeper than {} levels{}", SettingsStore::kMaxDepth, where());
            return false;
        }
        if (frames_.empty()) topIsObject = object;
        if (frames_.size() == 1 && frames_[0].object && frames_[0].key == "keys") keysIsObject = object;
        // Must come before the push: record() looks at the frames around the new value, and the
        // new frame would make inKeys() false.
        record(rawOf(object ? Raw::Object : Raw::Array));
        frames_.push_back({object, {}, 0});
        return true;
    }
    bool close() {
        // The frame goes first, so that done() counts the closed value in the list that contained
        // it.
        frames_.pop_back();
        done();
        return true;
    }
};

// A number written as digits only, with an optional '-' (and, for a float, a fraction of zeros).
std::optional<int64_t> integralText(std::string_view t, bool allowZeroFraction) {
    std::string_view digits = t;
    if (allowZeroFraction) {
        if (const auto dot = t.find('.'); dot != std::string_view::npos) {
            // Zeros after the point lose nothing: "5.0" goes on as "5", while "5.5" is refused. An
            // exponent, as in "1e5", fails the digit check below.
            if (t.find_first_not_of('0', dot + 1) != std::string_view::npos) return std::nullopt;
            digits = t.substr(0, dot);
        }
    }
    const std::string_view body = digits.starts_with('-') ? digits.substr(1) : digits;
    // Also refuses an empty text, a lone minus, a leading plus and spaces.
    if (body.empty() || body.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // A whole number past any int64 is still whole: it is out of range, not a fraction.
    if (body.size() > 18)
        return digits.starts_with('-') ? std::numeric_limits<int64_t>::min()
                                       : std::numeric_limits<int64_t>::max();
    int64_t v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
    return v;
}

bool fitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The type a value suggests by itself, used where no type is known for its key. Fractions,
// booleans, null, objects and lists have none.
std::optional<StoredType> naturalType(const Raw& r) {
    if (r.kind == Raw::String) return StoredType::String;
    if (r.kind == Raw::Integer || r.kind == Raw::Unsigned) return StoredType::Int;
    return std::nullopt;
}

// What the store keeps of one value: nothing (dropped, `note` says why), the value itself, or a
// recovered value (`note` says how).
std::optional<Entry> convert(const Raw& r, std::optional<StoredType> type, bool& recovered,
                             std::string& note) {
    recovered = false;
    if (!type) {
        note = fmt::format("holds {}, which is neither a 32-bit integer nor text", r.shown());
        return std::nullopt;
    }
    if (*type == StoredType::String) {
        // Text stays as it is, even when it looks like a number; conversion goes only from text to
        // integer and not back.
        if (r.kind == Raw::String) return Entry(r.text);
        note = fmt::format("holds {} where the game keeps text", r.shown());
        return std::nullopt;
    }
    std::optional<int64_t> v;
    switch (r.kind) {
        case Raw::Integer:
            v = r.i;
            break;
        case Raw::Unsigned:
            // Values past the int64 maximum are held at that maximum, as a plain cast would turn
            // them negative. The 32-bit check below then rejects them with the original number in
            // the note.
            v = r.u <= uint64_t(std::numeric_limits<int64_t>::max()) ? int64_t(r.u)
                                                                     : std::numeric_limits<int64_t>::max();
            break;
        case Raw::Float:
        case Raw::String: {
            // A stored "42" or 42.0 is read as 42 and marked as recovered. The zero fraction is
            // accepted for a JSON number only, so the text "42.0" is dropped.
            v = integralText(r.text, r.kind == Raw::Float);
            if (!v) {
                note = fmt::format("holds {} where the game keeps a whole number", r.shown());
                return std::nullopt;
            }
            recovered = true;
            break;
        }
        default:
            note = fmt::format("holds {} where the game keeps a whole number", r.shown());
            return std::nullopt;
    }
    if (!fitsInt32(*v)) {
        note = fmt::format("holds {}, beyond a 32-bit integer", r.shown());
        // Recovery was noted before the range was known, so it is taken back for a value that is
        // dropped after all.
        recovered = false;
        return std::nullopt;
    }
    if (recovered) note = fmt::format("holds {}; read as the integer {}", r.shown(), *v);
    return Entry(int32_t(*v));
}

// The name is the file's own with the reason and the UTC time added. If that is taken, -1, -2 and
// so on follow, since two files can be put aside within one second.
std::filesystem::path asideName(const std::filesystem::path& file, std::string_view what) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path p = file;
    p += fmt::format(".{}-{}", what, stamp);
    struct stat st {};
    // lstat looks at the name itself, so a link that leads nowhere counts as taken too.
    for (int n = 1; ::lstat(p.c_str(), &st) == 0 && n < 1000; ++n) {
        p = file;
        p += fmt::format(".{}-{}-{}", what, stamp, n);
    }
    return p;
}

// Keeps `bytes` (the file as it was read) in a new file next to it; the name, or empty.
std::filesystem::path copyAside(const std::filesystem::path& file, std::string_view bytes, std::string& why) {
    std::filesystem::path aside = asideName(file, "damaged");
    // O_EXCL makes the call fail if something has appeared under the name since it was chosen, so
    // an earlier copy is not overwritten.
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errnoText(errno);
        return {};
    }
    // The copy is flushed before success is reported, because the next Save() may replace the only
    // other place these bytes are kept.
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before the close, which can change errno.
    why = ok ? "" : errnoText(errno);
    ::close(fd);
    // A partial copy is removed, so that a file with this name holds everything that was read.
    if (!ok) {
        ::unlink(aside.c_str());
        return {};
    }
    return aside;
}

// Absent is the normal first run and leaves nothing to put aside; Unusable makes open() move
// whatever stands there out of the way.
enum class ReadResult { Absent, Read, Unusable };

// Only a regular file of a sane size is read: a FIFO would block, a device never end.
ReadResult readSettingsFile(const std::filesystem::path& f, std::string& out, std::string& why) {
    // O_NONBLOCK lets the open return at once on a FIFO without a writer, so that the type check
    // below is reached.
    const int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Absent;
        why = "it cannot be opened: " + errnoText(errno);
        return ReadResult::Unusable;
    }
    struct stat st {};
    ReadResult result = ReadResult::Read;
    // Asks about the open descriptor, not the path, so the file examined is the one read
    // afterwards.
    if (::fstat(fd, &st) != 0) {
        why = "it cannot be examined: " + errnoText(errno);
        result = ReadResult::Unusable;
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        result = ReadResult::Unusable;
    } else if (size_t(st.st_size) > SettingsStore::kMaxFileSize) {
        why = fmt::format("it holds {} bytes, more than the {} a settings file may", st.st_size,
                          SettingsStore::kMaxFileSize);
        result = ReadResult::Unusable;
    } else {
        out.clear();
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                why = "it cannot be read: " + errnoText(errno);
                result = ReadResult::Unusable;
                break;
            }
            if (n == 0) break;
            out.append(buf, size_t(n));
            // The size was checked before reading, but another process may still be appending, so
            // the limit is applied again to what has come in.
            if (out.size() > SettingsStore::kMaxFileSize) {
                why = "it grew past the size a settings file may have while it was read";
                result = ReadResult::Unusable;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

// Says so at once, while the player can still act on it. Later saves fail with the same reason,
// and the values in memory go on working.
void block(State& s, std::string why) {
    s.blocked = std::move(why);
    log::error("store", "settings will not be saved this run: {}", s.blocked);
}

// A save cut short leaves the temporary file; anything else under its name would stop every save.
void clearTemporary(const std::filesystem::path& tmp) {
    std::error_code ec;
    // Does not follow links, so a link under this name is judged, and below removed, as the link
    // and not as what it points to.
    const auto st = std::filesystem::symlink_status(tmp, ec);
    if (ec || !std::filesystem::exists(st)) return;
    if (std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st)) {
        if (!std::filesystem::remove(tmp, ec)) {
            log::error("store", "cannot remove the unfinished save '{}': {}", tmp.string(), ec.message());
        }
        return;
    }
    // A folder, for instance, cannot be removed by the unlink in Save(), so it is renamed instead
    // of deleted and its content survives.
    const auto aside = asideName(tmp, "blocking");
    std::filesystem::rename(tmp, aside, ec);
    if (ec) {
        log::error("store", "'{}' is in the way of saving and cannot be moved: {}", tmp.string(),
                   ec.message());
    } else {
        log::warn("store", "'{}' was in the way of saving; moved to '{}'", tmp.string(), aside.string());
    }
}

// Returns false in every case, so that a setter can return its result directly. A repeated attempt
// with the same key and reason is logged once; a reason that names another size counts as new.
bool refuse(State& s, std::string_view key, const std::string& why) {
    if (s.refused.insert(std::string(key) + '\n' + why).second) {
        log::error("store", "refused to store '{}': {}", excerpt(key), why);
    }
    return false;
}

// Whether a write of `type` under `key` is one the store takes.
bool admits(State& s, std::string_view key, StoredType type) {
    // The limit is 256 bytes, not characters. The key becomes a JSON member name, which has to be
    // UTF-8.
    if (key.empty() || !IsUtf8(key) || key.size() > 256) return refuse(s, key, "not a usable key name");
    // Without a type list the type is not checked, so a later write may turn a text into a number.
    if (!s.types) return true;
    const auto want = s.types(key);
    if (!want) return refuse(s, key, "not a key the game stores");
    if (*want != type) {
        return refuse(
            s, key,
            *want == StoredType::Int ? "it holds a whole number, not text" : "it holds text, not a number");
    }
    return true;
}

}  // namespace

// Goes through one character at a time: the first byte gives the length, and the following bytes
// add six bits each. The bytes c3 a9 give 3 shifted by six, plus 0x29, which is 0xe9. Empty text
// passes.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        uint32_t cp = 0;
        // Starts at c2 because c0 and c1 could only spell characters that fit in a single byte.
        if (c >= 0xc2 && c <= 0xdf) {
            len = 2;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            len = 3;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A character cut off at the end of the text is refused before the loop reads past it.
        if (i + size_t(len) > n) return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Refuses characters written longer than needed (e0 80 80 gives 0), values past the last
        // code point (f4 90 80 80 gives 0x110000) and the surrogates from d800 to dfff.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
            (cp >= 0xd800 && cp <= 0xdfff)) {
            return false;
        }
        i += size_t(len);
    }
    return true;
}

// The first that is set wins: XDG_DATA_HOME, then HOME, then the working folder. A variable set to
// nothing counts as unset. An empty result makes open() block saving.
std::filesystem::path SettingsStore::defaultDir() {
#ifdef __EMSCRIPTEN__
    // The page has IndexedDB mounted there and read back before the game starts.
    return std::filesystem::path(PersistentFiles::kWebDataRoot) / "tarvek-front";
#endif
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tarvek-front";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "tarvek-front";
    }
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    if (ec) {
        log::error("store", "no folder for the settings: HOME is not set and the working folder is gone ({})",
                   ec.message());
        return {};
    }
    return here / "tarvek-front-data";
}

std::filesystem::path SettingsStore::file() {
    return state().dir / kFileName;
}

// Starts empty with no folder and no type list, so nothing reaches the disk and a usable key of
// either type is accepted.
void SettingsStore::openInMemory() {
    State& s = state();
    s = State{};
}

// False means that the file was put aside as unusable, or that saving had to be blocked to protect
// it. A missing file is a normal first run and gives true.
bool SettingsStore::open(const std::filesystem::path& dir, StoredKeyTypes types) {
    State& s = state();
    s = State{};
    // Set before file() is called below, which builds its path from this field.
    s.dir = dir;
    s.types = std::move(types);
    s.onDisk = true;
    // The game can still run on values in memory, so this is not reported as a failed open; Save()
    // fails with the reason.
    if (dir.empty()) {
        block(s, "there is no folder to keep them in");
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Not the end of the attempt: the read and a later save meet the same obstacle and report it
    // in their own way.
    if (ec) log::error("store", "cannot create the data folder '{}': {}", dir.string(), ec.message());
    const std::filesystem::path f = file();
    clearTemporary(std::filesystem::path(f).concat(".tmp"));

    std::string text, why;
    const ReadResult read = readSettingsFile(f, text, why);
    if (read == ReadResult::Absent) return true;

    Reader reader;
    if (read == ReadResult::Read) {
        // Syntax errors arrive in reader.error. An exception is put into the same field, so one
        // check covers both.
        try {
            nlohmann::json::sax_parse(text, &reader);
        } catch (const std::exception& e) {
            reader.error = excerpt(e.what(), 200);
        }
        if (reader.error.empty() && (!reader.topIsObject || !reader.keysIsObject))
            reader.error = "no \"keys\" object";
        why = reader.error;
    }
    if (!why.empty()) {
        const char* state = read == ReadResult::Unusable ? "cannot be read" : "is damaged";
        const std::filesystem::path aside = asideName(f, "damaged");
        // Renaming keeps the file's bytes untouched and frees its name for a new save.
        std::filesystem::rename(f, aside, ec);
        if (ec) {
            log::error("store",
                       "settings file '{}' {} ({}) and cannot be moved aside ({}); starting from "
                       "first-run values",
                       f.string(), state, why, ec.message());
            // The file still stands under its own name, so a save would replace the only copy of
            // it.
            s.blocked = fmt::format("'{}' is damaged and could not be kept aside", f.string());
            s.reportedFailure = false;
        } else {
            log::error("store", "settings file '{}' {} ({}); kept as '{}', starting from first-run values",
                       f.string(), state, why, aside.string());
        }
        return false;
    }

    bool changed = false;
    // The views point into reader.entries, which must not change while this loop runs.
    std::set<std::string_view> seen;
    for (const auto& [key, raw] : reader.entries) {
        if (!seen.insert(key).second) {
            log::warn("store", "settings key '{}' is written twice; the last one counts", excerpt(key));
            changed = true;
        }
        // Without a type list, the value's own form decides what it is kept as.
        const std::optional<StoredType> want = s.types ? s.types(key) : naturalType(raw);
        if (s.types && !want) {
            // Not one of the game's keys: kept as written if the store can hold it at all.
            if (const auto natural = naturalType(raw)) {
                bool recovered = false;
                std::string note;
                if (auto e = convert(raw, natural, recovered, note)) {
                    log::warn("store", "settings key '{}' is not one the game uses; kept as it is",
                              excerpt(key));
                    // Not counted as a change, so a file with unknown keys alone is neither copied
                    // nor written again. Save() writes them back with the rest.
                    s.values[key] = std::move(*e);
                    continue;
                }
            }
        }
        bool recovered = false;
        std::string note;
        std::optional<Entry> e = convert(raw, want, recovered, note);
        if (!e) {
            log::error("store", "settings key '{}' {}; dropped", excerpt(key), note);
            // The next save would leave this value out, so the file has to be copied first.
            changed = true;
            continue;
        }
        if (recovered) {
            log::warn("store", "settings key '{}' {}", excerpt(key), note);
            changed = true;
        }
        s.values[key] = std::move(*e);
    }
    if (changed) {
        // Saving would rewrite what the file said: the file as it was goes aside first.
        std::string copyWhy;
        // Writes the bytes that were parsed instead of reading the file again, so the copy matches
        // what the log lines describe.
        const std::filesystem::path aside = copyAside(f, text, copyWhy);
        if (aside.empty()) {
            block(s, fmt::format(
                         "'{}' holds values the game reads differently and no copy of it could be made ({})",
                         f.string(), copyWhy));
            // The values read so far stay in use; what fails is only the right to write them back.
            return false;
        }
        log::warn("store", "settings file '{}' as it was is kept as '{}'", f.string(), aside.string());
        // Written again as read, so the next start does not keep another copy.
        s.dirty = true;
    }
    return true;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) {
    const auto& v = state().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    auto* i = std::get_if<int32_t>(&it->second);
    // A key that holds text gives the fallback, just like a missing key, and nothing is converted
    // here.
    return i ? *i : fallback;
}

bool SettingsStore::SetInt(std::string_view key, int32_t value) {
    State& s = state();
    if (!admits(s, key, StoredType::Int)) return false;
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Storing the value already held leaves the dirty flag alone, so a game may set it
        // repeatedly without causing a write.
        if (auto* i = std::get_if<int32_t>(&it->second); i && *i == value) return true;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    s.dirty = true;
    return true;
}

// Returns a copy, which stays valid when the key is later changed or deleted.
std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) {
    const auto& v = state().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(fallback);
    auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : std::string(fallback);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    State& s = state();
    if (!admits(s, key, StoredType::String)) return false;
    // Refused here because the JSON writer would have to replace the bad bytes, and the text would
    // come back changed.
    if (!IsUtf8(value)) return refuse(s, key, "the text is not UTF-8");
    if (value.size() > kMaxStringSize) {
        return refuse(s, key, fmt::format("{} bytes of text, more than {}", value.size(), kMaxStringSize));
    }
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (auto* str = std::get_if<std::string>(&it->second); str && *str == value) return true;
        it->second = std::string(value);
    } else {
        s.values.emplace(std::string(key), std::string(value));
    }
    s.dirty = true;
    return true;
}

bool SettingsStore::HasKey(std::string_view key) {
    // True for either type, so GetInt() can still return its fallback for a key that exists.
    return state().values.count(key) > 0;
}

// The type list is not asked, so a key the game no longer uses can be deleted. A missing key
// changes nothing and causes no save.
void SettingsStore::DeleteKey(std::string_view key) {
    State& s = state();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void SettingsStore::DeleteAll() {
    State& s = state();
    // Clearing an empty store is no change. Otherwise unknown keys kept from the file go as well.
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

bool SettingsStore::dirty() {
    return state().dirty;
}

// Writes a temporary file beside the settings, flushes it and renames it over them, so a crash
// leaves either the old file or the complete new one. After a failure the dirty flag stays set and
// the next call tries again.
bool SettingsStore::Save() {
    State& s = state();
    // Comes before the check for a block, so a run that changed nothing reports success even when
    // saving is blocked.
    if (!s.dirty) return true;
    if (!s.onDisk) {
        s.dirty = false;
        return true;
    }
    const std::filesystem::path f = file();
    auto failed = [&](const std::string& what) {
        if (!s.reportedFailure) {
            if (s.dir.empty())
                log::error("store", "cannot save settings: {}", what);
            else
                log::error("store", "cannot save settings to '{}': {}", f.string(), what);
        }
        s.reportedFailure = true;
        return false;
    };
    if (!s.blocked.empty()) return failed(s.blocked);
    std::string data;
    try {
        data = serialise(s);
    } catch (const std::exception& e) {
        return failed(excerpt(e.what(), 200));
    }
    // Never write what the next start would refuse to read.
    if (data.size() > kMaxFileSize) {
        return failed(fmt::format("the settings take {} bytes, more than {}", data.size(), kMaxFileSize));
    }
    const std::string tmp = f.string() + ".tmp";
    // Removes what a cut-off save left behind, since the open below insists on a free name.
    // Finding nothing there is the usual case.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        return failed(fmt::format("'{}' is in the way ({})", tmp, errnoText(errno)));
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return failed(fmt::format("cannot create '{}' ({})", tmp, errnoText(errno)));
    // The flush has to come before the rename; otherwise a power loss could leave the new name on
    // a file whose content never reached the disk.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        // Kept at once, because the close and the unlink may overwrite errno before the message is
        // built.
        const int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return failed(fmt::format("cannot write '{}' ({})", tmp, errnoText(e)));
    }
    ::close(fd);
    // Both names are in the same folder, so the rename replaces the old file in one step without
    // copying.
    if (std::rename(tmp.c_str(), f.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return failed(fmt::format("cannot replace the file ({})", errnoText(e)));
    }
    // The rename itself becomes durable once the folder is flushed.
    const int dfd = ::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or flush the folder is not an error here: the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    s.dirty = false;
    s.reportedFailure = false;
    // Reached only after a file was really replaced; saves with nothing to write and saves in
    // memory return earlier.
    PersistentFiles::changed();
    return true;
}

}  // namespace tv
