/*
 * Fills a round's scene layout with targets and obstacles and keeps it supplied while targets are
 * shot. A refresh registers the carriers directly under the layout root, splits the level's target
 * list into one slice per carrier group, and places targets and then obstacles, or obstacles first
 * in a boss round. It then spreads the objects over the cells and starts the carriers. Afterwards
 * the message listeners take over: kills draw the next targets of a group's slice, and screen
 * messages change carrier speeds. These steps share the carrier lists, the used space and the
 * group counters, so a refresh resets them first.
 */
#include "level/NewRoundPopulation.h"

#include <algorithm>
#include <cmath>

#include "config/CLevelBossConfig.h"
#include "config/CPrefabBossConfig.h"
#include "config/ConfigContext.h"
#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"
#include "frame/core/ZorvUtils.h"
#include "level/LevelRandom.h"
#include "level/CarrierUI.h"
#include "level/Health.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"
#include "level/NewTargetCpt.h"
#include "level/NewTargetHelper.h"
#include "level/NewBlockCpt.h"
#include "player/PlayerDataModel.h"
#include "config/CCarrierConfig.h"

namespace msg = NewLevelMessages;
using engine::GameObject;

namespace {
constexpr int kCarrierRetries = 20;
constexpr int kTargetRetries = 32;
constexpr int kBlockRetries = 31;

struct Listener {
    const char* name;
    void (NewRoundPopulation::*fn)(const KeyAndValue*);
};
constexpr Listener kListeners[] = {
    {msg::nl_onKillOneTarget, &NewRoundPopulation::onKillOneTarget},
    {msg::nl_onCheckHaveTargetScreen, &NewRoundPopulation::onCheckHaveTargetScreen},
    {msg::nl_onTargetInScreen, &NewRoundPopulation::onTargetInScreen},
    {msg::nl_check_last_of_carrier, &NewRoundPopulation::onCheckLastOfCarrier},
    {msg::nl_onPopShowATarget, &NewRoundPopulation::onPopShowATarget},
};

MsgHandler handlerFor(NewRoundPopulation* self, const Listener& l) {
    return MsgHandler(self, l.fn);
}

// Looks only at direct children. A carrier without a child named "carrier" has no mount, and
// callers then place nothing on it.
GameObject* mountOf(GameObject* carrier) {
    if (!carrier) return nullptr;
    for (const auto& c : carrier->children())
        if (c->name() == "carrier") return c.get();
    return nullptr;
}

NewTargetCpt* targetComponentOf(GameObject* model) {
    if (!model) return nullptr;
    if (auto* t = model->GetComponent<NewTargetCpt>()) return t;
    for (const auto& c : model->children())
        if (auto* t = c->GetComponent<NewTargetCpt>()) return t;
    return nullptr;
}

NewBlockCpt* blockComponentOf(GameObject* model) {
    if (!model) return nullptr;
    if (auto* b = model->GetComponent<NewBlockCpt>()) return b;
    for (const auto& c : model->children())
        if (auto* b = c->GetComponent<NewBlockCpt>()) return b;
    return nullptr;
}

// A carrier holds a live target when a target under its mount is not destroyed.
bool holdsLiveTarget(GameObject* carrier, bool onScreenOnly) {
    GameObject* mount = mountOf(carrier);
    if (!mount) return false;
    for (const auto& c : mount->children()) {
        NewTargetCpt* t = targetComponentOf(c.get());
        if (t && !t->isDestoryed() && (!onScreenOnly || t->inScreen)) return true;
    }
    return false;
}

// The message carries the transform of the object directly under the mount, so the carrier is two
// parents up: target, mount, carrier. An absent payload or a missing parent gives null.
CarrierUI* carrierOfTarget(const KeyAndValue* kv) {
    if (!kv) return nullptr;
    engine::Transform* const* t = kv->get<engine::Transform*>();
    if (!t || !*t) return nullptr;
    engine::Transform* mount = (*t)->parent();
    if (!mount || !mount->parent()) return nullptr;
    return mount->parent()->gameObject().GetComponent<CarrierUI>();
}
}  // namespace

NewRoundPopulation::NewRoundPopulation() {
    for (const auto& l : kListeners) MessageCenter::_Instance().AddListener(l.name, handlerFor(this, l));
}

NewRoundPopulation::~NewRoundPopulation() {
    for (const auto& l : kListeners) MessageCenter::_Instance().RemoveListener(l.name, handlerFor(this, l));
}

// Reads the number behind the "carrier" prefix: "carrier7" gives 7 and "carrier10" gives 10, while
// "carrier", "carrier2a" and "carrier11" give 0, which callers treat as not a carrier.
int NewRoundPopulation::carrierKindOfTag(const GameObject& obj) {
    const std::string& tag = obj.tag();
    if (tag.rfind("carrier", 0) != 0 || tag.size() <= 7) return 0;
    int kind = 0;
    for (size_t i = 7; i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        kind = kind * 10 + (tag[i] - '0');
    }
    return kind >= 1 && kind <= 10 ? kind : 0;
}

// The count is the space used, not the number of objects: a target of size 2 adds 2. A carrier
// that is not registered counts as 0.
int NewRoundPopulation::carrierCount(const GameObject* carrier) const {
    for (const auto& [c, n] : mDictCarrierCount)
        if (c == carrier) return n;
    return 0;
}

void NewRoundPopulation::addCount(GameObject* carrier, int n) {
    for (auto& [c, count] : mDictCarrierCount)
        if (c == carrier) {
            count += n;
            return;
        }
    mDictCarrierCount.emplace_back(carrier, n);
}

