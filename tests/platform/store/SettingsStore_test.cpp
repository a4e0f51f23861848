/*
 * Exercises a settings store that keeps integers and strings by key in settings.json, through
 * restarts, damaged or mistyped content, refused writes, failed saves and a kill in mid-save. The
 * store is shared static state: a test points it at a folder with open, changes it in memory,
 * writes it with Save, then opens the folder again to see what the next start would read. Log
 * captures run alongside, because how often and in which words a problem is reported is part of
 * what is checked. The fixture switches the store back to memory after each test, so no test
 * leaves it pointing at its folder.
 */
#include "platform/store/SettingsStore.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace tv {
namespace {

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// reads as an empty string rather than failing.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces make the end-of-stream iterator. Stream buffer iterators keep whitespace,
    // which formatted reading would skip.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files kept aside next to the settings file, by content.
std::vector<std::string> keptAside(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    // Directory order is unspecified. The callers compare with lists of no more than one entry, so
    // the result needs no sorting.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. Whatever follows the prefix in the name is ignored.
        if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
            out.push_back(readFile(e.path()));
    }
    return out;
}

// Puts a newline after each message, so a searched phrase cannot match across two of them. The
// result also serves as the explanation when a check fails.
std::string allMessages(const log::Capture& cap) {
    std::string out;
    for (const auto& l : cap.lines()) out += l.message + "\n";
    return out;
}

// Counts lines, not occurrences: a line with the words twice adds one. Callers use the count as a
// number or, where one match is enough, as a truth value.
int linesWith(const log::Capture& cap, std::string_view words) {
    int n = 0;
    for (const auto& l : cap.lines()) n += l.message.find(words) != std::string::npos;
    return n;
}

// nested(3) gives "[[[]]]". The depth must not be negative, since the cast would turn it into an
// enormous length.
std::string nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// A few of the game's keys, as the game opens the store with its whole table.
std::optional<StoredType> testTypes(std::string_view key) {
    // No type means the key is unknown to the game. The tests below expect different treatment by
    // direction: an unknown key with a usable value is kept when read from a file, but a write to
    // one is refused.
    if (key == "ActiveLevel" || key == "PlayerExp") return StoredType::Int;
    if (key == "PlayerName") return StoredType::String;
    return std::nullopt;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the store has left the folder by the time dir goes
    // away.
    void TearDown() override { SettingsStore::openInMemory(); }
    test::TempDir dir;
};

// Opened without a type table, so a key may change its kind from one write to the next. The lowest
// 32-bit value is included because it has no positive counterpart.
TEST_F(SettingsStoreTest, AbsentKeysReadZeroOrEmptyAndTypesStayApart) {
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 0);
    EXPECT_EQ(SettingsStore::GetString("Slot1"), "");
    SettingsStore::SetString("PlayerName", "Player1234");
    EXPECT_EQ(SettingsStore::GetInt("PlayerName"), 0) << "a string key read as an integer is absent";
    SettingsStore::SetInt("PlayerName", 3);
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "") << "a later write of the other kind replaces it";
    SettingsStore::SetInt("Big", INT32_MIN);
    EXPECT_EQ(SettingsStore::GetInt("Big"), INT32_MIN);
}

