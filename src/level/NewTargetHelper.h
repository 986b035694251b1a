#pragma once
#include <memory>
#include <string>

#include "frame/core/Singleton.h"

namespace engine {
class Prefab;
}

// The table of target models target_1 ... target_26 (index = target kind) and obstacle
// models block_1 ... block_14 (index = obstacle kind), under Mesh/Prefab/target/.
class NewTargetHelper : public Singleton<NewTargetHelper> {
public:
    static constexpr int kTargetCount = 26;
    static constexpr int kBlockCount = 14;
    static constexpr const char* kModelFolder = "Mesh/Prefab/target/";

    // Any kind outside 1..26 logs "ERROR targetID:{0}" and gives target_1. Null only when
    // the model file itself is missing (the loader logs it).
    std::shared_ptr<const engine::Prefab> getTargetByIdx(int i);
    // Null for a kind outside 1..14 or without a model.
    std::shared_ptr<const engine::Prefab> getBlockByIdx(int i);

    static std::string targetModelPath(int i);
    static std::string blockModelPath(int i);
};
