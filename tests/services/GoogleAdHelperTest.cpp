#include "services/GoogleAdHelper.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TestAdsProvider.h"
#include "frame/FrameScene.h"

using Answer = engine::TestAdsProvider::Answer;
using engine::AdFormat;

namespace {

// An adapter on a scripted network, with frames that also deliver its events.
class GoogleScene {
public:
    GoogleScene() {
        engine::Settings::global().set(engine::Settings::kAdRewardedUnit, "unit-rewarded");
        GoogleAdHelper::setProviderFactory([this] {
            auto p = std::make_unique<engine::TestAdsProvider>();
            network = p.get();
            network->answer(AdFormat::Rewarded, firstAnswer);
            return p;
        });
    }
    void start() {
        scene.loadMain();
        auto* holder = engine::GameObject::Create("GoogleAdHelper", scene.main);
        holder->AddComponent<GoogleAdHelper>();
        run(0.05f);
    }
    ~GoogleScene() {
        GoogleAdHelper::setProviderFactory(nullptr);
        engine::Settings::global().set(engine::Settings::kAdRewardedUnit, "");
        engine::MainQueue::main().clear();
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) {
            engine::MainQueue::main().pump();
            scene.engine.tick(FrameScene::kStep);
        }
        engine::MainQueue::main().pump();
    }

    FrameScene scene;
    engine::TestAdsProvider* network = nullptr;
    Answer firstAnswer = Answer::Fill;
};

}  // namespace

TEST(GoogleAdHelperTest, LoadsBothFormatsByUnitAndPaysOnClose) {
    GoogleScene s;
    s.start();
    ASSERT_NE(s.network, nullptr);
    EXPECT_EQ(s.network->unit(AdFormat::Rewarded), "unit-rewarded");
    EXPECT_EQ(s.network->loads(), 2);
    EXPECT_TRUE(GoogleAdHelper::isRewardVideoLoaded());
    EXPECT_TRUE(GoogleAdHelper::isIntersitialAdLoaded());
    int paid = 0;
    GoogleAdHelper::showRewardVideo([&] { ++paid; });
    s.run(0.1f);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(GoogleAdHelper::isRewardVideoLoaded()) << "a closed ad is replaced by a fresh load";
}

TEST(GoogleAdHelperTest, AFailedRewardedLoadIsRetriedAfterThreeSecondsAndNeverTwiceAtOnce) {
    GoogleScene s;
    s.firstAnswer = Answer::NoFill;
    s.start();
    const int loadsAfterStart = s.network->loads();
    GoogleAdHelper::getRewardVideo();
    GoogleAdHelper::getRewardVideo();
    s.run(2.5f);
    EXPECT_EQ(s.network->loads(), loadsAfterStart + 1) << "the second ask waits for the pending load; no retry before 3 s";
    s.network->answer(AdFormat::Rewarded, Answer::Fill);
    s.run(1.0f);
    EXPECT_EQ(s.network->loads(), loadsAfterStart + 2) << "the retry after 3 s";
    EXPECT_TRUE(GoogleAdHelper::isRewardVideoLoaded());
}

TEST(GoogleAdHelperTest, ShowFailuresAndInterstitialLoadFailuresReachTheErrorCallbacks) {
    GoogleScene s;
    s.firstAnswer = Answer::Error;
    s.start();
    std::string error;
    int paid = 0;
    GoogleAdHelper::showRewardVideo([&] { ++paid; }, [&](const std::string& e) { error = e; });
    s.run(0.1f);
    EXPECT_EQ(error, "failedToShow");
    EXPECT_EQ(paid, 0);

    s.network->answer(AdFormat::Interstitial, Answer::NoFill);
    std::string interstitialError;
    s.network->load(AdFormat::Interstitial);  // the loaded one is gone; the next load fails
    GoogleAdHelper::showIntersitialAd([&](const std::string& e) { interstitialError = e; });
    s.run(0.1f);
    EXPECT_EQ(interstitialError, "faildToLoad");
}
