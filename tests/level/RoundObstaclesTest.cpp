// Where a round's obstacles go: how many by level and round, the scene's own marked
// obstacle of level 20, the drum, carriers that carry nothing else, and the rules for the
// empty cells of a boss layout.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "LevelTestSupport.h"
#include "config/CCarrierConfig.h"
#include "config/GameConfigMnger.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "frame/core/ResourceManager.h"
#include "level/CarrierUI.h"
#include "level/NewBlockCpt.h"
#include "level/NewRoundPopulation.h"
#include "level/NewTargetCpt.h"
#include "player/PlayerDataModel.h"
#include "player/PlayerStore.h"
#include "support/TempDir.h"

using namespace leveltest;
using engine::GameObject;

namespace {

// The fixture puts a private key-value store behind the player data, so that a test can choose
// whether the marked obstacle has been met before. Layouts are loaded under holder, and pop fills
// whatever layout is there. The same pop serves all runs of a test, which is why the tests call
// clearAllTarget between rounds.
class RoundObstaclesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        store = std::make_unique<engine::KeyValueStore>(dir.str());
        // The store is attached before Init, so that the player data starts from this test's store
        // and not from what an earlier test left in the singleton.
        PlayerStore::attach(store.get());
        PlayerDataModel::_Instance().Init();
        holder = GameObject::Create("round");
    }
    void TearDown() override {
        // The store is handed over as a raw pointer and dies with the fixture, so it is detached
        // here first. The second Init then resets the singleton for the next test.
        PlayerStore::attach(nullptr);
        PlayerDataModel::_Instance().Init();
        LevelTest::TearDown();
    }
    GameObject* loadLayout(const std::string& name) {
        // The old layout goes first and the engine gets one tick before the new one is loaded, so
        // that searches under holder meet a single layout.
        holder->DestroyChildren();
        eng.tick(1.0f / 60);
        GameObject* obj = ResourceManager::_Instance().LoadGameObjet("Mesh/Prefab/round/" + name, holder);
        EXPECT_TRUE(obj) << name;
        return obj;
    }
    GameObject* loadLayoutText(const std::string& json) {
        holder->DestroyChildren();
        eng.tick(1.0f / 60);
        auto p = engine::Prefab::FromText(json, "test layout");
        EXPECT_TRUE(p);
        // Text that does not parse is recorded as a failure above and gives null here, so the
        // caller gets no layout to work on.
        return p ? p->Instantiate(holder) : nullptr;
    }
    // Populates round n of a level on a packaged layout, as the driver does.
    void populate(int level, int round, const std::string& layout) {
        // The level comes first, then the layout id, then the layout itself, because
        // refreshTargets works from all three. If no config entry has the layout's name, the id
        // left by startLevel stays.
        startLevel(level, round);
        for (const auto& c : NewShootDefines::prefabBossConfig.items())
            if (c->name == layout) model().roundPrefaId = c->idx;
        loadLayout(layout);
        pop.refreshTargets(holder);
    }
    // Placed obstacles under the round's carriers (the scene's own excluded).
    std::vector<NewBlockCpt*> placedBlocks() const {
        std::vector<NewBlockCpt*> out;
        // The scene's own obstacle is a NewBlockCpt too, so it is told apart by its object name
        // alone.
        for (NewBlockCpt* b : holder->GetComponentsInChildren<NewBlockCpt>(true))
            if (b->gameObject().name() != NewRoundPopulation::kXTargetName) out.push_back(b);
        return out;
    }
    // Has to find the object while it is switched off as well: rounds 2 and 3 of level 20 expect
    // it to be present but inactive.
    GameObject* xTarget() const { return holder->Find(NewRoundPopulation::kXTargetName); }
    void wait(float seconds) {
        for (float s = 0; s < seconds; s += 1.0f / 30) eng.tick(1.0f / 30);
    }
    // Declared before store, so it is destroyed after it: the directory outlives the store that
    // keeps its files there.
    testsupport::TempDir dir{"obstacles"};
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine eng;
    GameObject* holder = nullptr;
    NewRoundPopulation pop;
};

