#pragma once
#include <cstdint>

#include "engine/core/Component.h"

enum class GameState { None = 0, Begin = 1, Stop = 2, Over = 3 };

// The scene's game-state holder; the first one that comes up is the instance.
class GameManager : public engine::Component {
    ZORV_COMPONENT(GameManager)
public:
    ~GameManager() override;
    static GameManager* _Instance() { return instance_; }

    void Awake() override;

    GameState gameState = GameState::None;
    int32_t level = 1;

private:
    static inline GameManager* instance_ = nullptr;
};
