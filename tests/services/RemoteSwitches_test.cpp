// The remote switches' answer as it arrives from the network: what is taken, what is left out.
#include "services/RemoteSwitches.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// The defaults passed in differ from the values in the answer, so a getter that fell back to its
// default would fail here.
TEST(RemoteSwitches, AWellFormedAnswerGivesEveryKey) {
    const RemoteAnswer a = parseRemoteAnswer(
        R"({"doubleButtonType": "Type3", "useRewardedGetItem": true, "useMobileNotification": 7})");
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.switches.GetString("doubleButtonType", "Type1"), "Type3");
    EXPECT_TRUE(a.switches.GetBool("useRewardedGetItem", false));
    EXPECT_EQ(a.switches.GetInt("useMobileNotification", 0), 7);
    EXPECT_TRUE(a.switches.notes.empty());
}

TEST(RemoteSwitches, MissingKeysReadTheirDefaults) {
    const RemoteAnswer a = parseRemoteAnswer("{}");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.switches.GetString("doubleButtonType", "Type1"), "Type1");
    EXPECT_FALSE(a.switches.GetBool("useRewardedGetItem", false));
    EXPECT_EQ(a.switches.GetInt("useMobileNotification", 0), 0);
    // A missing key is not a rejected one. The difference matters to the caller, which writes a
    // default for the first and keeps the stored value for the second.
    EXPECT_TRUE(a.switches.rejected.empty());
}

// Nothing is converted: 1 and "true" are no booleans and "7" is no integer. The two numbers of
// 4294967296 are 2^32 in size, beyond a 32-bit int, and would turn into a plausible 0 if they were
// simply cut down. The answer as a whole stays ok, with one note naming the key.
TEST(RemoteSwitches, ValuesOfTheWrongTypeAreLeftOutWithANote) {
    struct Case {
        const char* body;
        const char* key;
    };
    for (
        const Case& c : {
            Case{R"({"doubleButtonType": 2})", "doubleButtonType"},
            Case{R"({"doubleButtonType": null})", "doubleButtonType"},
            Case{
                R"({"doubleButtonType": "a very long text that no colour scheme of a button would ever be named by"})",
                "doubleButtonType"},
            Case{R"({"useRewardedGetItem": 1})", "useRewardedGetItem"},
            Case{R"({"useRewardedGetItem": "true"})", "useRewardedGetItem"},
            Case{R"({"useMobileNotification": 2.5})", "useMobileNotification"},
            Case{R"({"useMobileNotification": "7"})", "useMobileNotification"},
            Case{R"({"useMobileNotification": 4294967296})", "useMobileNotification"},
            Case{R"({"useMobileNotification": -4294967296})", "useMobileNotification"},
            Case{R"({"useMobileNotification": [7]})", "useMobileNotification"},
        }) {
        const RemoteAnswer a = parseRemoteAnswer(c.body);
        ASSERT_TRUE(a.ok) << c.body;
        EXPECT_TRUE(a.switches.isRejected(c.key)) << c.body;
        ASSERT_EQ(a.switches.notes.size(), 1u) << c.body;
        EXPECT_NE(a.switches.notes[0].find(c.key), std::string::npos) << a.switches.notes[0];
    }
}

TEST(RemoteSwitches, UnknownKeysAreIgnoredAndNamedAFewAtATime) {
    RemoteAnswer a = parseRemoteAnswer(R"({"useMobileNotification": 2, "colour": "red"})");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.switches.GetInt("useMobileNotification", 0), 2);
    ASSERT_EQ(a.switches.notes.size(), 1u);
    EXPECT_NE(a.switches.notes[0].find("colour"), std::string::npos);

    std::string many = "{";
    for (int i = 0; i < 200; ++i) many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // Each entry ends in a comma, so the last comma is replaced by the closing brace to give valid
    // JSON.
    many.back() = '}';
    a = parseRemoteAnswer(many);
    ASSERT_TRUE(a.ok);
    // Three unknown keys get a note each and a fourth note sums up the rest: 200 - 3 = 197. An
    // answer full of unknown keys thus cannot flood the log.
    EXPECT_EQ(a.switches.notes.size(), 4u);
    EXPECT_EQ(a.switches.notes.back(), "197 more unknown keys are ignored");
}

TEST(RemoteSwitches, AnswersThatAreNotASetOfSwitchesAreRefusedWhole) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Valid JSON with a good key, but six objects deep. It is refused whole, so the good key is
    // not taken from it, and the same goes for the answer of more than 20,000 characters below.
    const std::string deepObject = R"({"useMobileNotification": 1, "x": {"a": {"b": {"c": {"d": {}}}}}})";
    const std::string huge = R"({"doubleButtonType": "Type2", "pad": ")" + std::string(20000, 'x') + "\"}";
    // The other bodies are empty, not JSON, JSON that is not an object, cut off, or contain bytes
    // that are not valid UTF-8. Each must come back with ok false and an error text, and without
    // an exception.
    for (const std::string& body :
         {std::string(""), std::string("not json"), std::string("[1, 2]"), std::string("\"Type2\""),
          std::string("42"), std::string(R"({"a": )"), std::string("{\"doubleButtonType\": \"\xff\xfe\"}"),
          deep, deepObject, huge}) {
        const RemoteAnswer a = parseRemoteAnswer(body);
        EXPECT_FALSE(a.ok) << body.substr(0, 60);
        EXPECT_FALSE(a.error.empty()) << body.substr(0, 60);
    }
}

}  // namespace
}  // namespace tv
