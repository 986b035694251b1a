#pragma once

// Carrier kinds.
enum class NewCarrier : int {
    NULL_CARRIER = 0, TABLE = 1, WIRE = 2, FIRST_FLOOR = 3, SECOND_FLOOR = 4, MAIN_FLOOR = 5,
    CROSS = 6, FIRST_ROOF = 7, SECOND_ROOF = 8, ROOF = 9, LIFTER = 10, GLOBAL = 11,
};

// Obstacle kinds; 2-4 are the X targets (must not be hit).
enum class NewBlock : int {
    NULL_BLOCK = 0, LAMP = 1, X_Target = 2, X_Target1 = 3, X_Target2 = 4, pasto_no = 5, pasto_no1 = 6,
    pasto_no2 = 7, drum = 8, white_target = 9, white_target1 = 10, white_target2 = 11, black_target = 12,
    black_target1 = 13, black_target2 = 14,
};

// Obstacle hit types.
enum class NewBlockType : int { CANT_HIT = 1, HIT_FAIL = 2, FLASH = 3, SMOKE = 4, CANT_HIT_NO_TIP = 5 };

// Movement kinds of a carrier.
enum class NewEmotion : int {
    ACTION_NULL = 0, ACTION_1 = 1, ACTION_2 = 2, ACTION_3 = 3, ACTION_4 = 4,
    ACTION_5 = 5, ACTION_6 = 6, ACTION_7 = 7, ACTION_8 = 8,
};

// How a carrier shows up.
enum class NewApearWay : int { APPEAR_NULL = 0, APPEAR_1 = 1, APPEAR_2 = 2, APPEAR_3 = 3 };

// How a group of carriers is refilled with targets.
enum class GroupAction : int { NORMAL = 1, SEQUENCE_1 = 2, SEQUENCE_2 = 3, SEQUENCE_3 = 4 };