TEST_F(SettingsStoreTest, ValuesSurviveARestartAndDeleteAllWipesThem) {
    {
        World world;
        world.addSystem<StoreSystem>();
        ASSERT_TRUE(SettingsStore::open(dir.path()));
        SettingsStore::SetInt("PlayerRank", 7);
        SettingsStore::SetString("PlayerFlag", "Turkey");
        SettingsStore::SetString("PlayerName", "Şahin ünal \"quoted\"");
        EXPECT_TRUE(SettingsStore::dirty());
        // No Save is called here: stepping the world with StoreSystem in it is what must clear the
        // dirty flag.
        world.step(1.0f / 60);
        EXPECT_FALSE(SettingsStore::dirty()) << "durable by the end of the frame";
    }
    // Moves the store off the folder first, so that the values read below have to come from the
    // file and not from memory.
    SettingsStore::openInMemory();
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 7);
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "Turkey");
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Şahin ünal \"quoted\"");

    SettingsStore::DeleteAll();
    // The deletion has to reach the file before the store is opened again, or the old keys would
    // be read back.
    ASSERT_TRUE(SettingsStore::Save());
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_FALSE(SettingsStore::HasKey("PlayerRank"));
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideReportedAndTheStoreStartsFresh) {
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    SettingsStore::SetInt("PlayerRank", 4);
    SettingsStore::SetString("PlayerName", "Player5555");
    ASSERT_TRUE(SettingsStore::Save());
    // Real output of the store serves as raw material for the cases: half of it is a broken
    // document with a believable start, and padded with spaces it is still valid JSON that can be
    // refused for its size alone.
    const std::string good = readFile(SettingsStore::file());

    struct Case {
        const char* what;
        std::string content;
        std::string words;  // in the message besides "damaged" and the file's name
    };
    // Cases with empty words accept any message that passes the other checks. The garbage needs
    // its explicit length of 12, because it starts with a zero byte that would otherwise end the
    // string. 1e400 is valid JSON syntax but above the largest double, about 1.8e308. Positions
    // are JSON pointers, where "/" inside a key is written ~1 and "~" is written ~0, so "a/b~c"
    // appears as a~1b~0c.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), ""},
        {"garbage", std::string("\x00\xff\x13garbage{{", 12), ""},
        {"empty", "", ""},
        {"wrong shape", "[1, 2, 3]", "no \"keys\" object"},
        {"keys not an object", R"({"format": 1, "keys": [1]})", "no \"keys\" object"},
        {"too large for a double", R"({"format": 1, "keys": {"PlayerRank": 1e400}})", "at /keys/PlayerRank"},
        {"too large, in an array", R"({"format": 1, "keys": {"A": [1, 2, -1e999]}})", "at /keys/A/2"},
        {"nested 100,000 deep", R"({"format": 1, "keys": {"Deep": )" + nested(100000) + "}}",
         "nested deeper than 64 levels at /keys/Deep/0/0/"},
        {"nested 65 deep at the top", nested(65), "nested deeper than 64 levels"},
        {"not UTF-8 in a string", "{\"format\": 1, \"keys\": {\"PlayerName\": \"\xff\"}}",
         "at /keys/PlayerName"},
        {"a pointer needing escapes", R"({"format": 1, "keys": {"a/b~c": tru}})", "at /keys/a~1b~0c"},
        {"an unterminated huge string", R"({"format": 1, "keys": {"S": ")" + std::string(500000, 'x'),
         "at /keys/S"},
        {"larger than a settings file may be", good + std::string(SettingsStore::kMaxFileSize, ' '),
         "bytes, more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, so the copies counted below belong to this case
        // alone.
        test::TempDir d;
        d.write("settings.json", c.content);
        log::Capture cap;
        // False reports the damage, not an unusable store: reading, writing and saving must work
        // right after it.
        EXPECT_FALSE(SettingsStore::open(d.path()));
        EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 0);
        // Stops the test on a mismatch, since the next line indexes the first message.
        ASSERT_EQ(cap.lines().size(), 1u) << allMessages(cap);
        const std::string message = cap.lines()[0].message;
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(SettingsStore::file().string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
        // Matters for the 500,000-character string and the 100,000-level nesting, whose value or
        // position would flood the log if quoted in full.
        EXPECT_LT(message.size(), 1000u) << "a short excerpt, never the whole value";
        // The damaged content is kept, byte for byte, under another name.
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(d.path())) {
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) {
                ++aside;
                EXPECT_EQ(readFile(e.path()), c.content);
            }
        }
        EXPECT_EQ(aside, 1);
        // The store works on: a new value is saved to a fresh file.
        SettingsStore::SetInt("PlayerRank", 1);
        ASSERT_TRUE(SettingsStore::Save());
        // Returning true this time shows that the damaged content no longer lies under the
        // settings file's name.
        ASSERT_TRUE(SettingsStore::open(d.path()));
        EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 1);
    }
}

// Unlike a damaged file, one with unusable values still opens successfully. 1.5 is neither an
// integer nor text, and 99999999999 is above 2147483647, so both keys go while their neighbours
// stay.
TEST_F(SettingsStoreTest, AKeyOfAnUnknownKindIsSkippedTheRestKeptAndTheFileKeptAside) {
    const std::string original = R"({"format": 1, "keys": {"PlayerRank": 3, "Odd": 1.5, "Huge": 99999999999,
                                   "PlayerName": "Player1001"}})";
    dir.write("settings.json", original);
    log::Capture cap;
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 3);
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Player1001");
    EXPECT_FALSE(SettingsStore::HasKey("Odd"));
    EXPECT_FALSE(SettingsStore::HasKey("Huge"));
    EXPECT_EQ(linesWith(cap, "dropped"), 2) << allMessages(cap);
    // Two dropped keys still make a single copy, identical to the file as it was.
    EXPECT_EQ(keptAside(dir.path()), std::vector<std::string>{original});
}

