// The main screen as a player sees it: hints, pop-ups, badges and toasts stand clear of
// the numbers they are about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "engine/time/Time.h"
#include "main/board/MainUI.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/ScreenBoxes.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using testsupport::ScreenBox;
using testsupport::inkBox;
using testsupport::screenBox;

// A player past the beginner stage, with the given guns on the board.
struct ReturningPlayer {
    // The values are written before any harness starts, since the game reads them as it loads. The
    // gun list has one number for each of the 12 board seats, 0 for an empty one; the default puts
    // gun 1 on the first seat. The folder member is declared last but is still built before this
    // body runs.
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

TEST(MainScreenLooks, TheBuyHintFingerPointsBesideThePriceNeverOverANumber) {
    // A short and a long price, since the width of the text decides how far it reaches towards the
    // finger. Each gets a new game, so the wait for the hint starts again from zero.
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
        // Written straight into the label, so the width under test does not depend on the game's
        // prices.
        priceText->GetComponent<engine::Text>()->setText(price);
        ASSERT_TRUE(h.wait(9.0f));
        ASSERT_TRUE(finger->activeInHierarchy()) << "the buy hint shows after 8 s";
        // Index 3 of "100" is the closing zero character, which reads as false and gives "short";
        // in "123.4aa" it is the point, which gives "long".
        h.screenshot(std::string("main_buy_hint_") + (price[3] ? "long" : "short"));
        // Eight looks with 0.17 s between them span about 1.2 s, so the finger is measured at
        // different sizes and not just at one.
        for (int step = 0; step < 8; ++step) {  // through the pulse, up to 1.2 times its size
            const ScreenBox f = screenBox(finger);
            EXPECT_FALSE(f.overlaps(inkBox(priceText))) << "finger " << f << " price " << inkBox(priceText);
            EXPECT_FALSE(f.overlaps(screenBox(levelBadge))) << "the level";
            // Screen y grows downwards on a 1280 high screen, so the finger's lower edge must stay
            // above 1140.
            EXPECT_LT(f.y1, 1280 - 140) << "clear of the feature bar";
            // Limits the gap as well: without it, a finger far to the right of the price would
            // pass the overlap checks.
            EXPECT_LT(f.x0 - inkBox(priceText).x1, 90) << "still beside the price";
            ASSERT_TRUE(h.wait(0.17f));
        }
    }
}

}  // namespace

