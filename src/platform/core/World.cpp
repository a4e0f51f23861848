#include "platform/core/World.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace tv {
namespace {

World* g_current = nullptr;

bool bySerial(const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); }

void collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (GameObject* c : go.children()) collectSubtree(*c, out);
}

}  // namespace

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    for (GameObject* r : roots()) destroyNow(*r);
    flushDestroyed();
    objects_.clear();
    for (auto& s : sequences_) {
        if (s->root) s->root.destroy();
    }
    sequences_.clear();
    systems_.clear();
    g_current = previous_;
}

World& World::current() {
    TV_ASSERT(g_current, "no world");
    return *g_current;
}

World* World::currentOrNull() { return g_current; }

GameObject& World::newObject(std::string name, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject& go = *objects_.back();
    go.serial_ = nextSerial_++;
    if (parent) {
        go.parent_ = parent;
        parent->children_.push_back(&go);
        go.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return go;
}

GameObject& World::CreateGameObject(std::string name, GameObject* parent) {
    GameObject& go = newObject(std::move(name), parent);
    go.woken_ = true;
    return go;
}

GameObject& World::cloneTree(const GameObject& src, GameObject* parent, CloneMap& map) {
    return GameObject::cloneTree(src, parent, map,
                                 [this](std::string name, GameObject* p) -> GameObject& { return newObject(std::move(name), p); });
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    GameObject& copy = cloneTree(original, parent, map);
    if (!parent && original.parent_) {
        copy.transform_.setPosition(original.transform_.position());
        copy.transform_.setRotation(original.transform_.rotation());
        copy.transform_.localScale_ = original.transform_.lossyScale();
    }
    copy.name_ += "(Clone)";
    GameObject::remapTree(copy, map);
    wake(copy);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    CloneMap map;
    GameObject& copy = cloneTree(original, parent, map);
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    copy.name_ += "(Clone)";
    GameObject::remapTree(copy, map);
    wake(copy);
    return copy;
}

std::vector<GameObject*> World::instantiateAll(const std::vector<GameObject*>& originals) {
    CloneMap map;
    std::vector<GameObject*> copies;
    for (const GameObject* o : originals) copies.push_back(&cloneTree(*o, nullptr, map));
    for (GameObject* c : copies) GameObject::remapTree(*c, map);
    for (GameObject* c : copies) wake(*c);
    return copies;
}

void World::wake(GameObject& go) {
    go.woken_ = true;
    if (go.activeInHierarchy_ && !go.destroying_) {
        for (size_t i = 0; i < go.components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
            if (!b || b->awoken_) continue;
            b->awoken_ = true;
            b->Awake();
            if (b->enabled_ && go.activeInHierarchy_ && !go.destroying_) enableBehaviour(*b);
        }
    }
    const std::vector<GameObject*> kids = go.children_;
    for (GameObject* c : kids) wake(*c);
}

void World::registerBehaviour(Behaviour& b) {
    b.slot_ = uint32_t(behaviours_.size());
    behaviours_.push_back(&b);
}

void World::enableBehaviour(Behaviour& b) {
    if (b.enabledCalled_) return;
    b.enabledCalled_ = true;
    b.OnEnable();
    if (!b.started_) startQueue_.emplace_back(&b);
}

void World::disableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    b.OnDisable();
}

void World::activeChanged(GameObject& go, bool nowActive) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b) continue;
        if (nowActive) {
            if (!go.woken_) continue;
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
            }
            if (b->enabled_ && go.activeInHierarchy_) enableBehaviour(*b);
        } else {
            stopSequences(*b);
            disableBehaviour(*b);
        }
    }
    for (const auto& s : systems_) s->activeChanged(go);
}

void World::tagChanged(GameObject& go, const std::string& oldTag) {
    if (go.inTagIndex_) {
        auto it = tags_.find(oldTag);
        if (it != tags_.end()) {
            auto& v = it->second;
            auto pos = std::lower_bound(v.begin(), v.end(), &go, bySerial);
            if (pos != v.end() && *pos == &go) v.erase(pos);
        }
        go.inTagIndex_ = false;
    }
    if (go.tag_.empty() || go.tag_ == "Untagged" || go.dead_) return;
    auto& v = tags_[go.tag_];
    if (v.empty() || v.back()->serial_ < go.serial_) {
        v.push_back(&go);
    } else {
        v.insert(std::lower_bound(v.begin(), v.end(), &go, bySerial), &go);
    }
    go.inTagIndex_ = true;
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->world_ != this || go->destroying_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(go), clock_.time + delay});
        return;
    }
    std::vector<GameObject*> tree;
    collectSubtree(*go, tree);
    for (GameObject* g : tree) g->destroying_ = true;
    destroyQueue_.emplace_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->gameObject().world_ != this) return;
    componentQueue_.emplace_back(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->setEnabled(false);
}

