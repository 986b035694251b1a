#pragma once
#include <array>

#include "engine/render/Picture.h"

namespace gunart {

// Small picture size; the big one is 2.2 times larger.
constexpr int kSmallW = 104;
constexpr int kSmallH = 68;
constexpr float kBigScale = 2.2f;

engine::Picture paint(int level, bool big);
// (muzzle-flash height share, spare, pivot x, pivot y) in big-picture pixels from the top-left.
std::array<float, 4> imageHead(int level);

}  // namespace gunart
