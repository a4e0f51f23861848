/*
 * Turns untrusted text into typed switches. parseRemoteAnswer() first applies the checks that
 * refuse the whole answer (size, depth, syntax, top-level type), then goes through the keys, where
 * a bad value costs only that key. The typed getters later read the filled optionals, and
 * isRejected() lets a caller tell a refused key from a missing one, since both leave the optional
 * empty.
 */
#include "services/RemoteSwitches.h"

#include "platform/store/SettingsStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace tv {
namespace {

// A type of its own, not derived from the JSON library's exceptions, so that the two catch blocks
// below can give different reasons.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("too deep") {}
};

const char* typeName(const nlohmann::json& v) {
    return v.type_name();
}

}  // namespace

bool RemoteSwitches::isRejected(std::string_view key) const {
    for (const auto& k : rejected) {
        if (k == key) return true;
    }
    return false;
}

// A fallback comes back both for a missing value and for a key of another type or name; the same
// holds for the two getters below.
std::string RemoteSwitches::GetString(std::string_view key, std::string_view fallback) const {
    if (key == "doubleButtonType" && doubleButtonType) return *doubleButtonType;
    return std::string(fallback);
}

bool RemoteSwitches::GetBool(std::string_view key, bool fallback) const {
    if (key == "useRewardedGetItem" && useRewardedGetItem) return *useRewardedGetItem;
    return fallback;
}

int RemoteSwitches::GetInt(std::string_view key, int fallback) const {
    if (key == "useMobileNotification" && useMobileNotification) return *useMobileNotification;
    return fallback;
}

RemoteAnswer parseRemoteAnswer(std::string_view body) {
    RemoteAnswer a;
    // Checked before parsing, so that the work done on an answer is bounded: 16384 bytes pass,
    // 16385 do not.
    if (body.size() > RemoteSwitches::kMaxAnswerSize) {
        a.error = fmt::format("the answer is {} bytes, more than the {} a set of switches needs", body.size(),
                              RemoteSwitches::kMaxAnswerSize);
        return a;
    }
    nlohmann::json j;
    try {
        // The callback runs during parsing, so throwing here stops the work early. The outermost
        // object has depth 0 and its plain values depth 1; a value inside four containers still
        // passes, one inside five is refused.
        j = nlohmann::json::parse(body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > RemoteSwitches::kMaxDepth) throw TooDeep();
            return true;
        });
    } catch (const TooDeep&) {
        a.error = fmt::format("the answer is nested deeper than {} levels", RemoteSwitches::kMaxDepth);
        return a;
    } catch (const nlohmann::json::exception& e) {
        a.error = fmt::format("the answer is not JSON ({})", e.what());
        return a;
    }
    if (!j.is_object()) {
        a.error = fmt::format("the answer is a JSON {}, not an object", typeName(j));
        return a;
    }
    RemoteSwitches& s = a.switches;
    auto reject = [&](const std::string& key, const nlohmann::json& v, const char* expected) {
        s.rejected.push_back(key);
        s.notes.push_back(fmt::format("'{}' is left out: expected {}, got a {}", key, expected, typeName(v)));
    };
    int unknown = 0;
    for (const auto& [key, v] : j.items()) {
        if (key == "doubleButtonType") {
            if (!v.is_string()) {
                reject(key, v, "a string");
            } else if (const auto& text = v.get_ref<const std::string&>();
                       text.size() > RemoteSwitches::kMaxStringSize || !IsUtf8(text)) {
                s.rejected.push_back(key);
                s.notes.push_back(fmt::format("'{}' is left out: not a short UTF-8 text", key));
            } else {
                s.doubleButtonType = text;
            }
        } else if (key == "useRewardedGetItem") {
            if (v.is_boolean()) {
                s.useRewardedGetItem = v.get<bool>();
            } else {
                reject(key, v, "true or false");
            }
        } else if (key == "useMobileNotification") {
            // The library stores 7 as unsigned and -7 as signed, and is_number_integer() is true
            // for both. 3.0 is a float and is refused.
            const bool whole = v.is_number_integer() || v.is_number_unsigned();
            // Large values must be compared as unsigned: 18446744073709551615 read as int64_t
            // would become -1 and pass the range check. 2147483647 is accepted, 2147483648 is not.
            if (whole && v.is_number_unsigned() &&
                v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) {
                reject(key, v, "a whole number that fits 32 bits");
            } else if (whole && v.is_number_integer() && !v.is_number_unsigned() &&
                       (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                        v.get<int64_t>() > std::numeric_limits<int>::max())) {
                reject(key, v, "a whole number that fits 32 bits");
            } else if (whole) {
                s.useMobileNotification = int(v.get<int64_t>());
            } else {
                reject(key, v, "a whole number");
            }
        } else if (++unknown <= 3) {
            // Only the first few are named: an answer of a thousand keys is one problem, not a thousand.
            s.notes.push_back(
                fmt::format("unknown key '{}' is ignored", key.size() > 40 ? key.substr(0, 40) + "…" : key));
        }
    }
    // With five unknown keys, three are named and this line reports the other 2.
    if (unknown > 3) s.notes.push_back(fmt::format("{} more unknown keys are ignored", unknown - 3));
    // Rejected keys do not change this: ok means that the answer was a readable object, so callers
    // must look at rejected as well.
    a.ok = true;
    return a;
}

}  // namespace tv
