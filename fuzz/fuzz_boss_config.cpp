// Json/levelBossConfig as a content author may get it wrong (see fuzz_level_config).
#include "FuzzSupport.h"
#include "LevelFiles.h"
#include "config/ContentValidator.h"
#include "config/NewShootDefines.h"

// Puts the input in place of the boss document, beside the packaged level files, and passes it to
// the game's reader and then the validator; text that does not parse stops early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (fuzzsupport::quietStart(), true);
    // Initialised after started, because the files can be found only once quietStart has set the
    // asset folder.
    static const fuzzsupport::LevelFiles files;
    (void)started;
    auto doc = engine::Json::parse(fuzzsupport::asText(data, size));
    if (!doc) return 0;
    NewShootDefines::reset();
    // The reader gets objects only, while the validator below also sees arrays and bare values.
    if (doc->is_object()) NewShootDefines::initFromDocuments(files.level, *doc);
    ContentValidator().validate(files.level, *doc, files.levels);
    return 0;
}
