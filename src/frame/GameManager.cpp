/*
 * Publishes the first awakened component as the instance until its destruction.
 */
#include "frame/GameManager.h"

GameManager::~GameManager() {
    if (instance_ == this) instance_ = nullptr;
}

void GameManager::Awake() {
    if (!instance_) instance_ = this;
}
