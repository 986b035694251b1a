/*
 * Plays the TimingUI countdown number by sending messages and ticking a scene, and reads its text,
 * height, scale and alpha at chosen moments. The fixture loads the main page, builds the widget
 * from inline prefab text under NormalUI and keeps pointers to its parts. Seconds are sent through
 * the shared MessageCenter, where the widget listens, and scene.run moves the animation on in
 * steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/FrameScene.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/widgets/TimingUI.h"

namespace {

class TimingUITest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.loadMain();
        auto prefab = engine::Prefab::FromText(R"({"name": "Timing", "rect": {"anchor": "center", "pos": [0, 200], "size": [200, 160]},
          "components": [{"type": "Text", "text": "", "size": 120}, {"type": "TimingUI"}]})", "timing");
        ASSERT_TRUE(prefab);
        obj = prefab->Instantiate(scene.find("NormalUI"));
        ASSERT_NE(obj, nullptr);
        timing = obj->GetComponent<TimingUI>();
        text = obj->GetComponent<engine::Text>();
        rect = obj->rectTransform();
        ASSERT_TRUE(timing && text && rect);
    }
    void send(const char* msg, int seconds) {
        KeyAndValue kv(std::string("timer"), seconds);
        MessageCenter::_Instance().SendMsg(msg, kv);
    }
    FrameScene scene;
    engine::GameObject* obj = nullptr;
    TimingUI* timing = nullptr;
    engine::Text* text = nullptr;
    engine::RectTransform* rect = nullptr;
};

// Each pass runs 2 s, longer than the 1.4 s a number lasts, so the next message starts from a
// hidden object and must show it by itself.
TEST_F(TimingUITest, HiddenUntilASecondIsAnnouncedByAnyOfTheThreeModes) {
    EXPECT_FALSE(obj->activeSelf());
    for (const char* msg : {"timing", "nl_level_timing", "level_timing"}) {
        send(msg, 4);
        EXPECT_TRUE(obj->activeSelf()) << msg;
        EXPECT_EQ(text->text(), "4") << msg;
        scene.run(2.0f);
        EXPECT_FALSE(obj->activeSelf()) << msg << " hides once the number has faded";
    }
}

TEST_F(TimingUITest, DropsFromAboveSwellsFadesAndHides) {
    send("nl_level_timing", 3);
    // No tick has run yet: the send alone puts the number at its start, kDropHeight above the
    // resting height of 200 given in the prefab.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.0f + TimingUI::kDropHeight);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    scene.run(0.6f);  // dropped in, holding
    EXPECT_NEAR(rect->anchoredPosition().y, 200.0f, 0.5f);
    EXPECT_NEAR(obj->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    scene.run(0.45f);  // swelling and fading
    EXPECT_GT(obj->transform().localScale().x, 1.05f);
    EXPECT_LT(text->color().a, 0.9f);
    scene.run(0.4f);  // 1.45 s in all: past the 1.4 s the number lasts
    EXPECT_FALSE(obj->activeSelf());
    // The scale stays at 1.5 after hiding, so the next second has to reset it.
    EXPECT_NEAR(obj->transform().localScale().x, 1.5f, 1e-3f);
}

TEST_F(TimingUITest, ANewSecondMidAnimationStartsAfreshAtFullSizeAndOpacity) {
    send("nl_level_timing", 5);
    scene.run(0.9f);  // half faded
    send("nl_level_timing", 4);
    EXPECT_EQ(text->text(), "4");
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.0f + TimingUI::kDropHeight);
    // The old run must not hide the new number.
    scene.run(0.5f);
    // 0.9 + 0.5 makes 1.4 s since the first send, the moment that run would hide the object; the
    // second run is only 0.5 s old.
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(text->text(), "4");
}

TEST_F(TimingUITest, StopsListeningWhenDestroyed) {
    // The shared centre may hold other listeners, so the test compares with this count, which
    // includes the widget's own.
    const int before = MessageCenter::_Instance().listenerCount("nl_level_timing");
    engine::GameObject::Destroy(obj);
    // A few ticks let the destruction finish before the count is read. From here on obj and the
    // other fixture pointers must not be used.
    scene.run(0.1f);
    EXPECT_EQ(MessageCenter::_Instance().listenerCount("nl_level_timing"), before - 1);
    send("nl_level_timing", 2);  // must not touch the dead widget
}

}  // namespace
