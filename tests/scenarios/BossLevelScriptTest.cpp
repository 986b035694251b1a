// Level 57, the first boss level with five rounds, played by a seeded script: a player who
// aims at the nearest target writes down every press, move and wait as script lines while
// playing to the result page, and the written script is then replayed in a fresh game with
// the same seed. Both must walk the camera to "posboss" for the fifth round, meet the boss
// layout's obstacle carriers there and end on the result page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Physics.h"
#include "frame/pages/UIManager.h"
#include "level/NewLevelModel.h"
#include "level/NewRoundPopulation.h"
#include "level/NewShootLevelUI.h"
#include "level/NewTargetCpt.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"

using engine::GameObject;

namespace {

constexpr int kLevel = 57;
constexpr int kGun = 46;  // one shot breaks a level-57 target
constexpr uint64_t kSeed = 57;

GameObject* find(const std::string& path) { return engine::SceneManager::get().Find(path); }
NewLevelModel& model() { return NewLevelModel::_Instance(); }
NewShootLevelUI* driver() {
    GameObject* o = find("NewShootLevelUI");
    return o ? o->GetComponent<NewShootLevelUI>() : nullptr;
}
bool resultOpen() { return UIManager::_Instance().isOpen("NewLevelResultPage"); }
float cameraX() {
    GameObject* cam = find("LevelCamera");
    return cam ? cam->transform().position().x : -1.0f;
}
float posbossX() {
    GameObject* p = find("CameraPoints/posboss");
    return p ? p->transform().position().x : -2.0f;
}

// What the level shows of the boss round: its layout's name and its obstacle carriers.
struct BossRoundSeen {
    std::string layout;
    int obstacleCarriers = 0;
    bool atPosboss = false;
};

BossRoundSeen seeBossRound() {
    BossRoundSeen s;
    s.layout = model().roundPrefabName;
    s.atPosboss = std::abs(cameraX() - posbossX()) < 0.01f;
    if (NewShootLevelUI* d = driver())
        for (const auto& [carrier, count] : d->population().mDictCarrierCount)
            s.obstacleCarriers += NewRoundPopulation::isObstacleCarrier(*carrier);
    return s;
}

// The screen point (bottom-left origin) of the live target nearest to the crosshair, or
// false when none can be shot now.
bool nearestTarget(glm::vec2 aim, glm::vec2& out) {
    GameObject* camObj = find("LevelCamera");
    engine::Scene* level = engine::SceneManager::get().GetScene("Level");
    if (!camObj || !level) return false;
    auto* cam = camObj->GetComponent<engine::Camera>();
    float best = 1e9f;
    for (const auto& root : level->roots())
        for (NewTargetCpt* t : root->GetComponentsInChildren<NewTargetCpt>()) {
            if (t->isDestoryed() || t->m_isShowing || !t->thing) continue;
            const glm::vec3 s = cam->WorldToScreenPoint(t->thing->transform().TransformPoint({0, 0.45f, 0}));
            if (s.z <= 0 || s.x < 20 || s.x > 700 || s.y < 270 || s.y > 1090) continue;
            // A target behind an obstacle is left for later: the shot would hit the obstacle.
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec2(s)), hit, 100.0f)) continue;
            bool seen = false;
            for (GameObject* o = hit.gameObject; o && !seen; o = o->parent()) seen = o == &t->gameObject();
            if (!seen) continue;
            const float d = glm::length(glm::vec2(s) - aim);
            if (d < best) {
                best = d;
                out = glm::vec2(s);
            }
        }
    return best < 1e9f;
}

class BossLevelScript : public ::testing::Test {
protected:
    static testsupport::GameHarness::Options options() {
        testsupport::GameHarness::Options o;
        o.seed = kSeed;
        o.drawInterval = 100000;  // only each command's last frame is drawn
        return o;
    }
    static void seat() {
        PlayerDataModel::_Instance().setChallengeLevel(kLevel);
        PlayerDataModel::_Instance().setDoubleSeat(kGun);
    }
};