TEST_F(RoundObstaclesTest, LevelTwentyShowsItsMarkedObstacleInRoundOneOnlyAndTeachesItOnce) {
    for (const char* layout : {"r_table", "r_floor", "r_table_wire"}) {
        SCOPED_TRACE(layout);
        // Set again for each layout, because the previous pass ended with setFinishFirstXTarget.
        // The reload is needed for the player data to notice a value written straight to the
        // store.
        store->setInt("FIRST_xTarget", 1);
        PlayerDataModel::_Instance().InitDataFromStorage();
        populate(20, 1, layout);
        ASSERT_TRUE(xTarget()) << "every first-round layout of level 20 has its own";
        EXPECT_TRUE(xTarget()->activeSelf());
        auto* x = xTarget()->GetComponent<NewBlockCpt>();
        ASSERT_TRUE(x);
        EXPECT_EQ(x->m_blockHitType, 2);
        EXPECT_TRUE(x->canHit());
        ASSERT_TRUE(x->thing) << "its collider part";
        EXPECT_TRUE(x->thing->activeInHierarchy());
        EXPECT_TRUE(placedBlocks().empty()) << "the scene's obstacle is the round's one";
        EXPECT_TRUE(pop.m_isXTargetGuide) << "the first meeting teaches";
        pop.clearAllTarget();

        // Level, round and layout stay the same for the second visit, so this flag alone accounts
        // for the missing tutorial.
        PlayerDataModel::_Instance().setFinishFirstXTarget();
        populate(20, 1, layout);
        EXPECT_TRUE(xTarget()->activeSelf());
        EXPECT_FALSE(pop.m_isXTargetGuide) << "met before: no tutorial";
        pop.clearAllTarget();

        // The later rounds get no obstacle of either sort: nothing is placed on the carriers, and
        // the scene's own one is switched off.
        for (int round = 2; round <= 3; ++round) {
            populate(20, round, layout);
            EXPECT_TRUE(placedBlocks().empty()) << "round " << round;
            ASSERT_TRUE(xTarget());
            EXPECT_FALSE(xTarget()->activeSelf());
            pop.clearAllTarget();
        }
        // Elsewhere the scene's own marked obstacle stays out of the way.
        populate(11, 1, layout);
        EXPECT_FALSE(xTarget()->activeSelf());
        pop.clearAllTarget();
    }
}

TEST_F(RoundObstaclesTest, LevelThirteenSpreadsItsTwoObstaclesOverTwoOfItsThreeRounds) {
    ASSERT_EQ(GameConfigMnger::getRoundNumByLevel(13), 3);
    // Two obstacles with at most one per round leave three splits: 1 1 0, 1 0 1 and 0 1 1. With a
    // fair shuffle, 30 runs would practically never all give the same one. Only the number of
    // different keys is checked, not how often each came up.
    std::map<std::vector<int>, int> splits;
    for (int run = 0; run < 30; ++run) {
        startLevel(13, 1);
        pop.refreshAllRoundBlockNum();
        ASSERT_EQ(pop.m_allRoundBlockNumList.size(), 3u);
        int sum = 0;
        for (int n : pop.m_allRoundBlockNumList) {
            EXPECT_TRUE(n == 0 || n == 1);
            sum += n;
        }
        EXPECT_EQ(sum, 2);
        ++splits[pop.m_allRoundBlockNumList];
    }
    EXPECT_GE(splits.size(), 2u) << "shuffled";
    // A boss level of five rounds leaves its boss round out of the split.
    for (int level = 19; level <= 21; ++level) {
        startLevel(level, 1);
        pop.refreshAllRoundBlockNum();
        // The conditional covers the whole condition: a boss level with R = 5 expects 4 entries,
        // and any other level expects R.
        const int R = GameConfigMnger::getRoundNumByLevel(level);
        EXPECT_EQ(int(pop.m_allRoundBlockNumList.size()), model().isBossLevel() && R == 5 ? 4 : R) << level;
    }
    // A round given one gets one, on a carrier that may take it.
    startLevel(13, 1);
    pop.refreshAllRoundBlockNum();
    // Overwrites the shuffled split, so that round 1 is sure to get exactly one obstacle. It must
    // follow refreshAllRoundBlockNum, which fills the same list.
    pop.m_allRoundBlockNumList = {1, 0, 1};
    model().roundPrefaId = 4;
    // A roomy cross (crosses always move, so it may take the obstacle).
    GameObject* layout = loadLayoutText(R"({"name": "roomy", "transform": {"position": [0, 0, 0]}, "children": [
      {"name": "cross", "tag": "carrier6", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 24, "carrierId": 6, "emotionIdx": 1,
                       "emotionTime1": 1000, "emotionTime2": 1200}],
       "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
         {"name": "p1", "transform": {"position": [-6, 0, 0]}}, {"name": "p2", "transform": {"position": [6, 0, 0]}}]}]}]})");
    pop.refreshTargets(holder);
    ASSERT_EQ(placedBlocks().size(), 1u);
    NewBlockCpt* b = placedBlocks()[0];
    // An obstacle hangs on the "carrier" mount, not on the carrier itself, so the object with the
    // tag and the CarrierUI is two steps up.
    GameObject* carrier = b->gameObject().parent()->parent();
    EXPECT_EQ(carrier->parent(), layout);
    const CBlockConfig* kind = NewShootDefines::blockConfig.find(b->m_blockType);
    ASSERT_TRUE(kind);
    EXPECT_TRUE(kind->canCarrier(NewRoundPopulation::carrierKindOfTag(*carrier)));
    EXPECT_EQ(b->m_blockHitType, kind->type);
    // carrierCount counts cells in use, by targets as well as obstacles. An obstacle takes
    // getSizeX of them, so that width is the least the count can be, and the capacity is the most.
    EXPECT_GE(pop.carrierCount(carrier), kind->getSizeX()) << "its cells are in use";
    EXPECT_LE(pop.carrierCount(carrier), carrier->GetComponent<CarrierUI>()->capacity);
    EXPECT_FALSE(NewRoundPopulation::isMustNotHitKind(b->m_blockType)) << "no marked kinds before level 20";
    pop.clearAllTarget();
    // The cleared obstacles get a tick to leave the scene before the search below counts what
    // remains.
    eng.tick(1.0f / 60);
    EXPECT_TRUE(holder->GetComponentsInChildren<NewBlockCpt>(true).empty()) << "cleared with the round";
}