// A carrier without CarrierUI has capacity 0 and so offers no room. The result can drop below zero
// when a carrier is overfilled, which is why callers clamp it before asking for a kind that fits.
int NewRoundPopulation::freeSpace(const GameObject* carrier) const {
    const auto* cui = carrier ? carrier->GetComponent<CarrierUI>() : nullptr;
    return (cui ? cui->capacity : 0) - carrierCount(carrier);
}

// ---- Registry ----

void NewRoundPopulation::_genCarrierDict(GameObject* root) {
    // Only direct children of the root are registered. A tagged child without CarrierUI enters the
    // kind and count lists but no group, so group-based target placement cannot reach it.
    for (const auto& child : root->children()) {
        const int kind = carrierKindOfTag(*child);
        if (kind == 0) continue;
        GameObject* c = child.get();
        mDictCarrier[kind].push_back(c);
        if (std::none_of(mDictCarrierCount.begin(), mDictCarrierCount.end(), [c](auto& e) { return e.first == c; }))
            mDictCarrierCount.emplace_back(c, 0);
        if (auto* cui = c->GetComponent<CarrierUI>()) {
            mGroupCarrier[cui->groupTag].push_back(c);
            maxGroupId = std::max(maxGroupId, cui->groupTag);
        }
    }
}

// The action decides how many targets a group puts up at a time: 1 its whole share at once, 2 one,
// 3 two and 4 three. The layout lists the allowed actions from index 0 while groups start at 1; a
// group without an entry gets action 1.
void NewRoundPopulation::_genGroupIdAction() {
    const CPrefabBossConfig* layout = NewShootDefines::prefabBossConfig.find(NewLevelModel::_Instance().roundPrefaId);
    for (int g = 1; g <= maxGroupId; ++g) {
        mGroupIdHitNum[g] = 0;
        std::vector<int> allowed;
        if (layout && g - 1 < int(layout->groupAction.size())) allowed = layout->groupAction[size_t(g - 1)];
        const int action = allowed.empty() ? 1 : NewShootDefines::pickUniform(allowed);
        mGroupIdActionMap[g] = action;
        engine::Log::info("组id对应行为'" + std::to_string(g) + "'='" + std::to_string(action) + "'");  // "group id's action"
    }
}

// Splits the target list by carrier count, rounding down, and hands the remainder to the last
// group so that the shares add up to the whole list. With 7 targets and groups of 2, 1 and 1
// carriers the shares are floor(3.5) = 3, floor(1.75) = 1 and 7 - 4 = 3.
void NewRoundPopulation::_initGroupNum() {
    const int T = int(NewLevelModel::_Instance().getLevelTargetList().size());
    int S = 0;
    for (int g = 1; g <= maxGroupId; ++g) S += int(mGroupCarrier[g].size());
    int given = 0;
    for (int g = 1; g <= maxGroupId; ++g) {
        int share;
        if (g < maxGroupId) share = S > 0 ? int(std::floor(float(mGroupCarrier[g].size()) / float(S) * float(T))) : 0;
        else share = T - given;
        mGroupIdNum[g] = share;
        mGroupIdFreshNum[g] = 0;
        given += share;
    }
}

// The shares are consecutive slices of the target list; with shares 3, 1 and 3 the groups start at
// 0, 3 and 4.
int NewRoundPopulation::groupStart(int g) const {
    int start = 0;
    for (int k = 1; k < g; ++k) {
        auto it = mGroupIdNum.find(k);
        if (it != mGroupIdNum.end()) start += it->second;
    }
    return start;
}

// ---- Placing ----

GameObject* NewRoundPopulation::__getRandomCarrierById(bool calcCapacity, int g, bool isBoss) {
    auto& E = NewLevelModel::_Instance().mExpectCarrierList;
    std::vector<GameObject*> candidates;
    for (GameObject* c : mGroupCarrier[g]) {
        auto* cui = c->GetComponent<CarrierUI>();
        if (isBoss && isObstacleCarrier(*c)) continue;
        // In a boss round a carrier with appear way 3 takes targets only while it is empty, so a
        // refill cannot add to one already loaded.
        if (isBoss && cui && cui->getBossAppearWay() == 3 && carrierCount(c) > 0) continue;
        candidates.push_back(c);
        const int kind = carrierKindOfTag(*c);
        if (std::find(E.begin(), E.end(), kind) != E.end()) {
            E.clear();
            return c;
        }
    }
    if (candidates.empty()) return nullptr;
    auto pickOne = [&] { return LevelRandom::pick(candidates); };
    GameObject* pick = pickOne();
    if (!calcCapacity || freeSpace(pick) > 0) return pick;
    // The redraws are random and may hit the same full carrier repeatedly. After the last one a
    // carrier without room can be returned, so the caller must still check that something fits.
    for (int i = 0; i < kCarrierRetries; ++i) {
        pick = pickOne();
        if (freeSpace(pick) > 0) return pick;
    }
    engine::Log::error("!!GetRandomCarrierFromDict error");
    return pick;
}