// One value as it stands in the file and what must become of it. The value is raw JSON pasted in
// after the key, so strings carry their own quotes and one case can add a second "ActiveLevel"
// behind a comma. When another key is tested, level is ignored and "ActiveLevel" must read 9.
struct TypedCase {
    const char* value;             // of "ActiveLevel", or of the key in `key`
    std::optional<int32_t> level;  // what "ActiveLevel" reads after; nullopt: absent
    bool aside;                    // a copy of the file as it was is kept
    const char* words;             // in the log
    const char* key = "ActiveLevel";
};

// Opened with the game's types, a value of the wrong kind is recovered where that is certain and
// dropped otherwise; in both cases the file as it was is kept before anything can overwrite it.
TEST_F(SettingsStoreTest, MistypedValuesAreRecoveredOrDroppedAndTheOriginalKept) {
    // The form decides, not just the numeric value: 57.0 and "57" are recovered, while 5.7e1,
    // equal to 57, is dropped. Quoted numbers may have a minus, but not a plus or a leading space.
    // 2147483648 and -2147483649.0 each lie one step outside the 32-bit range.
    const TypedCase cases[] = {
        {"57", 57, false, ""},
        {"5, \"ActiveLevel\": 6", 6, true, "'ActiveLevel' is written twice; the last one counts"},
        {"57.0", 57, true, "57.0; read as the integer 57"},
        {"-12.000", -12, true, "read as the integer -12"},
        {"\"57\"", 57, true, "read as the integer 57"},
        {"\"-57\"", -57, true, "read as the integer -57"},
        {"true", std::nullopt, true, "holds true where the game keeps a whole number"},
        {"null", std::nullopt, true, "holds null"},
        {"57.5", std::nullopt, true, "holds 57.5"},
        {"5.7e1", std::nullopt, true, "holds 5.7e1"},
        {"\"+57\"", std::nullopt, true, "holds \"+57\""},
        {"\" 57\"", std::nullopt, true, "holds \" 57\""},
        {"\"banana\"", std::nullopt, true, "holds \"banana\""},
        {"{\"a\": 1}", std::nullopt, true, "holds an object"},
        {"[57]", std::nullopt, true, "holds an array"},
        {"2147483648", std::nullopt, true, "beyond a 32-bit integer"},
        {"-2147483649.0", std::nullopt, true, "beyond a 32-bit integer"},
        {"\"99999999999999999999999\"", std::nullopt, true, "beyond a 32-bit integer"},
        {"3000000000", std::nullopt, true, "'PlayerExp' holds 3000000000, beyond a 32-bit integer",
         "PlayerExp"},
        {"12", std::nullopt, true, "'PlayerName' holds 12 where the game keeps text", "PlayerName"},
        {"5", std::nullopt, false, "'Unknown' is not one the game uses; kept", "Unknown"},
        {"1.5", std::nullopt, true, "'Unknown' holds 1.5", "Unknown"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        test::TempDir d;
        const bool otherKey = std::string_view(c.key) != "ActiveLevel";
        // For the value 57 this gives {"format": 1, "keys": {"Keep": "me", "ActiveLevel": 57}}.
        // For another key, "ActiveLevel": 9 is appended. Both neighbours must come through
        // whatever happens to the tested value.
        const std::string original = std::string(R"({"format": 1, "keys": {"Keep": "me", )") + "\"" + c.key +
                                     "\": " + c.value + (otherKey ? R"(, "ActiveLevel": 9)" : "") + "}}";
        d.write("settings.json", original);
        log::Capture cap;
        // Adds "Keep" to the known keys, so that it draws no remark of its own. Opening succeeds
        // even when a value is dropped.
        EXPECT_TRUE(SettingsStore::open(d.path(), [](std::string_view k) {
            return k == "Keep" ? std::optional<StoredType>(StoredType::String) : testTypes(k);
        }));
        EXPECT_NE(allMessages(cap).find(c.words), std::string::npos) << allMessages(cap);
        if (otherKey) {
            EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 9);
            // Among the other keys only "Unknown" with 5 survives: an unused key with a usable
            // value is kept without a copy. "Unknown" with 1.5 and the mistyped known keys are
            // gone.
            const bool kept = std::string_view(c.key) == "Unknown" && !c.aside;
            EXPECT_EQ(SettingsStore::HasKey(c.key), kept);
        } else if (c.level) {
            // The default of -1 is not expected by any case, so a missing key cannot pass for a
            // recovered value.
            EXPECT_EQ(SettingsStore::GetInt("ActiveLevel", -1), *c.level);
        } else {
            EXPECT_FALSE(SettingsStore::HasKey("ActiveLevel"));
        }
        EXPECT_EQ(SettingsStore::GetString("Keep"), "me");
        EXPECT_EQ(readFile(SettingsStore::file()), original) << "nothing written before a save";
        const auto aside = keptAside(d.path());
        EXPECT_EQ(aside, c.aside ? std::vector<std::string>{original} : std::vector<std::string>{});

        // What the store made of it is what the next start reads, and the copy stays.
        SettingsStore::SetInt("PlayerExp", 1);
        ASSERT_TRUE(SettingsStore::Save());
        log::Capture again;
        EXPECT_TRUE(SettingsStore::open(d.path(), testTypes));
        // Looks for the message about a copy instead of expecting silence, because "Keep" is
        // unknown to this plain type table and an unknown key may be remarked on while being kept.
        EXPECT_EQ(linesWith(again, "as it was is kept as"), 0)
            << "written back as read: " << allMessages(again);
        if (!otherKey && c.level) {
            EXPECT_EQ(SettingsStore::GetInt("ActiveLevel", -1), *c.level);
        }
        // The copy from the first start must be neither removed nor joined by a second one.
        EXPECT_EQ(keptAside(d.path()), aside);
    }
}

