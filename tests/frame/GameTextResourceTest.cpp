/*
 * Checks the text table, the path-keyed resource cache and a few helpers, from bare objects up to
 * a loaded scene. The first tests point the assets folder at the packaged files and build their
 * own GameText or ResourceManager, so read counts start with their own first load. Later ones use
 * the shared ResourceManager inside a FrameScene, whose overlay clears that cache when it is made
 * and when it goes, and they compare read counts with a value taken beforehand. Log lines are part
 * of the expected results: a LogCapture is opened just before the calls whose messages are
 * counted.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"
#include "frame/text/GameText.h"
#include "frame/LogCapture.h"
#include "frame/core/ResourceManager.h"

namespace {

// The assets folder is process-wide, so it is saved before the change and put back after each
// test; later tests in the same process would otherwise read from the wrong place. The two aliases
// below give this one fixture two suite names.
class AssetsDir : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = engine::Paths::assetsDir();
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
    }
    void TearDown() override { engine::Paths::setAssetsDir(old_); }
    std::string old_;
};

using GameTextTest = AssetsDir;
using ResourceManagerTest = AssetsDir;

// Two lookups of the same missing key must give two log lines, so a miss is not remembered. The
// hits log nothing, which the total of 2 lines proves.
TEST_F(GameTextTest, KnownKeyReturnsItsTextAndMissingKeyLogsEveryTime) {
    GameText text;
    text.loadFromText(R"({"EN": {"main_range": "Shooting Range"}, "FR": {"main_range": "Stand de tir"}})");
    EXPECT_EQ(text.languageCount(), 2);
    LogCapture log;
    EXPECT_EQ(text.getTextInline("main_range"), "Shooting Range");
    EXPECT_EQ(text.getTextInline("main_range"), "Shooting Range");
    EXPECT_EQ(text.getTextInline("nope"), "");
    EXPECT_EQ(text.getTextInline("nope"), "");
    EXPECT_EQ(log.count("!!Invalid string index:nope"), 2);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(text.isEn());
}

TEST_F(GameTextTest, PackagedTableHasEveryKeyTheCodeAsksFor) {
    // Keys are looked up by string at run time, so a missing one shows as an empty text and a log
    // line, not as a build error. A key newly used in code has to be added here by hand to be
    // covered.
    const std::set<std::string> keys = {
        "DailyGiftpage_today_left", "EnergyGetPage_tip", "FoodShopPage_gem_not_enough", "FoodShopPage_getfree_gun",
        "FoodShopPage_money_not_enough", "New_shoot_round", "OfflineRewardPage_tip", "RevivePage_x_tip",
        "ShootGemTargetReachPage_score", "ShootGemTargetReachPage_targetScore", "ShootGemTargetReachPage_thisScore",
        "ShootingLevelPage_finish_all", "ShootingLevelPage_level_title", "ShootingLevelPage_please_fire",
        "ShootingLevelPage_target", "ShootingLevelRelivePage_second", "ShootingLevelResultPage_next_reward",
        "ShootingLevelResultPage_tip2", "ShootingLevelResultPage_title", "ShootingLevelResultPage_title_fail",
        "SpeedUpPage_title", "StartPage_doubleset_level_tip", "StartPage_doubleset_shoot_tip", "StartPage_less5_tip",
        "StartPage_shootLevel_tip", "StartPage_shoot_tip", "StartPage_speedup", "earnings", "featuresUI_speeduping",
        "guide_tap_to_close", "main_level", "main_level2", "main_range", "main_range_unlock", "main_ui_double",
        "main_ui_target", "new_level_flash_tip", "new_level_iron_tip", "new_level_smoke_tip", "new_level_x_tip3",
        "new_shoot_tip", "new_shoot_tip2", "newl_level_second_short", "nl_guide_time", "result_fail_match_gun",
        "result_title_fail", "shootLevelPage_no_energy", "sub_badge_circle", "supplyBoxOpenPage_gunNum",
        "txt_startPage_food_max_food", "txt_startPage_moneyspeed", "txt_startPage_no_idle_disk",
        "txt_startPage_recycle_food", "txt_today_no_ad", "new_level_x_tip", "new_level_x_tip2",
        "txt_tutorialPage_new_shoot", "txt_tutorialPage_new_buy1", "txt_tutorialPage_new_merge",
        "txt_tutorialPage_new_show", "txt_tutorialPage_new_shoot2", "txt_tutorialPage_new_buy2",
        "txt_tutorialPage_speedup", "txt_tutorialPage_supplybox", "ShootingRangePage_guide_fire",
        "ShootingResultPage_guide"};
    auto doc = engine::Json::readFile(std::string(ZORV_ASSET_DIR) + "/Json/text.json");
    ASSERT_TRUE(doc.has_value());
    const auto& en = (*doc)["EN"];
    std::set<std::string> names;
    for (const auto& k : keys) {
        // Presence is an ASSERT because the next line reads the value; emptiness is an EXPECT, so
        // one run can report several empty texts.
        ASSERT_TRUE(en.contains(k)) << k;
        EXPECT_FALSE(en[k].get<std::string>().empty()) << k;
    }
    // The keys run from gun_name_1 to gun_name_70 without gaps. The set drops equal names, so two
    // guns sharing a name would leave 69 entries and fail the size check.
    for (int i = 1; i <= 70; ++i) {
        std::string k = "gun_name_" + std::to_string(i);
        ASSERT_TRUE(en.contains(k)) << k;
        names.insert(en[k].get<std::string>());
    }
    EXPECT_EQ(names.size(), 70u) << "every gun has its own name";
    // No load call is made on this object, yet it must answer from the packaged table.
    GameText fromPackage;
    EXPECT_EQ(fromPackage.getTextInline("main_range"), en["main_range"].get<std::string>());
}

// packageReads counts trips to the package, not calls: the second LoadText and the LoadJson of the
// same path are served from the first read and leave it at 1.
TEST_F(ResourceManagerTest, CachesByPathAndGivesNullForMissingPaths) {
    ResourceManager rm;
    auto a = rm.LoadText("Json/text");
    ASSERT_NE(a, nullptr);
    auto b = rm.LoadText("Json/text");
    EXPECT_EQ(a, b);
    EXPECT_EQ(rm.packageReads(), 1);
    EXPECT_FALSE(rm.LoadJson("Json/text").empty());
    EXPECT_EQ(rm.packageReads(), 1);

    // A failed load is logged with its path and leaves no cache entry behind. A path that climbs
    // out of the assets folder gives null just as a missing file does.
    LogCapture log;
    EXPECT_EQ(rm.LoadText("Json/no_such_file"), nullptr);
    EXPECT_EQ(log.count("请检查路径:Json/no_such_file"), 1);
    EXPECT_EQ(rm.LoadText("../outside"), nullptr);
    EXPECT_FALSE(rm.isCached("Json/no_such_file"));
}

// A second resource kind that needs no file: loadResource succeeds for any path, so a null result
// points at the cache's kind check and not at a failed load.
struct OtherKind : Resource {
    static std::shared_ptr<Resource> loadResource(const std::string&) { return std::make_shared<OtherKind>(); }
};

// The first kind to load a path keeps it. Json/text as text and Virtual/thing as OtherKind make 2
// reads; the two calls with the wrong kind give null without adding a read.
TEST_F(ResourceManagerTest, APathCachedAsOneKindIsNullAsAnother) {
    ResourceManager rm;
    ASSERT_NE(rm.LoadText("Json/text"), nullptr);
    EXPECT_EQ(rm.Load<OtherKind>("Json/text"), nullptr);
    ASSERT_NE(rm.Load<OtherKind>("Virtual/thing"), nullptr);
    EXPECT_EQ(rm.LoadText("Virtual/thing"), nullptr);
    EXPECT_EQ(rm.packageReads(), 2);
}

}  // namespace

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "frame/FrameScene.h"
#include "frame/pages/UIHelper.h"
#include "frame/core/ZorvUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/ParticleSystem.h"

namespace {

// The prefab is read once and kept as a template from which each call makes a new object, hence
// two different pointers for one extra read.
TEST(ResourceKindsTest, TemplatesGiveANewObjectEachTimeFromOnePackageRead) {
    FrameScene scene;
    scene.writePrefab("Badge", R"({"name": "Badge", "rect": {"anchor": "center", "size": [40, 40]}})");
    ResourceManager& rm = ResourceManager::_Instance();
    // Scene setup may already have read through the shared manager, so only the difference from
    // this value means anything.
    const int reads = rm.packageReads();
    engine::GameObject* a = rm.LoadGameObjet("UI/Badge");
    engine::GameObject* b = rm.LoadGameObjet("UI/Badge");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Badge");
    EXPECT_EQ(rm.packageReads(), reads + 1);
    LogCapture log;
    EXPECT_EQ(rm.LoadGameObjet("UI/NoBadge"), nullptr);
    EXPECT_EQ(log.count("请检查路径:UI/NoBadge"), 1);
    EXPECT_EQ(rm.LoadSprite("UI/Badge"), nullptr) << "cached as a template, not a picture";
    EXPECT_EQ(rm.LoadText("UI/Badge"), nullptr);
}

TEST(ResourceKindsTest, PicturesLoadOnceThroughTheRenderer) {
    engine::Renderer r;
    engine::RendererOptions o;
    o.headless = true;
    ASSERT_TRUE(r.init(o));
    FrameScene scene;
    ResourceManager& rm = ResourceManager::_Instance();
    const int reads = rm.packageReads();
    const engine::Sprite* bg = rm.LoadSprite("UI/frame/background");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(rm.LoadSprite("UI/frame/background"), bg);
    EXPECT_EQ(rm.packageReads(), reads + 1);
    EXPECT_EQ(rm.LoadSprite("UI/frame/none"), nullptr);
    // The pictures are dropped while the renderer is still up; the overlay clears the cache too,
    // but only after shutdown has run.
    rm.clearCache();
    r.shutdown();
}

// The label's current text is taken as the key and replaced by what the table holds for it. A null
// label has to be accepted without effect.
TEST(LabelTextReplaceTest, LabelTextIsReadAsAKey) {
    FrameScene scene;
    scene.loadMain();
    auto* obj = engine::GameObject::CreateUI("label", scene.find("FixedUI"));
    auto* text = obj->AddComponent<engine::Text>();
    text->setText("main_range");
    UIHelper::LabelTextReplace(text);
    EXPECT_EQ(text->text(), GameText::getText("main_range"));
    UIHelper::LabelTextReplace(nullptr);
}

TEST(ParticleLengthTest, LongestEffectOrMinusOneWhenAnyLoops) {
    FrameScene scene;
    auto* root = engine::GameObject::Create("fx");
    EXPECT_EQ(ZorvUtils::ParticleSystemLength(root), 0.0f);
    auto* a = engine::GameObject::Create("a", root)->AddComponent<engine::ParticleSystem>();
    a->settings().loop = false;
    a->settings().duration = 1.0f;
    a->settings().startLifetime = engine::FloatRange(0.5f, 2.0f);
    a->settings().startDelay = 0.25f;
    auto* b = engine::GameObject::Create("b", engine::GameObject::Create("deep", root))->AddComponent<engine::ParticleSystem>();
    b->settings().loop = false;
    b->settings().rateOverTime = 0;
    b->settings().startLifetime = engine::FloatRange(3.0f);
    // a comes to its delay of 0.25 plus its longest lifetime of 2.0, so 2.25; its shorter duration
    // of 1.0 adds nothing. b comes to its lifetime of 3.0 and wins, although it sits two levels
    // below the root.
    EXPECT_FLOAT_EQ(ZorvUtils::ParticleSystemLength(root), 3.0f);
    // With emission off b no longer counts, which leaves the 2.25 of a.
    b->settings().emissionEnabled = false;
    EXPECT_FLOAT_EQ(ZorvUtils::ParticleSystemLength(root), 2.25f);
    // A looping system has no end, and one is enough to turn the whole length into -1.
    a->settings().loop = true;
    EXPECT_FLOAT_EQ(ZorvUtils::ParticleSystemLength(root), -1.0f);
}

}  // namespace

TEST(GameTextFormat, FillsTheFirstOfEachPlaceholderInOrderAndSkipsMissingOnes) {
    struct Case {
        const char* text;
        // The list does not own its strings. They live as long as the cases array because the
        // array is initialised in place with braces; a Case copied out of it would not extend
        // their life.
        std::initializer_list<std::string> args;
        const char* want;
    };
    // Argument i fills the first {i} and no other: x in "{0} and {0}" leaves the second slot as it
    // is. In "{0}{2}" with a, b, c there is no {1}, so b is skipped and c still lands, giving ac.
    // A slot without an argument stays in the text.
    const Case cases[] = {
        {"Lv.{0}", {"7"}, "Lv.7"},
        {"{0} x{1}%", {"Speed", "100"}, "Speed x100%"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0} and {0}", {"x"}, "x and {0}"},
        {"no slot", {"x"}, "no slot"},
        {"{0}{2}", {"a", "b", "c"}, "ac"},
        {"{1}", {"a"}, "{1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameText::format(c.text, c.args), c.want) << c.text;
}
