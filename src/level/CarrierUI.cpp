/*
 * Chooses how a carrier appears and moves, then plays it as tween sequences. genNewCarrierInfo
 * draws emotionWay and appearWay from authored lists or the config tables; showCarrier shows the
 * mount at once, after a wait or on a later call, and startEmotion builds the loop, one-way or
 * rotation sequences. These steps share the saved start positions and the sequence handles:
 * clearAni kills the tweens and goes back to the start, and the speed methods act on what is
 * running. A carrier used again needs reset before a new draw, as it clears the old ways and
 * sequences.
 */
#include "level/CarrierUI.h"

#include <sstream>

#include "config/CCarrierConfig.h"
#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "level/LevelRandom.h"

ZORV_REGISTER_COMPONENT(CarrierUI)

using engine::GameObject;

namespace {
// An empty list gives 0. As emotionWay or appearWay that matches no case, so nothing moves or
// nothing is shown.
int pick(const std::vector<int>& list) {
    if (list.empty()) return 0;
    return LevelRandom::pick(list);
}

const std::vector<float>* pointOf(int id) {
    // Requires three values because toVec indexes them unchecked; a shorter entry counts as a
    // missing point.
    const CPointConfig* p = NewShootDefines::pointConfig.find(id);
    return p && p->point.size() >= 3 ? &p->point : nullptr;
}

glm::vec3 toVec(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }
}  // namespace

void CarrierUI::readFields(const engine::FieldReader& r) {
    r.get("groupTag", groupTag);
    r.get("capacity", capacity);
    r.get("carrierId", carrierId);
    r.get("emotionIdx", emotionIdx);
    r.get("emotionTime1", emotionTime1);
    r.get("emotionTime2", emotionTime2);
    r.get("bossEmotions", bossEmotions);
    r.get("bossAppearWays", bossAppearWays);
    r.get("blockCarrier", blockCarrier);
}

bool CarrierUI::isWholeCarrierKind(int kind) {
    return kind == 2 || kind == 6 || kind == 7 || kind == 8 || kind == 9;
}

std::vector<int> CarrierUI::parseIntList(const std::string& text) {
    std::vector<int> out;
    std::stringstream ss(text);
    std::string item;
    // "2,x,5" gives 2 and 5, "3a" gives 3 because stoi stops at the first non-digit, and an empty
    // text gives an empty list.
    while (std::getline(ss, item, ',')) {
        try {
            size_t used = 0;
            const int v = std::stoi(item, &used);
            out.push_back(v);
        } catch (const std::exception&) {
            // Not a number: the authored list is broken there; keep the rest.
        }
    }
    return out;
}

void CarrierUI::Awake() { findMount(); }

void CarrierUI::findMount() {
    // Runs once and must do so before any movement, since it stores the positions clearAni returns
    // to. Other methods call it again so that they work even before Awake has run.
    if (mountFound_) return;
    mountFound_ = true;
    mInitPos = transform().localPosition();
    mCarrier = gameObject().Find("carrier");
    // Find may return a deeper object of that name; the mount has to be a direct child, which the
    // loop below looks for.
    if (mCarrier && mCarrier->parent() != &gameObject()) mCarrier = nullptr;
    for (const auto& c : gameObject().children())
        if (c->name() == "carrier") mCarrier = c.get();
    if (mCarrier) mCarrierInitPos = mCarrier->transform().localPosition();
}

void CarrierUI::OnDestroy() {
    mSequence.Kill();
    loopSequence.Kill();
    mAppearSequence.Kill();
}

bool CarrierUI::isActiveCarrier() const {
    // Ways 1 and 4 are absent: 1 stands still and 4 runs its route once and stops.
    return emotionWay == 2 || emotionWay == 3 || emotionWay == 5 || emotionWay == 6 || emotionWay == 7 ||
           emotionWay == 8;
}

void CarrierUI::reset() {
    inited = false;
    tweenSpeed = lastSpeed = 1;
    appearWay = 0;
    emotionWay = 1;
    m_blockOnly = m_blockOnlyShow = false;
    clearAni();
}

