#pragma once
// An interface event (a button's click, a slider's value change): listeners added from code and
// calls given in data. In data an event is a list of calls, each naming an object of the same file
// and an operation by name, called on every component of that object that has it:
//   "onClick": [{"target": {"ref": "GameManager"}, "op": "PauseGame"},
//               {"target": {"ref": "Panel"}, "op": "SetActive", "arg": false, "component": "X"}]
// A call without "arg" passes the event's own value (the slider's value, the toggle's state) when
// the operation takes one. Copies of an object keep the data calls, not the code listeners.
#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace tv {

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // empty: every component of the target that has the operation
    std::string op;
    Value arg;
    bool hasArg = false;
};

namespace detail {
// Runs one data call; `dynamic` is the event's value (or nothing).
void invokePersistent(const PersistentCall& call, const Value& dynamic);
void readPersistentCalls(std::vector<PersistentCall>& out, const nlohmann::json& j, LoadContext& ctx);
template <class T>
Value toValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>) {
        return Value(v);
    } else {
        return Value{};
    }
}
}  // namespace detail

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& o) : calls(o.calls) {}
    UIEvent& operator=(const UIEvent& o) {
        calls = o.calls;
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Removes the code listeners; the data calls stay, as they do in the editor's events.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        Value dynamic;
        if constexpr (sizeof...(Args) == 1) dynamic = detail::toValue(args...);
        const auto callsNow = calls;
        for (const PersistentCall& c : callsNow) detail::invokePersistent(c, dynamic);
        const auto listenersNow = listeners_;  // a listener may add or remove listeners
        for (const Entry& e : listenersNow) e.fn(args...);
    }

    std::vector<PersistentCall> calls;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

template <class... Args>
struct FieldTraits<UIEvent<Args...>> {
    static void read(UIEvent<Args...>& v, const nlohmann::json& j, LoadContext& ctx) {
        detail::readPersistentCalls(v.calls, j, ctx);
    }
    static void remap(UIEvent<Args...>& v, const CloneMap& m) {
        for (PersistentCall& c : v.calls) FieldTraits<Ref<GameObject>>::remap(c.target, m);
    }
};

}  // namespace tv
