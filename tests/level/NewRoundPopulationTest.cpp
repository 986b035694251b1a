/*
 * Fills round layouts with targets through NewRoundPopulation and plays them on a simulated clock,
 * to show that what is placed can also be won. A layout, packaged or written as JSON, goes under
 * the holder, the level is started and roundPrefaId is set; all of this comes before
 * refreshTargets. Switching the model to SHOOTING and waiting lets delayed carriers appear, after
 * which playRound shoots until the round reports itself done. Log lines collected on the way are
 * searched for signs of missing data or failed placement. The last test works on carriers
 * directly, without a population.
 */
#include <gtest/gtest.h>

#include <set>

#include "LevelTestSupport.h"
#include "config/CNormalRoundConfig.h"
#include "config/GameConfigMnger.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/Collider.h"
#include "frame/core/ResourceManager.h"
#include "level/CarrierUI.h"
#include "level/Health.h"
#include "level/NewRoundPopulation.h"
#include "level/NewTargetCpt.h"

using namespace leveltest;
using engine::GameObject;
namespace msg = NewLevelMessages;

namespace {

class NewRoundPopulationTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        holder = GameObject::Create("round");
    }
    // Loads a packaged layout into the round holder, as the driver does.
    GameObject* loadLayout(const std::string& name) {
        // Emptied first so that targets() finds the targets of one layout at a time. Pointers into
        // the previous layout must not be used after this.
        holder->DestroyChildren();
        GameObject* obj = ResourceManager::_Instance().LoadGameObjet("Mesh/Prefab/round/" + name, holder);
        EXPECT_TRUE(obj) << name;
        return obj;
    }
    GameObject* loadLayoutText(const std::string& json) {
        holder->DestroyChildren();
        auto p = engine::Prefab::FromText(json, "test layout");
        EXPECT_TRUE(p);
        return p ? p->Instantiate(holder) : nullptr;
    }
    std::vector<NewTargetCpt*> targets() const { return holder->GetComponentsInChildren<NewTargetCpt>(true); }
    // Steps the engine in thirtieths of a second, so a wait costs simulated and not real time. It
    // stops at the first step that reaches the asked time; zero does not tick at all.
    void wait(float seconds) {
        for (float s = 0; s < seconds; s += 1.0f / 30) eng.tick(1.0f / 30);
    }
    // Shoots every live target until it breaks, counting kills as the driver does, and
    // returns whether the round reported itself done.
    bool playRound() {
        int roundDone = 0;
        MessageLog log({msg::nl_game_level_roundDone});
        // Takes the driver's part: a kill message raises the score by one and checks the round,
        // which sends roundDone once the target score is reached. Without this slot kills would
        // not count here.
        auto scoreSlot = MsgHandler::slot(this, "score", [](const KeyAndValue*) {
            NewLevelModel& m = NewLevelModel::_Instance();
            m.setScore(m.score + 1);
            m.checkRoundOver();
        });
        MessageCenter::_Instance().AddListener(msg::nl_onKillOneTarget, scoreSlot);
        // The guard ends a round that cannot be won: 1500 passes of about 0.3 seconds at most give
        // it some 450 simulated seconds, then the function returns false.
        for (int guard = 0; guard < 1500 && log.count(msg::nl_game_level_roundDone) == 0; ++guard) {
            bool shot = false;
            for (NewTargetCpt* t : targets()) {
                if (t->isDestoryed() || t->m_isShowing || !t->gameObject().activeInHierarchy()) continue;
                engine::RaycastHit h;
                h.gameObject = t->thing;
                t->shootMe(h, false, true, false);
                shot = true;
                // One shot per pass, because a hit can change the set of targets; the list is
                // fetched again after the wait.
                break;
            }
            // With nothing to shoot, the longer wait gives hidden carriers and new targets time to
            // appear.
            wait(shot ? 0.1f : 0.3f);
        }
        // The extra second would catch a second roundDone, and the result demands exactly one. The
        // listener is removed before returning, as the message center outlives this call.
        wait(1.0f);
        roundDone = log.count(msg::nl_game_level_roundDone);
        MessageCenter::_Instance().RemoveListener(msg::nl_onKillOneTarget, scoreSlot);
        return roundDone == 1;
    }
    engine::Engine eng;
    GameObject* holder = nullptr;
    NewRoundPopulation pop;
};

