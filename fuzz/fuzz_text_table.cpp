// Json/text, the localised texts: loaded, then looked up and filled in as the pages do.
#include <string>

#include "FuzzSupport.h"
#include "frame/text/GameText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (fuzzsupport::quietStart(), true);
    (void)started;
    GameText& texts = GameText::_Instance();
    texts.loadFromText(std::string(fuzzsupport::asText(data, size)));
    for (const char* key : {"txt_today_no_ad", "LV.{0}", "", "x"}) {
        std::string t = texts.getTextInline(key);
        if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, "120.0k");
    }
    return 0;
}