TEST_F(RoundObstaclesTest, ACarrierWithOnlyAnObstacleIsForcedToMoveAndLaidOutOnce) {
    // Two tables in two groups; level 1's single target goes to the second group, so the
    // first table carries nothing when the obstacle comes.
    std::string carriers;
    // Builds two tables that differ in name, height and group: t0 at height 0 in group 1, and t1
    // at height 2 in group 2. Both have 4 cells between -1.5 and 1.5.
    for (int i = 0; i < 2; ++i)
        carriers += std::string(i ? "," : "") + R"({"name": "t)" + std::to_string(i) + R"(", "tag": "carrier1",
          "transform": {"position": [0, )" + std::to_string(2 * i) + R"(, 0]},
          "components": [{"type": "CarrierUI", "groupTag": )" + std::to_string(i + 1) + R"(, "capacity": 4,
                          "carrierId": 1, "emotionIdx": 1, "emotionTime1": 1000, "emotionTime2": 1200}],
          "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
            {"name": "p1", "transform": {"position": [-1.5, 0, 0]}}, {"name": "p2", "transform": {"position": [1.5, 0, 0]}}]}]})";
    // Repeated because the move, the appearance and the cell are drawn at random, and a single
    // lucky draw could hide a broken rule.
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        GameObject* root = loadLayoutText(R"({"name": "two", "transform": {"position": [0, 0, 0]}, "children": [)" + carriers + "]}");
        startLevel(1, 1);
        model().roundPrefaId = 7;
        pop.refreshTargets(holder);
        GameObject* empty = root->GetChild(0);
        GameObject* full = root->GetChild(1);
        ASSERT_EQ(pop.carrierCount(empty), 0);
        ASSERT_GT(pop.carrierCount(full), 0);
        // Only a moving carrier or one without targets may take an obstacle.
        auto* fullCui = full->GetComponent<CarrierUI>();
        // The pick is random, so it is drawn ten times. The full table is a valid answer only if
        // it happens to be a moving one in this run.
        for (int i = 0; i < 10; ++i) {
            GameObject* pick = pop.__getRandomCarrierFromDict(true, false, true);
            EXPECT_TRUE(pick == empty || fullCui->isActiveCarrier());
        }
        auto* cui = empty->GetComponent<CarrierUI>();
        GameObject* block = pop.placeBlock(empty, 9);
        ASSERT_TRUE(block);
        // Kind 9 is one cell wide, so the count goes from 0 to 1. A wider kind would need another
        // number here and in the __shuffleTargets calls.
        EXPECT_EQ(pop.carrierCount(empty), 1);
        EXPECT_TRUE(cui->isBlockOnly());
        EXPECT_TRUE(cui->getInitStatus());
        EXPECT_TRUE(cui->isActiveCarrier()) << "never a one-way pass or standing: " << cui->emotionWay;
        EXPECT_NE(cui->appearWay, 3) << "never hidden for good in a normal round";
        pop.__shuffleTargets(empty->Find("carrier"), 1, cui);
        EXPECT_TRUE(cui->isBlockOnlyShow());
        const float x = block->transform().localPosition().x;
        // Four cells from -1.5 to 1.5 are 3 / (4 - 1) = 1 apart, with centres at -1.5, -0.5, 0.5
        // and 1.5. Adding 1.5 to a centre therefore gives a whole number from 0 to 3.
        EXPECT_NEAR(x + 1.5f, std::round(x + 1.5f), 1e-3f) << "on a cell centre";
        pop.__shuffleTargets(empty->Find("carrier"), 1, cui);
        // Compared exactly, since the second call must not move the obstacle at all. A fresh draw
        // among four cells could repeat the same one by chance, which the ten runs make unlikely
        // to go unseen.
        EXPECT_EQ(block->transform().localPosition().x, x) << "laid out once";
        // A target placed later on it makes it an ordinary carrier again.
        pop.clearAllTarget();
        // Clearing the round has to drop the block-only state, or the table would still be treated
        // as an obstacle carrier in the next round.
        EXPECT_FALSE(cui->isBlockOnly());
    }
}