// Looks for signs of missing data alone. Lines about targets without room pass, because crowded
// late rounds may log them.
bool isMissingResourceLine(const std::string& l) {
    for (const char* bad : {"cannot read", "请检查路径", "does not read", "ERROR", "point is null", "null pos"})
        if (l.find(bad) != std::string::npos) return true;
    return false;
}

bool isFaultLine(const std::string& l) {
    // A round whose carriers stand or are full of targets has no room for its obstacle: it
    // is played without one, as intended. A target without room still says so below
    // ("cant get a valid target", "not placed").
    for (const char* skipped : {"!! we cant get a valid targetCarrierView for active", "!! we cant get a valid block",
                                "!!GetRandomCarrierFromDict error"})
        if (l.find(skipped) != std::string::npos) return false;
    // Has to come after the exemptions: each exempted line contains "!!" and would match here. The
    // search is case-sensitive, hence the three spellings of error.
    for (const char* bad : {"cannot read", "请检查路径", "does not read", "ERROR", "Error", "error", "cant get", "!!",
                            "not placed", "point is null", "null pos"})
        if (l.find(bad) != std::string::npos) return true;
    return false;
}

// Round 1 of each of the first ten levels, on every layout the data allows there,
// from the packaged data: every target placed, the round can be won, and no line
// about anything missing.
TEST_F(NewRoundPopulationTest, FirstRoundsOfTheFirstTenLevelsArePlacedAndWinnable) {
    for (int level = 1; level <= 10; ++level) {
        const CNormalRoundConfig* cfg = NewShootDefines::getRoundCfg(level, 1);
        ASSERT_TRUE(cfg) << level;
        for (int layoutId : cfg->prefabIds) {
            SCOPED_TRACE("level " + std::to_string(level) + " layout " + std::to_string(layoutId));
            Logs logs;
            startLevel(level, 1);
            model().roundPrefaId = layoutId;
            const std::string name = NewShootDefines::prefabBossConfig.find(layoutId)->name;
            model().roundPrefabName = name;
            loadLayout(name);
            // Read before refreshTargets, which may change the target score: up for bottles, down
            // for targets without room.
            const int generated = int(model().getLevelTargetList().size());
            pop.refreshTargets(holder);
            model().setGameState(NL_LEVEL_STATE::SHOOTING);
            wait(3.5f);  // delayed carriers appear, stands pop up

            auto placed = targets();
            EXPECT_EQ(int(placed.size()), model().TargetScore());
            EXPECT_GE(model().TargetScore(), generated) << "bottles may add, nothing is lost";
            EXPECT_EQ(pop.unplacedTargets, 0);
            for (NewTargetCpt* t : placed) {
                EXPECT_TRUE(t->gameObject().activeInHierarchy()) << t->gameObject().path();
                EXPECT_GT(t->health->currentHealth, 0);
                EXPECT_EQ(t->mCamera, nullptr);
            }
            // No two targets share a spot on the same mount.
            std::map<GameObject*, std::vector<float>> xs;
            // Local x values are comparable only under the same parent, so they are grouped by
            // mount; once sorted, checking neighbours covers every pair.
            for (NewTargetCpt* t : placed) xs[t->gameObject().parent()].push_back(t->transform().localPosition().x);
            for (auto& [mount, list] : xs) {
                std::sort(list.begin(), list.end());
                for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i] - list[i - 1], 0.5f) << mount->path();
            }
            EXPECT_TRUE(playRound());
            for (const auto& l : logs.lines) EXPECT_FALSE(isFaultLine(l)) << l;
            pop.clearAllTarget();
            wait(0.1f);
            EXPECT_TRUE(targets().empty());
            model().setGameState(NL_LEVEL_STATE::INIT);
        }
    }
}