bool NewRoundPopulation::_initTarget(int g, int blood, bool isBoss) {
    NewLevelModel& model = NewLevelModel::_Instance();
    GameObject* carrier = __getRandomCarrierById(true, g, isBoss);
    const CTargetConfig* kind = nullptr;
    // Each retry may change the carrier, since the choice of a target kind takes in the carrier's
    // kind and free space as well as the blood value. Up to 33 draws are made before the target is
    // reported as unplaceable.
    for (int attempt = 0; carrier && attempt <= kTargetRetries; ++attempt) {
        if (attempt > 0) carrier = __getRandomCarrierById(true, g, isBoss);
        if (!carrier) break;
        kind = NewShootDefines::getRandomTarget(blood, carrierKindOfTag(*carrier), std::max(0, freeSpace(carrier)));
        if (kind) break;
    }
    if (!kind) {
        engine::Log::error("!! we cant get a valid target for round:" + std::to_string(model.roundIdx) +
                           ",carrier:" + (carrier ? carrier->name() : std::string("none")) +
                           ",blood:" + std::to_string(blood));
        return false;
    }
    GameObject* mount = mountOf(carrier);
    auto prefab = NewTargetHelper::_Instance().getTargetByIdx(kind->idx);
    if (!mount || !prefab) return false;
    mGroupIdFreshNum[g] += 1;
    engine::Log::info(" carrier:" + carrier->name() + " target:" + std::to_string(kind->idx) +
                      " blood:" + std::to_string(blood));
    GameObject* obj = prefab->Instantiate(mount);
    if (!obj) return false;
    obj->transform().setLocalPosition({0, 0, 0});
    obj->transform().setLocalEulerAngles(0, 0, 0);
    obj->transform().setLocalScale(1);
    // The carrier now holds a target, so __shuffleTargets and startCarrier must no longer skip it
    // as an obstacle-only carrier.
    if (auto* cui = carrier->GetComponent<CarrierUI>()) cui->setBlockOnly(false);
    // A boss round's upright carrier (first and last cell marks one above the other)
    // stacks its cells, so a target takes its height there.
    bool upright = false;
    if (isBoss) {
        GameObject* p1 = mount->Find("p1");
        GameObject* p2 = mount->Find("p2");
        upright = p1 && p2 && p1->transform().localPosition().x == p2->transform().localPosition().x;
    }
    addCount(carrier, upright ? kind->getSizeY() : kind->getSizeX());
    if (NewTargetCpt* t = targetComponentOf(obj)) {
        t->m_targetType = kind->idx;
        t->mCamera = mCamera;
        if (t->health) {
            // A blood value of -1 marks a special bottle, which gets a health of 1.
            t->health->maxHealth = blood == -1 ? 1.0f : float(blood);
            t->health->currentHealth = t->health->maxHealth;
            t->health->applyTickMaterial();
        }
        t->updateBloodNumber();
    }
    return true;
}

// Only a boss round ever reveals a carrier hidden until revealed (appear way 3); in a
// normal round such a carrier appears after the usual delay instead, or its targets
// could never be shot.
void NewRoundPopulation::chooseMovement(CarrierUI* cui, bool isBoss) {
    cui->reset();
    cui->genNewCarrierInfo(false);
    // The appear way is corrected between drawing the movement and showing the carrier, so
    // showCarrier already runs with the replaced value.
    if (!isBoss && cui->appearWay == 3) {
        cui->appearWay = 2;
        engine::Log::info(cui->gameObject().name() + ": hidden until revealed in a normal round; appears after a delay");
    }
    cui->showCarrier();
}

void NewRoundPopulation::startCarrier(GameObject* c, bool isBoss) {
    auto* cui = c->GetComponent<CarrierUI>();
    if (!cui) return;
    // An initialised carrier keeps the movement it has and only has its animation cleared and
    // shown again. An obstacle-only carrier that is already laid out is left undisturbed.
    if (cui->getInitStatus()) {
        if (!(cui->isBlockOnly() && cui->isBlockOnlyShow())) {
            cui->clearAni();
            cui->showCarrier();
        }
    } else {
        chooseMovement(cui, isBoss);
    }
}

void NewRoundPopulation::__refreshAddTargetById(int g, bool isBoss, bool isInit) {
    NewLevelModel& model = NewLevelModel::_Instance();
    const std::vector<int> list = model.getLevelTargetList();
    const int action = mGroupIdActionMap.count(g) ? mGroupIdActionMap[g] : 1;
    // Both ends are fixed before the loop because placing a target moves the fresh counter. With a
    // slice starting at 3, a share of 5, 2 already used and action 3, the batch runs from 5 to
    // min(8, 7) = 7, so entries 5 and 6 are placed.
    const int from = groupStart(g) + mGroupIdFreshNum[g];
    int to = groupStart(g) + mGroupIdNum[g];
    if (action == 2) to = std::min(to, from + 1);
    else if (action == 3) to = std::min(to, from + 2);
    else if (action == 4) to = std::min(to, from + 3);
    int placed = 0;
    for (int i = from; i < to && i < int(list.size()); ++i) {
        if (_initTarget(g, list[size_t(i)], isBoss)) {
            ++placed;
            continue;
        }
        // A target that finds no carrier is given up: it no longer counts towards the
        // round, so the round stays winnable.
        mGroupIdFreshNum[g] += 1;
        ++unplacedTargets;
        model.targetScore = std::max(0, model.targetScore - 1);
        model.setScore(model.score);
        engine::Log::warn("target of round " + std::to_string(model.roundIdx) + " with blood " +
                          std::to_string(list[size_t(i)]) + " not placed; target score now " +
                          std::to_string(model.targetScore));
    }
    // Special bottles are extra: they are not in the target list, so the target score rises by the
    // number that found a place. The first failure ends the attempt.
    if (g == 1 && action == 1) {
        int bottles = 0;
        for (int i = 0; i < model.SpecialBottleNum; ++i) {
            if (!_initTarget(1, -1, isBoss)) break;
            ++bottles;
        }
        if (bottles > 0) model.setTargetScore(model.targetScore + bottles);
        placed += bottles;
    }
    if (placed == 0) return;
    for (GameObject* c : mGroupCarrier[g]) {
        if (carrierCount(c) <= 0) continue;
        auto* cui = c->GetComponent<CarrierUI>();
        // In a normal round the first fill skips the shuffle, because refreshTargets does it once
        // the obstacles are on the carriers too. Boss obstacle carriers are left alone, since
        // their obstacles belong to fixed cells.
        if (isBoss ? !isObstacleCarrier(*c) : !isInit) __shuffleTargets(mountOf(c), carrierKindOfTag(*c), cui);
        startCarrier(c, isBoss);
    }
}