void CarrierUI::clearAni() {
    findMount();
    tweenSpeed = lastSpeed = 1;
    // The tweens are killed before positions and angles are put back, otherwise one still running
    // would move the parts off again.
    mSequence.Kill();
    loopSequence.Kill();
    mAppearSequence.Kill();
    mSequence = loopSequence = mAppearSequence = engine::Tween();
    engine::DOKill(&transform());
    transform().setLocalPosition(mInitPos);
    transform().setLocalEulerAngles(0, 0, 0);
    if (mCarrier) {
        engine::DOKill(&mCarrier->transform());
        mCarrier->transform().setLocalPosition(mCarrierInitPos);
        mCarrier->transform().setLocalEulerAngles(0, 0, 0);
    }
    for (auto& s : mCellSequenceList) s.Kill();
    mCellSequenceList.clear();
}

void CarrierUI::genNewCarrierInfo(bool forceActive) {
    if (carrierId == 0) return;
    inited = true;
    const CCarrierConfig* C = NewShootDefines::carrierConfig.find(carrierId);
    // Authored boss values win over the table. With "2,3" in bossEmotions the draw is 2 or 3, and
    // emotionIdx and forceActive play no part in it.
    if (!bossEmotions.empty()) {
        emotionWay = pick(parseIntList(bossEmotions));
    } else if (!C) {
        emotionWay = 1;
    } else if (carrierId == 6 || forceActive) {
        emotionWay = C->getRandomAniEmotion(emotionIdx, forceActive);
    } else {
        emotionWay = C->getRandomEmotion(emotionIdx);
    }
    if (!bossAppearWays.empty()) {
        appearWay = pick(parseIntList(bossAppearWays));
        // A delayed appearance is dropped for a carrier that stands still: a drawn 2 becomes 1.
        if (appearWay == 2 && emotionWay == 1) appearWay = 1;
    } else if (emotionWay == 1 || !C || C->appear.empty()) {
        appearWay = 1;
    } else {
        appearWay = C->getRandomAppear();
    }
    if (emotionWay >= 2)
        engine::Log::info("      $$$$ Carrier:" + gameObject().name() + " emotion :" + std::to_string(emotionWay));
}

int CarrierUI::getBossAppearWay() {
    // Draws while nothing has been chosen yet, so repeated calls give the same way.
    if (!bossAppearWays.empty() && appearWay == 0) appearWay = pick(parseIntList(bossAppearWays));
    return appearWay;
}

void CarrierUI::showCarrier() {
    findMount();
    if (m_blockOnly && m_blockOnlyShow) return;
    switch (appearWay) {
    case 3:
        if (mCarrier) mCarrier->SetActive(false);
        break;
    case 2: {
        if (mCarrier) mCarrier->SetActive(false);
        const float d = NewShootDefines::getRandomAppearTime();
        engine::Log::info(gameObject().name() + " appear after " + std::to_string(d));
        // The wait runs at tweenSpeed, so pauseAllTween holds back the appearance as well.
        mAppearSequence = engine::TweenManager::Current()
                              .Wait(d)
                              .SetTarget(&transform())
                              .SetOwner(lifetime())
                              .SetTimeScale(tweenSpeed)
                              .OnComplete([this] {
                                  // Started before the mount becomes active, so a mount with a
                                  // route appears at its first point and not at its old place.
                                  startEmotion();
                                  if (mCarrier) mCarrier->SetActive(true);
                              });
        break;
    }
    case 1:
        if (mCarrier) mCarrier->SetActive(true);
        startEmotion();
        break;
    default:
        break;
    }
}

void CarrierUI::showCarrierForAppear3() {
    if (mCarrier) mCarrier->SetActive(true);
    startEmotion();
    engine::Log::info(" APPEAR3 show:" + gameObject().name());
}

engine::Transform& CarrierUI::movingPart() {
    // Whole kinds, or a carrier without a mount, move as one object; otherwise the root stays and
    // the mount moves.
    if (isWholeCarrierKind(carrierId) || !mCarrier) return transform();
    mPCarrier = mCarrier;
    return mCarrier->transform();
}

