/*
 * Holds the one installed tap and the request counter for the process; installing a tap, or null,
 * starts the numbering again at 1.
 */
#include "engine/platform/HttpTap.h"

namespace engine {

namespace {
struct TapState {
    HttpTap* tap = nullptr;
    uint64_t lastId = 0;
};
TapState& state() {
    static TapState s;
    return s;
}
}  // namespace

HttpTap* HttpTap::current() { return state().tap; }

void HttpTap::install(HttpTap* tap) {
    state().tap = tap;
    state().lastId = 0;
}

uint64_t HttpTap::nextId() { return ++state().lastId; }

}  // namespace engine