// The screen check is sent once after the last group is filled, so it judges the complete set of
// targets rather than a half-filled scene.
void NewRoundPopulation::__refreshAddTarget(bool isBoss, bool isInit) {
    for (int g = 1; g <= maxGroupId; ++g) __refreshAddTargetById(g, isBoss, isInit);
    MessageCenter::_Instance().SendMsg(msg::nl_onCheckHaveTargetScreen);
}

// ---- Cell layout ----

void NewRoundPopulation::__shuffleTargets(GameObject* mount, int carrierKind, CarrierUI* carrier) {
    if (!mount) {
        engine::Log::error("carrier shuffle null pos:" + std::to_string(carrierKind));
        return;
    }
    // An obstacle-only carrier is laid out once; the flag set at the end of this method keeps
    // later refills from moving its obstacles.
    if (carrier && carrier->isBlockOnly() && carrier->isBlockOnlyShow()) return;
    struct Entry {
        GameObject* obj = nullptr;  // null: an empty slot
        int size = 0;
    };
    std::vector<Entry> entries;
    GameObject* p1 = nullptr;
    GameObject* p2 = nullptr;
    int used = 0;
    for (const auto& c : mount->children()) {
        if (c->name() == "p1") {
            p1 = c.get();
            continue;
        }
        if (c->name() == "p2") {
            p2 = c.get();
            continue;
        }
        int size = 0;
        if (NewTargetCpt* t = targetComponentOf(c.get())) {
            const auto sizes = NewShootDefines::getSizeByTargetIdx(t->m_targetType);
            if (!sizes.empty()) size = int(std::ceil(sizes[0]));
        } else if (NewBlockCpt* b = blockComponentOf(c.get())) {
            const auto sizes = NewShootDefines::getSizeByBlockIdx(b->m_blockType);
            if (!sizes.empty()) size = int(std::ceil(sizes[0]));
        }
        if (size == 0) engine::Log::error(" Error :cant get cell size:" + c->name());
        entries.push_back({c.get(), size});
        used += size;
    }
    const int capacity = carrier ? carrier->capacity : 1;
    // Fills the unused space with single-cell gaps: capacity 5 with 3 used gives two. An
    // overfilled carrier gets none.
    for (int i = 0; i < capacity; ++i)
        if (i >= used) entries.push_back({nullptr, 0});
    if (!p1 || !p2) {
        engine::Log::error("ERROR:point is null");
        return;
    }
    entries = ZorvUtils::shuffleList(entries);
    const glm::vec3 a = p1->transform().localPosition(), b = p2->transform().localPosition();
    // p1 and p2 mark the centres of the first and last cell, so the spacing divides by capacity -
    // 1. A capacity of 1 divides by 1 instead of 0, and an object of size 1 then lands on p1.
    glm::vec2 step = glm::vec2(b - a) / float(capacity > 1 ? capacity - 1 : 1);
    // The cursor tracks the near edge of the next free cell, half a step before its centre. With
    // capacity 3 between x = -2 and x = 2 the step is 2 and the cursor starts at -3: a size 1
    // object lands at -2, a size 2 object after it at 1, and the cursor ends at 3.
    glm::vec2 cursor = glm::vec2(a) - step / 2.0f;
    for (const Entry& e : entries) {
        if (!e.obj) {
            cursor += step;
            continue;
        }
        const glm::vec2 at = cursor + float(e.size) * step / 2.0f;
        NewBlockCpt* block = blockComponentOf(e.obj);
        if (block && block->hasLeg() && block->playHideAction(true)) {
            // A standing obstacle on legs folds down first and comes up at its new cell.
            block->showBlockAfterAction(at.x, at.y, a.z);
            block->playHideAction(false);
        } else {
            e.obj->transform().setLocalPosition({at.x, at.y, a.z});
            if (NewTargetCpt* t = targetComponentOf(e.obj)) t->playShowAction();
            else if (block) block->playShowAction();
            else e.obj->SetActive(true);
        }
        cursor += float(e.size) * step;
    }
    if (carrier && carrier->isBlockOnly()) carrier->setBlockOnlyShow(true);
}

// ---- Round ----

void NewRoundPopulation::resetRegistry(GameObject* roundHolder) {
    mRoot = roundHolder && roundHolder->childCount() > 0 ? roundHolder->GetChild(0) : nullptr;
    // The lists hold plain pointers into the old layout, so they are emptied before the new one is
    // registered. Nothing in the scene is destroyed here; clearAllTarget does that.
    mDictCarrier.clear();
    mDictCarrierCount.clear();
    mGroupCarrier.clear();
    maxGroupId = 0;
    mGroupIdActionMap.clear();
    mGroupIdNum.clear();
    mGroupIdFreshNum.clear();
    mGroupIdHitNum.clear();
    mTweenCarrier.clear();
    unplacedTargets = 0;
    m_isXTargetGuide = false;
}

void NewRoundPopulation::refreshTargets(GameObject* roundHolder) {
    if (NewLevelModel::_Instance().isBossRound()) {
        refreshBossTargets(roundHolder);
        return;
    }
    resetRegistry(roundHolder);
    if (!mRoot) {
        engine::Log::error("round layout missing: nothing to populate");
        return;
    }
    // Order matters: the groups must be known before they get actions and shares, and both are
    // needed to place targets. Obstacles follow so that they take the room the targets left, and
    // the cells are shuffled last, when everything is on the carriers.
    _genCarrierDict(mRoot);
    _genGroupIdAction();
    _initGroupNum();
    __refreshAddTarget(false, true);
    addBlockToCarrier();
    for (const auto& [c, count] : std::vector(mDictCarrierCount)) {
        if (count <= 0) continue;
        auto* cui = c->GetComponent<CarrierUI>();
        __shuffleTargets(mountOf(c), carrierKindOfTag(*c), cui);
        if (!cui) continue;
        if (!cui->getInitStatus()) {
            chooseMovement(cui, false);
        } else if (cui->emotionWay == 5) {
            engine::Log::info("-----------------------need refresh：'" + c->name() + "'");
            if (!(cui->isBlockOnly() && cui->isBlockOnlyShow())) {
                cui->clearAni();
                cui->showCarrier();
            }
        }
    }
}