void CarrierUI::startEmotion() {
    findMount();
    if (emotionWay == 1) return;
    if (carrierId == 0) return;
    const float t1 = float(emotionTime1) / 1000.0f, t2 = float(emotionTime2) / 1000.0f;
    if (emotionTime1 == 0 || emotionTime2 == 0) {
        engine::Log::warn("时间数据错误");  // "bad timing data"
        return;
    }
    if (emotionIdx == 0) {
        engine::Log::error("Failed to load emotionIdx of carrierId '" + std::to_string(carrierId) + "'");
        return;
    }
    // The duration of one leg, not of the route, drawn once and shared by its legs. Times 800 and
    // 1200 with a fraction of 0.5 give 0.8 + 0.4 * 0.5 = 1 second.
    actionTime = t1 + (t2 - t1) * LevelRandom::fraction();
    const bool whole = isWholeCarrierKind(carrierId);
    if (whole) newAction = false;
    switch (emotionWay) {
    case 2:
        buildLoop(false, false);
        break;
    case 3:
        buildLoop(true, false);
        break;
    case 4:
        buildOneWay(false);
        break;
    case 5:
        buildRotation();
        break;
    case 6:
    case 7:
    case 8: {
        // Whole carriers take the second-generation lists for 7 and 8.
        const bool second = emotionWay != 6 && whole;
        if (second) newAction = true;
        // Captured by value: the callback runs after the route, when emotionWay may have changed.
        const int way = emotionWay;
        // The follow-up is the last step of the one-way sequence, so it obeys its speed and
        // pause; an empty one-way list builds nothing and starts no follow-up.
        buildOneWay(second, [this, way, second] {
            // Way 6 goes on to rotate, 7 to loop without pauses and 8 to loop with them.
            if (way == 6) buildRotation();
            else buildLoop(way == 8, second);
        });
        break;
    }
    default:
        break;
    }
}

int CarrierUI::buildLoop(bool withPauses, bool secondGeneration) {
    const CRouteMusterConfig* R = NewShootDefines::routeMusterConfig.find(emotionIdx);
    if (!R) return 0;
    const int routeId = pick(secondGeneration ? R->newLoopRoutesId : R->loopRoutesId);
    const CRouteConfig* route = NewShootDefines::routeConfig.find(routeId);
    if (!route || route->pointsId.empty()) return 0;
    engine::Transform& part = movingPart();
    const bool whole = isWholeCarrierKind(carrierId);
    std::vector<glm::vec3> points;
    for (int id : route->pointsId) {
        // An unknown point is logged and left out; the route goes on with the rest.
        if (const auto* p = pointOf(id)) {
            points.push_back(toVec(*p));
        } else if (whole) {
            engine::Log::error("routeConfig error:" + std::to_string(routeId) + ",no this point:" + std::to_string(id));
        } else {
            engine::Log::error("routeConfig :" + std::to_string(routeId) + " error ,no this point:" + std::to_string(id));
        }
    }
    if (points.empty()) return 0;
    // Takes effect even for a one-point route, which then keeps no sequence and returns 0. With
    // three points there are two moves, and the next repetition jumps back to the first.
    part.setLocalPosition(points[0]);
    const glm::vec3 first = points[0];
    engine::Transform* t = &part;
    auto seq = engine::TweenManager::Current().NewSequence();
    // Every repetition starts again from the first point.
    seq.AppendCallback([t, first] { t->setLocalPosition(first); });
    int moves = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        seq.Append(engine::DOLocalMove(part, points[i], actionTime).SetEase(engine::Ease::Linear));
        // Drawn while building, so every repetition pauses for the same times at the same points.
        if (withPauses) seq.AppendInterval(NewShootDefines::getRandomNapTime());
        ++moves;
    }
    // Just the callback would be left, with no duration to repeat endlessly.
    if (moves == 0) {
        seq.Kill();
        return 0;
    }
    seq.SetLoops(-1).SetTarget(&transform()).SetOwner(lifetime()).SetTimeScale(tweenSpeed);
    loopSequence = seq;
    return moves;
}

