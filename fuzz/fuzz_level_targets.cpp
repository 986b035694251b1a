// Json/levels, the timed levels' targets: read by the game and checked by the validator.
#include "FuzzSupport.h"
#include "LevelFiles.h"
#include "config/ContentValidator.h"
#include "config/GameConfigMnger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (fuzzsupport::quietStart(), true);
    static const fuzzsupport::LevelFiles files;
    (void)started;
    const std::string_view text = fuzzsupport::asText(data, size);
    GameConfigMnger::loadLevelTargetsFrom(text);
    if (auto doc = engine::Json::parse(text)) ContentValidator().validate(files.level, files.boss, *doc);
    return 0;
}
