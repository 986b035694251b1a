#pragma once

// What the tutorial's finger does: tap in place, or drag from one point to another.
enum class FINGER_EMOTION : int { TOUCH = 0, MOVE = 1 };