// Every round of a level from each later band, on every layout the data names for it.
TEST_F(NewRoundPopulationTest, EveryRoundOfTheLaterBandsIsPlacedAndWinnable) {
    for (int level : {11, 18, 25, 41, 142}) {
        const int rounds = GameConfigMnger::getRoundNumByLevel(level);
        for (int round = 1; round <= rounds; ++round) {
            const CNormalRoundConfig* cfg = NewShootDefines::getRoundCfg(level, round);
            ASSERT_TRUE(cfg) << level << "/" << round;
            for (int layoutId : cfg->prefabIds) {
                SCOPED_TRACE("level " + std::to_string(level) + " round " + std::to_string(round) + " layout " +
                             std::to_string(layoutId));
                Logs logs;
                startLevel(level, round);
                model().roundPrefaId = layoutId;
                loadLayout(NewShootDefines::prefabBossConfig.find(layoutId)->name);
                pop.refreshTargets(holder);
                model().setGameState(NL_LEVEL_STATE::SHOOTING);
                wait(3.5f);
                // A lower bound replaces the exact count used for the early levels, because here a
                // target may go without room.
                EXPECT_GE(int(targets().size()), 1);
                EXPECT_TRUE(playRound()) << "score " << model().score << "/" << model().targetScore << ", "
                                         << targets().size() << " targets left";
                // A crowded late round may give up a target (and asks for one fewer); nothing
                // the round needs is ever missing.
                for (const auto& l : logs.lines) EXPECT_FALSE(isMissingResourceLine(l)) << l;
                pop.clearAllTarget();
                wait(0.1f);
                model().setGameState(NL_LEVEL_STATE::INIT);
            }
        }
    }
}

TEST_F(NewRoundPopulationTest, ACarrierHiddenUntilRevealedStillShowsItsTargetsInANormalRound) {
    // A lifter that may only use "hidden until revealed", as a boss layout would say.
    loadLayoutText(R"({"name": "hidden", "transform": {"position": [0, 0, 0]}, "children": [
      {"name": "lifter", "tag": "carrier10", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 6, "carrierId": 10, "emotionIdx": 7,
                       "emotionTime1": 1000, "emotionTime2": 1200, "bossEmotions": "2", "bossAppearWays": "3"}],
       "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
         {"name": "p1", "transform": {"position": [-2, 0, 0]}}, {"name": "p2", "transform": {"position": [2, 0, 0]}}]}]}]})");
    startLevel(4, 1);
    model().roundPrefaId = 6;
    pop.refreshTargets(holder);
    auto* lifter = holder->GetChild(0)->GetChild(0)->GetComponent<CarrierUI>();
    // The component names way 3 for bosses, but round 1 of level 4 is a normal round, so the
    // carrier has to end with way 2. Otherwise it would wait for a reveal and its targets could
    // not be shot.
    EXPECT_EQ(lifter->appearWay, 2);
    model().setGameState(NL_LEVEL_STATE::SHOOTING);
    wait(3.5f);
    EXPECT_TRUE(lifter->mCarrier->activeSelf());
    EXPECT_TRUE(playRound());
}

