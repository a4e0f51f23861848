/*
 * Keeps the object tree consistent: parent and child links, effective activation, change stamps
 * and attached components move together. Structural changes stamp the object and its ancestors,
 * and activation flows down from parent to child, with the world told of each object whose
 * effective state flips. Trees are copied in two passes, cloneTree and then remapTree, joined by
 * the clone map. Messages are looked up by name in each component's type information.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

namespace tv {
namespace {

// Starts above the 0 that a new object carries, so the first markChanged on an object always
// stamps it.
std::atomic<uint64_t> changeEpoch{1};
std::atomic<uint64_t> reparents{0};

}  // namespace

uint64_t GameObject::beginChangeEpoch() {
    // fetch_add returns the value before the addition, so the 1 is added again to give the epoch
    // now in force.
    return changeEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t GameObject::reparentCount() {
    return reparents.load(std::memory_order_relaxed);
}

void GameObject::markChanged() {
    // An object stamped in this epoch has its ancestors stamped too (setParent keeps that true).
    const uint64_t now = changeEpoch.load(std::memory_order_relaxed);
    // Stops at the first object already stamped, so repeated changes deep in a tree cost one climb
    // per epoch.
    for (GameObject* g = this; g && g->subtreeChangedAt_ != now; g = g->parent_) g->subtreeChangedAt_ = now;
}

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept aside because the world needs both: the old one as an argument, the new
    // one on the object.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (world_) world_->tagChanged(*this, old);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kMaxLayers || layer == layer_) return;
    layer_ = layer;
    if (world_) {
        for (const auto& s : world_->systems()) s->layerChanged(*this);
    }
}

const std::string& GameObject::layerName() const {
    return ProjectSettings::layerName(layer_);
}

bool GameObject::setLayer(std::string_view layerName) {
    const int index = ProjectSettings::layerIndex(layerName);
    if (index < 0) return false;
    setLayer(index);
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    markChanged();
    // A root has no parent to hold it back, so it counts as having an active one.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend only on this effective state, so the walk ends where it stays the same.
    // Calling SetActive(true) under an inactive parent changes activeSelf_ alone, and the world
    // hears of it only once the parent becomes active.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (world_ && !destroying_) world_->activeChanged(*this, now);
    for (GameObject* c : children_) c->refreshActive(now);
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_) {
        if (g == &ancestor) return true;
    }
    return false;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    // Taking a descendant as parent would close a loop, and the upward walks in root, path and
    // isChildOf would never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // World values depend on the parent chain, so they are read before the links change.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // Stamps the old ancestors while parent_ still leads to them.
        parent_->markChanged();
    }
    parent_ = parent;
    reparents.fetch_add(1, std::memory_order_relaxed);
    if (parent_) {
        parent_->children_.push_back(this);
        // The new parent is stamped directly: if this object already carries the current epoch,
        // its own markChanged stops at once and would never reach the new ancestors.
        parent_->markChanged();
    }
    markChanged();
    transform_.touch();
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // The local scale is the world scale divided by the parent's, axis by axis: 6 under a
        // parent of 2 gives 3. Where the parent's axis is 0 the world value is used as it is,
        // which avoids a division by zero.
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        transform_.localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                  ps.z != 0 ? scale.z / ps.z : scale.z};
        // localScale_ was written directly, so the transform has to be touched again.
        transform_.touch();
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path gives this object, and empty parts are skipped, so "a//b/" means "a/b". Among
// children of the same name the first one not being destroyed is taken, with no return to the
// others if the rest of the path fails there.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* g = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const GameObject* c : g->children_) {
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        g = next;
    }
    return const_cast<GameObject*>(g);
}

std::string GameObject::path() const {
    std::vector<const std::string*> names;
    for (const GameObject* g = this; g; g = g->parent_) names.push_back(&g->name_);
    std::string p;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) p += '/';
        p += **it;
    }
    return p;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (c->typeInfo().isA(type)) return c.get();
    }
    return nullptr;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) throw std::logic_error("component type cannot be created: " + type.name);
    return attach(std::unique_ptr<Component>(type.create()));
}

// Takes ownership and links the owner before any callback can run. The reference stays valid when
// components_ grows, since only the owning pointers move. Without a world, the component is stored
// but not registered or woken.
Component& GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    markChanged();
    if (world_) {
        if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
            world_->registerBehaviour(*b);
            // A component added to a live active object wakes at once.
            if (activeInHierarchy_ && !destroying_ && b->awoken_ == false && woken_) {
                b->awoken_ = true;
                b->Awake();
                // Checked again because Awake may have disabled the behaviour or deactivated the
                // object.
                if (b->enabled_ && activeInHierarchy_) world_->enableBehaviour(*b);
            }
        }
    }
    return ref;
}

// The caller owns the result; the parent's child list holds only a plain pointer to it.
std::unique_ptr<GameObject> GameObject::createDetached(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(nullptr, std::move(name)));
    go->woken_ = true;
    if (parent) {
        go->parent_ = parent;
        parent->children_.push_back(go.get());
        go->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    go->markChanged();
    return go;
}

// Copies depth first, each object before its children. Copied references are not corrected here,
// because a field may refer to an object that is cloned later; remapTree must run once the whole
// tree is in the map.
GameObject& GameObject::cloneTree(const GameObject& src, GameObject* parent, CloneMap& map,
                                  const ObjectFactory& make) {
    GameObject& dst = make(src.name_, parent);
    dst.activeSelf_ = src.activeSelf_;
    // Written directly, so cloning does not report an activation change to the world.
    dst.activeInHierarchy_ = src.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    dst.layer_ = src.layer_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    dst.transform_.touch();
    dst.setTag(src.tag_);
    map.add(&src, &dst);
    for (const auto& c : src.components_) {
        const TypeInfo& type = c->typeInfo();
        // A type without a create function is left out of the copy and of the map.
        if (!type.create) continue;
        Component& copy = dst.attach(std::unique_ptr<Component>(type.create()));
        for (const FieldInfo& f : type.fields) f.copy(copy, *c);
        // The enabled flag is carried over on its own, without going through setEnabled. The cast
        // holds because the copy was created from the source's own type.
        if (auto* b = dynamic_cast<Behaviour*>(&copy))
            b->enabled_ = static_cast<const Behaviour&>(*c).enabled_;
        map.add(c.get(), &copy);
    }
    for (const GameObject* child : src.children_) {
        if (!child->destroying_) cloneTree(*child, &dst, map, make);
    }
    return dst;
}

// Expects the cloned root, not the source. Fields without a remap function stay as copied.
void GameObject::remapTree(GameObject& root, const CloneMap& map) {
    for (const auto& c : root.components_) {
        for (const FieldInfo& f : c->typeInfo().fields) {
            if (f.remap) f.remap(*c, map);
        }
    }
    for (GameObject* child : root.children_) remapTree(*child, map);
}

void GameObject::SendMessage(std::string_view op, const Value& arg) {
    // The name is checked only when no component took the message.
    if (deliverMessage(op, arg) == 0) checkMessageName(op);
}

void GameObject::BroadcastMessage(std::string_view op, const Value& arg) {
    if (broadcastMessage(op, arg) == 0) checkMessageName(op);
}

size_t GameObject::deliverMessage(std::string_view op, const Value& arg) {
    if (destroying_ || isAsset() || !activeInHierarchy_) return 0;
    size_t taken = 0;
    // Walk by index: an operation may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const OpInfo* info = c->typeInfo().findOp(op);
        if (!info) continue;
        // Counted before the argument is converted, so an argument of the wrong kind gets its own
        // warning and is not treated as an unknown name.
        ++taken;
        Value converted;
        if (!convertArg(arg, info->arg, converted)) {
            log::warn("core", "message '{}' to '{}' has argument {} of the wrong kind", op, name_,
                      describe(arg));
            continue;
        }
        info->call(*c, converted);
    }
    return taken;
}

size_t GameObject::broadcastMessage(std::string_view op, const Value& arg) {
    size_t taken = deliverMessage(op, arg);
    // Iterates over a copy because an operation may add or move children, which would invalidate a
    // walk over children_ itself.
    const std::vector<GameObject*> kids = children_;
    for (GameObject* c : kids) taken += c->broadcastMessage(op, arg);
    return taken;
}

}  // namespace tv
