// Boss rounds: the boss layouts of the packaged data, their obstacle carriers with fixed
// cells, the must-not-hit cell, the hidden carrier and the shares of the round's targets.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "LevelTestSupport.h"
#include "config/CLevelBossConfig.h"
#include "config/CPrefabBossConfig.h"
#include "engine/core/GameObject.h"
#include "level/CarrierUI.h"
#include "level/Health.h"
#include "level/NewBlockCpt.h"
#include "level/NewRoundPopulation.h"
#include "engine/scene3d/Camera.h"
#include "level/NewTargetCpt.h"

using namespace leveltest;
using engine::GameObject;
namespace msg = NewLevelMessages;

namespace {

class BossRoundTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        holder = GameObject::Create("round");
    }
    void wait(float seconds) {
        for (float s = 0; s < seconds; s += 1.0f / 30) eng.tick(1.0f / 30);
    }
    // Round 5 of a boss level as the driver prepares and starts it.
    void startBossRound(int level) {
        startLevel(level, 5);
        holder->DestroyChildren();
    }
    GameObject* loadBossLayout(int id) {
        holder->DestroyChildren();
        const CPrefabBossConfig* cfg = NewShootDefines::prefabBossConfig.find(id);
        EXPECT_TRUE(cfg) << id;
        if (!cfg) return nullptr;
        model().roundPrefaId = id;
        model().roundPrefabName = cfg->name;
        pop.mBossSceneType = cfg->desId;
        return ResourceManager::_Instance().LoadGameObjet("Mesh/Prefab/boss/" + cfg->name, holder);
    }
    GameObject* loadLayoutText(const std::string& json, int sceneType) {
        holder->DestroyChildren();
        auto p = engine::Prefab::FromText(json, "test boss layout");
        EXPECT_TRUE(p);
        pop.mBossSceneType = sceneType;
        return p ? p->Instantiate(holder) : nullptr;
    }
    std::vector<NewTargetCpt*> targets() const { return holder->GetComponentsInChildren<NewTargetCpt>(true); }
    // Shoots every live, shown target until the round reports itself done.
    bool playRound() {
        MessageLog log({msg::nl_game_level_roundDone});
        auto scoreSlot = MsgHandler::slot(this, "score", [this](const KeyAndValue*) {
            NewLevelModel& m = NewLevelModel::_Instance();
            m.setScore(m.score + 1);
            pop.onKillATarget();
            m.checkRoundOver();
        });
        MessageCenter::_Instance().AddListener(msg::nl_onKillOneTarget, scoreSlot);
        for (int guard = 0; guard < 2000 && log.count(msg::nl_game_level_roundDone) == 0; ++guard) {
            bool shot = false;
            for (NewTargetCpt* t : targets()) {
                if (t->isDestoryed() || t->m_isShowing || !t->gameObject().activeInHierarchy()) continue;
                engine::RaycastHit h;
                h.gameObject = t->thing;
                t->shootMe(h, false, true, false);
                shot = true;
                break;
            }
            wait(shot ? 0.1f : 0.3f);
        }
        wait(1.0f);
        MessageCenter::_Instance().RemoveListener(msg::nl_onKillOneTarget, scoreSlot);
        return log.count(msg::nl_game_level_roundDone) == 1;
    }
    // Obstacle kinds chosen for the empty cells, by carrier and cell, from the round's log.
    static std::map<std::string, int> chosenBlocks(const Logs& logs) {
        std::map<std::string, int> out;
        const std::regex re(R"(### Block carrier:(\S+) cell:(\S+) block:(-?\d+))");
        for (const auto& l : logs.lines) {
            std::smatch m;
            if (std::regex_search(l, m, re)) out[m[1].str() + "/" + m[2].str()] = std::stoi(m[3].str());
        }
        return out;
    }
    engine::Engine eng;
    GameObject* holder = nullptr;
    NewRoundPopulation pop;
};

bool isXKind(int k) { return k >= 2 && k <= 4; }