void NewRoundPopulation::refreshAllRoundBlockNum() {
    m_allRoundBlockNumList.clear();
    const NewLevelModel& model = NewLevelModel::_Instance();
    const int Lc = std::min(model.mLevel, NewLevelModel::levelLimit());
    int K = NewShootDefines::getLevelAllBlockNum(Lc);
    // Spreads the level's obstacle total over its rounds, at most one each, in random order: a
    // total of 2 over 4 rounds gives 1, 1, 0, 0 before the shuffle. With -1 the list stays empty
    // and addBlockToCarrier takes its count from elsewhere.
    if (K == -1) return;
    const int R = GameConfigMnger::getRoundNumByLevel(model.mLevel);
    const int m = (model.isBossLevel() && R == 5) ? 4 : R;
    for (int i = 0; i < m; ++i) {
        m_allRoundBlockNumList.push_back(K > 0 ? 1 : 0);
        if (K > 0) --K;
    }
    m_allRoundBlockNumList = ZorvUtils::shuffleList(m_allRoundBlockNumList);
}

void NewRoundPopulation::addBlockToCarrier() {
    NewLevelModel& model = NewLevelModel::_Instance();
    const int L = model.mLevel;
    const int Lc = std::min(L, NewLevelModel::levelLimit());
    const int n = model.roundIdx;
    const int xLevel = NewShootDefines::blockXStartLevel;
    int count;
    // The obstacle count comes from the first rule that applies: one in round 1 of
    // blockXStartLevel and none in its later rounds, then a fixed number per round, then the list
    // built by refreshAllRoundBlockNum, and last the level's general number.
    if (Lc == xLevel) {
        count = n == 1 ? 1 : 0;
    } else if (int perRound = NewShootDefines::getLevelRoundBlockNum(Lc); perRound != -1) {
        count = perRound;
    } else if (n >= 1 && n <= int(m_allRoundBlockNumList.size())) {
        count = m_allRoundBlockNumList[size_t(n - 1)];
    } else {
        count = NewShootDefines::getLevelBlockNum(Lc);
    }
    if (count <= 0) return;
    if (GameObject* drum = mRoot->Find("drum"); drum && drum->parent() == mRoot) {
        const size_t carriers = mDictCarrierCount.size();
        // The drum shows with a chance of one in the number of carriers, 25% with four, and uses
        // up one obstacle when it does.
        if (carriers > 0 && LevelRandom::fraction() < 1.0f / float(carriers)) {
            drum->SetActive(true);
            engine::Log::info(" drum show!");
            if (--count <= 0) return;
        } else {
            drum->SetActive(false);
        }
    }
    if (L == xLevel) {
        // Set before allowDestroy depends on it below; clearAllTarget also checks the flag to
        // decide which obstacles it may remove.
        if (n == 1 && PlayerDataModel::_Instance().IsFirstXTarget()) m_isXTargetGuide = true;
        if (GameObject* x = mRoot->Find(kXTargetName)) {
            if (NewBlockCpt* b = blockComponentOf(x)) {
                b->reSet();
                b->mCamera = mCamera;
                // During the first meeting a break restarts the level in place: the scene's
                // obstacle is only hidden then, so the restart can show it whole again.
                b->allowDestroy(!m_isXTargetGuide);
            } else {
                x->SetActive(true);
            }
            --count;
        }
        if (count <= 0) return;
    }
    const int total = count;
    int xPlaced = 0;
    for (int i = 0; i < total; ++i) {
        GameObject* carrier = __getRandomCarrierFromDict(true, false, true);
        if (!carrier) {
            engine::Log::warn("!! we cant get a valid targetCarrierView for active");
            return;
        }
        const CBlockConfig* kind = NewShootDefines::getRandomBlock(carrierKindOfTag(*carrier), std::max(0, freeSpace(carrier)));
        // The kind is chosen to suit the carrier drawn, so a miss draws a new carrier as well.
        // When the retries run out, the remaining obstacles of the round are dropped too.
        for (int attempt = 0; !kind && attempt < kBlockRetries; ++attempt) {
            carrier = __getRandomCarrierFromDict(true, false, true);
            if (!carrier) break;
            kind = NewShootDefines::getRandomBlock(carrierKindOfTag(*carrier), std::max(0, freeSpace(carrier)));
        }
        if (!kind) {
            engine::Log::error("!! we cant get a valid block for round:" + std::to_string(n) +
                               ",carrier:" + (carrier ? carrier->name() : std::string("none")));
            return;
        }
        int kindIdx = kind->idx;
        // With this setting at 1 and a level above Must_A_XTarget_Level, a round in which no draw
        // gave a must-not-hit kind has its last obstacle swapped for the one from the carrier's
        // config, if that is above 0. Draws of 1 and 5, for example, would turn the 5 into that
        // kind.
        if (NewShootDefines::freshBlockNewRecoil == 1) {
            if (isMustNotHitKind(kindIdx)) ++xPlaced;
            if (i == total - 1 && xPlaced == 0 && L > GameConfigMnger::Must_A_XTarget_Level)
                if (const CCarrierConfig* cc = NewShootDefines::carrierConfig.find(carrierKindOfTag(*carrier)))
                    if (const int x = cc->getXTargetBlock(); x > 0) kindIdx = x;
        }
        placeBlock(carrier, kindIdx);
    }
}

