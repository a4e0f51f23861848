#include "platform/core/Object.h"

namespace tv {
namespace detail {
std::vector<HandleSlot>& handleSlots() {
    // Never freed: objects held by other static caches (prefab assets) die after this would.
    static auto* slots = new std::vector<HandleSlot>(1);
    return *slots;
}
namespace {
uint32_t& freeHead() {
    static uint32_t head = 0;
    return head;
}
}  // namespace
}  // namespace detail

Object::Object() {
    auto& slots = detail::handleSlots();
    uint32_t& head = detail::freeHead();
    uint32_t index;
    if (head != 0) {
        index = head;
        head = slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
}

Object::~Object() {
    auto& slots = detail::handleSlots();
    detail::HandleSlot& s = slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // zero stays reserved for null handles
    s.nextFree = detail::freeHead();
    detail::freeHead() = id_.index;
}

}  // namespace tv