TEST_F(RoundObstaclesTest, ADrumShownTakesTheRoundsOnlyObstacle) {
    // A layout of one empty cross (it always moves) and a drum: a shown drum is the
    // round's one obstacle, a hidden one leaves it to the cross.
    const std::string json = R"({"name": "drums", "transform": {"position": [0, 0, 0]}, "children": [
      {"name": "cross", "tag": "carrier6", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 8, "carrierId": 6, "emotionIdx": 1,
                       "emotionTime1": 1000, "emotionTime2": 1200}],
       "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
         {"name": "p1", "transform": {"position": [-3, 0, 0]}}, {"name": "p2", "transform": {"position": [3, 0, 0]}}]}]},
      {"name": "drum", "transform": {"position": [3, 0, 0]}}]})";
    int shown = 0, hidden = 0;
    for (int run = 0; run < 16; ++run) {
        loadLayoutText(json);
        // The layout is loaded before the level starts here, the other way round from populate.
        // Either order works, as refreshTargets is the first call to use both.
        startLevel(9, 1);
        model().roundPrefaId = 1;
        pop.refreshTargets(holder);
        GameObject* drum = holder->GetChild(0)->Find("drum");
        ASSERT_TRUE(drum);
        // Searches everything under holder. The drum does not count as a NewBlockCpt, so a round
        // whose obstacle is the drum gives 0.
        const size_t blocks = holder->GetComponentsInChildren<NewBlockCpt>(true).size();
        if (drum->activeSelf()) {
            ++shown;
            EXPECT_EQ(blocks, 0u) << "the drum was the only one";
        } else {
            ++hidden;
            EXPECT_EQ(blocks, 1u);
        }
        pop.clearAllTarget();
    }
    EXPECT_GT(shown, 0) << "one carrier: the drum shows every time (1 in 1)";
    EXPECT_EQ(hidden, 0);
}

// With the newer placement rule, obstacles ride only carriers reserved for them, empty
// ones first, and past level 50 a round without a marked obstacle gets one as its last.
TEST_F(RoundObstaclesTest, TheNewerRulePutsObstaclesOnReservedCarriersAndMakesTheLastOneMarked) {
    NewShootDefines::freshBlockNewRecoil = 1;
    // Three equal tables in one group, of which the last alone has blockCarrier set. Under the
    // older rule the other two could be chosen as well, so an obstacle on them shows that the new
    // rule is not in force.
    std::string carriers;
    for (int i = 0; i < 3; ++i)
        carriers += std::string(i ? "," : "") + R"({"name": "t)" + std::to_string(i) + R"(", "tag": "carrier1",
          "transform": {"position": [0, )" + std::to_string(2 * i) + R"(, 0]},
          "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 14, "carrierId": 1, "emotionIdx": 1,
                          "emotionTime1": 1000, "emotionTime2": 1200, "blockCarrier": )" + (i == 2 ? "true" : "false") + R"(}],
          "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
            {"name": "p1", "transform": {"position": [-6, 0, 0]}}, {"name": "p2", "transform": {"position": [6, 0, 0]}}]}]})";
    int rounds = 0;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        GameObject* root = loadLayoutText(R"({"name": "reserved", "transform": {"position": [0, 0, 0]}, "children": [)" + carriers + "]}");
        startLevel(60, 1);
        model().roundPrefaId = 1;
        pop.refreshTargets(holder);
        const auto blocks = holder->GetComponentsInChildren<NewBlockCpt>(true);
        for (NewBlockCpt* b : blocks)
            EXPECT_EQ(b->gameObject().parent()->parent(), root->GetChild(2)) << "only the reserved carrier";
        // A run may end without an obstacle, and the checks above then pass without testing
        // anything. The counter makes sure that at least one run did place some.
        if (!blocks.empty()) {
            ++rounds;
            bool marked = false;
            for (NewBlockCpt* b : blocks) marked |= NewRoundPopulation::isMustNotHitKind(b->m_blockType);
            EXPECT_TRUE(marked) << "level 60 > the must-have level: one of them is marked";
        }
        pop.clearAllTarget();
    }
    EXPECT_GT(rounds, 0);
}