void World::destroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        stopSequences(*b);
        cancelInvokes(*b, {}, true);
        disableBehaviour(*b);
        if (b->awoken_) b->OnDestroy();
        if (b->slot_ < behaviours_.size()) behaviours_[b->slot_] = nullptr;
        anyDestroyed_ = true;
    }
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
}

void World::DontDestroyOnLoad(GameObject& go) { go.root()->persistent_ = true; }

void World::destroyNow(GameObject& go) {
    if (go.dead_) return;
    std::vector<GameObject*> tree;
    collectSubtree(go, tree);
    for (GameObject* g : tree) g->destroying_ = true;
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b) continue;
            stopSequences(*b);
            cancelInvokes(*b, {}, true);
            disableBehaviour(*b);
            if (b->awoken_) b->OnDestroy();
        }
        for (const auto& s : systems_) s->objectDestroyed(*g);
    }
    if (go.parent_) {
        auto& siblings = go.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &go), siblings.end());
        go.parent_ = nullptr;
    }
    for (GameObject* g : tree) {
        const std::string tag = g->tag_;
        g->dead_ = true;
        tagChanged(*g, tag);
        for (const auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->slot_ < behaviours_.size()) {
                behaviours_[b->slot_] = nullptr;
            }
        }
    }
    anyDestroyed_ = true;
}

void World::flushDestroyed() {
    if (!delayedDestroys_.empty()) {
        const double now = clock_.time;
        std::vector<DelayedDestroy> due;
        auto split = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                           [now](const DelayedDestroy& d) { return d.due > now; });
        due.assign(split, delayedDestroys_.end());
        delayedDestroys_.erase(split, delayedDestroys_.end());
        for (auto& d : due) Destroy(d.target.get());
    }
    while (!componentQueue_.empty()) {
        std::vector<Ref<Component>> queue = std::move(componentQueue_);
        componentQueue_.clear();
        for (auto& r : queue) {
            if (Component* c = r.get(); c && !c->gameObject().dead_) destroyComponentNow(*c);
        }
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue) {
            if (GameObject* g = r.get()) destroyNow(*g);
        }
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->dead_; });
    std::erase(behaviours_, nullptr);
    for (uint32_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (const auto& go : objects_) {
            if (go->parent_ || go->destroying_ || go->name_ != rootName) continue;
            GameObject* found = go->find(rest);
            if (found && found->activeInHierarchy_) return found;
        }
        return nullptr;
    }
    for (const auto& go : objects_) {
        if (!go->destroying_ && go->activeInHierarchy_ && go->name_ == nameOrPath) return go.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag, bool includeInactive) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (GameObject* go : it->second) {
        if (!go->destroying_ && (includeInactive || go->activeInHierarchy_)) return go;
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    out.reserve(it->second.size());
    for (GameObject* go : it->second) {
        if (!go->destroying_ && (includeInactive || go->activeInHierarchy_)) out.push_back(go);
    }
    return out;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_) {
        if (!go->parent_ && !go->dead_) out.push_back(go.get());
    }
    return out;
}

void World::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Behaviour>> queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Behaviour* b = r.get();
            if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void World::runFixedSteps() {
    const float dt = clock_.fixedDeltaTime;
    // Catch fixed time up with game time; the epsilon keeps 0.02 + 0.02 from missing 0.04.
    while (clock_.fixedTime + dt <= clock_.time + 1e-7) {
        clock_.inFixedStep = true;
        runStarts();
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->enabled_ && b->owner_->activeInHierarchy_ && !b->owner_->destroying_) {
                b->FixedUpdate();
            }
        }
        for (const auto& s : systems_) s->fixedStep(*this, dt);
        clock_.fixedTime += dt;
        clock_.inFixedStep = false;
    }
}

void World::addInvoke(Behaviour& b, std::string_view op, float delay, float rate) {
    if (!b.typeInfo().findOp(op)) {
        log::warn("core", "cannot schedule '{}': {} has no such operation", op, b.typeInfo().name);
        return;
    }
    invokes_.push_back({Ref<Behaviour>(&b), std::string(op), clock_.time + std::max(0.0f, delay), rate,
                        invokeOrder_++});
}

void World::cancelInvokes(const Behaviour& b, std::string_view op, bool all) {
    for (auto& e : invokes_) {
        if (e.target.get() == &b && (all || e.op == op)) e.target.reset();
    }
}

bool World::isInvoking(const Behaviour& b, std::string_view op, bool any) const {
    for (const auto& e : invokes_) {
        if (e.target.get() == &b && (any || e.op == op)) return true;
    }
    return false;
}

