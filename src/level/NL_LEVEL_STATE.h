#pragma once

// States of the shooting level. REVIVE_SHOOTING and ROUND_OVER are never stored:
// setting them performs their transition and leaves the level SHOOTING.
enum class NL_LEVEL_STATE : int {
    INIT = 0,
    SHOOTING = 1,
    REVIVE = 2,           // the countdown ran out; a revive is offered
    REVIVE_SHOOTING = 3,
    ROUND_OVER = 4,
    OVER = 5,
    X_REVIVE = 6,         // a must-not-hit obstacle was hit; a revive is offered
};