TEST_F(BossLevelScript, AnAimedPlayToTheResultPageIsWrittenAndReplaysTheSame) {
    std::string script;
    BossRoundSeen played;
    {
        testsupport::GameHarness h(options());
        ASSERT_TRUE(h.started()) << h.error();
        seat();
        // Played one line at a time, a command that ends without waiting for a frame (a
        // press, a screenshot, the end of a wait) lets the next line start a frame later than
        // a whole script would; the written line takes that frame itself, so the written
        // script keeps the played timing.
        auto cmd = [&](const std::string& line) {
            float seconds = 0;
            if (std::sscanf(line.c_str(), "wait %f", &seconds) == 1) {
                char w[48];
                std::snprintf(w, sizeof w, "wait %.6f", double(seconds) + 1.0 / 60.0);
                script += std::string(w) + "\n";
            } else if (line.rfind("move", 0) == 0) {
                script += line + "\n";
            } else if (line.rfind("tap", 0) == 0) {
                script += line + "\n";
            } else {
                script += line + "\nwait 0.016667\n";
            }
            return h.run(line);
        };
        auto shot = [&](const std::string& name) {
            const std::string path = testsupport::artifactPath("boss-level-" + name + ".png");
            std::filesystem::remove(path);
            ASSERT_TRUE(cmd("screenshot " + path)) << h.error();
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
        };
        script += "# Level " + std::to_string(kLevel) + " with gun " + std::to_string(kGun) + " on the double seat, seed " +
                  std::to_string(kSeed) + "\n";
        ASSERT_TRUE(cmd("wait 0.5")) << h.error();
        ASSERT_TRUE(cmd("tap BtnShootLevel")) << h.error();
        ASSERT_TRUE(cmd("wait 2.5")) << h.error();
        shot("01-round1");

        const glm::vec2 centre(360, 640);
        glm::vec2 finger = centre;
        bool down = false;
        bool sawRound5 = false, sawBossPlay = false;
        float bossTime = 0;
        int maxRound = 0;
        for (int step = 0; step < 6000 && !resultOpen(); ++step) {
            ASSERT_FALSE(UIManager::_Instance().isOpen("NewLevelRevivePage")) << "a revive was offered in round " << model().roundIdx;
            NewShootLevelUI* d = driver();
            ASSERT_NE(d, nullptr);
            maxRound = std::max(maxRound, model().roundIdx);
            const bool playing = model().GameState() == NL_LEVEL_STATE::SHOOTING && !model().isPause && !d->refilling;
            if (playing && model().isBossRound() && !sawRound5) {
                sawRound5 = true;
                played = seeBossRound();
                shot("02-round5-posboss");
            }
            if (playing && model().isBossRound() && !sawBossPlay && bossTime > 3.0f) {
                sawBossPlay = true;
                shot("03-round5-playing");
            }
            glm::vec2 want;
            if (!playing || !nearestTarget(d->aimScreenPoint(), want)) {
                ASSERT_TRUE(cmd("wait 0.2")) << h.error();
                if (model().isBossRound()) bossTime += 0.2f;
                continue;
            }
            const glm::vec2 delta = want - d->aimScreenPoint();
            if (glm::length(delta) < 14.0f) {
                if (!down) {
                    ASSERT_TRUE(cmd("press 360,640")) << h.error();
                    finger = centre;
                    down = true;
                }
                ASSERT_TRUE(cmd("wait 0.15")) << h.error();
                if (model().isBossRound()) bossTime += 0.15f;
                continue;
            }
            // The crosshair moves at least one and a half times as far as the finger; a
            // third of the way each step closes in without overshooting.
            glm::vec2 next = finger + glm::vec2(delta.x, -delta.y) / 3.0f;
            if (!down || next.x < 80 || next.x > 640 || next.y < 240 || next.y > 1140) {
                if (down) {
                    ASSERT_TRUE(cmd("release")) << h.error();
                }
                ASSERT_TRUE(cmd("press 360,640")) << h.error();
                finger = centre;
                down = true;
                next = finger + glm::vec2(delta.x, -delta.y) / 3.0f;
            }
            char line[64];
            // One frame per move: the crosshair jumps, so it never fires at what lies between.
            std::snprintf(line, sizeof line, "move %d,%d 0.016", int(std::lround(next.x)), int(std::lround(next.y)));
            ASSERT_TRUE(cmd(line)) << h.error();
            finger = glm::vec2(std::lround(next.x), std::lround(next.y));
            if (model().isBossRound()) bossTime += 1.0f / 60;
        }
        if (down) {
            ASSERT_TRUE(cmd("release")) << h.error();
        }
        ASSERT_TRUE(cmd("wait 1")) << h.error();
        ASSERT_TRUE(resultOpen()) << "no result page; the level stopped in round " << model().roundIdx;
        shot("04-result");
        EXPECT_EQ(maxRound, 5);
        EXPECT_TRUE(sawRound5);
        EXPECT_TRUE(model().isSuccess());
        EXPECT_TRUE(played.atPosboss) << "camera at " << cameraX() << ", posboss at " << posbossX();
        EXPECT_EQ(played.layout.rfind("b_", 0), 0u) << played.layout;
        EXPECT_GE(played.obstacleCarriers, 1) << played.layout;
    }
    std::ofstream(testsupport::artifactPath("boss-level.play")) << script;

    // The written script, replayed from the same start with the same seed.
    std::string replay;
    size_t from = 0;
    for (size_t at; (at = script.find("boss-level-", from)) != std::string::npos; from = at + 11)
        replay += script.substr(from, at - from) + "boss-level-replay-";
    replay += script.substr(from);
    testsupport::GameHarness h(options());
    ASSERT_TRUE(h.started()) << h.error();
    seat();
    ASSERT_TRUE(h.run(replay)) << h.error();
    EXPECT_TRUE(resultOpen());
    EXPECT_TRUE(model().isSuccess());
    EXPECT_EQ(model().roundIdx, 5);
    EXPECT_EQ(model().roundPrefabName, played.layout);
    EXPECT_LT(std::abs(cameraX() - posbossX()), 0.01f) << "the replay ends at posboss too";
    for (const char* name : {"01-round1", "02-round5-posboss", "03-round5-playing", "04-result"})
        EXPECT_TRUE(std::filesystem::exists(testsupport::artifactPath(std::string("boss-level-replay-") + name + ".png"))) << name;
}

}  // namespace