void World::runInvokes() {
    const double now = clock_.time;
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].target && invokes_[i].due <= now) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        const auto &x = invokes_[a], &y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (size_t i : due) {
        Behaviour* b = invokes_[i].target.get();
        if (!b) continue;  // cancelled by an earlier step this frame
        const std::string op = invokes_[i].op;
        if (invokes_[i].rate > 0) {
            invokes_[i].due += invokes_[i].rate;
            if (invokes_[i].due <= now) invokes_[i].due = now + invokes_[i].rate;  // no bursts after a stall
        } else if (invokes_[i].rate == 0) {
            invokes_[i].due = now + 1e-6;  // a zero rate repeats once a frame
        } else {
            invokes_[i].target.reset();
        }
        if (b->gameObject().destroying_) continue;
        if (const OpInfo* info = b->typeInfo().findOp(op)) info->call(*b, {});
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.target; });
}

uint64_t World::startSequence(Behaviour& b, Task task) {
    Task::Handle h = task.release();
    if (!h) return 0;
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextSequence_++;
    rec->owner = &b;
    rec->root = h;
    rec->current = h;
    h.promise().record = rec.get();
    SequenceRecord* r = rec.get();
    sequences_.push_back(std::move(rec));
    resume(*r);
    return r->id;
}

void World::resume(SequenceRecord& r) {
    r.running = true;
    r.wait.kind = WaitKind::None;
    r.current.resume();
    r.running = false;
    if ((r.done || r.stopped) && r.root) {
        r.root.destroy();
        r.root = {};
        r.done = true;
    }
}

void World::stopSequence(uint64_t id) {
    for (auto& r : sequences_) {
        if (r->id != id || r->done) continue;
        r->stopped = true;
        if (!r->running && r->root) {
            r->root.destroy();
            r->root = {};
            r->done = true;
        }
    }
}

void World::stopSequences(const Behaviour& b) {
    for (auto& r : sequences_) {
        if (r->done || r->owner.get() != &b) continue;
        r->stopped = true;
        if (!r->running && r->root) {
            r->root.destroy();
            r->root = {};
            r->done = true;
        }
    }
}

size_t World::sequenceCount() const {
    return size_t(std::count_if(sequences_.begin(), sequences_.end(), [](const auto& r) { return !r->done; }));
}

void World::runSequences(bool endOfFrame) {
    const uint64_t frame = clock_.frameCount;
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceRecord& r = *sequences_[i];
        if (r.done || r.running) continue;
        Behaviour* owner = r.owner.get();
        if (!owner || owner->gameObject().destroying_) {
            if (r.root) r.root.destroy();
            r.root = {};
            r.done = true;
            continue;
        }
        bool ready = false;
        const WaitState& w = r.wait;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.frame < frame) {
            switch (w.kind) {
                case WaitKind::Seconds: ready = clock_.time >= w.until; break;
                case WaitKind::RealSeconds: ready = clock_.unscaledTime >= w.until; break;
                case WaitKind::Frame: ready = true; break;
                case WaitKind::While: ready = !w.condition || !w.condition(); break;
                case WaitKind::None: ready = true; break;
                case WaitKind::EndOfFrame: break;
            }
        }
        if (ready) resume(r);
    }
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceRecord>& r) { return r->done && !r->running; });
}

bool World::LoadScene(std::string_view name) {
    if (!sceneLoader_ || !sceneLoader_->exists(name)) {
        log::error("core", "scene '{}' not found", name);
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    if (!sceneLoader_ || !sceneLoader_->exists(name)) {
        log::error("core", "scene '{}' not found", name);
        return nullptr;
    }
    pendingAsync_ = std::make_shared<AsyncOperation>();
    asyncScene_ = std::string(name);
    asyncFrames_ = 0;
    return pendingAsync_;
}

bool World::loadSceneNow(std::string_view name) {
    if (!sceneLoader_) return false;
    for (GameObject* r : roots()) {
        if (!r->persistent_) destroyNow(*r);
    }
    flushDestroyed();
    activeScene_ = std::string(name);
    return sceneLoader_->load(*this, name);
}

void World::changeScene() {
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(name);
        return;
    }
    if (!pendingAsync_) return;
    ++asyncFrames_;
    pendingAsync_->progress = std::min(0.9f, 0.45f * float(asyncFrames_));
    if (asyncFrames_ >= 2 && pendingAsync_->allowSceneActivation) {
        auto op = std::move(pendingAsync_);
        pendingAsync_.reset();
        loadSceneNow(asyncScene_);
        op->progress = 1;
        op->isDone = true;
    }
}

void World::step(float realDelta) {
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = realDelta;
    c.unscaledTime += realDelta;
    c.deltaTime = std::min(realDelta, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    runFixedSteps();
    for (const auto& s : systems_) s->beforeUpdate(*this);
    runStarts();
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->owner_->activeInHierarchy_ && !b->owner_->destroying_) b->Update();
    }
    runInvokes();
    runSequences(false);
    const size_t m = behaviours_.size();
    for (size_t i = 0; i < m; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->owner_->activeInHierarchy_ && !b->owner_->destroying_) {
            b->LateUpdate();
        }
    }
    flushDestroyed();
    changeScene();
    for (const auto& s : systems_) s->draw(*this);
    runSequences(true);
    for (const auto& s : systems_) s->endFrame(*this);
}

}  // namespace tv
