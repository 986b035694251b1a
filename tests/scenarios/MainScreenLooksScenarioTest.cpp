// The main screen as a player sees it: hints, pop-ups, badges and toasts stand clear of
// the numbers they are about.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/ScreenBoxes.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using testsupport::ScreenBox;
using testsupport::screenBox;

// A player past the beginner stage, with the given guns on the board.
struct ReturningPlayer {
    explicit ReturningPlayer(int maxUnlock, const std::string& gunList = "[1,0,0,0,0,0,0,0,0,0,0,0]") {
        engine::KeyValueStore store(dir.str());
        store.setInt("maxUnlock", maxUnlock);
        store.setInt("isNew", 0);
        store.setString("gunList", gunList);
    }
    testsupport::GameHarness::Options options() const {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        return o;
    }
    testsupport::TempDir dir{"looks"};
};

// The part of a label that holds ink: its drawn width from the aligned side.
ScreenBox inkBox(GameObject* o) {
    ScreenBox b = screenBox(o);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!t) return b;
    const float w = std::min(b.width(), t->preferredWidth());
    if (t->hAlign() == engine::HAlign::Left) b.x1 = b.x0 + w;
    else if (t->hAlign() == engine::HAlign::Right) b.x0 = b.x1 - w;
    else b.x0 = b.cx() - w / 2, b.x1 = b.x0 + w;
    return b;
}

TEST(MainScreenLooks, TheBuyHintFingerPointsBesideThePriceNeverOverANumber) {
    for (const char* price : {"100", "123.4aa"}) {
        SCOPED_TRACE(price);
        ReturningPlayer player(3);
        testsupport::GameHarness h(player.options());
        ASSERT_TRUE(h.started()) << h.error();
        GameObject* main = GameObject::FindGlobal("MainUI");
        ASSERT_NE(main, nullptr);
        GameObject* finger = main->Find("Finger");
        GameObject* priceText = main->Find("Buy_Button/BuyPrice");
        GameObject* levelBadge = main->Find("Buy_Button/LevelBadge");
        ASSERT_TRUE(finger && priceText && levelBadge);
        priceText->GetComponent<engine::Text>()->setText(price);
        ASSERT_TRUE(h.wait(9.0f));
        ASSERT_TRUE(finger->activeInHierarchy()) << "the buy hint shows after 8 s";
        h.screenshot(std::string("main_buy_hint_") + (price[3] ? "long" : "short"));
        for (int step = 0; step < 8; ++step) {  // through the pulse, up to 1.2 times its size
            const ScreenBox f = screenBox(finger);
            EXPECT_FALSE(f.overlaps(inkBox(priceText))) << "finger " << f << " price " << inkBox(priceText);
            EXPECT_FALSE(f.overlaps(screenBox(levelBadge))) << "the level";
            EXPECT_LT(f.y1, 1280 - 140) << "clear of the feature bar";
            EXPECT_LT(f.x0 - inkBox(priceText).x1, 90) << "still beside the price";
            ASSERT_TRUE(h.wait(0.17f));
        }
    }
}

}  // namespace