TEST_F(NewRoundPopulationTest, ATargetThatFindsNoRoomLowersTheRoundsTargetScore) {
    // One carrier with a single cell for a level-5 round of four or five targets.
    loadLayoutText(R"({"name": "tiny", "transform": {"position": [0, 0, 0]}, "children": [
      {"name": "table", "tag": "carrier1", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "CarrierUI", "groupTag": 1, "capacity": 1, "carrierId": 1, "emotionIdx": 1,
                       "emotionTime1": 1000, "emotionTime2": 1200}],
       "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
         {"name": "p1", "transform": {"position": [0, 0, 0]}}, {"name": "p2", "transform": {"position": [0, 0, 0]}}]}]}]})");
    startLevel(5, 1);
    model().roundPrefaId = 1;
    const int generated = int(model().getLevelTargetList().size());
    ASSERT_GE(generated, 4);
    Logs logs;
    pop.refreshTargets(holder);
    const int placed = int(targets().size());
    EXPECT_GE(placed, 1);
    // Bottles can add targets, so placed may exceed generated; min keeps the difference from going
    // below 0. With 4 generated and 1 placed, 3 are unplaced and the target score falls to 1.
    EXPECT_EQ(pop.unplacedTargets, generated - std::min(placed, generated));
    EXPECT_EQ(model().TargetScore(), placed) << "the round asks only for what stands";
    // A special bottle that finds no room logs the same line without counting as unplaced, hence
    // the bool added as 0 or 1: 3 unplaced targets and a bottle make 4 lines here but 3 of the
    // next kind.
    EXPECT_EQ(logs.count("!! we cant get a valid target for round:1"), pop.unplacedTargets + (model().SpecialBottleNum > 0));
    EXPECT_EQ(logs.count("not placed; target score now"), pop.unplacedTargets);
    model().setGameState(NL_LEVEL_STATE::SHOOTING);
    wait(0.5f);
    EXPECT_TRUE(playRound()) << "the round can still be won";
}

TEST_F(NewRoundPopulationTest, GroupsShareTheTargetsByTheirCarriersAndCellsRunFromP1ToP2) {
    // Two groups: three carriers in group 1, one in group 2; each with four cells.
    std::string carriers;
    // Carriers 0 to 2 go to group 1 and carrier 3 to group 2, stacked 2 apart in height. The comma
    // goes before every carrier but the first to keep the JSON valid.
    for (int i = 0; i < 4; ++i) {
        carriers += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + R"(", "tag": "carrier1",
          "transform": {"position": [0, )" + std::to_string(2 * i) + R"(, 0]},
          "components": [{"type": "CarrierUI", "groupTag": )" + std::to_string(i < 3 ? 1 : 2) + R"(, "capacity": 4,
                          "carrierId": 1, "emotionIdx": 1, "emotionTime1": 1000, "emotionTime2": 1200}],
          "children": [{"name": "carrier", "transform": {"position": [0, 0, 0]}, "children": [
            {"name": "p1", "transform": {"position": [-1.5, 0, 0]}}, {"name": "p2", "transform": {"position": [1.5, 0, 0]}}]}]})";
    }
    loadLayoutText(R"({"name": "groups", "transform": {"position": [0, 0, 0]}, "children": [)" + carriers + "]}");
    startLevel(4, 1);
    model().roundPrefaId = 7;  // two groups: actions [1] and [2]
    const int T = int(model().getLevelTargetList().size());
    pop.refreshTargets(holder);
    EXPECT_EQ(pop.maxGroupId, 2);
    // Shares follow the carrier count and are rounded down: with T = 5, three of four carriers
    // give floor(3.75) = 3, and the last group takes the remaining 2, so no target is lost to
    // rounding.
    EXPECT_EQ(pop.mGroupIdNum[1], int(std::floor(3.0f / 4.0f * float(T))));
    EXPECT_EQ(pop.mGroupIdNum[2], T - pop.mGroupIdNum[1]);
    EXPECT_EQ(pop.mGroupIdActionMap[2], 2);
    EXPECT_EQ(pop.mGroupIdFreshNum[2], 1) << "one at a time";
    for (NewTargetCpt* t : targets()) {
        const float x = t->transform().localPosition().x;
        // Size-1 objects sit on cell centres -1.5, -0.5, 0.5, 1.5; wide ones between two.
        const float cell = (x + 1.5f);
        // Doubling makes cell centres and midpoints both whole: x = -0.5 gives cell 1 and so 2, x
        // = 0 gives cell 1.5 and so 3. A position off this grid leaves a fraction and fails.
        EXPECT_NEAR(cell * 2, std::round(cell * 2), 1e-3) << x;
        EXPECT_GE(x, -1.5f - 1e-3);
        EXPECT_LE(x, 1.5f + 1e-3);
    }
}

