/*
 * Opens and closes small test pages through the shared UIManager and checks where each page and
 * its dimming mask end up. Page prefabs are written into the asset overlay before the main page is
 * loaded, and a page is opened by the name of its prefab. The page type picks the layer it is
 * placed in, and MaskManager finds a mask by page name. Closed pages stay cached, so open, shown
 * and cached are three separate states. Animations are checked by running part of a second and
 * reading scale and alpha.
 */
#include "frame/pages/UIManager.h"

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/FrameScene.h"
#include "frame/LogCapture.h"
#include "frame/pages/MaskManager.h"

namespace {

// Counts its calls, so a test can tell a first opening, which runs Init, from a repeated one,
// which runs refreshOpenPage.
class FrameTestPage : public UIBase {
    ZORV_COMPONENT(FrameTestPage)
public:
    void Init() override { ++inits; }
    void refreshOpenPage() override { ++refreshes; }
    int inits = 0, refreshes = 0;
};

}  // namespace

// Makes the type known by name, so that the components list in the prefab JSON can create it.
ZORV_REGISTER_COMPONENT(FrameTestPage)

namespace {

// Builds the JSON by joining strings without escaping: name and type must hold no quotes, and rect
// must be a complete JSON object.
std::string page(const std::string& name, const std::string& type, bool popShow,
                 const std::string& rect = R"({"anchor": "center", "size": [600, 500]})") {
    return R"({"name": ")" + name + R"(", "rect": )" + rect + R"(, "components": [
        {"type": "Image", "color": "#33456e", "radius": 24},
        {"type": "FrameTestPage", "mUIType": ")" + type + R"(", "popShow": )" + (popShow ? "true" : "false") + "}]}";
}

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.writePrefab("TestPop", page("TestPop", "Pop", true));
        scene.writePrefab("TestPopStill", page("TestPopStill", "Pop", false));
        scene.writePrefab("TestPopTop", page("TestPopTop", "PopTop", false));
        scene.writePrefab("TestNormal", page("TestNormal", "Normal", true));
        scene.writePrefab("TestNormalStretch", page("TestNormalStretch", "Normal", true, R"({"anchor": "stretch", "size": [40, 40]})"));
        // The name matters: the mask of a page called WeaponStore gets offsets of its own.
        scene.writePrefab("WeaponStore", page("WeaponStore", "Pop", true));
        // Loads as a prefab but has no component, so there is no page script to open.
        scene.writePrefab("NoScript", R"({"name": "NoScript", "rect": {"anchor": "center"}})");
        scene.loadMain();
    }
    // Null covers two cases, a failed OpenUI and a page of another type.
    FrameTestPage* open(const std::string& name) { return dynamic_cast<FrameTestPage*>(ui().OpenUI(name)); }
    static UIManager& ui() { return UIManager::_Instance(); }
    // Call this only for a page that has a mask; maskOf gives null for others, and the result is
    // used unchecked.
    static float maskAlpha(const std::string& name) {
        return MaskManager::_Instance().maskOf(name)->GetComponent<engine::CanvasGroup>()->alpha();
    }
    FrameScene scene;
};

// Opening a page that is already up makes no second object: the same pointer comes back, and
// openCount stays at 1.
TEST_F(UIManagerTest, OpeningTwiceShowsOnePageAndRefreshesOnTheSecondOpening) {
    FrameTestPage* first = open("TestPop");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->refreshes, 0);
    FrameTestPage* second = open("TestPop");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(ui().openCount(), 1);
    EXPECT_EQ(first->gameObject().parent(), scene.find("PopUI"));
    EXPECT_TRUE(first->gameObject().activeSelf());
}

