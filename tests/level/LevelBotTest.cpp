#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>

#include "LevelTestSupport.h"
#include "config/CNormalRoundConfig.h"
#include "config/GameConfigMnger.h"
#include "config/TableManager.h"
#include "config/WeaponModel.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Physics.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"
#include "level/Health.h"
#include "level/NewRoundPopulation.h"
#include "level/NewTargetCpt.h"

using namespace leveltest;
using engine::GameObject;
namespace msg = NewLevelMessages;

namespace {

// Lines that say something the round needs is missing, or a target found no room. (An
// obstacle may find no room when the only moving carriers are full, and an extra bottle
// when group 1 is; the round goes on with one fewer, which is counted, not a fault.)
bool isMissingResourceLine(const std::string& l) {
    // The extra bottles stop at the first that finds no room; they are extras, not the round's.
    if (l.find("we cant get a valid target for") != std::string::npos && l.find("blood:-1") != std::string::npos) return false;
    for (const char* bad : {"cannot read", "请检查路径", "does not read", "ERROR", "point is null", "null pos",
                            "cant get cell size", "no this point", "Failed to load", "时间数据错误", "旋转数据错误",
                            "round layout missing", "we cant get a valid target for", "not placed; target score now"})
        if (l.find(bad) != std::string::npos) return true;
    return false;
}

// Plays one round of a level as a player would: a camera where the level's camera stands
// for a round, a crosshair that goes to the target nearest to where it is, a ray through
// it that must meet that target (not an obstacle or the scenery), the level's own gun with
// its damage and fire rate. Nothing is drawn; time runs in fixed steps.
class LevelBot : public LevelTest {
protected:
    static constexpr float kStep = 1.0f / 20;

    void SetUp() override {
        LevelTest::SetUp();
        TableManager::_Instance().Init();
        area = GameObject::Create("object1");
        holder = GameObject::Create("round", area);
        GameObject* camObj = GameObject::Create("LevelCamera");
        camObj->transform().setLocalPosition({0.0f, 4.9f, -14.5f});
        camObj->transform().setLocalEulerAngles(2, 0, 0);
        camera = camObj->AddComponent<engine::Camera>();
        camera->fieldOfView = 50;
        camera->farClipPlane = 200;
        pop.mCamera = camera;
    }

    struct Outcome {
        bool won = false;
        float seconds = 0;
        int shots = 0;
        std::string why;
    };

    void step(float seconds) {
        for (float s = 0; s < seconds - 1e-4f; s += kStep) eng.tick(kStep);
    }

    std::vector<NewTargetCpt*> liveTargets() const {
        std::vector<NewTargetCpt*> out;
        for (NewTargetCpt* t : holder->GetComponentsInChildren<NewTargetCpt>(false))
            if (!t->isDestoryed() && !t->m_isShowing && t->thing && t->gameObject().activeInHierarchy()) out.push_back(t);
        return out;
    }

    // The screen point of a target's body, or nothing when it is off screen.
    bool screenPointOf(NewTargetCpt* t, glm::vec2& out) const {
        auto* box = t->thing->GetComponent<engine::BoxCollider>();
        const glm::vec3 c = t->thing->transform().TransformPoint(box ? box->center : glm::vec3(0.0f));
        const glm::vec3 s = camera->WorldToScreenPoint(c);
        if (!(s.z > camera->nearClipPlane)) return false;
        if (s.x < 0 || s.y < 0 || s.x > 720 || s.y > 1280) return false;
        out = {s.x, s.y};
        return true;
    }

    // Loads the round's layout as the driver does and populates it.
    bool prepareRound(int level, int round, std::string& layout) {
        startLevel(level, round);
        holder->DestroyChildren();
        if (model().isBossRound()) {
            // The boss area's layout, as the driver prepares it.
            if (pop._genBossRoundRootView(holder) == 0 || holder->childCount() == 0) return false;
            layout = model().roundPrefabName;
        } else {
            const CNormalRoundConfig* cfg = NewShootDefines::getRoundCfg(std::min(level, 420), round);
            if (!cfg) return false;
            layout = cfg->getRandomPrefabName();
            model().roundPrefaId = ctx.roundPrefaId;
            model().roundPrefabName = layout;
            if (!ResourceManager::_Instance().LoadGameObjet(UIDefine::roundPrefabPath + layout, holder)) return false;
        }
        pop.refreshAllRoundBlockNum();
        pop.refreshTargets(holder);
        model().setGameState(NL_LEVEL_STATE::SHOOTING);
        return true;
    }

