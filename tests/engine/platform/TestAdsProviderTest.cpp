/*
 * Drives the test ad provider through load and show and compares the events its listener receives.
 * Calls only queue events; the listener runs when the queue is pumped, so each step is a call, a
 * pump and then a look at what was seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/TestAdsProvider.h"

namespace {

using engine::AdEvent;
using engine::AdFormat;
using engine::MainQueue;
using engine::TestAdsProvider;
using Kind = AdEvent::Kind;
using Answer = TestAdsProvider::Answer;

// One preset answer with the events expected after each step, in order, and whether an ad is ready
// in between.
struct Case {
    Answer answer;
    std::vector<Kind> afterLoad;
    bool ready;
    std::vector<Kind> afterShow;
};

TEST(TestAdsProviderTest, AnswersAsToldOnTheMainQueue) {
    // Only NoFill fails at load, and showing then still gets a reply. Error loads normally and
    // fails at show. ClosedEarly differs from Fill by the missing Success, which is what tells a
    // finished ad from an abandoned one.
    const Case cases[] = {
        {Answer::Fill, {Kind::Loaded}, true, {Kind::Shown, Kind::Success, Kind::Closed}},
        {Answer::NoFill, {Kind::LoadFailed}, false, {Kind::ShowFailed}},
        {Answer::Error, {Kind::Loaded}, true, {Kind::ShowFailed}},
        {Answer::ClosedEarly, {Kind::Loaded}, true, {Kind::Shown, Kind::Closed}},
    };
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
        for (const auto& c : cases) {
            // A new queue and provider for each case, so no loaded ad or waiting event carries
            // over.
            MainQueue queue;
            TestAdsProvider ads(queue);
            std::vector<AdEvent> seen;
            ads.setListener([&](const AdEvent& e) { seen.push_back(e); });
            ads.answer(format, c.answer);
            ads.load(format);
            EXPECT_TRUE(seen.empty()) << "events wait for the main thread's pump";
            queue.pump();
            std::vector<Kind> kinds;
            for (auto& e : seen) kinds.push_back(e.kind);
            EXPECT_EQ(kinds, c.afterLoad) << int(c.answer);
            EXPECT_EQ(ads.isReady(format), c.ready) << int(c.answer);

            seen.clear();
            ads.show(format, "SpeedUp");
            queue.pump();
            kinds.clear();
            for (auto& e : seen) {
                kinds.push_back(e.kind);
                EXPECT_EQ(e.format, format);
                EXPECT_EQ(e.placement, "SpeedUp");
                // Error text comes with ShowFailed and with no other event of a show.
                EXPECT_EQ(e.error.empty(), e.kind != Kind::ShowFailed);
            }
            EXPECT_EQ(kinds, c.afterShow) << int(c.answer);
            EXPECT_FALSE(ads.isReady(format)) << "a shown ad must be loaded again";
        }
    }
}

TEST(TestAdsProviderTest, FormatsAreIndependentAndEventsOfAGoneProviderAreDropped) {
    MainQueue queue;
    int events = 0;
    {
        TestAdsProvider ads(queue);
        ads.setListener([&](const AdEvent&) { ++events; });
        ads.answer(AdFormat::Interstitial, Answer::NoFill);
        ads.load(AdFormat::Rewarded);
        ads.load(AdFormat::Interstitial);
        queue.pump();
        EXPECT_TRUE(ads.isReady(AdFormat::Rewarded));
        EXPECT_FALSE(ads.isReady(AdFormat::Interstitial));
        EXPECT_EQ(events, 2);
        // Left unpumped on purpose: its events are still waiting when the provider goes out of
        // scope.
        ads.show(AdFormat::Rewarded, "Bag");
        // Counts calls, not successes: the load that got NoFill is included, and the show counts
        // before its events are delivered.
        EXPECT_EQ(ads.loads(), 2);
        EXPECT_EQ(ads.shows(), 1);
    }
    queue.pump();
    EXPECT_EQ(events, 2) << "no listener may run after its provider is destroyed";
}

}  // namespace