// Every boss layout the boss table names, filled at the boss levels that use it: the
// targets all find cells outside the obstacle carriers, each obstacle carrier fills all its
// cells and moves, one must-not-hit obstacle is chosen, and the round can be won.
TEST_F(BossRoundTest, EveryBossLayoutIsFilledAroundItsObstacleCarriersAndWinnable) {
    std::map<int, int> levelOfLayout;  // the first boss level that may pick each layout, from 57
    for (int L = 57; L <= 210; L += 3)
        if (const CLevelBossConfig* b = NewShootDefines::levelBossConfig.find(L))
            for (int id : b->prefabIds) levelOfLayout.emplace(id, L);
    ASSERT_EQ(levelOfLayout.size(), 4u) << "the four boss layouts";
    for (const auto& [id, level] : levelOfLayout) {
        const CPrefabBossConfig* cfg = NewShootDefines::prefabBossConfig.find(id);
        SCOPED_TRACE(cfg->name + " at level " + std::to_string(level));
        Logs logs;
        startBossRound(level);
        ASSERT_TRUE(model().isBossRound());
        ASSERT_TRUE(loadBossLayout(id));
        pop.refreshTargets(holder);
        model().setGameState(NL_LEVEL_STATE::SHOOTING);
        wait(3.5f);

        const auto placed = targets();
        EXPECT_GE(int(placed.size()), 1);
        EXPECT_LE(int(placed.size()), model().TargetScore()) << "groups that refill bring the rest later";
        EXPECT_EQ(model().SpecialBottleNum, 0) << "no extra bottles in a boss round";
        int obstacleCarriers = 0;
        for (const auto& [carrier, count] : pop.mDictCarrierCount) {
            if (!NewRoundPopulation::isObstacleCarrier(*carrier)) continue;
            ++obstacleCarriers;
            EXPECT_EQ(count, int(NewRoundPopulation::obstacleCells(carrier).size())) << carrier->name();
            EXPECT_TRUE(carrier->GetComponentsInChildren<NewTargetCpt>(true).empty()) << carrier->name();
            auto* cui = carrier->GetComponent<CarrierUI>();
            ASSERT_TRUE(cui);
            EXPECT_TRUE(cui->getInitStatus());
            EXPECT_TRUE(cui->isActiveCarrier()) << carrier->name() << " moves its obstacles";
        }
        EXPECT_GE(obstacleCarriers, 1);
        int xCells = 0;
        for (const auto& [cell, kind] : chosenBlocks(logs)) xCells += isXKind(kind);
        EXPECT_GE(xCells, 1) << "a must-not-hit obstacle in the boss round";
        if (cfg->desId == 4) {
            EXPECT_EQ(logs.count("carrierNot enough"), 0);
        }
        for (const auto& l : logs.lines) {
            EXPECT_EQ(l.find("!!"), std::string::npos) << l;
            EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
        }
        EXPECT_TRUE(playRound());
        EXPECT_EQ(pop.unplacedTargets, 0) << "every target of the round found a cell";
        pop.clearAllTarget();
        wait(0.1f);
    }
}

// A small layout: a fixed steel plate in cell 2 of a wire's obstacle mount, two empty
// cells, and a table of targets. The fixed plate is kept; one empty cell of the wire (a
// kind that may hold must-not-hit obstacles) gets the wire's X target; in level 3 every
// empty cell gets a flash obstacle instead; targets never land on the obstacle wire.
constexpr const char* kSmallBoss = R"({"name": "b_test", "children": [
  {"name": "table", "tag": "carrier1", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 12, "carrierId": 1}],
   "children": [{"name": "carrier", "children": [{"name": "p1", "transform": {"position": [-2.5, 0, 0]}},
                                                  {"name": "p2", "transform": {"position": [2.5, 0, 0]}}]}]},
  {"name": "wire", "tag": "carrier2",
   "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 3, "carrierId": 2, "blockCarrier": true,
                   "bossEmotions": "1", "bossAppearWays": "1"}],
   "children": [{"name": "carrier", "transform": {"position": [0, 5, 0]}, "children": [
       {"name": "block1", "transform": {"position": [-1, 0, 0]}},
       {"name": "block2", "transform": {"position": [0, 0, 0]},
        "children": [{"name": "block_13", "prefab": "Mesh/Prefab/target/block_13"}]},
       {"name": "block3", "transform": {"position": [1, 0, 0]}}]}]}
]})";