    Outcome playRound(int level) {
        Outcome o;
        const WeaponModel* gun = TableManager::GetWeaponV2(model().getMatchGun());
        const float interval = gun && gun->isComboGun && gun->speed > 0 ? 1.0f / gun->speed : 0.35f;
        const int clip = gun ? std::max(1, gun->bulletCount) : 10;
        const float reload = gun ? std::max(0.3f, gun->reloadTime) : 1.0f;
        const float limit = float(model().time);
        int roundDone = 0;
        auto kills = MsgHandler::slot(this, "bot-kill", [&](const KeyAndValue*) {
            NewLevelModel& m = NewLevelModel::_Instance();
            m.setScore(m.score + 1);
            pop.onKillATarget();
            m.checkRoundOver();
            if (m.isRoundOver()) ++roundDone;
        });
        MessageCenter::_Instance().AddListener(msg::nl_onKillOneTarget, kills);
        glm::vec2 aim{360, 640};
        int inClip = clip;
        float idle = 0;
        while (!roundDone && o.seconds < limit) {
            // The nearest target to the crosshair that the ray through it meets first.
            std::vector<std::pair<float, NewTargetCpt*>> near;
            for (NewTargetCpt* t : liveTargets()) {
                glm::vec2 p;
                if (screenPointOf(t, p)) near.emplace_back(glm::length(p - aim), t);
            }
            std::sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
            bool fired = false;
            for (auto& [d, t] : near) {
                glm::vec2 p;
                screenPointOf(t, p);
                engine::RaycastHit hit;
                if (!engine::Physics::Raycast(camera->ScreenPointToRay(p), hit, 100.0f)) continue;
                GameObject* g = hit.gameObject;
                while (g && g != &t->gameObject()) g = g->parent();
                if (!g) continue;  // something stands in front of it
                aim = p;
                t->mUseWeapon = gun;
                t->shootMe(hit, false, false, false);
                ++o.shots;
                fired = true;
                break;
            }
            const float dt = fired ? std::max(interval, kStep) : kStep;
            idle = fired ? 0 : idle + dt;
            if (fired && --inClip == 0) {
                step(reload);
                o.seconds += reload;
                inClip = clip;
            }
            step(dt);
            o.seconds += dt;
        }
        step(1.0f);
        MessageCenter::_Instance().RemoveListener(msg::nl_onKillOneTarget, kills);
        o.won = roundDone > 0;
        if (!o.won) {
            for (NewTargetCpt* t : liveTargets()) {
                glm::vec2 p;
                const bool on = screenPointOf(t, p);
                engine::RaycastHit hit;
                std::string met = "nothing";
                if (on && engine::Physics::Raycast(camera->ScreenPointToRay(p), hit, 100.0f)) met = hit.gameObject->path();
                const glm::vec3 w = t->thing->transform().position();
                o.why += t->gameObject().path() + " at (" + std::to_string(w.x) + "," + std::to_string(w.y) + "," +
                         std::to_string(w.z) + ")" + (on ? " meets " + met : " off screen") + "; ";
            }
        }
        if (!o.won)
            o.why += "score " + std::to_string(model().score) + "/" + std::to_string(model().targetScore) + ", " +
                    std::to_string(liveTargets().size()) + " targets in reach, " +
                    std::to_string(holder->GetComponentsInChildren<NewTargetCpt>(true).size()) + " on the carriers";
        (void)level;
        return o;
    }

    void endRound() {
        pop.clearAllTarget();
        step(0.1f);
        model().setGameState(NL_LEVEL_STATE::INIT);
    }

    engine::Engine eng;
    GameObject* area = nullptr;
    GameObject* holder = nullptr;
    engine::Camera* camera = nullptr;
    NewRoundPopulation pop;
};

// One round of every level from 1 to 420, the rounds taken in turn so every round number
// of every band is played, and the boss round of every boss level that has one: each can
// be won in time with the level's gun, and nothing the round needs is missing.
TEST_F(LevelBot, OneRoundOfEveryLevelCanBeWonAndNothingIsMissing) {
    const auto started = std::chrono::steady_clock::now();
    float worstShare = 0;
    int worstLevel = 0;
    std::vector<std::string> problems;
    int obstaclesWithoutRoom = 0, bottlesWithoutRoom = 0;
    for (int level = 1; level <= 420; ++level) {
        const int rounds = GameConfigMnger::getRoundNumByLevel(level);
        // Boss levels of five rounds play their boss round.
        const int round = level % 3 == 0 && rounds == 5 ? 5 : 1 + (level - 1) % rounds;
        Logs logs;
        std::string layout;
        const std::string where = "level " + std::to_string(level) + " round " + std::to_string(round);
        if (!prepareRound(level, round, layout)) {
            problems.push_back(where + ": no layout");
            continue;
        }
        const Outcome o = playRound(level);
        if (!o.won)
            problems.push_back(where + " <" + layout + ">: not won: " + o.why + " after " + std::to_string(o.seconds) +
                               " s of " + std::to_string(model().time));
        for (size_t i = 0; i < logs.lines.size(); ++i)
            if (isMissingResourceLine(logs.lines[i])) {
                problems.push_back(where + " <" + layout + ">: " + logs.lines[i] + " (after: " +
                                   (i > 0 ? logs.lines[i - 1] : std::string()) + ")");
                break;
            }
        for (const auto& l : logs.lines) {
            obstaclesWithoutRoom += l.find("we cant get a valid block") != std::string::npos || l.find("valid targetCarrierView") != std::string::npos;
            bottlesWithoutRoom += l.find("we cant get a valid target for") != std::string::npos && l.find("blood:-1") != std::string::npos;
        }
        const float share = o.seconds / float(std::max(1, model().time));
        if (share > worstShare) worstShare = share, worstLevel = level;
        endRound();
    }
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " rounds with a fault:\n" << all;
    const double cpu = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("slowest round: level %d used %.0f%% of the level's time; %d obstacles and %d extra bottles found no room; "
                "%.1f s for 420 rounds\n",
                worstLevel, worstShare * 100, obstaclesWithoutRoom, bottlesWithoutRoom, cpu);
}

}  // namespace
