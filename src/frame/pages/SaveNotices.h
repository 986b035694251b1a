#pragma once
#include <string>

#include "engine/platform/KeyValueStore.h"

// Tells the player about the save in their own words, one notice at a time, each once:
// a backup restored (made when, and where the damaged save was kept), a new game because
// no backup was readable, progress that cannot be saved now, another copy of the game
// holding the save. The words are text keys of the localised text.
class SaveNotices {
public:
    // Shows the next waiting notice as a long toast when the last one has had its time.
    void update(engine::KeyValueStore& store, float dt);

    // The player's words for one notice.
    static std::string wording(const engine::KeyValueStore::Notice& notice);

private:
    float quietFor_ = 0;
};
