// Contacts: counted per pair of colliders as Box2D reports them, handed out after the step.
#include "platform/physics/detail/PhysicsImpl.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace tv {

using namespace physics_detail;

namespace {

// Gives a pair of colliders one key whichever way round Box2D names them, by putting the smaller
// number in the high half: (7, 3) and (3, 7) both give (3 << 32) | 7. Both numbers must fit in 32
// bits for keys of different pairs to stay distinct.
uint64_t pairKey(uint64_t x, uint64_t y) {
    return x < y ? (x << 32) | y : (y << 32) | x;
}

}  // namespace

// Counts the touching pieces of a pair and queues an enter event for the first one; reactions run
// later, in deliverContacts. The count raised here is lowered by contactEnded, so the two must
// build the key the same way.
void PhysicsSystem::Impl::contactBegan(b2Contact* contact) {
    Impl& s = *this;
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    const uint64_t key = pairKey(a->seq_, b->seq_);
    if (++s.touching[key] != 1) return;  // another piece of the same pair already touches
    auto it = std::find_if(s.suspended.begin(), s.suspended.end(),
                           [key](const ContactEvent& e) { return e.key == key; });
    if (it != s.suspended.end()) {  // touching before a rebuild and still touching
        // Dropping the held exit and queuing no enter hides the rebuild from the game. An exit
        // still held after the step is moved to the events by fixedStep.
        s.suspended.erase(it);
        return;
    }
    ContactEvent e;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
    e.key = key;
    e.a = a;
    e.b = b;
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        e.normal = toVec2(wm.normal);
        for (int i = 0; i < e.pointCount; ++i) e.points[size_t(i)] = toVec2(wm.points[i]);
    }
    const b2Body* ba = contact->GetFixtureA()->GetBody();
    const b2Body* bb = contact->GetFixtureB()->GetBody();
    // Velocities are compared at the first contact point, so spin counts too; with no point, a's
    // centre of mass stands in. The result is b's velocity as seen from a, which deliverContacts
    // relies on for its sign.
    const b2Vec2 at = e.pointCount > 0 ? toB2(e.points[0]) : ba->GetWorldCenter();
    e.relativeVelocity =
        toVec2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    s.events.push_back(e);
}

// Lowers the pair's count and queues an exit when the last touching piece parts: going from 2 to 1
// returns early, from 1 to 0 goes on. Destroying a touching fixture or body leads here too,
// outside the step as well.
void PhysicsSystem::Impl::contactEnded(b2Contact* contact) {
    Impl& s = *this;
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    const uint64_t key = pairKey(a->seq_, b->seq_);
    auto it = s.touching.find(key);
    if (it == s.touching.end() || --it->second > 0) return;
    s.touching.erase(it);
    ContactEvent e;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
    e.key = key;
    e.a = a;
    e.b = b;
    e.relativeVelocity = toVec2(contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                                contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    // buildShapes sets rebuilding only while it destroys the old fixtures. An exit caused by that
    // is held until the step shows whether the new ones touch.
    if (s.rebuilding && (a == s.rebuilding || b == s.rebuilding)) {
        s.suspended.push_back(e);
    } else {
        s.events.push_back(e);
    }
}

namespace {

// The behaviour in a component, by its type's offset found once per type: a cast for every
// component of every object told about every contact costs more than the reactions.
Behaviour* behaviourIn(Component* c) {
    static std::unordered_map<const std::type_info*, ptrdiff_t> offsets;
    static const std::type_info* lastType = nullptr;
    static ptrdiff_t lastOffset = -1;
    const std::type_info* type = &typeid(*c);
    if (type != lastType) {
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            auto* b = dynamic_cast<Behaviour*>(c);
            // The distance from the Component part to the Behaviour part is the same in every
            // object of one exact type, so one cast serves them all. -1 records a type without a
            // Behaviour, while 0 is a valid distance.
            const ptrdiff_t offset = b ? reinterpret_cast<char*>(b) - reinterpret_cast<char*>(c) : -1;
            it = offsets.emplace(type, offset).first;
        }
        lastType = type;
        lastOffset = it->second;
    }
    return lastOffset < 0 ? nullptr : reinterpret_cast<Behaviour*>(reinterpret_cast<char*>(c) + lastOffset);
}

// The body's object is checked too, since it may be another object than the collider's and be
// destroyed on its own.
bool leaving(const Collider2D& c) {
    if (c.gameObject().destroying()) return true;
    const Rigidbody2D* rb = c.attachedRigidbody();
    return rb && rb->gameObject().destroying();
}

}  // namespace

void PhysicsSystem::deliverContacts() {
    Impl& s = *impl_;
    if (s.events.empty()) return;
    // Reactions may add events (a destroyed body's contacts end): they go to the emptied list.
    std::vector<ContactEvent>& list = s.delivering;
    list.clear();
    // The swap keeps the memory of both lists for later steps. Events added by reactions wait for
    // the next call, so the list being walked does not change.
    list.swap(s.events);
    using Kind = ContactEvent::Kind;
    for (const ContactEvent& e : list) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider2D>& selfRef = side == 0 ? e.a : e.b;
            const Ref<Collider2D>& otherRef = side == 0 ? e.b : e.a;
            Collider2D* self = selfRef.get();
            if (!self) break;
            Ref<GameObject> targets[2] = {&self->gameObject(), nullptr};
            if (Rigidbody2D* rb = self->attachedRigidbody(); rb && &rb->gameObject() != targets[0].get()) {
                targets[1] = &rb->gameObject();
            }
            for (const Ref<GameObject>& target : targets) {
                // Any reaction may destroy, disable or remove what the next one would be told about.
                for (size_t i = 0;; ++i) {
                    GameObject* go = target.get();
                    Collider2D* me = selfRef.get();
                    Collider2D* other = otherRef.get();
                    if (!go || !me || !other || leaving(*me) || leaving(*other)) break;
                    // The index is checked against the current size each time, where an iterator
                    // would break if a reaction added or removed components.
                    if (go->destroying() || !go->activeInHierarchy() || i >= go->components().size()) break;
                    Behaviour* b = behaviourIn(go->components()[i].get());
                    if (!b) continue;
                    if (e.kind == Kind::TriggerEnter) {
                        b->OnTriggerEnter2D(*other);
                    } else if (e.kind == Kind::TriggerExit) {
                        b->OnTriggerExit2D(*other);
                    } else {
                        Collision2D col;
                        col.collider = other;
                        col.otherCollider = me;
                        col.rigidbody = other->attachedRigidbody();
                        col.otherRigidbody = me->attachedRigidbody();
                        // Each side is told the other's velocity relative to its own and a normal
                        // pointing towards itself. With normal (0, 1) and velocity (0, -3), a gets
                        // (0, -1) and (0, -3), while b gets (0, 1) and (0, 3).
                        const float sign = side == 0 ? 1.0f : -1.0f;  // Box2D's normal points from a to b
                        col.relativeVelocity = sign * e.relativeVelocity;
                        col.contactCount = e.pointCount;
                        for (int k = 0; k < e.pointCount; ++k)
                            col.contacts[size_t(k)] = {e.points[size_t(k)], -sign * e.normal};
                        if (e.kind == Kind::CollisionEnter) {
                            b->OnCollisionEnter2D(col);
                        } else {
                            b->OnCollisionExit2D(col);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace tv