GameObject* NewRoundPopulation::placeBlock(GameObject* carrier, int kindIdx) {
    const CBlockConfig* kind = NewShootDefines::blockConfig.find(kindIdx);
    GameObject* mount = mountOf(carrier);
    auto prefab = NewTargetHelper::_Instance().getBlockByIdx(kindIdx);
    if (!kind || !mount || !prefab) return nullptr;
    auto* cui = carrier->GetComponent<CarrierUI>();
    if (cui && carrierCount(carrier) <= 0) {
        // An obstacle alone on its carrier must not stand still in the way: it moves.
        cui->genCarrierInfoWithActiveMotion();
        // Appear way 3 waits to be revealed, and revealHiddenCarrier considers only carriers with
        // a live target, so an obstacle-only carrier would stay hidden.
        if (cui->appearWay == 3) cui->appearWay = 2;
        cui->clearAni();
        cui->showCarrier();
        cui->setBlockOnly(true);
    }
    engine::Log::info("     ### Block carrier:" + carrier->name() + " block:" + std::to_string(kindIdx));
    GameObject* obj = prefab->Instantiate(mount);
    if (!obj) return nullptr;
    obj->transform().setLocalPosition({0, 0, 0});
    obj->transform().setLocalEulerAngles(0, 0, 0);
    obj->transform().setLocalScale(1);
    addCount(carrier, kind->getSizeX());
    if (NewBlockCpt* b = blockComponentOf(obj)) {
        b->m_blockType = kindIdx;
        b->m_blockHitType = kind->type;
        b->mCamera = mCamera;
        b->refreshLegInfo();
    }
    return obj;
}

bool NewRoundPopulation::isMustNotHitKind(int blockKind) { return blockKind >= 2 && blockKind <= 4; }

bool NewRoundPopulation::mayHoldMustNotHit(int carrierKind) {
    return carrierKind == 2 || (carrierKind >= 4 && carrierKind <= 8);
}

// Level 3 uses the flash kind throughout. Elsewhere the first cell filled on the chosen carrier is
// forced to getXTargetBlock, unless a random draw gave a must-not-hit kind earlier; either way
// xPlaced then stops a second forced one. A carrier kind without config gives 0, which leaves the
// cell empty.
int NewRoundPopulation::bossCellBlockKind(int carrierKind, bool isXIndex, bool& xPlaced, int level) {
    const CCarrierConfig* cc = NewShootDefines::carrierConfig.find(carrierKind);
    if (!cc) return 0;
    if (level == 3) return cc->getFlashTargetBlock();
    if (isXIndex && !xPlaced) {
        xPlaced = true;
        return cc->getXTargetBlock();
    }
    const int kind = cc->getRandomBlock();
    if (isMustNotHitKind(kind)) xPlaced = true;
    return kind;
}

// The inner break leaves only the cell loop, so the last qualifying carrier wins: carriers of
// kinds 4, 1 and 5 with empty cells give index 2, as kind 1 may not hold such an obstacle. Without
// a match the result is 0.
int NewRoundPopulation::bossXIndex(const std::vector<GameObject*>& obstacleCarriers) {
    int index = 0;
    for (size_t i = 0; i < obstacleCarriers.size(); ++i) {
        GameObject* c = obstacleCarriers[i];
        if (!mayHoldMustNotHit(carrierKindOfTag(*c))) continue;
        GameObject* mount = mountOf(c);
        if (!mount) continue;
        for (const auto& cell : mount->children()) {
            if (cell->name() == "p1" || cell->name() == "p2") continue;
            if (cell->childCount() == 0 && !blockComponentOf(cell.get())) {
                index = int(i);
                break;
            }
        }
    }
    return index;
}

GameObject* NewRoundPopulation::__getRandomCarrierFromDict(bool calcCapacity, bool isBoss, bool isBlock) {
    std::vector<GameObject*> kept, preferred;
    for (const auto& [c, count] : mDictCarrierCount) {
        auto* cui = c->GetComponent<CarrierUI>();
        if (isBoss) {
            if (isObstacleCarrier(*c)) continue;
            if (cui && cui->getBossAppearWay() == 3 && count > 0) continue;
            kept.push_back(c);
            continue;
        }
        if (!isBlock) {
            kept.push_back(c);
            continue;
        }
        const bool reserved = cui && cui->isBlockCarrier();
        // With the setting at 1, obstacles go only onto carriers reserved for them, empty ones
        // first. Otherwise reserved carriers are left out and an obstacle goes onto an active
        // carrier or an empty one.
        if (NewShootDefines::freshBlockNewRecoil == 1) {
            if (!reserved) continue;
            (count <= 0 ? preferred : kept).push_back(c);
            continue;
        }
        if (reserved) continue;
        if ((cui && cui->isActiveCarrier()) || count <= 0) kept.push_back(c);
    }
    if (!preferred.empty()) return LevelRandom::pick(preferred);
    if (kept.empty()) return nullptr;
    GameObject* pick = LevelRandom::pick(kept);
    if (!calcCapacity || freeSpace(pick) > 0) return pick;
    for (int i = 0; i < kCarrierRetries; ++i) {
        pick = LevelRandom::pick(kept);
        if (freeSpace(pick) > 0) return pick;
    }
    engine::Log::error("!!GetRandomCarrierFromDict error");
    return pick;
}