namespace {

TEST(MainScreenLooks, TheDoubleSeatsIncomeRisesAboveItsRibbon) {
    ReturningPlayer player(3);
    testsupport::GameHarness::Options o = player.options();
    // Draws every frame, because the loop below reads the picture's colours right after single
    // steps.
    o.drawInterval = 1;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    GameObject* main = GameObject::FindGlobal("MainUI");
    ASSERT_NE(main, nullptr);
    GameObject* income = main->Find("Board/DoubleSeat/Income");
    GameObject* ribbon = main->Find("Board/DoubleSeat/img_doubleEn");
    ASSERT_TRUE(income && ribbon);
    auto* text = income->GetComponent<engine::Text>();
    // Wait for a payout, then follow the pop-up as it rises and fades.
    for (int i = 0; i < 400 && !income->activeSelf(); ++i) h.frames(1);
    ASSERT_TRUE(income->activeSelf()) << "the double seat pays every cycle";
    // Taken as the pop-up appears, to be the reference colour once it starts to fade.
    const engine::Color gold = text->color();
    int crossing = 0, clearAbove = 0;
    for (int i = 0; i < 70 && income->activeSelf(); ++i) {
        h.frames(1);
        // The digits: the drawn width, about two thirds of the line's height.
        ScreenBox ink = inkBox(income);
        const float digits = text->preferredHeight() * 0.34f;
        ink.y0 = ink.cy() - digits, ink.y1 = ink.cy() + digits;
        const ScreenBox rib = screenBox(ribbon);
        // Smaller y is higher up, so this is a figure wholly above the ribbon. It counts while it
        // is more than half opaque, that is, while it can still be read.
        if (ink.y1 < rib.y0 && text->color().a > 0.5f) ++clearAbove;
        if (!ink.overlaps(rib)) continue;
        ++crossing;
        if (crossing == 2) h.screenshot("double_seat_income_crossing");
        EXPECT_GT(text->color().a, 0.8f) << "the figure crosses the ribbon at full strength";
        // Its gold digits show where it crosses.
        const ScreenBox cross{std::max(ink.x0, rib.x0), std::max(ink.y0, rib.y0), std::min(ink.x1, rib.x1),
                              std::min(ink.y1, rib.y1)};
        // The colour is looked for only when the figure's middle lies more than 4 inside the
        // ribbon's edges. A thin overlap at the rim would hold too few gold pixels to judge.
        if (ink.cy() > rib.y0 + 4 && ink.cy() < rib.y1 - 4) {
            EXPECT_GT(testsupport::shareOfColour(h.picture(), cross, gold, 60), 0.03f) << ink << rib << cross;
        }
    }
    // Without these two counts the test could pass with no frame in which the figure met the
    // ribbon or rose clear of it.
    EXPECT_GT(crossing, 0) << "the pop-up passes the ribbon";
    EXPECT_GT(clearAbove, 0) << "and is read above it";
    // A board seat's pop-up keeps its usual rise.
    GameObject* seatIncome = main->Find("Board/BagUI/Seat0/Income");
    ASSERT_NE(seatIncome, nullptr);
    for (int i = 0; i < 400 && !seatIncome->activeSelf(); ++i) h.frames(1);
    for (int i = 0; i < 70 && seatIncome->activeSelf(); ++i) {
        // Local y grows upwards here, unlike the screen boxes, so this is a ceiling on the rise;
        // the 0.01 allows for rounding.
        EXPECT_LE(seatIncome->transform().localPosition().y, 94.01f);
        h.frames(1);
    }
}

}  // namespace

namespace {

// The toast that says the money is short, on the main screen and over the store.
TEST(MainScreenLooks, ToastsStandClearOfTheMoneyAndThePrices) {
    ReturningPlayer player(3);
    {
        // Opened on the player's folder in a block of its own, so the store is closed before the
        // game starts and loads the balance.
        engine::KeyValueStore store(player.dir.str());
        store.setString("moneyStr", "50");
    }
    testsupport::GameHarness h(player.options());
    ASSERT_TRUE(h.started()) << h.error();
    GameObject* main = GameObject::FindGlobal("MainUI");
    ASSERT_NE(main, nullptr);
    // Gives an empty box when there is no toast layer or no active "bg" in it, and the width check
    // after the call turns that into a failure. With several toasts the last one walked wins.
    const auto toastBox = []() -> ScreenBox {
        GameObject* layer = GameObject::FindGlobal("ToastPopUI");
        if (!layer) return {};
        ScreenBox found;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            if (o->name() == "bg" && o->activeInHierarchy()) found = screenBox(o);
            for (const auto& c : o->children()) walk(&*c);
        };
        walk(layer);
        return found;
    };
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    h.screenshot("toast_money_short_main");
    ScreenBox toast = toastBox();
    ASSERT_GT(toast.width(), 0) << "the short-money toast shows";
    EXPECT_FALSE(toast.overlaps(screenBox(main->Find("TopBar/MoneyPanel"))));
    EXPECT_FALSE(toast.overlaps(screenBox(main->Find("TopBar/IncomeSpeed"))));
    EXPECT_FALSE(toast.overlaps(screenBox(main->Find("Buy_Button"))));
}

}  // namespace

