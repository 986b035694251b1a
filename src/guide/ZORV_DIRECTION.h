#pragma once

// A side or a way to point, for the tutorial's text panel and bubble.
enum class ZORV_DIRECTION : int { LEFT = 0, DOWN = 1, UP = 2, RIGHT = 3 };
