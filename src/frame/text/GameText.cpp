/*
 * Turns a JSON object of languages, each an object of key and text, into nested maps and answers
 * lookups for the current language. Texts found once are copied into a second map that is searched
 * first. Loading clears both maps, so no text of an earlier table survives.
 */
#include "frame/text/GameText.h"

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"

GameText::GameText() { InitTextData(); }

void GameText::InitTextData() { loadFromText(ResourceManager::_Instance().LoadJson(UIDefine::JsonPath + "text")); }

void GameText::loadFromText(const std::string& json) {
    LanDic.clear();
    mCurrentLanData.clear();
    auto doc = engine::Json::parse(json);
    if (!doc || !doc->is_object()) {
        engine::Log::error("text table is not a JSON object");
        // Both maps are already empty here, so after a failed load every lookup misses.
        return;
    }
    for (auto& [lang, set] : doc->items()) {
        // The language is entered before its value is checked, so one with a malformed value still
        // counts in languageCount.
        auto& texts = LanDic[lang];
        if (!set.is_object()) continue;
        for (auto& [key, text] : set.items())
            if (text.is_string()) texts[key] = text.get<std::string>();
    }
}

std::string GameText::getTextInline(const std::string& name) {
    if (auto it = mCurrentLanData.find(name); it != mCurrentLanData.end()) return it->second;
    if (auto lang = LanDic.find(mCurrentLan); lang != LanDic.end()) {
        if (auto it = lang->second.find(name); it != lang->second.end()) {
            mCurrentLanData.emplace(name, it->second);
            return it->second;
        }
    }
    engine::Log::warn("!!Invalid string index:" + name);
    return "";
}

std::string GameText::format(std::string text, std::initializer_list<std::string> args) {
    size_t i = 0;
    for (const std::string& arg : args) {
        // The index advances even when a slot is absent. With "3" and "10", "{0} of {1}" becomes
        // "3 of 10".
        const std::string slot = "{" + std::to_string(i++) + "}";
        if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), arg);
    }
    return text;
}
