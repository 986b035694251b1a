#pragma once
#include <memory>

namespace engine {
class KeyValueStore;
}

// The key-value store that holds the player's progress, shared by the player record
// and the on-device rules. The app attaches its store at start; without one, a store
// in the user's data folder is opened on first use.
class PlayerStore {
  public:
    // nullptr detaches (the next get() opens the fallback store).
    static void attach(engine::KeyValueStore* store);
    static engine::KeyValueStore& get();
    static bool attached();
    // Changes with every attach, so holders can tell that the store was replaced.
    static int generation();
};