int CarrierUI::buildOneWay(bool secondGeneration, std::function<void()> then) {
    const CRouteMusterConfig* R = NewShootDefines::routeMusterConfig.find(emotionIdx);
    if (!R) return 0;
    const int routeId = pick(secondGeneration ? R->newNoLoopRoutesId : R->noLoopRoutesId);
    const CRouteConfig* route = NewShootDefines::routeConfig.find(routeId);
    if (!route || route->pointsId.empty()) return 0;
    engine::Transform& part = movingPart();
    std::vector<glm::vec3> points;
    for (int id : route->pointsId)
        if (const auto* p = pointOf(id)) points.push_back(toVec(*p));
    if (points.empty()) return 0;
    part.setLocalPosition(points[0]);
    auto seq = engine::TweenManager::Current().NewSequence();
    int moves = 0;
    for (size_t i = 1; i < points.size(); ++i, ++moves)
        seq.Append(engine::DOLocalMove(part, points[i], actionTime).SetEase(engine::Ease::Linear));
    // Runs even when a single point gives no moves, as the sequence then holds just this step;
    // without usable points the method has returned already.
    if (then) seq.AppendCallback(std::move(then));
    seq.SetTarget(&transform()).SetOwner(lifetime()).SetTimeScale(tweenSpeed);
    mSequence = seq;
    return moves;
}

void CarrierUI::buildRotation() {
    const CRouteMusterConfig* R = NewShootDefines::routeMusterConfig.find(emotionIdx);
    if (!R || R->rotationsId.empty()) {
        engine::Log::error("旋转数据错误");  // "bad rotation data"
        return;
    }
    const CRouteConfig* route = NewShootDefines::routeConfig.find(pick(R->rotationsId));
    GameObject* mount = nullptr;
    for (const auto& c : gameObject().children())
        if (c->name() == "carrier") mount = c.get();
    if (!mount || mount->childCount() == 0) return;
    std::vector<glm::vec3> angles;
    if (route)
        for (int id : route->pointsId)
            if (const auto* p = pointOf(id)) angles.push_back(toVec(*p));
    // Rotation knows just paused and normal: a tweenSpeed of 2 gives 1 here, and applySpeed leaves
    // these sequences out.
    const float scale = tweenSpeed == 0 ? 0.0f : 1.0f;
    for (const auto& child : mount->children()) {
        auto seq = engine::TweenManager::Current().NewSequence();
        const std::string& n = child->name();
        // Children named p1 and p2 keep their angles, though they still get an empty sequence in
        // the list.
        if (n != "p1" && n != "p2" && !angles.empty()) {
            child->transform().setLocalEulerAngles(angles[0]);
            for (size_t i = 1; i < angles.size(); ++i)
                seq.Append(engine::DOLocalRotate(child->transform(), angles[i], 1.3f).SetEase(engine::Ease::InOutQuad));
        }
        if (n != "p1" && n != "p2" && angles.size() > 1) seq.SetLoops(-1);
        seq.SetTarget(&child->transform()).SetOwner(child->lifetime()).SetTimeScale(scale);
        mCellSequenceList.push_back(seq);
    }
}

void CarrierUI::applySpeed(float speed) {
    mSequence.SetTimeScale(speed);
    loopSequence.SetTimeScale(speed);
    mAppearSequence.SetTimeScale(speed);
}

void CarrierUI::tweenSpeedTo(float speed) {
    if (speed == 1 && tweenSpeed == 1) return;
    // A speed asked for during a pause is ignored. Set to 2, paused, asked for 3 and resumed, the
    // carrier goes on at 2.
    if (tweenSpeed == 0) return;
    tweenSpeed = lastSpeed = speed;
    applySpeed(speed);
    mSequence.SetSmoothTime(true);
    loopSequence.SetSmoothTime(true);
    mAppearSequence.SetSmoothTime(true);
}

void CarrierUI::pauseAllTween() {
    // lastSpeed is left alone, as resumeAllTween reads the speed to return to from it.
    tweenSpeed = 0;
    applySpeed(0);
    for (auto& s : mCellSequenceList) s.SetTimeScale(0);
}

void CarrierUI::resumeAllTween() {
    tweenSpeed = lastSpeed;
    applySpeed(lastSpeed);
    // Rotations go back to 1 and not to lastSpeed, the same rule as in buildRotation.
    for (auto& s : mCellSequenceList) s.SetTimeScale(1);
}
