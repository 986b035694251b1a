/*
 * Supplies the default answers of ConfigContext: prices and ratios from the static tables, text
 * and sounds from their managers, stored strings from the attached store or from memory. Callers
 * go through get(), which returns the installed context, or else a default one built on first use.
 */
#include "config/ConfigContext.h"

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "engine/platform/KeyValueStore.h"
#include "frame/text/GameText.h"
#include "frame/sound/MediaManager.h"

namespace {
ConfigContext& defaultContext() {
    static ConfigContext ctx;
    return ctx;
}
ConfigContext* g_current = nullptr;
}  // namespace

ConfigContext& ConfigContext::get() { return g_current ? *g_current : defaultContext(); }

// The context is not owned, so it must stay alive until another one or nullptr is installed.
void ConfigContext::install(ConfigContext* ctx) { g_current = ctx; }

engine::BigInteger ConfigContext::getPreferenceNowPrice(int gunType, int) const {
    // Without a player record nothing has been bought: the base price.
    auto it = NewShootDefines::gunPriceConfig.find(gunType);
    // An unknown gun costs 0, as does a price that does not parse.
    if (it == NewShootDefines::gunPriceConfig.end()) return 0;
    return engine::BigInteger::parse(it->second).value_or(engine::BigInteger(0));
}

int ConfigContext::getFoodGemPrice(int foodType, int) const {
    // Food types count from 1 and the table from 0, so type 1 reads element 0.
    if (foodType < 1 || foodType > GameConfigMnger::maxFood) return 0;
    return GameConfigMnger::foodGemPrice[size_t(foodType - 1)];
}

float ConfigContext::getNowShootRewardRatio() const { return GameConfigMnger::shootRewardConfig[0][1]; }

std::string ConfigContext::getText(const std::string& key) const { return GameText::getText(key); }

void ConfigContext::playSound(int soundType, bool loop) { MediaManager::PlaySound(RES_SOUND_TYPE(soundType), loop); }

void ConfigContext::stopSound(int soundType) { MediaManager::stopSound(RES_SOUND_TYPE(soundType)); }

std::string ConfigContext::getString(const std::string& key, const std::string& def) const {
    // With a store attached, the pairs in memory are not consulted.
    if (store_) return store_->getString(key, def);
    for (auto& [k, v] : strings_)
        if (k == key) return v;
    return def;
}

void ConfigContext::setString(const std::string& key, const std::string& value) {
    if (store_) {
        store_->setString(key, value);
        return;
    }
    // Replacing in place keeps one entry per key.
    for (auto& [k, v] : strings_)
        if (k == key) {
            v = value;
            return;
        }
    strings_.emplace_back(key, value);
}