TEST_F(SettingsStoreTest, WritesOfTheWrongKindOrOfBadTextAreRefusedAndTheSaveStillWorks) {
    ASSERT_TRUE(SettingsStore::open(dir.path(), testTypes));
    struct Case {
        const char* what;
        std::function<bool()> write;
        const char* words;
    };
    // Covers both checks on a write: the key's kind and the text itself. The surrogate and the
    // overlong form have the bit pattern of multi-byte characters but are not valid UTF-8, so a
    // check of lead and continuation bytes alone would let them through. The last text is one byte
    // over the limit.
    const Case cases[] = {
        {"a key the game does not store", [] { return SettingsStore::SetInt("Level", 10); },
         "'Level': not a key the game stores"},
        {"text under an integer key", [] { return SettingsStore::SetString("ActiveLevel", "banana"); },
         "not text"},
        {"an integer under a text key", [] { return SettingsStore::SetInt("PlayerName", 1); },
         "not a number"},
        {"text that is not UTF-8",
         [] {
             return SettingsStore::SetString("PlayerName",
                                             "Ay\xff"
                                             "se");
         },
         "not UTF-8"},
        {"a surrogate in UTF-8", [] { return SettingsStore::SetString("PlayerName", "\xed\xa0\x80"); },
         "not UTF-8"},
        {"an overlong form", [] { return SettingsStore::SetString("PlayerName", "\xc0\xaf"); }, "not UTF-8"},
        {"text longer than the store keeps",
         [] {
             return SettingsStore::SetString("PlayerName",
                                             std::string(SettingsStore::kMaxStringSize + 1, 'a'));
         },
         "bytes of text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens before the capture starts, so what opening may log is not counted. Several cases
        // are refused for the same key in the same words, and each must still be reported.
        ASSERT_TRUE(SettingsStore::open(dir.path(), testTypes));
        log::Capture cap;
        EXPECT_FALSE(c.write());
        // The second, identical write must be refused as well, but without another line in the
        // log.
        EXPECT_FALSE(c.write());
        EXPECT_EQ(cap.lines().size(), 1u) << "reported once: " << allMessages(cap);
        EXPECT_NE(allMessages(cap).find(c.words), std::string::npos) << allMessages(cap);
    }
    // After the refusals the same keys still take good values, including a four-byte character,
    // and the reopened file holds them.
    EXPECT_TRUE(SettingsStore::SetString("PlayerName", "Şahin 😀"));
    EXPECT_TRUE(SettingsStore::SetInt("ActiveLevel", 57));
    ASSERT_TRUE(SettingsStore::Save());
    ASSERT_TRUE(SettingsStore::open(dir.path(), testTypes));
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Şahin 😀");
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 57);
    EXPECT_FALSE(SettingsStore::HasKey("Level"));

    // Without the game's types the kinds are free, but text must still be UTF-8: a save can never throw.
    SettingsStore::openInMemory();
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    log::Capture cap;
    EXPECT_FALSE(SettingsStore::SetString("Name", "\xff"));
    // The rule covers keys as well as values, since both end up in the file.
    EXPECT_FALSE(SettingsStore::SetInt("\xff", 1));
    EXPECT_TRUE(SettingsStore::SetInt("Name", 1));
    EXPECT_TRUE(SettingsStore::Save());
}

