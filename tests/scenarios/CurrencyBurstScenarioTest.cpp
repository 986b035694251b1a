// Coin bursts fly over every page: a reward pop-up's dim mask must not cover them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/BigInteger.h"
#include "engine/render/Picture.h"
#include "engine/ui/Canvas.h"
#include "frame/pages/ITEMType.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "main/board/UICurrencyCollect.h"
#include "support/GameHarness.h"
#include "main/rewards/RewardHelper.h"

namespace {

// The brightest pixel's brightness (r + g + b) in a square around a canvas point (y down).
int brightestAround(const engine::Picture& pic, int cx, int cy, int half) {
    int best = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= pic.width() || y >= pic.height()) continue;
            const engine::Color c = pic.pixel(x, y);
            best = std::max(best, c.r8() + c.g8() + c.b8());
        }
    return best;
}

TEST(CurrencyBurst, CoinsFlyAboveAnOpenRewardPageAndItsMask) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, engine::BigInteger(5000));
    ASSERT_TRUE(h.wait(0.25f));  // scattered, not yet collected
    ASSERT_TRUE(UIManager::_Instance().isOpen("GetItemPage"));
    engine::GameObject* holder = engine::GameObject::FindGlobal("DollarCollect");
    ASSERT_NE(holder, nullptr);
    auto* collect = holder->GetComponent<UICurrencyCollect>();
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(collect->isPlayingV2);
    const engine::Picture pic = h.picture();
    h.screenshot("currency-burst-over-page");
    // Every flying coin is drawn at full brightness: a yellow coin under a dark mask
    // would be dimmed well below this (about 530 on top, under half that beneath).
    int coins = 0;
    ASSERT_NE(collect->parentOfCurrency, nullptr);
    for (const auto& icon : collect->parentOfCurrency->children()) {
        if (!icon->activeInHierarchy()) continue;
        const glm::vec3 p = icon->transform().position();  // UI world space is screen pixels, y up
        EXPECT_GT(brightestAround(pic, int(p.x), pic.height() - int(p.y), 6), 450) << "coin at " << p.x << "," << p.y;
        ++coins;
    }
    EXPECT_GE(coins, 6);
}

}  // namespace
