// The body of the remote configuration answer, as a server (or anyone between) may send it.
// A bad body changes nothing; a good one changes only known constants.
#include "FuzzSupport.h"
#include "config/NewShootDefines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (fuzzsupport::quietStart(), true);
    (void)started;
    NewShootDefines::reset();
    NewShootDefines::parseFromServer(fuzzsupport::asText(data, size));
    return 0;
}
