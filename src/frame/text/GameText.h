#pragma once
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "frame/core/Singleton.h"

// The player-facing texts, by key, from Json/text ({"EN": {key: text}}).
class GameText : public Singleton<GameText> {
public:
    GameText();

    // Nothing: reading the singleton has loaded the table.
    void Init() {}
    void InitTextData();

    static std::string getText(const std::string& name) { return _Instance().getTextInline(name); }
    // "" and a log line for a key the current language lacks (logged on every ask).
    std::string getTextInline(const std::string& name);
    bool isEn() const { return mCurrentLan == "EN"; }

    // The text with its first "{0}" replaced by args[0], its first "{1}" by args[1], and
    // so on; a placeholder the text lacks is skipped.
    static std::string format(std::string text, std::initializer_list<std::string> args);
    // The same on the text of a key.
    static std::string formatKey(const std::string& key, std::initializer_list<std::string> args) {
        return format(getText(key), args);
    }

    // Loads a table from JSON text instead of the package (tests, tools).
    void loadFromText(const std::string& json);
    int languageCount() const { return static_cast<int>(LanDic.size()); }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> LanDic;
    std::string mCurrentLan = "EN";
    std::unordered_map<std::string, std::string> mCurrentLanData;
};