TEST(Utf8, WellFormedTextOnly) {
    // Pairs that sit on either side of a boundary: \xf4\x8f\xbf\xbf is U+10FFFF, the last code
    // point, and \xf4\x90\x80\x80 would be the one after it. The refused texts also include stray
    // and missing continuation bytes, overlong forms and a surrogate.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"Player1234", true},
        {"Côte d'Ivoire", true},
        {"\xe2\x82\xac", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xf4\x8f\xbf\xbf", true},
        {"\xff", false},
        {"\x80", false},
        {"\xc3", false},
        {"\xc0\x80", false},
        {"\xe0\x80\x80", false},
        {"\xed\xbf\xbf", false},
        {"\xf4\x90\x80\x80", false},
        {"\xf0\x9f\x98", false},
        {"a\xe2\x82z", false},
    };
    // PrintToString escapes the bytes, so ill-formed text stays readable in a failure message.
    for (const auto& [text, ok] : cases) EXPECT_EQ(IsUtf8(text), ok) << testing::PrintToString(text);
}

// What lies under the settings file's name is not always a file: each is moved aside, reported,
// and the store saves a fresh file.
TEST_F(SettingsStoreTest, OnlyARegularFileOfASaneSizeIsRead) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* words;
    };
    // Simply reading would hang on the first two: a FIFO waits for a writer and /dev/zero does not
    // end. The folder has something inside, so it cannot be removed as an empty one. The last file
    // has 2,097,152 bytes, twice the limit.
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to /dev/zero",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"a folder",
         [](const std::filesystem::path& f) { std::filesystem::create_directories(f / "inside"); },
         "a folder"},
        {"a file of 2 MiB",
         [](const std::filesystem::path& f) {
             // The temporary stream closes at the end of the statement, so the whole file is on
             // disk before the store looks at it.
             std::ofstream(f, std::ios::binary) << std::string(2 << 20, ' ');
         },
         "more than the 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir d;
        c.make(d.path() / "settings.json");
        log::Capture cap;
        EXPECT_FALSE(SettingsStore::open(d.path()));
        EXPECT_EQ(cap.lines().size(), 1u) << allMessages(cap);
        EXPECT_NE(allMessages(cap).find(c.words), std::string::npos) << allMessages(cap);
        EXPECT_NE(allMessages(cap).find("kept as"), std::string::npos) << allMessages(cap);
        SettingsStore::SetInt("PlayerRank", 2);
        // Needs the name to be free again: a regular file has to take the place of what was moved
        // aside.
        ASSERT_TRUE(SettingsStore::Save());
        ASSERT_TRUE(SettingsStore::open(d.path()));
        EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 2);
    }
}

TEST_F(SettingsStoreTest, SomethingInTheWayOfTheTemporaryFileIsMovedAside) {
    // A folder with content cannot be overwritten or replaced by a file, so saving through this
    // name would fail while it stays.
    std::filesystem::create_directories(dir.path() / "settings.json.tmp" / "inside");
    log::Capture cap;
    // Succeeds because a missing settings file is a normal first start. The obstacle is dealt with
    // during opening, before anything is saved.
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_TRUE(linesWith(cap, "was in the way of saving")) << allMessages(cap);
    SettingsStore::SetInt("PlayerRank", 5);
    ASSERT_TRUE(SettingsStore::Save());
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 5);
}

TEST_F(SettingsStoreTest, ASaveThatCannotHappenSaysSoOnceAndKeepsThePreviousFile) {
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    SettingsStore::SetInt("PlayerRank", 5);
    ASSERT_TRUE(SettingsStore::Save());
    const std::string saved = readFile(SettingsStore::file());

    // More than the next start would read: refused rather than written.
    log::Capture cap;
    // 20 values of 60,000 bytes make 1,200,000, above the file limit of 1,048,576.
    for (int i = 0; i < 20; ++i)
        SettingsStore::SetString("bulk" + std::to_string(i), std::string(60000, 'x'));
    // Repeats the save as a game retrying each frame would: each attempt fails, but the log gets
    // one line.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(SettingsStore::Save());
    EXPECT_EQ(cap.lines().size(), 1u) << allMessages(cap);
    EXPECT_TRUE(linesWith(cap, "more than 1048576")) << allMessages(cap);
    EXPECT_EQ(readFile(SettingsStore::file()), saved);

    // The folder gone under the running game.
    SettingsStore::DeleteAll();
    // Dropping the bulk values and saving once successfully leaves the missing folder as the sole
    // reason for the next failures, which must then be reported anew.
    ASSERT_TRUE(SettingsStore::Save());
    cap.clear();
    SettingsStore::SetInt("PlayerRank", 6);
    std::filesystem::remove_all(dir.path());
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(SettingsStore::Save());
    EXPECT_EQ(cap.lines().size(), 1u) << allMessages(cap);
    EXPECT_TRUE(linesWith(cap, "cannot save settings")) << allMessages(cap);
}

