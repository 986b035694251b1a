/*
 * Turns a kind number into a model path and loads that prefab; the two lookups differ in how they
 * treat a number out of range.
 */
#include "level/NewTargetHelper.h"

#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"

std::string NewTargetHelper::targetModelPath(int i) { return std::string(kModelFolder) + "target_" + std::to_string(i); }

std::string NewTargetHelper::blockModelPath(int i) { return std::string(kModelFolder) + "block_" + std::to_string(i); }

std::shared_ptr<const engine::Prefab> NewTargetHelper::getTargetByIdx(int i) {
    if (i < 1 || i > kTargetCount) {
        engine::Log::error("ERROR targetID:" + std::to_string(i));
        i = 1;
    }
    return engine::Prefab::Load(targetModelPath(i));
}

std::shared_ptr<const engine::Prefab> NewTargetHelper::getBlockByIdx(int i) {
    // Rejected before any load and without a log line, unlike a bad target kind.
    if (i < 1 || i > kBlockCount) return nullptr;
    return engine::Prefab::Load(blockModelPath(i));
}
