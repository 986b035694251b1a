#include "services/platformAdHelper.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/Settings.h"
#include "frame/LogCapture.h"
#include "frame/messages/MessageCenter.h"
#include "services/AdPlaceholderUI.h"
#include "services/AdsTestSupport.h"
#include "services/DesktopAdsProvider.h"

using Answer = engine::TestAdsProvider::Answer;
using engine::AdFormat;

namespace {

struct Outcome {
    int rewards = 0;
    std::vector<std::string> errors;
};

void request(Outcome& o, bool fake = false) {
    platformAdHelper::showRewardVideo([&o] { ++o.rewards; }, [&o](const std::string& e) { o.errors.push_back(e); },
                                      fake);
}

}  // namespace

TEST(platformAdHelperTest, RewardedOutcomesFollowTheNetworkAnswer) {
    struct Case {
        Answer answer;
        int rewards;
        std::vector<std::string> errors;
        int toasts;
    } cases[] = {
        {Answer::Fill, 1, {}, 0},
        {Answer::ClosedEarly, 0, {"errorClosed"}, 0},
        {Answer::NoFill, 0, {"errorNoAd"}, 1},
        // A video that fails to play ends in no callback at all: the caller's page stays as it was.
        {Answer::Error, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        const Answer a = c.answer;
        AdsScene s;
        ASSERT_NE(s.network, nullptr);
        s.network->answer(AdFormat::Rewarded, a);
        s.ads->provider()->load(AdFormat::Rewarded);  // the answer applies from the next load
        s.run(0.1f);
        EXPECT_EQ(platformAdHelper::isRewardVideoLoaded(), a != Answer::NoFill);
        Outcome o;
        request(o);
        s.run(0.2f);
        EXPECT_EQ(o.rewards, c.rewards);
        EXPECT_EQ(o.errors, c.errors);
        EXPECT_EQ(s.toasts(), c.toasts);
        EXPECT_FALSE(s.ads->hasPendingReward() && a != Answer::Error) << "callbacks are cleared after an outcome";
        if (a == Answer::Fill) {
            EXPECT_TRUE(platformAdHelper::isRewardVideoLoaded()) << "the next video is loaded";
        }
    }
}

TEST(platformAdHelperTest, NewPlayersAreRewardedAtOnceAndSeeNoAdverts) {
    AdsScene s;
    s.newPlayer = true;
    s.network->answer(AdFormat::Rewarded, Answer::NoFill);
    s.ads->provider()->load(AdFormat::Rewarded);
    s.run(0.1f);
    Outcome o;
    request(o);
    EXPECT_EQ(o.rewards, 1) << "at once, without waiting for a frame";
    int interstitialHosts = 0;
    platformAdHelper::showIntersitialAd([&] { ++interstitialHosts; });
    s.run(1.0f);
    EXPECT_EQ(o.rewards, 1);
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(s.toasts(), 0);
    EXPECT_EQ(interstitialHosts, 0);
    EXPECT_EQ(s.network->shows(), 0);
}

TEST(platformAdHelperTest, AFakeVideoPaysWithoutShowingAnything) {
    AdsScene s;
    Outcome o;
    request(o, true);
    EXPECT_EQ(o.rewards, 1);
    EXPECT_EQ(s.network->shows(), 0);
}

TEST(platformAdHelperTest, OnlyTheLatestOfTwoRequestsIsAnswered) {
    AdsScene s;
    s.network->answer(AdFormat::Rewarded, Answer::ClosedEarly);
    s.ads->provider()->load(AdFormat::Rewarded);
    s.run(0.1f);
    Outcome first, second;
    request(first);
    request(second);  // the network has no second video ready yet
    s.run(0.5f);
    EXPECT_EQ(first.rewards, 0);
    EXPECT_TRUE(first.errors.empty()) << "the first request was replaced";
    EXPECT_EQ(second.errors, std::vector<std::string>{"errorNoAd"});
}

TEST(platformAdHelperTest, InterstitialHostRunsOnlyWhenOneCloses) {
    AdsScene s;
    int hosts = 0;
    platformAdHelper::showIntersitialAd([&] { ++hosts; });
    s.run(0.2f);
    EXPECT_EQ(hosts, 1);
    EXPECT_EQ(s.network->shows(), 1);

    s.network->answer(AdFormat::Interstitial, Answer::NoFill);
    s.ads->provider()->load(AdFormat::Interstitial);
    s.run(0.1f);
    platformAdHelper::showIntersitialAd([&] { ++hosts; });
    s.run(0.5f);
    EXPECT_EQ(hosts, 1) << "none ready: nothing happens";
}

TEST(platformAdHelperTest, ALoadedSignalFromThePlatformIsPassedOn) {
    AdsScene s;
    int seen = 0;
    MsgHandler h = MsgHandler::slot(&s, "loaded", [&](const KeyAndValue*) { ++seen; });
    MessageCenter::_Instance().AddListener("AD_rewardAdLoaded", h);
    s.ads->onRewardVideoLoaded();
    MessageCenter::_Instance().RemoveListener("AD_rewardAdLoaded", h);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(s.ads->m_rewardVideoLoaded);
}

// The desktop network's placeholder pages, as a player meets them.
TEST(DesktopAdsProviderTest, ThePlaceholderVideoPaysAfterItsCountdown) {
    AdsScene s(false);
    ASSERT_TRUE(platformAdHelper::isRewardVideoLoaded());
    Outcome o;
    request(o);
    s.run(0.1f);
    auto* page = engine::GameObject::FindGlobal("AdPlaceholderVideo");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeInHierarchy());
    ASSERT_NE(page->Find("Ribbon/Label"), nullptr);
    s.run(4.7f);
    EXPECT_EQ(o.rewards, 0) << "not before five seconds";
    s.run(0.4f);
    EXPECT_EQ(o.rewards, 1);
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(engine::GameObject::FindGlobal("AdPlaceholderVideo"), nullptr);
    EXPECT_TRUE(platformAdHelper::isRewardVideoLoaded()) << "a fresh placeholder is ready for the next request";
}

