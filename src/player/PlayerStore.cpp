/*
 * Hands out the attached store or, without one, a fallback built in the data folder on first need
 * and reused after later detaches. Only a pointer to an attached store is kept, so that store must
 * outlive its use here.
 */
#include "player/PlayerStore.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace {
engine::KeyValueStore* g_attached = nullptr;
int g_generation = 0;
std::unique_ptr<engine::KeyValueStore>& fallback() {
    static std::unique_ptr<engine::KeyValueStore> store;
    return store;
}
}  // namespace

void PlayerStore::attach(engine::KeyValueStore* store) {
    g_attached = store;
    // Detaching, or attaching the same store again, counts as a change too.
    ++g_generation;
}

int PlayerStore::generation() {
    return g_generation;
}

bool PlayerStore::attached() {
    return g_attached != nullptr;
}

engine::KeyValueStore& PlayerStore::get() {
    if (g_attached) return *g_attached;
    auto& own = fallback();
    if (!own) {
        engine::Log::warn("PlayerStore: no store attached, opening one in " + engine::Paths::dataDir());
        own = std::make_unique<engine::KeyValueStore>(engine::Paths::dataDir());
    }
    return *own;
}