// Has to run before resetRegistry: it finds the objects through the carrier list and reads the
// guide flag, and both are cleared there. While the flag is set, an obstacle barred from
// destruction stays in the scene.
void NewRoundPopulation::clearAllTarget() {
    for (const auto& [c, count] : mDictCarrierCount) {
        if (auto* cui = c->GetComponent<CarrierUI>()) cui->reset();
        for (NewTargetCpt* t : c->GetComponentsInChildren<NewTargetCpt>(true)) GameObject::Destroy(&t->gameObject());
        for (NewBlockCpt* b : c->GetComponentsInChildren<NewBlockCpt>(true)) {
            if (!m_isXTargetGuide) b->allowDestroy(true);
            if (b->mCanDestroy) GameObject::Destroy(&b->gameObject());
        }
    }
    mDictCarrier.clear();
    mDictCarrierCount.clear();
}

void NewRoundPopulation::onKillATarget() {
    const NewLevelModel& model = NewLevelModel::_Instance();
    if (model.isBossRound()) revealHiddenCarrier();
    if (model.isGuideMaskRound() && hideGuideMask) hideGuideMask();
}

// ---- Messages ----

void NewRoundPopulation::onKillOneTarget(const KeyAndValue* kv) {
    // An empty list means there is no populated round; a late kill message must not refill one
    // through the group data that clearAllTarget leaves in place.
    if (!kv || mDictCarrierCount.empty()) return;
    const int g = kv->getOr<int>(0);
    const int hits = ++mGroupIdHitNum[g];
    const int action = mGroupIdActionMap.count(g) ? mGroupIdActionMap[g] : 1;
    // Refills match the batch sizes: action 2 after every kill, action 3 after kills 2, 4, 6 and
    // action 4 after kills 3, 6, 9. Action 1 has put up its share already.
    const bool refill = action == 2 || (action == 3 && hits % 2 == 0) || (action == 4 && hits % 3 == 0);
    const bool isBoss = NewLevelModel::_Instance().isBossRound();
    bool refilled = false;
    if (refill) {
        __refreshAddTargetById(g, isBoss, false);
        refilled = true;
    }
    // A group that gave up a target is out of step with its kill count: once nothing of it
    // is left standing, it takes its next targets now rather than wait for kills that
    // cannot come.
    auto groupStanding = [&] {
        for (GameObject* c : mGroupCarrier[g])
            if (holdsLiveTarget(c, false)) return true;
        return false;
    };
    // Each pass uses up at least one entry of the group's share, placed or given up, so the loop
    // ends once a target stands or the share is spent. This relies on the target list keeping the
    // length the shares were computed from.
    while (!groupStanding() && mGroupIdFreshNum[g] < mGroupIdNum[g]) {
        __refreshAddTargetById(g, isBoss, false);
        refilled = true;
    }
    if (refilled) MessageCenter::_Instance().SendMsg(msg::nl_onCheckHaveTargetScreen);
}

void NewRoundPopulation::onCheckHaveTargetScreen(const KeyAndValue*) {
    // One live target on screen is enough to leave the speeds as they are. Otherwise the carriers
    // that still hold live targets go to speed 3, and onTargetInScreen or onCheckLastOfCarrier
    // later brings a carrier back to 1.
    for (const auto& [c, count] : mDictCarrierCount)
        if (holdsLiveTarget(c, true)) return;
    mTweenCarrier.clear();
    for (const auto& [c, count] : mDictCarrierCount) {
        if (!holdsLiveTarget(c, false)) continue;
        if (auto* cui = c->GetComponent<CarrierUI>()) {
            cui->tweenSpeedTo(3);
            mTweenCarrier.push_back(c);
        }
    }
}

void NewRoundPopulation::onTargetInScreen(const KeyAndValue* kv) {
    if (CarrierUI* cui = carrierOfTarget(kv)) cui->tweenSpeedTo(1);
}

void NewRoundPopulation::onCheckLastOfCarrier(const KeyAndValue* kv) {
    CarrierUI* cui = carrierOfTarget(kv);
    // The killed target must already report itself destroyed when this message arrives, or the
    // carrier would still seem to hold a live one and keep its speed.
    if (cui && !holdsLiveTarget(&cui->gameObject(), false)) cui->tweenSpeedTo(1);
}

void NewRoundPopulation::onPopShowATarget(const KeyAndValue* kv) {
    if (!kv || !NewLevelModel::_Instance().isGuideMaskRound()) return;
    engine::Transform* const* t = kv->get<engine::Transform*>();
    if (t && *t && showGuideMask) showGuideMask(*t);
}

// ---- Boss round ----

bool NewRoundPopulation::isObstacleCarrier(const GameObject& carrier) { return carrier.Find(kBossBlockMark) != nullptr; }

// Accepts names such as "block1" and rejects "block_1". The cells come back as a separate list, so
// the caller can add models under the same mount while walking it.
std::vector<GameObject*> NewRoundPopulation::obstacleCells(GameObject* carrier) {
    std::vector<GameObject*> cells;
    GameObject* mount = mountOf(carrier);
    if (!mount) return cells;
    for (const auto& c : mount->children())
        if (c->name().rfind("block", 0) == 0 && c->name().find('_') == std::string::npos) cells.push_back(c.get());
    return cells;
}

