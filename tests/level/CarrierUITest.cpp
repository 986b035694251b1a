/*
 * Drives carriers through their movements on a ticking engine and reads positions, angles and
 * sequences at chosen moments. A test builds a carrier from a kind and a route set, then either
 * fixes the movement and appear way by hand or lets the boss settings pick them, and shows it.
 * Showing starts the movement, unless the appear way holds the mount back until a delay ends or a
 * reveal is called. Moves last one second here, so the waits are set just before or after the end
 * of a stage.
 */
#include <gtest/gtest.h>

#include <set>

#include "LevelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/CarrierUI.h"

using namespace leveltest;
using engine::GameObject;

namespace {

// The cell pointers belong to the carrier made last: a second call to make overwrites them.
class CarrierUITest : public LevelTest {
protected:
    // A carrier of a kind on a route set, with a mount holding two cells between its marks.
    CarrierUI* make(int kind, int routeSet) {
        GameObject* c = GameObject::Create("carrier" + std::to_string(kind));
        GameObject* mount = GameObject::Create("carrier", c);
        GameObject::Create("p1", mount);
        GameObject::Create("p2", mount);
        // The cells come after the two marks under the same mount, which gives it four children;
        // the rotation test counts on that number.
        cellA = GameObject::Create("cellA", mount);
        cellB = GameObject::Create("cellB", mount);
        auto* cui = c->AddComponent<CarrierUI>();
        cui->carrierId = kind;
        cui->emotionIdx = routeSet;
        cui->emotionTime1 = 1000;
        cui->emotionTime2 = 1000;  // one second a move
        return cui;
    }
    // Both ways are set after the reset, so it cannot undo them, and before showCarrier, which
    // acts on them. This skips the generating step, so the movement is the one the test names.
    void run(CarrierUI* c, int emotion, int appear = 1) {
        c->reset();
        c->inited = true;
        c->emotionWay = emotion;
        c->appearWay = appear;
        c->showCarrier();
    }
    void wait(float seconds) {
        // Time advances in whole frames, so a wait can run slightly past the seconds asked for.
        for (float s = 0; s < seconds; s += 1.0f / 60) eng.tick(1.0f / 60);
    }
    engine::Engine eng;
    GameObject* cellA = nullptr;
    GameObject* cellB = nullptr;
};

TEST_F(CarrierUITest, AOneWayPassEndsAtTheLastPointAndStays) {
    CarrierUI* wire = make(2, 2);  // one-way routes (-4 -> 0) and (4 -> 0)
    run(wire, 4);
    const float start = wire->transform().localPosition().x;
    // Either route may be taken, so the start is 4 or -4 and the sign is left open; both end at 0.
    EXPECT_EQ(std::abs(start), 4.0f);
    wait(1.2f);
    EXPECT_NEAR(wire->transform().localPosition().x, 0, 1e-3);
    // A further second shows that the carrier neither loops nor turns back after its pass.
    wait(1.0f);
    EXPECT_NEAR(wire->transform().localPosition().x, 0, 1e-3);
    EXPECT_FALSE(wire->isActiveCarrier());
}

TEST_F(CarrierUITest, RotationTurnsTheCellsButNotTheMarks) {
    CarrierUI* roof = make(7, 4);  // rotation route 7: z 0, 25, 0, -25
    run(roof, 5);
    EXPECT_EQ(roof->mCellSequenceList.size(), 4u) << "one per mount child, the marks' empty ones included";
    wait(0.65f);
    // The magnitude is compared because the route swings to both sides of zero, up to 25 degrees.
    EXPECT_GT(std::abs(cellA->transform().localEulerAngles().z), 5.0f);
    EXPECT_EQ(roof->mCarrier->Find("p1")->transform().localEulerAngles(), glm::vec3(0.0f));
    roof->pauseAllTween();
    const float z = cellA->transform().localEulerAngles().z;
    // The angle is read after the pause and must be identical half a second later; the change
    // after resuming proves that the turn was held and not finished.
    wait(0.5f);
    EXPECT_FLOAT_EQ(cellA->transform().localEulerAngles().z, z);
    roof->resumeAllTween();
    wait(0.3f);
    EXPECT_NE(cellA->transform().localEulerAngles().z, z);
}

TEST_F(CarrierUITest, OneWayThenRotationAndSecondGenerationPassThenLoop) {
    CarrierUI* roof = make(7, 4);  // one-way route 5: (0, 3) -> (0, 0)
    run(roof, 6);
    EXPECT_NEAR(roof->transform().localPosition().y, 3, 1e-3) << "a roof moves as a whole";
    // No cell sequences exist during the pass; they are made once it ends, which the check after
    // 1.1 s confirms.
    EXPECT_TRUE(roof->mCellSequenceList.empty());
    wait(1.1f);
    EXPECT_NEAR(roof->transform().localPosition().y, 0, 1e-3);
    EXPECT_FALSE(roof->mCellSequenceList.empty()) << "the rotation follows the pass";

    CarrierUI* top = make(9, 5);  // second generation: pass (0, 2.5) -> 0, loop route 9
    run(top, 7);
    EXPECT_TRUE(top->newAction);
    EXPECT_NEAR(top->transform().localPosition().y, 2.5f, 1e-3);
    // Just past the one-second pass, the loop must already have taken over.
    wait(1.05f);
    EXPECT_TRUE(top->loopSequence.IsActive());
    wait(1.5f);
    const glm::vec3 p = top->transform().localPosition();
    EXPECT_GT(glm::length(p - glm::vec3(0, 0, 0)), 0.2f) << "looping along (-1,0)..(1,0.8)";
}

TEST_F(CarrierUITest, ADelayedCarrierAppearsLaterAndWaitsWhilePaused) {
    CarrierUI* table = make(1, 1);
    run(table, 2, 2);
    EXPECT_FALSE(table->mCarrier->activeSelf());
    table->pauseAllTween();
    // This paused wait is longer than the 3.1 s that suffice after resuming, so a delay that kept
    // counting through the pause would show the mount here.
    wait(3.5f);
    EXPECT_FALSE(table->mCarrier->activeSelf()) << "the delay obeys the pause";
    table->resumeAllTween();
    wait(3.1f);
    EXPECT_TRUE(table->mCarrier->activeSelf());
    EXPECT_TRUE(table->loopSequence.IsActive());
}

TEST_F(CarrierUITest, MissingTimesOrRouteSetLeaveTheCarrierStanding) {
    Logs logs;
    CarrierUI* table = make(1, 1);
    // One zero time is enough to refuse the movement: an error is logged and no loop starts.
    table->emotionTime2 = 0;
    run(table, 2);
    EXPECT_FALSE(table->loopSequence.IsActive());
    EXPECT_EQ(logs.count("时间数据错误"), 1);
    // This carrier has valid times, so the route set of 0 is the sole cause of its failure.
    CarrierUI* other = make(1, 0);
    run(other, 2);
    EXPECT_EQ(logs.count("Failed to load emotionIdx of carrierId '1'"), 1);
    EXPECT_EQ(other->mCarrier->transform().localPosition(), glm::vec3(0.0f));
}

}  // namespace