TEST_F(BossRoundTest, FixedCellsAreKeptAndTheMustNotHitCellIsChosen) {
    struct Case {
        int level;
        bool flashOnly;
    };
    for (const Case c : {Case{57, false}, Case{60, false}, Case{3, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Logs logs;
        startBossRound(c.level);
        ASSERT_TRUE(loadLayoutText(kSmallBoss, 1));
        engine::Camera* camera = holder->AddComponent<engine::Camera>();
        pop.mCamera = camera;
        pop.refreshTargets(holder);
        GameObject* wire = holder->GetChild(0)->Find("wire");
        ASSERT_TRUE(wire);
        EXPECT_TRUE(NewRoundPopulation::isObstacleCarrier(*wire));
        EXPECT_FALSE(NewRoundPopulation::isObstacleCarrier(*holder->GetChild(0)->Find("table")));
        EXPECT_EQ(pop.carrierCount(wire), 3);
        EXPECT_EQ(logs.count("检测到一个固定的障碍物:wire/block_13"), 1);
        // The fixed plate stays in its cell, where the layout put it, and is told what it is.
        GameObject* plate = wire->Find("block2")->GetChild(0);
        ASSERT_TRUE(plate && plate->GetComponentInChildren<NewBlockCpt>());
        EXPECT_EQ(plate->GetComponentInChildren<NewBlockCpt>()->m_blockType, 13);
        EXPECT_EQ(plate->GetComponentInChildren<NewBlockCpt>()->mCamera, camera);
        const auto chosen = chosenBlocks(logs);
        ASSERT_EQ(chosen.size(), 2u);
        EXPECT_FALSE(chosen.count("wire/block2"));
        // Every chosen obstacle stands at its cell in the wire's mount, with its kind and
        // hit type from the obstacle table.
        std::multiset<int> made;
        for (NewBlockCpt* b : wire->GetComponentsInChildren<NewBlockCpt>(true)) {
            if (&b->gameObject() == plate || b->gameObject().parent() == plate) continue;
            made.insert(b->m_blockType);
            EXPECT_EQ(b->m_blockHitType, NewShootDefines::blockConfig.find(b->m_blockType)->type);
            EXPECT_EQ(b->mCamera, camera);
        }
        std::multiset<int> expected;
        for (const auto& [cell, kind] : chosen)
            if (kind != 0) expected.insert(kind);
        EXPECT_EQ(made, expected);
        if (c.flashOnly) {
            for (const auto& [cell, kind] : chosen) EXPECT_TRUE(kind >= 9 && kind <= 11) << cell << " " << kind;
        } else {
            int x = 0;
            for (const auto& [cell, kind] : chosen) x += isXKind(kind);
            EXPECT_GE(x, 1);
        }
        EXPECT_TRUE(wire->GetComponentsInChildren<NewTargetCpt>(true).empty());
        EXPECT_EQ(int(targets().size()), model().TargetScore());
        pop.clearAllTarget();
        wait(0.1f);
    }
}

// A carrier hidden until revealed comes out at the round's start when it holds a target,
// and is never shown a second time; a carrier of scene type 4 short of carriers says so.
TEST_F(BossRoundTest, AHiddenCarrierIsRevealedOnceAndAShortConvoySaysSo) {
    constexpr const char* kHidden = R"({"name": "b_hidden", "children": [
      {"name": "shelf", "tag": "carrier1", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 30, "carrierId": 1, "emotionIdx": 1,
                       "emotionTime1": 1000, "emotionTime2": 1500, "bossEmotions": "3", "bossAppearWays": "3"}],
       "children": [{"name": "carrier", "children": [{"name": "p1", "transform": {"position": [-2.5, 0, 0]}},
                                                      {"name": "p2", "transform": {"position": [2.5, 0, 0]}}]}]}
    ]})";
    Logs logs;
    startBossRound(57);
    ASSERT_TRUE(loadLayoutText(kHidden, 4));
    pop.refreshTargets(holder);
    GameObject* shelf = holder->GetChild(0)->Find("shelf");
    auto* cui = shelf->GetComponent<CarrierUI>();
    EXPECT_EQ(cui->appearWay, 3);
    EXPECT_TRUE(shelf->Find("carrier")->activeSelf()) << "revealed as the round starts";
    EXPECT_EQ(logs.count(" APPEAR3 show:"), 1);
    EXPECT_FALSE(pop.revealHiddenCarrier()) << "already out";
    EXPECT_EQ(logs.count(" APPEAR3 show:"), 1);
    EXPECT_EQ(logs.count(" boss target carrierNot enough 1/" + std::to_string(model().getLevelTargetList().size())), 1);
    pop.clearAllTarget();
}

}  // namespace
