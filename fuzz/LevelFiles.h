#pragma once
// The packaged level files, read once, for targets that replace one of them by the input.
#include <optional>
#include <string>

#include "engine/platform/Json.h"
#include "frame/core/ResourceManager.h"

namespace fuzzsupport {

struct LevelFiles {
    engine::Json::Ordered level, boss, levels;
    LevelFiles() {
        auto read = [](const char* name) {
            auto doc = engine::Json::parse(ResourceManager::_Instance().LoadJson(std::string("Json/") + name));
            return doc ? *doc : engine::Json::Ordered();
        };
        level = read("newLevelConfig");
        boss = read("levelBossConfig");
        levels = read("levels");
    }
};

}  // namespace fuzzsupport