namespace {

// A boss layout's settings choose the movement and the appear way: a cross may stand when
// they say so, a delayed appearance of a standing carrier is shown at once, and a carrier
// hidden until revealed stays hidden until it is.
TEST_F(CarrierUITest, BossSettingsChooseTheMovementAndTheAppearWay) {
    struct Case {
        int kind;
        const char* emotions;
        const char* appear;
        // Sets of the values that may turn up; they are compared for equality, so a missing value
        // fails as well as an unexpected one.
        std::set<int> movements;
        std::set<int> appearWays;
    };
    const Case cases[] = {
        {6, "1", "1", {1}, {1}},           // a cross that stands
        {1, "1", "2", {1}, {1}},           // a delay asked of a standing carrier: at once
        {1, "2,3", "1,2", {2, 3}, {1, 2}},  // both of each seen
        {10, "2", "3", {2}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.emotions) + " / " + c.appear);
        CarrierUI* cui = make(c.kind, 1);
        cui->bossEmotions = c.emotions;
        cui->bossAppearWays = c.appear;
        std::set<int> movements, ways;
        // The choice varies from draw to draw, so it is repeated 60 times to let both entries of a
        // list such as "2,3" turn up. The reset clears the previous choice before each draw.
        for (int i = 0; i < 60; ++i) {
            cui->reset();
            cui->genNewCarrierInfo(false);
            movements.insert(cui->emotionWay);
            ways.insert(cui->appearWay);
        }
        EXPECT_EQ(movements, c.movements);
        EXPECT_EQ(ways, c.appearWays);
        // Destroyed before the next case builds its own carrier.
        GameObject::Destroy(&cui->gameObject());
    }
    // Hidden until revealed: the mount stays out of sight, then comes out moving.
    CarrierUI* lifter = make(10, 7);
    lifter->bossEmotions = "2";
    lifter->bossAppearWays = "3";
    // With the earlier choice cleared, the next call has to pick from the list, whose single entry
    // makes the result certain.
    lifter->reset();
    EXPECT_EQ(lifter->getBossAppearWay(), 3) << "picked from the list when none is chosen yet";
    lifter->genNewCarrierInfo(false);
    lifter->showCarrier();
    GameObject* mount = lifter->gameObject().Find("carrier");
    // Half a second passes with the mount still hidden, so this appear way does not end by itself
    // in that time, and the explicit reveal brings it out.
    wait(0.5f);
    EXPECT_FALSE(mount->activeSelf());
    lifter->showCarrierForAppear3();
    EXPECT_TRUE(mount->activeSelf());
    // Taken right after the reveal, so the later difference comes from movement that goes on while
    // the mount is visible.
    const glm::vec3 at = mount->transform().localPosition();
    wait(0.5f);
    EXPECT_NE(mount->transform().localPosition(), at) << "moving once revealed";
}

}  // namespace
