#pragma once

// Where a page goes when opened: its layer, and whether it pops in with a mask.
enum class UIType { None = 0, Fixed = 1, Normal = 2, Pop = 3, PopTop = 4 };
