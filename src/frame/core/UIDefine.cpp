/*
 * Builds the sprite folder path from the data folder on each call.
 */
#include "frame/core/UIDefine.h"

#include "engine/platform/Paths.h"

std::string UIDefine::SpritePath() { return engine::Paths::dataDir() + "/SpriteSheet/Sprites/MainBg/"; }
