#pragma once

// What a reward pop-up shows in its single line.
enum class ITEMType { ITEM_GOLD = 0, ITEM_GEM = 1 };
