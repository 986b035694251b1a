/*
 * Publishes the first awakened game manager; destroying a later duplicate changes nothing.
 */
#include "frame/core/GameManager.h"

#include "engine/core/ComponentRegistry.h"

ZORV_REGISTER_COMPONENT(GameManager)

GameManager::~GameManager() {
    if (instance_ == this) instance_ = nullptr;
}

void GameManager::Awake() {
    if (!instance_) instance_ = this;
}
