// The world's own life and the current world.
#include "platform/core/World.h"

#include "platform/core/Assert.h"

namespace tv {
namespace {

World* g_current = nullptr;

}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
}

// Objects go first, then sequences, then systems. This world stays current until the last line, so
// code run by the teardown that asks for World::current still gets this one.
World::~World() {
    for (GameObject* r : roots()) destroyNow(*r);
    flushDestroyed();
    objects_.clear();
    for (auto& s : sequences_) release(*s);
    sequences_.clear();
    systems_.clear();
    g_current = previous_;
}

World& World::current() {
    TV_ASSERT(g_current, "no world");
    return *g_current;
}

World* World::currentOrNull() {
    return g_current;
}

}  // namespace tv
