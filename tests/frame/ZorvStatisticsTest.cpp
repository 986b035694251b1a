/*
 * Checks what the statistics layer sends out, by putting a recorder in place of the analytics
 * provider and a callback in place of the custom event sink. Ad calls feed both: the sink gets a
 * readable event name with text values, the provider a structured event. Provider, sink and auto
 * tracking are static state, so the fixture installs a fresh recorder for each test and resets
 * them afterwards.
 */
#include "services/ZorvStatistics.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/core/ZorvUtils.h"
#include "services/AdStatistics.h"
#include "support/TestHost.h"

namespace {

// Turns each provider call into one line of text, prefixed by its kind, so a whole test compares
// as one list including order. Values are dumped as JSON, which keeps the number 5 and the string
// "5" apart.
struct Recorder : engine::AnalyticsProvider {
    std::vector<std::string> lines;
    void logEvent(const std::string& name, const Properties& p) override { lines.push_back("event " + name + " " + p.dump()); }
    void setUserProperty(const std::string& name, const Properties& v) override { lines.push_back("set " + name + "=" + v.dump()); }
    void setUserPropertyOnce(const std::string& name, const Properties& v) override {
        lines.push_back("once " + name + "=" + v.dump());
    }
    // The amount is cut to a whole number, so to_string does not add six decimals.
    void addUserProperty(const std::string& name, double a) override { lines.push_back("add " + name + "=" + std::to_string(int(a))); }
};

class ZorvStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { ZorvStatistics::setProvider(rec); }
    void TearDown() override {
        ZorvStatistics::setProvider(nullptr);
        ZorvStatistics::disableAutoTrack();
        // Tests install sinks that capture their local variables by reference, so a sink left in
        // place would refer to variables that are gone.
        AdStatistics::setCustomEventSink(nullptr);
    }
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
};

TEST_F(ZorvStatisticsTest, EventsAndUserPropertiesReachTheProvider) {
    ZorvStatistics::logEvent("gameEnter");
    ZorvStatistics::logEvent("gun_unlock", "gunid", 7);
    ZorvStatistics::logEvent("missionstart", "Level", 3, "gunid", 12);
    ZorvStatistics::userSet("guide", ZorvStatistics::Properties());  // null: nothing
    // A group of properties is split into one provider call per entry.
    ZorvStatistics::userSet({{"diamond", 5}, {"money", "123"}});
    ZorvStatistics::userSetOnce({{"channel", "en-android"}});
    // Adding needs a number, so the text entry is dropped while its neighbour still goes through.
    ZorvStatistics::UserAdd({{"point", 2}, {"skip", "text"}});
    EXPECT_EQ(rec->lines, (std::vector<std::string>{
                              "event gameEnter null",
                              R"(event gun_unlock {"gunid":7})",
                              R"(event missionstart {"Level":3,"gunid":12})",
                              "set diamond=5",
                              R"(set money="123")",
                              R"(once channel="en-android")",
                              "add point=2",
                          }));
}

TEST_F(ZorvStatisticsTest, VideoWrappersSkipNewPlayersAndFakeVideosButNotErrors) {
    std::vector<std::string> custom;
    AdStatistics::setCustomEventSink([&](const std::string& name, const std::map<std::string, std::string>* p) {
        custom.push_back(name + (p && p->count("position") ? ":" + p->at("position") : ""));
    });
    bool isNew = true;
    testsupport::TestHost host;
    // Captured by reference, so changing isNew later switches the player's status without a new
    // host.
    host.newPlayer = [&] { return isNew; };
    AdStatistics::StatCustomEvent_tryWatchVideo("speedup", false);
    // Sent although the player is still new: errors bypass the filter that silenced the attempt
    // above.
    AdStatistics::StatCustomEvent_errorWatchVideo("speedup", "no_fill");
    isNew = false;
    // The player is no longer new here, so it is the true flag, marking a fake video, that
    // suppresses this call.
    AdStatistics::StatCustomEvent_tryWatchVideo("speedup", true);
    AdStatistics::StatCustomEvent_completeWatchVideo("gift", false);
    AdStatistics::StatCustomEvent_interstitialAd("levelEnd");
    EXPECT_EQ(custom, (std::vector<std::string>{"观看视频广告-失败:speedup", "观看视频广告-完成:gift", "显示插屏:levelEnd"}));
    // The same three events arrive here, but the place goes under "videotype" or "Adtype" instead
    // of "position". Keys keep the order in which they were added, so errortype comes last.
    EXPECT_EQ(rec->lines, (std::vector<std::string>{
                              R"(event video {"videostep":2,"videotype":"speedup","errortype":"no_fill"})",
                              R"(event video {"videostep":1,"videotype":"gift"})",
                              R"(event InsertAD {"Adtype":"levelEnd"})",
                          }));
}

TEST_F(ZorvStatisticsTest, CustomEventValuesBecomeText) {
    std::map<std::string, std::string> seen;
    AdStatistics::setCustomEventSink([&](const std::string&, const std::map<std::string, std::string>* p) {
        // The map is copied because the pointer is good for the length of the call, and it may be
        // null.
        if (p) seen = *p;
    });
    // The text is wrapped in std::string because a bare literal would be stored in std::any as a
    // const char*. The large number exceeds 64 bits and must come out with all its digits.
    const std::map<std::string, std::any> dic{
        {"i", 5}, {"s", std::string("x")}, {"b", true}, {"f", 1.5f}, {"big", engine::BigInteger("123456789012345678901")}};
    AdStatistics::StatCustomEvent("解锁新枪", &dic);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{
                        {"i", "5"}, {"s", "x"}, {"b", "True"}, {"f", "1.5"}, {"big", "123456789012345678901"}}));
}

TEST_F(ZorvStatisticsTest, AutoTrackRecordsStartAndEnd) {
    ZorvStatistics::appBackground();  // not enabled yet: nothing
    // Enabling records a start by itself, which accounts for the first of the three expected
    // events.
    ZorvStatistics::enableAutoTrack();
    ZorvStatistics::appBackground();
    ZorvStatistics::appForeground();
    EXPECT_EQ(rec->lines, (std::vector<std::string>{"event $AppStart null", "event $AppEnd null", "event $AppStart null"}));
}

}  // namespace