TEST_F(RoundObstaclesTest, BossCellsFlashInLevelThreeAndTheMarkedIndexGetsTheFirstMarkedObstacle) {
    // Level 3: only flash kinds.
    for (int kind : {2, 4, 5, 6, 7, 8}) {
        // Passed by reference as the record of whether the marked obstacle has been handed out, so
        // each carrier kind starts with a fresh one. Level 3 must give flash kinds although the
        // marked index is claimed.
        bool xPlaced = false;
        const int b = NewRoundPopulation::bossCellBlockKind(kind, true, xPlaced, 3);
        const CBlockConfig* cfg = NewShootDefines::blockConfig.find(b);
        ASSERT_TRUE(cfg) << kind;
        EXPECT_EQ(cfg->type, 3) << "carrier kind " << kind;
    }
    // At the marked index the first cell takes the carrier kind's marked obstacle, once.
    ctx.m_challengeLevel = 60;
    // The same level is set in the context and the model and passed as an argument below, so the
    // answer does not depend on which of them the rule reads.
    model().setLevel(60);
    bool xPlaced = false;
    const int first = NewRoundPopulation::bossCellBlockKind(4, true, xPlaced, 60);
    EXPECT_TRUE(NewRoundPopulation::isMustNotHitKind(first));
    EXPECT_TRUE(xPlaced);
    // xPlaced is true by now, so these draws come from the kinds listed for carrier 4. They are
    // random, hence twenty of them.
    for (int i = 0; i < 20; ++i) {
        const int k = NewRoundPopulation::bossCellBlockKind(4, true, xPlaced, 60);
        const auto& allowed = NewShootDefines::carrierConfig.find(4)->blocks;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), k), allowed.end()) << k;
    }
    // The marked index: the last obstacle carrier of a kind that may hold marked
    // obstacles with an empty cell.
    auto carrier = [](const std::string& tag, int emptyCells, int fullCells) {
        // A cell counts as full when it has a child. The full cells are therefore made with an
        // "obstacle" inside, and the empty ones are left bare.
        GameObject* c = GameObject::Create(tag);
        c->setTag(tag);
        GameObject::Create("block1", c);
        GameObject* mount = GameObject::Create("carrier", c);
        for (int i = 0; i < emptyCells; ++i) GameObject::Create("cell", mount);
        for (int i = 0; i < fullCells; ++i) GameObject::Create("obstacle", GameObject::Create("cell", mount));
        return c;
    };
    std::vector<GameObject*> cs = {carrier("carrier4", 1, 0), carrier("carrier1", 2, 0), carrier("carrier5", 0, 2),
                                   carrier("carrier2", 1, 1), carrier("carrier3", 3, 0)};
    // Index 4 has empty cells but a kind that may not hold marked obstacles, and index 2 has no
    // empty cell. Index 3 still has one free, and it wins over index 0 because the last match
    // counts.
    EXPECT_EQ(NewRoundPopulation::bossXIndex(cs), 3);
    // A result of 0 can mean the first carrier or no match at all, so a caller cannot tell the two
    // apart from the index.
    EXPECT_EQ(NewRoundPopulation::bossXIndex({cs[1], cs[2], cs[4]}), 0) << "none: index 0";
    // These carriers were made outside holder, so loading another layout would not remove them.
    for (GameObject* c : cs) GameObject::Destroy(c);
}

}  // namespace