TEST_F(UIManagerTest, PopPageScalesInWhileItsMaskFadesInBehindIt) {
    FrameTestPage* p = open("TestPop");
    engine::GameObject* mask = MaskManager::_Instance().maskOf("TestPop");
    ASSERT_NE(mask, nullptr);
    // The start values are in place before the first tick, so the page does not flash up at full
    // size.
    EXPECT_FLOAT_EQ(p->transform().localScale().x, 0.1f);
    EXPECT_FLOAT_EQ(maskAlpha("TestPop"), 0.0f);
    EXPECT_EQ(mask->parent(), p->gameObject().parent());
    // One index lower puts the mask directly behind its page, with no other sibling between them.
    EXPECT_EQ(mask->GetSiblingIndex() + 1, p->gameObject().GetSiblingIndex());
    scene.run(0.25f);
    EXPECT_GT(p->transform().localScale().x, 0.5f);
    EXPECT_GT(maskAlpha("TestPop"), 0.3f);
    EXPECT_LT(maskAlpha("TestPop"), 0.9f);
    scene.run(0.3f);
    // After 0.55 s both animations are over. The mask ends at 0.9, not at fully opaque.
    EXPECT_FLOAT_EQ(p->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(maskAlpha("TestPop"), 0.9f);
    auto* rt = mask->rectTransform();
    EXPECT_EQ(rt->offsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(0, 0));
}

// Mask and scaling are decided separately. A Pop page with popShow false has a mask but starts at
// full size; a PopTop page with the same flag scales in all the same and has no mask.
TEST_F(UIManagerTest, StillPopGetsAMaskAndPopTopPopsInWithoutOne) {
    FrameTestPage* still = open("TestPopStill");
    EXPECT_FLOAT_EQ(still->transform().localScale().x, 1.0f);
    EXPECT_NE(MaskManager::_Instance().maskOf("TestPopStill"), nullptr);
    FrameTestPage* top = open("TestPopTop");
    EXPECT_FLOAT_EQ(top->transform().localScale().x, 0.1f);
    EXPECT_EQ(top->gameObject().parent(), scene.find("PopTopUI"));
    EXPECT_EQ(MaskManager::_Instance().maskOf("TestPopTop"), nullptr);
}

// One prefab is centred at 600 by 500 and the other stretched with its own size; both must end up
// as large as the layer, whatever their rect says.
TEST_F(UIManagerTest, NormalPageTakesTheSizeOfItsLayer) {
    engine::GameObject* layer = scene.find("NormalUI");
    for (const char* name : {"TestNormal", "TestNormalStretch"}) {
        FrameTestPage* p = open(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->gameObject().parent(), layer);
        EXPECT_EQ(p->gameObject().rectTransform()->rect().size(), layer->rectTransform()->rect().size()) << name;
    }
}

TEST_F(UIManagerTest, WeaponStoreMaskLeavesTheTopBandUndimmed) {
    open("WeaponStore");
    auto* rt = MaskManager::_Instance().maskOf("WeaponStore")->rectTransform();
    // The top edge is pulled down by 80 and the bottom edge stays at 0, so only the band at the
    // top is left clear.
    EXPECT_EQ(rt->offsetMax(), glm::vec2(0, -80));
    EXPECT_EQ(rt->offsetMin(), glm::vec2(0, 0));
}

TEST_F(UIManagerTest, CloseHidesAtOnceAndTheMaskFadesOutThenHides) {
    FrameTestPage* p = open("TestPop");
    scene.run(0.6f);
    ui().CloseUI("TestPop");
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FALSE(ui().isOpen("TestPop"));
    EXPECT_TRUE(ui().isCached("TestPop"));
    engine::GameObject* mask = MaskManager::_Instance().maskOf("TestPop");
    // 0.15 s falls inside the fade-out and 0.35 s after its end. The mask is then switched off,
    // not destroyed, and the same object serves the next opening.
    scene.run(0.15f);
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_LT(maskAlpha("TestPop"), 0.9f);
    EXPECT_GT(maskAlpha("TestPop"), 0.0f);
    scene.run(0.2f);
    EXPECT_FALSE(mask->activeSelf());

    // Re-opening during the fade-out restarts the fade-in from 0 and keeps the mask.
    open("TestPop");
    scene.run(0.6f);
    ui().CloseUI("TestPop");
    scene.run(0.1f);
    open("TestPop");
    EXPECT_FLOAT_EQ(maskAlpha("TestPop"), 0.0f);
    // 0.6 s goes well past the end of the interrupted fade-out, which would have switched the mask
    // off if it were still running.
    scene.run(0.6f);
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_FLOAT_EQ(maskAlpha("TestPop"), 0.9f);
}

TEST_F(UIManagerTest, ClosingAPageThatIsNotOpenLogsAndChangesNothing) {
    LogCapture log;
    ui().CloseUI("TestPop");
    EXPECT_EQ(log.count("该UI未打开TestPop"), 1);
    open("TestPop");
    ui().CloseUI("TestPop");
    ui().CloseUI("TestPop");
    EXPECT_EQ(log.count("该UI未打开TestPop"), 2);
    ui().CloseUIWithoutMask("TestPop");
    ui().UnblindUIImmedialy("TestPop");
    // These two calls log the text without a page name. count compares whole lines, so the two
    // earlier lines that end in TestPop are not included.
    EXPECT_EQ(log.count("该UI未打开"), 2);
}

// Two failures with different messages: no prefab under that name, and a prefab without a page
// script. Neither leaves a page cached or counted as open.
TEST_F(UIManagerTest, MissingOrScriptlessResourcesGiveNullAndChangeNothing) {
    LogCapture log;
    EXPECT_EQ(ui().OpenUI("Missing"), nullptr);
    EXPECT_EQ(log.count("请检查路径:UI/Missing"), 1);
    EXPECT_EQ(ui().OpenUI("NoScript"), nullptr);
    EXPECT_EQ(log.count("请检查是否挂载脚本"), 1);
    EXPECT_FALSE(ui().isCached("Missing"));
    EXPECT_FALSE(ui().isCached("NoScript"));
    EXPECT_EQ(ui().openCount(), 0);
}

TEST_F(UIManagerTest, CloseWithoutMaskPopsOutThenParks) {
    // The parent passed by the caller takes the place of the layer that the page type would pick.
    engine::GameObject* holder = engine::GameObject::CreateUI("LevelHolder", scene.find("PopUI"));
    FrameTestPage* p = dynamic_cast<FrameTestPage*>(ui().OpenUIWithoutMask("TestPop", holder));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject().parent(), holder);
    EXPECT_EQ(MaskManager::_Instance().maskOf("TestPop"), nullptr);
    scene.run(0.6f);
    ui().CloseUIWithoutMask("TestPop");
    scene.run(0.2f);
    EXPECT_TRUE(ui().isOpen("TestPop"));  // still counts as open while it pops out
    EXPECT_LT(p->transform().localScale().x, 0.9f);
    scene.run(0.2f);
    EXPECT_FALSE(ui().isOpen("TestPop"));
    EXPECT_FALSE(p->gameObject().activeSelf());
    // The page is moved out of the holder when the pop-out ends, so it no longer depends on the
    // life of that holder.
    EXPECT_EQ(p->gameObject().parent(), scene.find("PopTopUI"));

    // Re-opened during the pop-out: shown again, then hidden when the pop-out ends.
    ui().OpenUIWithoutMask("TestPop", holder);
    // The page comes back from the cache, so this counts as a repeated opening even though it had
    // been closed.
    EXPECT_EQ(p->refreshes, 1);
    scene.run(0.6f);
    ui().CloseUIWithoutMask("TestPop");
    scene.run(0.1f);
    // Unlike the mask fade, a running pop-out is not cancelled by a new opening; its end still
    // hides and closes the page.
    ui().OpenUIWithoutMask("TestPop", holder);
    EXPECT_TRUE(p->gameObject().activeSelf());
    scene.run(0.4f);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FALSE(ui().isOpen("TestPop"));
}

TEST_F(UIManagerTest, UnblindParksAnOpenPageAndKeepsItShownAndOpen) {
    engine::GameObject* holder = engine::GameObject::CreateUI("LevelHolder", scene.find("PopUI"));
    FrameTestPage* p = dynamic_cast<FrameTestPage*>(ui().OpenUIWithoutMask("TestPopStill", holder));
    ui().UnblindUIImmedialy("TestPopStill");
    EXPECT_EQ(p->gameObject().parent(), scene.find("PopTopUI"));
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_TRUE(ui().isOpen("TestPopStill"));
    // Destroying a parent takes its children along. The page outlives this because it was moved to
    // PopTopUI first.
    engine::GameObject::Destroy(holder);
    scene.run(0.1f);
    EXPECT_EQ(ui().cachedPage("TestPopStill"), p);  // survived its old parent
    ui().CloseUIWithoutMask("TestPopStill");  // no pop: parked at once
    EXPECT_FALSE(ui().isOpen("TestPopStill"));
}

}  // namespace