// Returns the layout's scene type, or 0 on failure. Has to run before refreshBossTargets, which
// takes the holder's first child as its root and, through _genGroupIdAction, looks up the group
// actions by the roundPrefaId stored here.
int NewRoundPopulation::_genBossRoundRootView(GameObject* roundHolder) {
    mBossSceneType = 0;
    if (!roundHolder) return 0;
    NewLevelModel& model = NewLevelModel::_Instance();
    const CLevelBossConfig* boss = NewShootDefines::levelBossConfig.find(model.getLevelOfBossLimit());
    if (!boss || boss->prefabIds.empty()) {
        engine::Log::error("no boss layouts for level " + std::to_string(model.getLevelOfBossLimit()));
        return 0;
    }
    const int id = boss->getRandomPrefab();
    const CPrefabBossConfig* layout = NewShootDefines::prefabBossConfig.find(id);
    if (!layout) {
        engine::Log::error("boss layout " + std::to_string(id) + " is not in prefabBossConfig");
        return 0;
    }
    model.roundPrefaId = id;
    engine::Log::info("gen boss prefab:" + layout->name);
    model.roundPrefabName = layout->name;
    GameObject* root = ResourceManager::_Instance().LoadGameObjet(UIDefine::BossPrefabPath + layout->name, roundHolder);
    if (!root) return 0;
    root->transform().setLocalPosition(glm::vec3(0));
    root->transform().setLocalScale(1.0f);
    mBossSceneType = layout->desId;
    return mBossSceneType;
}

GameObject* NewRoundPopulation::createBlockModel(GameObject* mount, int kind, const glm::vec3& at) {
    auto prefab = NewTargetHelper::_Instance().getBlockByIdx(kind);
    if (!prefab) return nullptr;
    GameObject* obj = prefab->Instantiate(mount);
    if (!obj) return nullptr;
    obj->transform().setLocalPosition(at);
    obj->transform().setLocalEulerAngles(0, 0, 0);
    obj->transform().setLocalScale(1);
    return obj;
}

void NewRoundPopulation::giveBlockItsKind(GameObject* model, int kind) {
    NewBlockCpt* b = blockComponentOf(model);
    if (!b) return;
    b->m_blockType = kind;
    if (const CBlockConfig* cfg = NewShootDefines::blockConfig.find(kind)) b->m_blockHitType = cfg->type;
    b->mCamera = mCamera;
}

void NewRoundPopulation::refreshBossTargets(GameObject* roundHolder) {
    resetRegistry(roundHolder);
    if (!mRoot) {
        engine::Log::error("boss layout missing: nothing to populate");
        return;
    }
    NewLevelModel& model = NewLevelModel::_Instance();
    std::vector<GameObject*> obstacleCarriers;
    int others = 0;
    for (const auto& child : mRoot->children()) {
        if (carrierKindOfTag(*child) == 0) continue;
        if (isObstacleCarrier(*child)) obstacleCarriers.push_back(child.get());
        else ++others;
    }
    const int xIndex = bossXIndex(obstacleCarriers);
    const int roundTargets = int(model.getLevelTargetList().size());
    if (mBossSceneType == 4 && others < roundTargets)
        engine::Log::error(" boss target carrierNot enough " + std::to_string(others) + "/" + std::to_string(roundTargets));
    _genCarrierDict(mRoot);

    bool xPlaced = false;
    for (int i = 0; i < int(obstacleCarriers.size()); ++i) {
        GameObject* carrier = obstacleCarriers[size_t(i)];
        const int carrierKind = carrierKindOfTag(*carrier);
        GameObject* mount = mountOf(carrier);
        for (GameObject* cell : obstacleCells(carrier)) {
            GameObject* obstacle = nullptr;
            int kind = 0;
            // An obstacle already standing in the layout keeps its own kind. An empty cell gets
            // one from bossCellBlockKind, created under the mount at the cell's position rather
            // than inside the cell.
            if (cell->childCount() > 0) {
                obstacle = cell->GetChild(0);
                if (NewBlockCpt* b = blockComponentOf(obstacle)) kind = b->m_blockType;
                engine::Log::info("   ++检测到一个固定的障碍物:" + carrier->name() + "/" + obstacle->name());  // "found a fixed obstacle"
            } else {
                kind = bossCellBlockKind(carrierKind, i == xIndex, xPlaced, model.mLevel);
                engine::Log::info("     ### Block carrier:" + carrier->name() + " cell:" + cell->name() +
                                  " block:" + std::to_string(kind));
                if (kind != 0 && mount) obstacle = createBlockModel(mount, kind, cell->transform().localPosition());
            }
            // Every obstacle cell books one space, even one that stays empty, so the carrier has a
            // count above 0 and is not skipped by the loop at the end.
            addCount(carrier, 1);
            if (obstacle && kind != 0) giveBlockItsKind(obstacle, kind);
        }
    }

    _genGroupIdAction();
    _initGroupNum();
    // The targets go to the other carriers only, since __getRandomCarrierById skips obstacle
    // carriers in a boss round.
    __refreshAddTarget(true, false);
    for (const auto& [c, count] : std::vector(mDictCarrierCount)) {
        if (count <= 0) continue;
        auto* cui = c->GetComponent<CarrierUI>();
        if (!isObstacleCarrier(*c)) __shuffleTargets(mountOf(c), carrierKindOfTag(*c), cui);
        if (cui && !cui->getInitStatus()) chooseMovement(cui, true);
    }
    // Brings out a first hidden carrier; later calls of onKillATarget reveal the others one at a
    // time.
    revealHiddenCarrier();
}

// Only carriers still hidden are candidates: showing a carrier that is already out would
// start its movement a second time on top of the running one.
bool NewRoundPopulation::revealHiddenCarrier() {
    std::vector<CarrierUI*> hidden;
    for (const auto& [c, count] : mDictCarrierCount) {
        if (isObstacleCarrier(*c)) continue;
        auto* cui = c->GetComponent<CarrierUI>();
        GameObject* mount = mountOf(c);
        if (!cui || cui->appearWay != 3 || !mount || mount->activeSelf()) continue;
        if (holdsLiveTarget(c, false)) hidden.push_back(cui);
    }
    if (hidden.empty()) return false;
    LevelRandom::pick(hidden)->showCarrierForAppear3();
    return true;
}