TEST_F(NewRoundPopulationTest, CarriersStandLoopPauseAndResume) {
    GameObject* layout = loadLayout("r_table");
    ASSERT_TRUE(layout);
    model().mLevel = 10;
    auto* table = layout->GetChild(0)->GetComponent<CarrierUI>();
    ASSERT_TRUE(table);
    GameObject* mount = table->mCarrier;
    ASSERT_TRUE(mount);
    // Standing: nothing moves.
    table->reset();
    // Way 1 stands and way 2 loops. The values are set by hand after reset, in place of the draw
    // that genNewCarrierInfo makes, so the outcome does not depend on chance.
    table->emotionWay = 1;
    table->appearWay = 1;
    table->showCarrier();
    wait(1.0f);
    EXPECT_EQ(mount->transform().localPosition(), glm::vec3(0.0f));
    // Looping on the route set of the layout.
    table->reset();
    table->inited = true;
    table->emotionWay = 2;
    table->appearWay = 1;
    table->showCarrier();
    ASSERT_TRUE(table->loopSequence.IsActive());
    const glm::vec3 a = mount->transform().localPosition();
    wait(0.5f);
    const glm::vec3 b = mount->transform().localPosition();
    EXPECT_GT(glm::length(b - a), 0.05f);
    table->tweenSpeedTo(3);
    // No tick runs between reading b and this pause, so the mount must stay at exactly b. The
    // speed of 2 sent meanwhile is dropped, and resuming brings back 3.
    table->pauseAllTween();
    table->tweenSpeedTo(2);  // ignored while paused
    wait(0.5f);
    EXPECT_EQ(mount->transform().localPosition(), b) << "paused";
    table->resumeAllTween();
    EXPECT_FLOAT_EQ(table->tweenSpeed, 3) << "back to the speed before the pause";
    wait(0.2f);
    EXPECT_NE(mount->transform().localPosition(), b);
    // Whole carriers move themselves, not their mount.
    GameObject* wires = loadLayout("r_wire");
    CarrierUI* wire = nullptr;
    for (const auto& c : wires->children())
        if (auto* cu = c->GetComponent<CarrierUI>()) wire = cu;
    ASSERT_TRUE(wire && wire->isCarrierEmotion());
    wire->reset();
    wire->inited = true;
    wire->emotionWay = 2;
    wire->appearWay = 1;
    wire->showCarrier();
    wait(0.5f);
    EXPECT_GT(glm::length(wire->transform().localPosition()), 0.01f);
    EXPECT_EQ(wire->mCarrier->transform().localPosition().x, 0);
    // A cross never stands, whatever the draw.
    GameObject* crosses = loadLayout("r_cross");
    auto* cross = crosses->GetChild(0)->GetComponent<CarrierUI>();
    ASSERT_EQ(cross->carrierId, 6);
    // The way is drawn at random, so it is drawn 30 times; a single draw could miss a standing
    // result by luck.
    for (int i = 0; i < 30; ++i) {
        cross->reset();
        cross->genNewCarrierInfo(false);
        EXPECT_NE(cross->emotionWay, 1);
    }
    // Boss settings "2" on a standing carrier appear at once.
    cross->reset();
    cross->bossEmotions = "1";
    cross->bossAppearWays = "2";
    cross->genNewCarrierInfo(false);
    // The same cross that never draws way 1 does take it when bossEmotions names it, and standing
    // turns the appear setting of 2 into 1.
    EXPECT_EQ(cross->emotionWay, 1);
    EXPECT_EQ(cross->appearWay, 1);
}

}  // namespace
