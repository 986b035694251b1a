/*
 * Drives the side menu of the main screen through real taps and checks the slide, its mask, the
 * pages it opens, the sign-in dots and the label texts. A tap on the tab starts the panel moving
 * and raises the mask; the shown flag changes when the slide has ended, so tests run the scene
 * before reading it. A tap on the mask or on a page button sends the panel back. The sign-in state
 * lives in the shared player data and reaches the dots by a message.
 */
#include "main/sidemenu/ExpansionUI.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "player/PlayerDataModel.h"
#include "services/AdsTestSupport.h"

namespace {

// The side menu of the packaged main screen.
class MenuScene : public AdsScene {
public:
    // Leaves menu null when the screen has no side menu, so the tests assert on it first. The
    // short run gives the menu its first frames before anything is measured.
    MenuScene() {
        engine::Text::setLocaliser([](const std::string& key) { return GameText::getText(key); });
        engine::GameObject* o = engine::GameObject::FindGlobal("ExpansionUI");
        menu = o ? o->GetComponent<ExpansionUI>() : nullptr;
        run(0.05f);
    }
    ~MenuScene() { engine::Text::setLocaliser(nullptr); }
    // The panel's left edge in screen units.
    float panelLeft() {
        // Layout is brought up to date first, as the corners would otherwise be read from an
        // earlier pass.
        engine::UI::layout();
        glm::vec3 w[4];
        menu->mPanel->GetWorldCorners(w);
        return w[0].x;
    }
    float arrow() { return menu->mSlider->transform().localEulerAngles().z; }
    ExpansionUI* menu = nullptr;
};

const char* kTab = "ExpansionUI/Panel/btn_slider";

}  // namespace

TEST(ExpansionUITest, TheTabSlidesThePanelOutOverAMaskAndTheMaskPutsItBack) {
    MenuScene s;
    ASSERT_NE(s.menu, nullptr);
    ASSERT_NE(s.menu->mPanel, nullptr);
    ASSERT_NE(s.menu->mSlideMask, nullptr);
    ASSERT_NE(s.menu->mSlider, nullptr);
    EXPECT_FALSE(s.menu->isShow);
    EXPECT_FLOAT_EQ(s.menu->mSlideWidth, s.menu->mPanel->rect().width);
    // The screen is 720 units wide; the limit of 719 leaves one unit for rounding.
    EXPECT_GE(s.panelLeft(), 719.0f) << "the panel waits past the right edge";
    // Half a turn may be read as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::fabs(s.arrow()), 180.0f, 0.5f);
    EXPECT_FALSE(s.menu->mSlideMask->activeSelf());

    ASSERT_TRUE(s.tap(kTab));
    EXPECT_TRUE(s.menu->mSlideMask->activeSelf()) << "the mask comes up with the slide";
    EXPECT_FALSE(s.menu->isShow) << "out only when the slide ends";
    s.run(0.5f);
    EXPECT_TRUE(s.menu->isShow);
    // Fully out, the panel's right edge meets the screen's, so its left edge lies one panel width
    // before 720.
    EXPECT_NEAR(s.panelLeft(), 720.0f - s.menu->mSlideWidth, 0.5f);
    EXPECT_NEAR(s.arrow(), 0.0f, 0.5f);

    // A tap beside the panel lands on the mask, not on the board.
    ASSERT_TRUE(s.tap("ExpansionUI/slide_mask"));
    // The mask goes at once, while the panel still needs the time below to slide back.
    EXPECT_FALSE(s.menu->mSlideMask->activeSelf());
    s.run(0.5f);
    EXPECT_FALSE(s.menu->isShow);
    EXPECT_GE(s.panelLeft(), 719.0f);
    EXPECT_NEAR(std::fabs(s.arrow()), 180.0f, 0.5f);
}

TEST(ExpansionUITest, SettingAndSignOpenTheirPagesAndPutThePanelBack) {
    MenuScene s;
    ASSERT_NE(s.menu, nullptr);
    // A stand-in sign-in page, so that opening it by name can be seen.
    s.scene.writePrefab("SignPage", R"({"name": "SignPage", "rect": {"anchor": "stretch"},
        "components": [{"type": "SettingUI", "mUIType": "Pop"}]})");
    struct Case {
        const char* button;
        const char* page;
    } cases[] = {{"ExpansionUI/Panel/Setting", "Setting"}, {"ExpansionUI/Panel/Sign", "SignPage"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(s.tap(kTab));
        // The buttons sit on the panel, so the slide has to finish before one is tapped.
        s.run(0.6f);
        ASSERT_TRUE(s.menu->isShow);
        ASSERT_TRUE(s.tap(c.button)) << c.button;
        EXPECT_TRUE(UIManager::_Instance().isOpen(c.page)) << c.page;
        EXPECT_FALSE(s.menu->mSlideMask->activeSelf());
        s.run(0.6f);
        EXPECT_FALSE(s.menu->isShow) << "the panel slides back behind " << c.page;
        // The page is closed before the next round, which starts with a tap on the tab again.
        UIManager::_Instance().CloseUI(c.page);
        s.run(0.4f);
    }
}

TEST(ExpansionUITest, TheSignDotsShowWhileTodaysSignInIsOpen) {
    MenuScene s;
    ASSERT_NE(s.menu, nullptr);
    ASSERT_NE(s.menu->mAlertSign, nullptr);
    ASSERT_NE(s.menu->mAlert, nullptr);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // Kept because the player data is shared with other tests; it is put back at the end.
    const int saved = pd.today_sign;
    // Going back to 0 shows that the dots return as well as vanish.
    for (int signedToday : {0, 1, 0}) {
        pd.today_sign = signedToday;
        MessageCenter::_Instance().SendMsg("setSignStatus");
        EXPECT_EQ(s.menu->mAlertSign->activeSelf(), signedToday == 0) << signedToday;
        EXPECT_EQ(s.menu->mAlert->activeSelf(), signedToday == 0) << signedToday;
    }
    pd.today_sign = saved;
}

TEST(ExpansionUITest, LabelsAreLocalised) {
    MenuScene s;
    ASSERT_NE(s.menu, nullptr);
    ASSERT_NE(s.menu->mUI_labelOption, nullptr);
    ASSERT_NE(s.menu->mUI_labelSign, nullptr);
    EXPECT_EQ(s.menu->mUI_labelOption->text(), GameText::getText("main_option"));
    EXPECT_EQ(s.menu->mUI_labelSign->text(), GameText::getText("main_sign"));
    // Guards the two checks above: if a lookup handed back its own key, label and expectation
    // would agree without any translation.
    EXPECT_NE(s.menu->mUI_labelOption->text(), "main_option");
}