// No home folder and the working folder deleted: no data folder at all, said once, and the game runs on.
TEST_F(SettingsStoreTest, NoFolderToKeepTheSettingsIn) {
    // Works in a child process, because the environment and the working folder belong to the whole
    // process and changing them here would affect the tests that follow.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it neither returns into the test runner nor runs its exit
    // handlers. Codes 10 to 14 tell the parent which step went wrong.
    if (pid == 0) {
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("HOME");
        test::TempDir gone;
        // Enters the folder and then removes it, which leaves the process with a working folder
        // that no longer exists.
        if (::chdir(gone.path().c_str()) != 0 || ::rmdir(gone.path().c_str()) != 0) ::_exit(10);
        log::Capture cap;
        const auto d = SettingsStore::defaultDir();
        if (!d.empty()) ::_exit(11);
        SettingsStore::open(d);
        SettingsStore::SetInt("PlayerRank", 1);
        // Both saves must fail, while the line count below allows the failure to be logged once.
        if (SettingsStore::Save() || SettingsStore::Save()) ::_exit(12);
        // The value still has to be readable from memory although it cannot be saved.
        if (SettingsStore::GetInt("PlayerRank") != 1) ::_exit(13);
        // The missing folder, that nothing is saved, and the failed save: each once.
        if (cap.lines().size() != 3 || !linesWith(cap, "HOME is not set")) ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Checked first because an exit code has meaning only for a child that ended normally.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A process killed in the middle of saving leaves either the previous or the new content, whole.
TEST_F(SettingsStoreTest, KilledWhileSavingLeavesAWholeFile) {
    // The fixed seed repeats the same delays on each run, from 2 to just under 32 milliseconds,
    // though where in a save the kill lands still varies.
    std::mt19937 rng(12345);
    // The rounds share one folder, so each child starts from whatever the previous kill left
    // there, leftovers of an unfinished save included.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore::open(dir.path());
            // Has no exit: the child runs until it is killed and so cannot fall through into the
            // parent's checks.
            for (int i = 0;; ++i) {
                // Each generation writes every key with the same number, and a large value so
                // that writes take a while.
                for (int k = 0; k < 50; ++k) SettingsStore::SetInt("key" + std::to_string(k), i);
                // Length and letter both follow from the generation, so the parent can work them
                // out again. For i = 30 the text is 20000 + 2 * 1000 = 22000 bytes of 'e'.
                SettingsStore::SetString("bulk", std::string(20000 + (i % 7) * 1000, char('a' + i % 26)));
                SettingsStore::Save();
            }
        }
        ::usleep(2000 + rng() % 30000);
        ::kill(pid, SIGKILL);
        // Waiting makes sure the child is gone before the parent opens the same folder.
        int status = 0;
        ::waitpid(pid, &status, 0);

        log::Capture cap;
        ASSERT_TRUE(SettingsStore::open(dir.path())) << "the file was left damaged";
        // The file outlives the rounds, so the key can be missing only while no round has
        // completed a save.
        if (!SettingsStore::HasKey("key0")) continue;  // killed before the first save
        const int generation = SettingsStore::GetInt("key0");
        // Since a generation writes one number under all 50 keys, a single differing key would
        // reveal a mix of two saves.
        for (int k = 0; k < 50; ++k) ASSERT_EQ(SettingsStore::GetInt("key" + std::to_string(k)), generation);
        const std::string bulk = SettingsStore::GetString("bulk");
        ASSERT_EQ(bulk.size(), size_t(20000 + (generation % 7) * 1000));
        // Finding no other character, with the length already checked, shows that the large value
        // is whole and from the same generation as the keys.
        ASSERT_EQ(bulk.find_first_not_of(char('a' + generation % 26)), std::string::npos);
    }
}

}  // namespace
}  // namespace tv
