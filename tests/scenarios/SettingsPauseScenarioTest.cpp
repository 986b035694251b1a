// The settings switches as a player uses them, and the pause page's three answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ZorvGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIManager.h"
#include "main/sidemenu/OptionUI.h"
#include "main/modes/PausePage.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace {

// Passes a null page through as null, so showsOn and showsOff return false when the page or the
// switch is missing.
engine::GameObject* child(UIBase* page, const char* name) { return page ? page->findChild(name) : nullptr; }

// The words a player can read on a switch.
std::string visibleWords(engine::GameObject* o) {
    // An inactive object ends the walk for its whole subtree, while a label at half alpha or less
    // loses only its own text and its children are still read. Words are joined without a
    // separator, so a switch with both labels visible gives "ONOFF" or "OFFON" and matches neither
    // state.
    std::string words;
    if (!o || !o->activeInHierarchy()) return words;
    if (auto* t = o->GetComponent<engine::Text>(); t && t->color().a > 0.5f) words += t->text();
    for (const auto& c : o->children()) words += visibleWords(&*c);
    return words;
}
// Background, both sliders and the words must all agree. A switch caught between the two states is
// therefore neither on nor off, and a failed showsOn does not imply showsOff.
bool showsOn(UIBase* page, const char* sw) {
    engine::GameObject* s = child(page, sw);
    return s && s->Find("OnBg")->activeSelf() && s->Find("OnSlider")->activeSelf() && !s->Find("OffSlider")->activeSelf() &&
           visibleWords(s) == "ON";
}
bool showsOff(UIBase* page, const char* sw) {
    engine::GameObject* s = child(page, sw);
    return s && !s->Find("OnBg")->activeSelf() && !s->Find("OnSlider")->activeSelf() && s->Find("OffSlider")->activeSelf() &&
           visibleWords(s) == "OFF";
}

// The restart is two harnesses run one after the other on the same data folder. The first must be
// destroyed at the end of its block before the second starts, and the folder is declared outside
// both so it outlives them.
TEST(SettingsScenario, SoundOffIsStoredAndSurvivesARestartWhileTouchAndShakeDoNot) {
    testsupport::TempDir data("settings");
    testsupport::GameHarness::Options o;
    o.dataDir = data.str();
    {
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        UIBase* page = UIManager::_Instance().OpenUI("Setting");
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(h.wait(0.6f));
        EXPECT_TRUE(showsOn(page, "VoiceButton"));
        EXPECT_TRUE(showsOff(page, "TouchButton"));
        EXPECT_TRUE(showsOn(page, "ShakeButton"));
        EXPECT_EQ(child(page, "Version")->GetComponent<engine::Text>() != nullptr, true);

        ASSERT_TRUE(h.run("tap VoiceButton\nwait 0.4\ntap TouchButton\nwait 0.4\ntap ShakeButton\nwait 0.4"));
        EXPECT_FALSE(PlayerDataModel::_Instance().IsVoiceOPen());
        // The fallback of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(PlayerStore::get().getInt("soundOn", -1), 0);
        EXPECT_TRUE(showsOff(page, "VoiceButton"));
        EXPECT_TRUE(showsOn(page, "TouchButton"));
        EXPECT_TRUE(showsOff(page, "ShakeButton"));

        // Two quick taps: stored off then on, and the switch ends showing the last value.
        ASSERT_TRUE(h.run("tap VibrationButton\ntap VibrationButton\nwait 0.5"));
        EXPECT_TRUE(PlayerDataModel::_Instance().IsVibrationOpen());
        EXPECT_TRUE(showsOn(page, "VibrationButton"));

        ASSERT_TRUE(h.tap("Close"));
        // Closing only deactivates the page, so the pointer is still good to read here.
        EXPECT_FALSE(page->gameObject().activeSelf());
    }
    {
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        // Read before the settings page opens, so the value comes from startup and not from the
        // page.
        EXPECT_FALSE(PlayerDataModel::_Instance().IsVoiceOPen());
        UIBase* page = UIManager::_Instance().OpenUI("Setting");
        ASSERT_TRUE(h.wait(0.6f));
        EXPECT_TRUE(showsOff(page, "VoiceButton"));
        // The first session left touch on and shake off, so finding the opposite shows both are
        // back at their starting values.
        EXPECT_TRUE(showsOff(page, "TouchButton"));
        EXPECT_TRUE(showsOn(page, "ShakeButton"));
        h.screenshot("settings_sound_off");
    }
}