TEST(DesktopAdsProviderTest, ClosingThePlaceholderEarlyGivesNoReward) {
    AdsScene s(false);
    Outcome o;
    request(o);
    s.run(2.0f);
    ASSERT_TRUE(s.tap("AdPlaceholderVideo/Close"));
    s.run(6.0f);
    EXPECT_EQ(o.rewards, 0);
    EXPECT_EQ(o.errors, std::vector<std::string>{"errorClosed"});
    EXPECT_EQ(engine::GameObject::FindGlobal("AdPlaceholderVideo"), nullptr);
}

TEST(DesktopAdsProviderTest, TheInterstitialPlaceholderClosesAtOnce) {
    AdsScene s(false);
    int hosts = 0;
    platformAdHelper::showIntersitialAd([&] { ++hosts; });
    s.run(0.1f);
    ASSERT_NE(engine::GameObject::FindGlobal("AdPlaceholderInterstitial"), nullptr);
    s.run(3.0f);
    EXPECT_EQ(hosts, 0) << "waits for the player";
    ASSERT_TRUE(s.tap("AdPlaceholderInterstitial/Close"));
    s.run(0.1f);
    EXPECT_EQ(hosts, 1);
    EXPECT_EQ(engine::GameObject::FindGlobal("AdPlaceholderInterstitial"), nullptr);
}

TEST(DesktopAdsProviderTest, TheNoFillSettingMakesEveryRequestFailWithAToast) {
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "1");
    {
        AdsScene s(false);
        EXPECT_FALSE(platformAdHelper::isRewardVideoLoaded());
        Outcome o;
        request(o);
        s.run(0.2f);
        EXPECT_EQ(o.errors, std::vector<std::string>{"errorNoAd"});
        EXPECT_EQ(s.toasts(), 1);
        EXPECT_EQ(engine::GameObject::FindGlobal("AdPlaceholderVideo"), nullptr);
    }
    engine::Settings::global().set(DesktopAdsProvider::kNoFillSetting, "");
}
