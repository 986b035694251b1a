#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

// A carrier of a round layout (table, wire, floor, roof, lifter...): how it appears and
// how it moves, built as tween sequences from the route sets of the level data. Wires,
// crosses and roofs move as a whole; the other kinds move only their mount ("carrier").
class CarrierUI : public engine::Component {
    ZORV_COMPONENT(CarrierUI)
public:
    void readFields(const engine::FieldReader& r) override;

    // Authored settings.
    int groupTag = 0;
    int capacity = 1;
    int carrierId = 0;  // NewCarrier; 0 never moves
    int emotionIdx = 0; // route set
    int emotionTime1 = 0, emotionTime2 = 0;  // milliseconds per move
    std::string bossEmotions;
    std::string bossAppearWays;
    bool blockCarrier = false;

    // Run-time state.
    float actionTime = 0;
    bool newAction = false;
    engine::GameObject* mPCarrier = nullptr;
    int appearWay = 1;
    int emotionWay = 1;
    engine::Tween mSequence;
    engine::Tween mAppearSequence;
    engine::Tween loopSequence;
    std::vector<engine::Tween> mCellSequenceList;
    glm::vec3 mInitPos{0.0f};
    glm::vec3 mCarrierInitPos{0.0f};
    engine::GameObject* mCarrier = nullptr;
    float tweenSpeed = 1, lastSpeed = 1;
    bool m_blockOnly = false, m_blockOnlyShow = false, inited = false;

    void Awake() override;
    void OnDestroy() override;

    void reset();
    void clearAni();
    void genNewCarrierInfo(bool forceActive);
    void genCarrierInfoWithActiveMotion() { genNewCarrierInfo(true); }
    void showCarrier();
    void showCarrierForAppear3();
    void startEmotion();
    void tweenSpeedTo(float speed);
    void pauseAllTween();
    void resumeAllTween();

    int getBossAppearWay();
    bool isActiveCarrier() const;
    bool needRefreshEmotion() const { return emotionWay == 5; }
    bool isBlockCarrier() const { return blockCarrier; }
    bool getInitStatus() const { return inited; }
    bool isBlockOnly() const { return m_blockOnly; }
    void setBlockOnly(bool v) { m_blockOnly = v; }
    bool isBlockOnlyShow() const { return m_blockOnlyShow; }
    void setBlockOnlyShow(bool v) { m_blockOnlyShow = v; }
    bool isCarrierEmotion() const { return isWholeCarrierKind(carrierId); }

    static bool isWholeCarrierKind(int kind);
    static std::vector<int> parseIntList(const std::string& text);

private:
    void findMount();
    engine::Transform& movingPart();
    // Movements; each returns the number of moves it built (for the follow-ups).
    int buildLoop(bool withPauses, bool secondGeneration);
    int buildOneWay(bool secondGeneration, std::function<void()> then = {});
    void buildRotation();
    void applySpeed(float speed);
    bool mountFound_ = false;
};