TEST(PauseScenario, EachButtonClosesThePageAndSendsItsAnswer) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    std::vector<std::string> got;
    // The type is captured by value because the parameter ends with the call. The list is captured
    // by reference, so all the listeners append to one record in order of arrival.
    auto record = [&](const char* type) {
        MessageCenter::_Instance().AddListener(
            type, MsgHandler::slot(&got, type, [&got, type](const KeyAndValue*) { got.emplace_back(type); }));
    };
    for (const char* t : {"UI_removeMask", "UI_pause_continue", "UI_pause_restart", "UI_pause_exit"}) record(t);

    engine::GameObject* parent = engine::GameObject::FindGlobal("PopUI");
    ASSERT_NE(parent, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"btnContinue", "UI_pause_continue"}, {"btnRestart", "UI_pause_restart"}, {"btnExit", "UI_pause_exit"}};
    for (const auto& [button, answer] : cases) {
        got.clear();
        UIBase* page = UIManager::_Instance().OpenUIWithoutMask("PausePage", parent);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(h.wait(0.6f));
        ASSERT_TRUE(h.tap(button)) << h.error();
        ASSERT_TRUE(h.wait(0.5f));
        // Comparing the whole list checks order and count too: for btnRestart it must be
        // UI_removeMask, then UI_pause_restart, with no repeat and no other answer.
        EXPECT_EQ(got, (std::vector<std::string>{"UI_removeMask", answer})) << button;
        EXPECT_FALSE(page->gameObject().activeSelf()) << button;
    }
}

TEST(PauseScenario, DuringTheRangeBonusTheSecondGroupIsHiddenAndThePanelShorter) {
    testsupport::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    // The host's callback reads this flag by reference, so changing it is enough to change the
    // answer at the next opening.
    bool bonus = false;
    testsupport::TestHost host;
    host.bonus = [&] { return bonus; };
    engine::GameObject* parent = engine::GameObject::FindGlobal("PopUI");
    ASSERT_NE(parent, nullptr);
    auto* page = dynamic_cast<PausePage*>(UIManager::_Instance().OpenUIWithoutMask("PausePage", parent));
    ASSERT_NE(page, nullptr);
    // Measured with the bonus off, as the baseline for both later comparisons.
    const float full = page->mPanel->rectTransform()->sizeDelta().y;
    EXPECT_TRUE(page->mGroup2->activeSelf());
    UIManager::_Instance().CloseUIWithoutMask("PausePage");
    ASSERT_TRUE(h.wait(0.5f));

    bonus = true;
    UIManager::_Instance().OpenUIWithoutMask("PausePage", parent);
    // The same page pointer is used after reopening, and without a wait, so the layout must
    // already be set when the open call returns.
    EXPECT_FALSE(page->mGroup2->activeSelf());
    // The panel loses exactly the hidden group's height: a full height of 600 with a group of 200
    // would leave 400.
    EXPECT_FLOAT_EQ(page->mPanel->rectTransform()->sizeDelta().y,
                    full - page->mGroup2->rectTransform()->sizeDelta().y);
    ASSERT_TRUE(h.wait(0.6f));
    h.screenshot("pause_range_bonus");
    UIManager::_Instance().CloseUIWithoutMask("PausePage");
    ASSERT_TRUE(h.wait(0.5f));

    bonus = false;
    UIManager::_Instance().OpenUIWithoutMask("PausePage", parent);
    EXPECT_TRUE(page->mGroup2->activeSelf());
    // Back to the baseline, which fails if the cut made for the bonus stays on the reused page.
    EXPECT_FLOAT_EQ(page->mPanel->rectTransform()->sizeDelta().y, full);
}

}  // namespace