namespace {

// Over the offline page the middle of the screen holds the money earned away.
TEST(MainScreenLooks, AToastOverAPageMovesOffItsFigures) {
    ReturningPlayer player(6);
    testsupport::GameHarness h(player.options());
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_NE(UIManager::_Instance().OpenUI("OfflineRewardPage"), nullptr);
    ASSERT_TRUE(h.wait(1.0f));
    ToastMessage::showToastKey("FoodShopPage_money_not_enough");
    ASSERT_TRUE(h.wait(0.5f));
    h.screenshot("toast_over_offline_page");
    ScreenBox toast;
    std::vector<ScreenBox> figures;
    // One walk gathers both the toast's box and the figures it must not cover. The flag is passed
    // by value, so it holds for everything below the toast layer without leaking to its siblings.
    // An inactive object ends its whole branch.
    std::function<void(GameObject*, bool)> walk = [&](GameObject* o, bool inToasts) {
        if (!o->activeInHierarchy()) return;
        inToasts = inToasts || o->name() == "ToastPopUI";
        if (inToasts && o->name() == "bg") toast = screenBox(o);
        auto* t = o->GetComponent<engine::Text>();
        // A figure is a text outside the toasts that holds at least one digit and is not nearly
        // faded out.
        if (!inToasts && t && t->color().a > 0.3f && t->text().find_first_of("0123456789") != std::string::npos)
            figures.push_back(inkBox(o));
        for (const auto& c : o->children()) walk(&*c, inToasts);
    };
    // Nested canvases are reached as children of their root, so starting from them too would
    // collect their texts twice.
    for (engine::Canvas* c : engine::Canvas::ordered())
        if (c->isRootCanvas()) walk(&c->gameObject(), false);
    ASSERT_GT(toast.width(), 0);
    // Makes sure that the walk really found the page's numbers; with an empty list the loop below
    // would check nothing.
    EXPECT_GT(figures.size(), 5u);
    for (const auto& f : figures) EXPECT_FALSE(toast.overlaps(f)) << "toast " << toast << " over " << f;
    EXPECT_GT(toast.y0, 140) << "clear of the top bar";
}

}  // namespace

namespace {

// The supply plane flies in across the top, is over the box as it drops, and flies out.
TEST(MainScreenLooks, TheSupplyPlaneCrossesTheTopAndDropsTheBox) {
    ReturningPlayer player(7);
    testsupport::GameHarness::Options o = player.options();
    o.drawInterval = 6;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    MainUI* page = MainUI::instance();
    ASSERT_NE(page, nullptr);
    GameObject* plane = page->gameObject().Find("SupplyPlane");
    ASSERT_NE(plane, nullptr);
    page->startAskSupplyBox(true);
    // Time runs tenfold to shorten the wait, then goes back to normal half a second before the
    // plane is due, so that the flight is sampled in ordinary steps.
    engine::Time::setTimeScale(10);
    ASSERT_TRUE(h.wait(0.95f));  // 9.5 s of the 10 s quick wait
    engine::Time::setTimeScale(1);
    std::vector<float> xs;
    float xAtDrop = 0;
    bool dropped = false;
    int shots = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        h.frames(1);
        if (plane->activeInHierarchy()) {
            const ScreenBox b = screenBox(plane);
            xs.push_back(b.cx());
            EXPECT_LT(b.y1, 420.0f) << "across the top";
            // True at the 1st, 41st and 81st sample, which spreads up to three pictures over the
            // flight.
            if (xs.size() % 40 == 1 && shots < 3) h.screenshot("supply_plane_" + std::to_string(shots++));
        }
        if (!dropped && page->mSupplyBoxBtn->activeSelf()) {
            dropped = true;
            // The plane's position was added just above if it is flying in this frame. Should the
            // box come before any plane was seen, -1000 makes the distance check below fail.
            xAtDrop = xs.empty() ? -1000 : xs.back();
        }
    }
    engine::Time::setTimeScale(1);
    ASSERT_TRUE(dropped) << "the box came";
    ASSERT_GT(xs.size(), 30u) << "the plane was seen flying";
    // The middle of the plane must start left of x = 0 and end beyond 710 on a screen 720 wide.
    EXPECT_LT(xs.front(), 0.0f) << "it comes in from the left edge";
    EXPECT_GT(xs.back(), 720.0f - 10.0f) << "and leaves at the right";
    // The plane may stand still between two frames but must not move back.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_NEAR(xAtDrop, screenBox(page->mSupplyBoxBtn).cx(), 20.0f) << "over the box as it drops";
    EXPECT_FALSE(plane->activeInHierarchy()) << "gone once across";
}

}  // namespace
