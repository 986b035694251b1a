// A save folder as someone may have edited it: each input line is "key<TAB>value",
// stored as text, or as an integer when the value starts with '#'. The player record
// then loads from it, as at start. Bad values must fall back to defaults, never crash.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzSupport.h"
#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/math/BigInteger.h"
#include "engine/platform/KeyValueStore.h"
#include "player/PlayerDataModel.h"
#include "player/StoredValueReader.h"

namespace {

struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<engine::KeyValueStore> store;
    Fixture() {
        fuzzsupport::quietStart();
        NewShootDefines::initConfigs();
        TableManager::_Instance().Init();
        dir = std::filesystem::temp_directory_path() / ("zorv-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::KeyValueStore>(dir.string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("zorv-fuzz-store-" + std::to_string(::getpid())),
                                        ec);
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    const std::string_view text = fuzzsupport::asText(data, size);

    // The stored forms' own parsers, on the whole input.
    StoredValueReader::parseIntArray(text, -1000, 1000);
    StoredValueReader::isDateText(text);
    engine::BigInteger::parse(text);

    std::vector<std::string> keys;
    size_t pos = 0;
    while (pos < text.size() && keys.size() < 64) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) continue;
        std::string key(line.substr(0, tab));
        std::string_view value = line.substr(tab + 1);
        if (!value.empty() && value[0] == '#') {
            f.store->setInt(key, std::strtoll(std::string(value.substr(1)).c_str(), nullptr, 10));
        } else {
            f.store->setString(key, value);
        }
        keys.push_back(std::move(key));
    }

    // What the main screen asks of a freshly loaded record.
    PlayerDataModel record(*f.store);
    record.refreshMoneySpeed();
    record.refreshCurrentBuyLevel();
    record.getAllFortune();
    for (int gun = 1; gun <= 70; gun += 7) {
        record.getPreferenceNowPrice(gun);
        record.getFoodGemPrice(gun);
    }
    record.GetNextGemLevelData();
    record.getNowShootRewardRatio();

    for (const auto& k : keys) f.store->remove(k);
    return 0;
}
