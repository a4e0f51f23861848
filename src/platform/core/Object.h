#pragma once
// Base of everything a Ref<T> can point at (game objects and components).
// Each live object owns a slot in one process-wide handle table; a slot's generation changes when its
// object dies, so an old handle is detected instead of dangling.
#include <cstdint>
#include <vector>

namespace tv {

struct HandleId {
    uint32_t index = 0;  // slot 0 is never used so that a zero id means null
    uint32_t generation = 0;
    friend bool operator==(HandleId, HandleId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return id_; }

    static Object* resolve(HandleId id);

private:
    HandleId id_;
};

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
std::vector<HandleSlot>& handleSlots();
}  // namespace detail

inline Object* Object::resolve(HandleId id) {
    auto& slots = detail::handleSlots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const detail::HandleSlot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

// A handle that tests false once its object is destroyed. The only way components keep other objects.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->handleId() : HandleId{}) {}
    Ref(T& p) : id_(static_cast<const Object&>(p).handleId()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    HandleId id_;
};

}  // namespace tv
