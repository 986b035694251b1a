/*
 * Exercises four helpers of the level scene on objects built from inline JSON, in code or from a
 * packaged model, and reads back their sizes, scales, alphas and flags. Time passes for them
 * through run(), so a tween moves on by the ticks a test asks for and a state halfway through can
 * be checked. The base fixture loads the packaged data and fixes the random seed, so the drawn
 * heights and decorations repeat from run to run.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HollowMask.h"
#include "engine/ui/Text.h"
#include "level/NL_GuideMaskUI.h"
#include "level/NL_GuideSetter.h"
#include "level/NewBlockCpt.h"
#include "level/NewTargetHelper.h"
#include "level/NewShootDecorateUI.h"
#include "level/SpectrumHelper.h"

using namespace leveltest;
using engine::GameObject;

namespace {

class LevelSceneExtras : public LevelTest {
protected:
    // The 1e-4 slack absorbs the rounding that adds up in s: run(0.25f) makes 15 ticks, where a
    // plain comparison could add a sixteenth. A time shorter than one tick still makes one, as in
    // run(0.01f).
    void run(float seconds) {
        for (float s = 0; s < seconds - 1e-4f; s += 1.0f / 60) eng.tick(1.0f / 60);
    }
    // Uses EXPECT because gtest's ASSERT returns without a value and can't stand in a function
    // that returns a pointer; the null result lets the caller stop with its own ASSERT_TRUE.
    GameObject* instantiate(const std::string& json) {
        auto p = engine::Prefab::FromText(json, "extras");
        EXPECT_TRUE(p);
        return p ? p->Instantiate(nullptr) : nullptr;
    }
    engine::Engine eng;
};

TEST_F(LevelSceneExtras, AJumpingBarKeepsItsWidthAndJumpsWithinItsHeightForAsLongAsItLives) {
    GameObject* bar = instantiate(R"({"name": "bar", "rect": {"anchor": "center", "pos": [0, 0], "size": [24, 10]},
      "components": [{"type": "SpectrumHelper", "maxHeight": 80}]})");
    ASSERT_TRUE(bar);
    run(0.02f);
    std::set<int> heights;
    // Heights are cut to whole units before they are counted, so 40.2 and 40.9 are one height;
    // asking for six different ones out of twelve leaves room for such repeats.
    for (int jump = 0; jump < 12; ++jump) {
        run(SpectrumHelper::kJumpSeconds);
        const glm::vec2 size = bar->rectTransform()->sizeDelta();
        EXPECT_FLOAT_EQ(size.x, 24.0f);
        EXPECT_GE(size.y, 0.0f);
        EXPECT_LE(size.y, 80.0f);
        heights.insert(int(size.y));
    }
    EXPECT_GE(heights.size(), 6u) << "every jump draws a new height";
    auto* helper = bar->GetComponent<SpectrumHelper>();
    EXPECT_TRUE(helper->jumping());
    GameObject::Destroy(bar);
    run(1.0f);  // the tween went with it
}

TEST_F(LevelSceneExtras, ADecorationSpotShowsOneModelOfItsPoolOrNothing) {
    GameObject* spot = GameObject::Create("spot");
    auto* d = spot->AddComponent<NewShootDecorateUI>();
    // Clears the spot, draws once and returns the model's name, or "" for an empty spot. The tick
    // lets the old model go first, so child 0 is the one just drawn.
    auto shown = [&]() -> std::string {
        spot->DestroyChildren();
        run(0.01f);
        d->genDecorate();
        if (spot->childCount() == 0) return "";
        GameObject* m = spot->GetChild(0);
        EXPECT_EQ(m->transform().localPosition(), glm::vec3(0.0f));
        EXPECT_EQ(m->transform().localScale(), glm::vec3(1.0f));
        return m->name();
    };
    // Empty, "0" and an id without a record place nothing.
    for (const char* pool : {"", "0", "0,0", "99"}) {
        d->decoratePool = pool;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(shown(), "") << pool;
    }
    // Each id of the pool comes up, and only those; 0 sometimes leaves the spot empty.
    d->decoratePool = "0,2,6,9";
    // Four outcomes share 200 draws, about 50 each if the odds are even, so asking for more than
    // 20 leaves wide room for chance.
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) seen[shown()] += 1;
    // Has to come before the loop below, since seen[name] adds a missing name with a count of 0
    // and so changes the size.
    EXPECT_EQ(seen.size(), 4u);
    for (const char* name : {"", "Barrel", "LampPost", "Plant"}) EXPECT_GT(seen[name], 20) << name;
    // Every decoration the table names loads as a model.
    for (const auto& rec : NewShootDefines::decorateConfig.items()) {
        // A pool of one id leaves nothing to chance, so the result must be that record's model.
        d->decoratePool = std::to_string(rec->idx);
        EXPECT_EQ(shown(), rec->prefabName) << rec->idx;
    }
}

// The refs are child paths from the root. MaskTarget's width of 200 is what the test expects of
// the hole once its scale is back at 1.
const char* kGuideMask = R"({"name": "NL_GuideMaskUI", "rect": {"anchor": "stretch", "offsetMin": [0, 0], "offsetMax": [0, 0]},
  "components": [{"type": "CanvasGroup", "blocksRaycasts": false},
    {"type": "NL_GuideMaskUI", "refs": {"mPanelDesc": "PanelDesc", "mMask": "Mask", "mLableDesc": "PanelDesc/LableDesc",
                                        "mFinger": "Finger", "mAlpha": "", "mMaskTarget": "MaskTarget"}}],
  "children": [
    {"name": "Mask", "rect": {"anchor": "stretch", "offsetMin": [0, 0], "offsetMax": [0, 0]},
     "components": [{"type": "HollowMask", "color": "#000000", "alpha": 0.5}]},
    {"name": "MaskTarget", "rect": {"anchor": "center", "pos": [0, 0], "size": [200, 240]}},
    {"name": "Finger", "rect": {"anchor": "center", "pos": [0, 0], "size": [60, 60]}},
    {"name": "PanelDesc", "rect": {"anchor": "center", "pos": [0, -200], "size": [500, 100]},
     "children": [{"name": "LableDesc", "rect": {"anchor": "stretch", "offsetMin": [0, 0], "offsetMax": [0, 0]},
                   "components": [{"type": "Text", "text": ""}]}]}]})";

TEST_F(LevelSceneExtras, TheSpotlightClosesInOnItsPointAndLetsTouchesThrough) {
    GameObject* root = instantiate(kGuideMask);
    ASSERT_TRUE(root);
    auto* ui = root->GetComponent<NL_GuideMaskUI>();
    ASSERT_TRUE(ui && ui->mMask && ui->mAlpha && ui->mMaskTarget && ui->mPanelDesc && ui->mLableDesc);
    EXPECT_FALSE(root->activeSelf()) << "hidden until asked";
    EXPECT_FALSE(ui->mMask->raycastTarget()) << "aiming goes on under the spotlight";

    ui->showMask(300, 900);
    EXPECT_TRUE(ui->showing());
    EXPECT_FALSE(ui->mPanelDesc->activeSelf());
    EXPECT_FLOAT_EQ(ui->mMaskTarget->localScale().x, NL_GuideMaskUI::kHoleStartScale);
    EXPECT_FLOAT_EQ(ui->mAlpha->alpha(), 0.0f);
    run(0.25f);
    EXPECT_GT(ui->mAlpha->alpha(), 0.3f);
    EXPECT_LT(ui->mMaskTarget->localScale().x, NL_GuideMaskUI::kHoleStartScale);
    run(0.3f);
    EXPECT_NEAR(ui->mMaskTarget->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(ui->mAlpha->alpha(), 1.0f, 1e-3f);
    EXPECT_NEAR(ui->mMask->color().a, NL_GuideMaskUI::kMaskAlpha, 1e-3f);
    const auto hole = ui->mMask->holeOnScreen();
    EXPECT_NEAR(hole.center().x, 300, 0.5f);
    EXPECT_NEAR(hole.center().y, 900, 0.5f);
    EXPECT_NEAR(hole.width, 200, 0.5f);

    // Hidden halfway through its entrance: nothing keeps animating it.
    ui->showMask(100, 100);
    // The entrance is still running after 0.25 s above, so 0.1 s stops it in mid-change; a tween
    // left alive would move the saved scale during the next 0.5 s.
    run(0.1f);
    ui->hideMask();
    const float scale = ui->mMaskTarget->localScale().x;
    run(0.5f);
    EXPECT_FALSE(ui->showing());
    EXPECT_FLOAT_EQ(ui->mMaskTarget->localScale().x, scale);

    // The description under a point of the screen, the hole on the point's rect, then the
    // dark layer gives way.
    GameObject* point = instantiate(R"({"name": "point", "rect": {"anchor": "center", "pos": [0, 0], "size": [120, 80]}})");
    point->rectTransform()->setPosition({400, 700, 0});
    ui->showText("Shoot the bottle", point->rectTransform());
    EXPECT_TRUE(ui->mPanelDesc->activeSelf());
    EXPECT_EQ(ui->mLableDesc->text(), "Shoot the bottle");
    EXPECT_NEAR(ui->mPanelDesc->transform().localScale().x, 0.01f, 1e-4f);
    run(0.6f);
    EXPECT_NEAR(ui->mPanelDesc->transform().localScale().x, 1.0f, 1e-3f);
    // The panel settles 100 below the point, 700 - 100 = 600, and the hole takes the point's width
    // of 120 instead of the 200 seen before.
    EXPECT_NEAR(ui->mPanelDesc->transform().position().y, 600, 0.5f);
    EXPECT_NEAR(ui->mMask->holeOnScreen().width, 120, 0.5f);
    run(1.1f);
    EXPECT_NEAR(ui->mMask->color().a, 0.0f, 1e-3f);
    EXPECT_TRUE(ui->mPanelDesc->activeSelf());
}

TEST_F(LevelSceneExtras, ATutorialMarkerPutsItsObstacleInGuideModeWhenItFirstComesUp) {
    auto prefab = NewTargetHelper::_Instance().getBlockByIdx(2);
    ASSERT_TRUE(prefab);
    GameObject* holder = GameObject::Create("holder");
    // The holder is switched off before anything is put in it, so the obstacle and its marker
    // don't come up while the test is still adding them; SetActive(true) below does that.
    holder->SetActive(false);
    GameObject* obj = prefab->Instantiate(holder);
    auto* block = obj->GetComponent<NewBlockCpt>();
    ASSERT_TRUE(block);
    auto* marker = obj->AddComponent<NL_GuideSetter>();
    EXPECT_FALSE(block->mIsGuideMode) << "not before it comes up";
    holder->SetActive(true);
    EXPECT_TRUE(block->mIsGuideMode);
    EXPECT_TRUE(marker->applied());
    // On an object without an obstacle it does nothing.
    GameObject* plain = GameObject::Create("plain");
    EXPECT_FALSE(plain->AddComponent<NL_GuideSetter>()->applied());
}

}  // namespace
