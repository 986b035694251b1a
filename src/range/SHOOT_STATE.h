#pragma once

// States of one visit to the shooting range.
enum class SHOOT_STATE : int { INIT = 0, SHOOTING = 1, GEM_BONUS = 2, OVER = 3 };
