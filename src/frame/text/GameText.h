#pragma once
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

    // Loads a table from JSON text instead of the package (tests, tools).
    void loadFromText(const std::string& json);
    int languageCount() const { return static_cast<int>(LanDic.size()); }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> LanDic;
    std::string mCurrentLan = "EN";
    std::unordered_map<std::string, std::string> mCurrentLanData;
};
