/*
 * Runs the board of gun seats: dragging, merging, swapping, recycling, buying and supplying guns,
 * plus the idle hints and the timed effects. Init gathers the seats into gridGroup and subscribes
 * to the messages that drive the rest. A drag passes from DM_BeginTouch through DM_touching to
 * DM_endTouch, with DraggerWeapon holding the source seat in between. DM_endTouch picks a recycle,
 * merge or swap, and these moves, like buying and supplying, go through refreshPlayerSaveGun to
 * store the board. Delayed work runs on the main scheduler, so callbacks must still find their
 * objects alive.
 */
#include "main/board/BagUI.h"

#include <algorithm>
#include <set>

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/ToastMessage.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "main/board/GridUI.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "services/platformAdHelper.h"
#include "services/AdStatistics.h"
#include "frame/messages/BoardMessages.h"
#include "frame/messages/TutorialMessages.h"

ZORV_REGISTER_COMPONENT(BagUI)

using engine::BigInteger;
using engine::Ease;
using engine::GameObject;

namespace {
// Averages two opposite corners, so the result is the visual centre wherever the pivot lies.
// Objects without a RectTransform give their plain position. The object must not be null.
glm::vec3 worldCenter(GameObject* o) {
    if (auto* rt = o->rectTransform()) {
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    return o->transform().position();
}

// Where the buy hint's fingertip goes: just after the price as it is drawn, in the button's
// upper half, so that neither the price nor the level (nor the bar below) is ever covered.
// The finger hangs down and right from its tip, about a fifth of its width left of it.
glm::vec3 besideBuyPrice(GameObject* button, GameObject* finger) {
    glm::vec3 b[4];
    button->rectTransform()->GetWorldCorners(b);
    // Without a usable price text the tip goes to the button's right edge.
    float tipX = b[2].x;
    GameObject* priceObj = button->Find("BuyPrice");
    auto* price = priceObj ? priceObj->GetComponent<engine::Text>() : nullptr;
    if (price && priceObj->rectTransform()) {
        glm::vec3 p[4];
        priceObj->rectTransform()->GetWorldCorners(p);
        // The text measures itself in local units while the corners are in world units, so the
        // width ratio converts between them. A box of zero width uses a scale of 1 to avoid
        // dividing by zero.
        const float local = priceObj->rectTransform()->rect().width;
        const float scale = local > 0 ? (p[2].x - p[0].x) / local : 1.0f;
        // The text may be narrower than its box, and the min stops a longer one at the box's edge.
        // With a box 200 wide locally and 100 in the world, a text of 120 puts the tip 60 right of
        // the box's left edge.
        tipX = p[0].x + std::min(price->preferredWidth(), local) * scale;
    }
    float reach = 24.0f;
    // The position set later is that of the finger's pivot, so the tip needs this shift to the
    // right. A width of 100 with the pivot at 0.5 gives 100 * 0.5 * 1.2 + 6 = 66.
    if (auto* rt = finger->rectTransform()) reach = rt->rect().width * rt->pivot().x * 1.2f + 6.0f;
    const float top = b[1].y, bottom = b[0].y;
    // 18 percent down from the top edge: for a button from 0 to 100 the height is 82.
    return {tipX + reach, top - (top - bottom) * 0.18f, b[0].z};
}
}  // namespace

void BagUI::visitRefs(engine::RefVisitor& v) {
    v.ref("gridDoubleSeat", gridDoubleSeat);
    v.ref("Dragger", Dragger);
    v.ref("Recycler", Recycler);
    v.ref("mImageFinger", mImageFinger);
    v.ref("mBtnBuy", mBtnBuy);
    v.ref("mBtnSpeedUp", mBtnSpeedUp);
    v.ref("mMakHelper", mMakHelper);
    v.ref("DraggerHelper", DraggerHelper);
    v.ref("mPanelMainActionPanel", mPanelMainActionPanel);
}

// Prepares the board before any message can reach it: looks up the effects, collects the seats,
// subscribes the handlers and starts the idle hint's countdown.
void BagUI::Init() {
    // The merge effect is looked for under the parent, beside this object and not below it. Later
    // uses check for null, so a scene without it still works.
    if (GameObject* p = gameObject().parent()) mMergePs = p->Find("Gun_merge");
    if (mPanelMainActionPanel) {
        mActionRootLevel = mPanelMainActionPanel->Find("Level_FX");
        mActionRootRange = mPanelMainActionPanel->Find("Target_FX");
        if (mActionRootRange)
            if (auto* ps = mActionRootRange->GetComponentInChildren<engine::ParticleSystem>(true))
                mTimeActionRange = ps->settings().duration;
    }
    // Must come before the handlers and checkGuideBuyBtn, which work on gridGroup.
    GetGridGroup();
    // One handler per message, in this order.
    On(msg::DM_beginTouch, [this](const KeyAndValue* kv) {
        // A payload of another type becomes -1, which DM_BeginTouch rejects as out of range.
        if (kv) DM_BeginTouch(kv->getOr<int>(-1));
    });
    On(msg::DM_touching, [this](const KeyAndValue* kv) {
        if (kv) DM_touching(kv->getOr<glm::vec2>({0, 0}));
    });
    On(msg::DM_endTouch, [this](const KeyAndValue* kv) {
        // Unlike the two handlers above, this one runs without a payload too, because a drag has
        // to be ended in any case. The far-off point is meant to lie outside every seat, so the
        // gun goes back.
        DM_endTouch(kv ? kv->getOr<glm::vec2>({-1e6f, -1e6f}) : glm::vec2(-1e6f));
    });
    On(msg::UI_auto_set_doubleGun, [this](const KeyAndValue*) {
        // Seats the best gun first; the rating dialog then appears only while the highest unlocked
        // level equals the limit exactly.
        _doAutoFindMaxGun();
        if (PlayerDataModel::_Instance().getMaxUnlock() == GameConfigMnger::unlockNewGunRatioLimit)
            platformAdHelper::PKX_showRatingDialog();
    });
    On(msg::Force_restartEarnMoney, [this](const KeyAndValue*) {
        restartEarnMoney();
    });
    On(msg::buyBtnClick, [this](const KeyAndValue*) {
        // No offer means the buy button's way of paying: the level it shows, at the price in
        // ui_currentLevelMoney.
        BuyAWeapon(PlayerDataModel::_Instance().ui_currentLevel, nullptr, false);
    });
    On(msg::UI_Store_BuyWeapon, [this](const KeyAndValue* kv) {
        const Cell_weaponData* offer = kv ? kv->get<Cell_weaponData>() : nullptr;
        // The offer comes along because BuyAWeapon reads the currency from its showType.
        if (offer && offer->weaponModel) BuyAWeapon(offer->weaponModel->id, offer, false);
    });
    On(msg::UI_Store_FreeAdWeapon, [this](const KeyAndValue* kv) {
        if (const Cell_weaponData* offer = kv ? kv->get<Cell_weaponData>() : nullptr)
            takeFreeAdWeapon(*offer);
    });
    On(msg::UI_tutorial_trigger, [this](const KeyAndValue*) {
        showMergeGuide();
    });
    On(msg::UI_hide_guide_buy_finger, [this](const KeyAndValue*) {
        stopGuideFinger();
    });
    On(msg::UI_check_guide_buy_finger, [this](const KeyAndValue*) {
        checkGuideBuyBtn();
    });
    checkGuideBuyBtn();
}

void BagUI::Start() {
    SendMsg(msg::UI_main_deskReady);
    // nextAction raises the index before using it, so -1 makes the first turn start at entry 0.
    actionTask_ = engine::Scheduler::main().delay(NewShootDefines::MAIN_ACTION_FIRST_WAIT, [this] {
        mTimeIndex = -1;
        nextAction();
    }, this);
}

// The delayed lambdas capture this; cancelling those owned by the board keeps them from running
// after it is gone.
void BagUI::OnDestroy() { engine::Scheduler::main().cancelAll(this); }

// Lists the seats in child order and the double seat last. Positions in this list serve as seat
// numbers for touches and supplies and as the order of the saved guns, so reordering the children
// changes which seat a saved gun returns to.
void BagUI::GetGridGroup() {
    gridGroup.clear();
    GameObject& self = gameObject();
    for (int i = 0; i < self.childCount(); ++i)
        if (auto* g = self.GetChild(i)->GetComponent<GridUI>()) gridGroup.push_back(g);
    if (gridDoubleSeat) gridGroup.push_back(gridDoubleSeat);
}

// Fills the seats from the saved ids. A 0 means an empty seat and is skipped rather than cleared,
// so this suits a board that is still empty.
void BagUI::syncFromPlayerData() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // Works on a copy, so changes to the player data made while seats are filled do not disturb
    // the loop.
    const std::vector<int> list = pd.getGunList();
    for (std::size_t i = 0; i < list.size() && i < 12 && i < gridGroup.size(); ++i)
        if (list[i] != 0) gridGroup[i]->SetWeapon(TableManager::GetWeaponV2(list[i]), false);
    if (pd.DoubleSeat() != 0 && gridDoubleSeat)
        gridDoubleSeat->SetWeapon(TableManager::GetWeaponV2(pd.DoubleSeat()), false);
}

// Hidden objects count as missed, so a recycler that is switched off cannot take a gun.
bool BagUI::inBox(GameObject* obj, glm::vec2 p) {
    if (!obj || !obj->activeInHierarchy()) return false;
    auto* rt = obj->rectTransform();
    return rt && rt->ContainsWorldPoint(glm::vec3(p, 0));
}

// Returns the dragger to rest and forgets the source seat, which is how the other touch methods
// know that no drag is running.
void BagUI::clearDragger() {
    DraggerWeapon = nullptr;
    if (!Dragger) return;
    // Running tweens have to stop first, or they would overwrite the rotation and scale reset
    // below.
    engine::DOKill(&Dragger->transform());
    Dragger->transform().setLocalEulerAngles({0, 0, 0});
    Dragger->transform().setLocalScale({1, 1, 1});
    // Counting down keeps the remaining indices valid whether or not a destroyed child leaves the
    // list at once.
    for (int i = Dragger->childCount() - 1; i >= 0; --i) GameObject::Destroy(Dragger->GetChild(i));
    Dragger->SetActive(false);
}

// Shows where the dragged gun can merge: seats with the same id pulse, other occupied board seats
// are dimmed. Empty seats and a non-matching double seat stay as they are.
void BagUI::highlightCandidates(GridUI* from) {
    const int id = from->getWeaponId();
    for (GridUI* g : gridGroup) {
        if (g == from) continue;
        if (g->getWeaponId() == id && g->weapon) {
            engine::DOScale(g->weapon->transform(), 1.2f, 0.3f).SetEase(Ease::OutSine).SetLoops(-1, engine::LoopType::Yoyo);
        } else if (!g->isDoubleSeat() && g->getWeaponId() != 0 && g->cover) {
            g->cover->SetActive(true);
            if (auto* img = g->cover->GetComponent<engine::Image>()) {
                img->setAlpha(0);
                engine::DOFade(*img, 0.55f, 1.0f).SetEase(Ease::InSine);
            }
        }
    }
}

// Goes over all seats, since nothing records which were lit. The pulse loops without end, so it
// must be killed before the scale is put back.
void BagUI::clearHighlights() {
    for (GridUI* g : gridGroup) {
        if (g->getWeaponId() != 0 && g->weapon) {
            engine::DOKill(&g->weapon->transform());
            g->weapon->transform().setLocalScale({1, 1, 1});
        }
        if (!g->isDoubleSeat() && g->cover) {
            if (auto* img = g->cover->GetComponent<engine::Image>()) {
                engine::DOKill(img);
                img->setAlpha(0);
            }
            g->cover->SetActive(false);
        }
    }
}

// Starts a drag by placing a copy of the gun's picture in the dragger; the seat keeps its gun
// until the drop is decided. Bad seat numbers and empty seats are ignored.
void BagUI::DM_BeginTouch(int weaponPosId) {
    if (weaponPosId < 0 || weaponPosId >= int(gridGroup.size())) return;
    GridUI* seat = gridGroup[std::size_t(weaponPosId)];
    if (seat->getWeaponId() == 0 || !Dragger) return;
    // Clears leftovers of an earlier drag. It also sets DraggerWeapon to null, so the new seat has
    // to be stored after it.
    clearDragger();
    Dragger->SetActive(true);
    Dragger->SetAsLastSibling();
    GameObject* pic = GameObject::CreateUI("gun", Dragger);
    auto* img = pic->AddComponent<engine::Image>();
    img->setSprite(TableManager::GetWeaponPath(seat->getWeaponId()));
    img->SetNativeSize();
    // The picture lies under the finger and must not take pointer hits itself.
    img->setRaycastTarget(false);
    DraggerWeapon = seat;
    if (seat->weapon) Dragger->transform().setPosition(worldCenter(seat->weapon));
    // A gun from the double seat starts tilted and twice as large, then settles to board size
    // within 0.4 seconds.
    if (seat->isDoubleSeat()) {
        Dragger->transform().setLocalEulerAngles({0, 0, -22});
        Dragger->transform().setLocalScale({2, 2, 1});
        engine::DOLocalRotate(Dragger->transform(), {0, 0, 0}, 0.4f).SetEase(Ease::InSine);
        engine::DOScale(Dragger->transform(), 1.0f, 0.4f).SetEase(Ease::OutSine);
    }
    highlightCandidates(seat);
}

void BagUI::DM_touching(glm::vec2 v2) {
    if (!Dragger || !DraggerWeapon) return;
    GameObject* parent = Dragger->parent();
    // The point is treated as a world position and converted into the space of the dragger's
    // parent, since the local position is set below; z is kept.
    glm::vec3 local = parent ? parent->transform().InverseTransformPoint(glm::vec3(v2, 0)) : glm::vec3(v2, 0);
    glm::vec3 p = Dragger->transform().localPosition();
    Dragger->transform().setLocalPosition({local.x, local.y, p.z});
}

void BagUI::DM_endTouch(glm::vec2 P) {
    // Comes before the early return, so highlights go away even when no drag is active.
    clearHighlights();
    if (!DraggerWeapon) return;
    GridUI* from = DraggerWeapon;
    // Tested before the seats, so the recycler wins if the two overlap.
    if (inBox(Recycler, P)) {
        doRecycle(from);
        clearDragger();
        return;
    }
    for (GridUI* target : gridGroup) {
        if (!inBox(&target->gameObject(), P)) continue;
        // Dropped on its own seat: the picture glides back and the clean-up waits for the end of
        // the move. Hence the return; the break would reach clearDragger at once and cut the glide
        // short.
        if (target == from) {
            if (Dragger->childCount() > 0)
                if (auto* img = Dragger->GetChild(0)->GetComponent<engine::Image>())
                    engine::DOFade(*img, 0.0f, 0.3f).SetEase(Ease::OutSine);
            engine::DOMove(Dragger->transform(), worldCenter(target->weapon), 0.3f)
                .SetEase(Ease::OutSine)
                .OnComplete([this] { clearDragger(); });
            return;
        }
        if (target->getWeaponId() == from->getWeaponId()) {
            // Must be worked out before doMerge, which unlocks the new level. With 7 as the
            // highest level, merging two 7s gives 8 > 7, so this is true as long as 8 does not
            // exceed maxFood.
            const bool unlock = target->getWeaponId() + 1 > PlayerDataModel::_Instance().getMaxUnlock() &&
                                target->getWeaponId() + 1 <= GameConfigMnger::maxFood;
            doMerge(from, target);
            if (target->isDoubleSeat()) doSetDoubleSeatAction(target, unlock);
        } else {
            // Read before doReplace fills the seat. For an occupied double seat doReplace itself
            // restarts the firing after its slide, so the landing action is left to the empty
            // case.
            const bool wasEmpty = target->getWeaponId() == 0;
            doReplace(from, target);
            if (wasEmpty && target->isDoubleSeat()) doSetDoubleSeatAction(target, false);
        }
        break;
    }
    // Also reached when nothing was hit. No seat has changed by then, so the gun simply stays
    // where it was.
    clearDragger();
}

// Turns two equal guns into one of the next level in cell2 and empties cell1, so 3 and 3 become a
// 4. The caller has to make sure the ids match. At the top level a toast appears and both guns
// stay.
void BagUI::doMerge(GridUI* cell1, GridUI* cell2) {
    const int newId = cell2->getWeaponId() + 1;
    if (newId > GameConfigMnger::maxFood) {
        ToastMessage::showToastKey("txt_startPage_food_max_food");
        return;
    }
    // Every seat, the money and the counts of this move are saved as one step.
    auto step = PlayerDataModel::_Instance().transaction();
    cell1->RemoveWeapon();
    cell2->RemoveWeapon();  // the double seat stops firing and its shot sound here
    cell2->SetWeapon(TableManager::GetWeaponV2(newId), false);
    if (cell2->weapon) {
        // Starts enlarged and springs back to normal size.
        cell2->weapon->transform().setLocalScale({1.3f, 1.21f, 1});
        engine::DOScale(cell2->weapon->transform(), 1.0f, 1.0f).SetEase(Ease::OutElastic);
    }
    if (cell2->isDoubleSeat()) cell2->revertGunImage();
    refreshPlayerSaveGun();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // A first-time level goes through the unlock and may open the supply box; the sound and
    // particles below belong to repeats of known levels.
    if (newId > pd.getMaxUnlock()) {
        pd.UnlockNewFood(newId);
        SendMsg(msg::UI_checkSupplyBoxOpen);
    } else {
        MediaManager::PlaySound(RES_SOUND_TYPE::MAIN_MERGE_1);
        if (cell2->isDoubleSeat() && newId == 2) GuideMnger::_Instance().finishStep(GUIDE_STEP::NEW_SHOW);
        if (!cell2->isDoubleSeat() && mMergePs && cell2->weapon) {
            mMergePs->transform().setPosition(worldCenter(cell2->weapon));
            mMergePs->SetActive(true);
            engine::ParticleSystem::RestartAll(*mMergePs);
            // A second merge within a second restarts the effect, so the older hide task must go
            // or it would switch the new one off too early.
            if (mergeFxTask_.valid()) engine::Scheduler::main().cancel(mergeFxTask_);
            GameObject* ps = mMergePs;
            mergeFxTask_ = engine::Scheduler::main().delay(1.0f, [ps] { ps->SetActive(false); }, this);
        }
    }
    GuideMnger::_Instance().finishStep(GUIDE_STEP::NEW_MERGE);
}

// Moves cell1's gun to cell2, and cell2's gun back if there is one, so it serves as both a move
// and a swap.
void BagUI::doReplace(GridUI* cell1, GridUI* cell2) {
    // Every seat, the money and the counts of this move are saved as one step.
    auto step = PlayerDataModel::_Instance().transaction();
    // The firing stops before the guns change hands, whichever side the double seat is on.
    if (gridDoubleSeat && (cell1->isDoubleSeat() || cell2->isDoubleSeat())) gridDoubleSeat->stopFireAction();
    // Both ids are noted before RemoveWeapon empties the seats.
    const int a = cell1->getWeaponId();
    const int b = cell2->getWeaponId();
    if (a != 0) cell1->RemoveWeapon();
    if (b != 0) cell2->RemoveWeapon();
    if (a != 0) cell2->SetWeapon(TableManager::GetWeaponV2(a), false);
    if (b != 0) cell1->SetWeapon(TableManager::GetWeaponV2(b), false);
    if (a != 0 && b != 0 && cell1->weapon && cell2->weapon) {
        // For a swap, the new pictures first trade places and then slide home, so the guns appear
        // to cross over.
        const glm::vec3 p1 = cell1->weapon->transform().position();
        const glm::vec3 p2 = cell2->weapon->transform().position();
        cell1->weapon->transform().setPosition(p2);
        cell2->weapon->transform().setPosition(p1);
        const bool involvesDouble = cell1->isDoubleSeat() || cell2->isDoubleSeat();
        engine::DOLocalMove(cell1->weapon->transform(), {0, 0, 0}, 0.3f).SetEase(Ease::OutSine);
        engine::DOLocalMove(cell2->weapon->transform(), {0, 0, 0}, 0.3f).SetEase(Ease::OutSine).OnComplete([this, involvesDouble] {
            // Firing resumes once the slide is done, and only if the double seat took part in the
            // swap.
            if (involvesDouble && gridDoubleSeat) gridDoubleSeat->doFireAction();
        });
    }
    if (gridDoubleSeat && gridDoubleSeat->getWeaponId() == 2) GuideMnger::_Instance().finishStep(GUIDE_STEP::NEW_SHOW);
    refreshPlayerSaveGun();
    GuideMnger::_Instance().refreshGuideParam();
    checkGuideBuyBtn();
}

void BagUI::doRecycle(GridUI* cell) {
    // Every seat, the money and the counts of this move are saved as one step.
    auto step = PlayerDataModel::_Instance().transaction();
    // Counts the guns on the board without the double seat. Fewer than six stops the sale, so a
    // player cannot sell down to an empty board.
    int guns = 0;
    for (GridUI* g : gridGroup)
        if (!g->isDoubleSeat() && g->getWeaponId() != 0) ++guns;
    if (guns < 6) {
        ToastMessage::showToastKey("StartPage_less5_tip");
        return;
    }
    if (!cell->weaponModel) return;
    // A gun sells for a hundredth of its price, so 5000 gives 50. Read here because the seat is
    // emptied further down.
    const BigInteger value = cell->weaponModel->price / BigInteger(100);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // MoneyChange returns the new total, which DollarChange carries; SellGunMoneyAction carries
    // just the amount gained.
    const BigInteger total = pd.MoneyChange(value);
    MessageCenter::_Instance().SendMsg(msg::DollarChange, KeyAndValue(std::string("DollarChange"), total));
    MessageCenter::_Instance().SendMsg(msg::SellGunMoneyAction, KeyAndValue(std::string("sellGun"), value));
    MessageCenter::_Instance().SendMsg(msg::UI_show_dollarAction);
    MediaManager::PlaySound(RES_SOUND_TYPE::GET_GOLD);
    cell->RemoveWeapon();
    refreshPlayerSaveGun();
}

// Plays the landing on the double seat: the gun swings in, grows and fades up. Firing begins when
// the fade ends, or at once if there is no image. For a newly unlocked gun it is not started here.
void BagUI::doSetDoubleSeatAction(GridUI* cellWeapon, bool isUnlockNew) {
    if (!cellWeapon || !cellWeapon->weapon) return;
    engine::Transform& view = cellWeapon->weapon->transform();
    view.setLocalEulerAngles({0, 0, 22});
    engine::DOLocalRotate(view, {0, 0, 0}, 0.4f).SetEase(Ease::OutBack);
    view.setLocalScale({0.45f, 0.45f, 1});
    engine::DOScale(view, 1.0f, 0.5f).SetEase(Ease::OutBack);
    if (auto* img = cellWeapon->gameObject().GetComponent<engine::Image>()) {
        img->setAlpha(0.5f);
        engine::DOFade(*img, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([cellWeapon, isUnlockNew] {
            if (!isUnlockNew) cellWeapon->doFireAction();
        });
    } else if (!isUnlockNew) {
        cellWeapon->doFireAction();
    }
}

// Brings the highest gun to the double seat. The comparison is strict, so an equal gun causes no
// swap and the first of several equals wins: with 5 seated and 3, 7, 7 on the board, the first 7
// trades places with the 5.
void BagUI::_doAutoFindMaxGun() {
    if (!gridDoubleSeat) return;
    int best = gridDoubleSeat->getWeaponId();
    GridUI* chosen = nullptr;
    for (GridUI* g : gridGroup) {
        if (g->isDoubleSeat()) continue;
        if (g->getWeaponId() > best) {
            best = g->getWeaponId();
            chosen = g;
        }
    }
    if (chosen) doReplace(chosen, gridDoubleSeat);
}

// Stores the board after a move and updates what depends on it: the income display, the recycle
// tip and the idle hint. The double seat is left out of the list.
void BagUI::refreshPlayerSaveGun() {
    std::vector<int> ids;
    // Empty seats are stored as 0, so an id's position in the list still tells its seat.
    for (GridUI* g : gridGroup)
        if (!g->isDoubleSeat()) ids.push_back(g->getWeaponId());
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    pd.refreshGunList(ids);
    MessageCenter::_Instance().SendMsg(msg::IncomeSpeedChange, KeyAndValue(std::string("IncomeSpeedChange"), pd.MoneySpeed()));
    _checkShowRecyleTips();
    checkGuideBuyBtn();
}

void BagUI::_checkShowRecyleTips() {
    std::set<int> seen;
    for (GridUI* g : gridGroup) {
        if (g->isDoubleSeat()) continue;
        const int id = g->getWeaponId();
        // One empty seat or one repeated id is enough to hide the tip, since the player can still
        // buy or merge. It shows when the board is full of different guns.
        if (id == 0 || !seen.insert(id).second) {
            SendMsg(msg::UI_hide_recycleTip);
            return;
        }
    }
    SendMsg(msg::UI_show_recycleTip);
}

// Returns the first empty board seat. Finding none also shows a toast, so callers can stop on -1
// without a message of their own.
int BagUI::CheckHaveWeaponIdle() {
    for (std::size_t i = 0; i < gridGroup.size(); ++i)
        if (!gridGroup[i]->isDoubleSeat() && gridGroup[i]->getWeaponId() == 0) return int(i);
    ToastMessage::showToastKey("txt_startPage_no_idle_disk");
    return -1;
}

void BagUI::restartEarnMoney() {
    // The shuffle makes the seats start in random order, 0.245 seconds apart: 0, 0.245, 0.49 and
    // so on.
    const std::vector<GridUI*> order = ZorvUtils::shuffleList(gridGroup);
    for (std::size_t i = 0; i < order.size(); ++i) {
        float delay = 0.245f * float(i);
        if (delay > 3.0f) delay = float((int(0.245f * float(i) * 1000.0f) % 3000) / 1000);
        order[i]->startEarnMoney(delay);
    }
}

// Seats a gun and charges for it in one of three ways: without an offer at the buy button's price,
// with an offer in its gems or gold, or with freeAd at no cost. Returns true only if a gun was
// placed.
bool BagUI::BuyAWeapon(int id, const Cell_weaponData* weaponData, bool freeAd) {
    // Every seat, the money and the counts of this move are saved as one step.
    auto step = PlayerDataModel::_Instance().transaction();
    const int idx = CheckHaveWeaponIdle();
    if (idx < 0) {
        showMergeGuide();
        return false;
    }
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // This test covers the buy button alone; a purchase with an offer passes it by.
    if (!weaponData && pd.ui_currentLevelMoney > pd.GetMoney()) {
        // The first time money runs short the speed-up button is pointed out; once IsGuideSpeedUp
        // holds, the gold page opens instead.
        if (pd.IsGuideSpeedUp()) {
            UIManager::_Instance().OpenUI("GoldGetPage");
        } else {
            GuideMnger::_Instance().showPageGuide(PAGE_GUIDE::Speedup, mBtnSpeedUp);
            ToastMessage::showToastKey("FoodShopPage_money_not_enough");
        }
        return false;
    }
    WeaponModel* model = TableManager::GetWeaponV2(id);
    // An unknown id ends here, before a seat is filled or anything is charged.
    if (!model) return false;
    gridGroup[std::size_t(idx)]->SetWeapon(model, true);
    if (weaponData) {
        if (!freeAd && weaponData->showType == Cell_Weapon_TYPE::GEM) {
            pd.DiamondChange(-model->getNowBuyGemPrice(), "store");
            MessageCenter::_Instance().SendMsg(msg::DiamondChange, KeyAndValue(std::string("DiamondChange"), pd.GetGem()));
            pd.AddGemBuyTimesPreference(id);
        } else if (!freeAd && weaponData->showType == Cell_Weapon_TYPE::GOLD) {
            // The charge comes before AddBuyTimesPreference, so counting this purchase cannot
            // alter the price just paid.
            const BigInteger total = pd.MoneyChange(BigInteger(0) - model->getNowBuyPrice());
            MessageCenter::_Instance().SendMsg(msg::DollarChange, KeyAndValue(std::string("DollarChange"), total));
            pd.AddBuyTimesPreference(id);
        }
        ToastMessage::showToast(GameText::formatKey("FoodShopPage_getfree_gun", {std::to_string(id)}));
    } else {
        // Copied before the purchase is counted, so that the amount charged is the one checked
        // above.
        const BigInteger price = pd.ui_currentLevelMoney;
        pd.AddBuyTimesPreference(id);
        const BigInteger total = pd.MoneyChange(BigInteger(0) - price);
        MessageCenter::_Instance().SendMsg(msg::DollarChange, KeyAndValue(std::string("DollarChange"), total));
    }
    refreshPlayerSaveGun();
    // Comes after the counts and the money have changed, so the buy button's level is chosen from
    // the new state.
    pd.refreshCurrentBuyLevel();
    GuideMnger& guide = GuideMnger::_Instance();
    // Only the buy button moves the tutorial's buying steps on; store and free guns do not.
    if (!weaponData) {
        guide.finishStep(GUIDE_STEP::NEW_BUY1);
        guide.finishStep(GUIDE_STEP::NEW_BUY2);
    }
    if (guide.Step() == GUIDE_STEP::NEW_MERGE) {
        guide.refreshGuideParam();
        showMergeGuide();
    }
    return true;
}

void BagUI::takeFreeAdWeapon(const Cell_weaponData& offer) {
    // Looks for a free seat before the video starts, so the player does not watch it for nothing.
    if (!offer.weaponModel || CheckHaveWeaponIdle() < 0) return;
    AdStatistics::StatCustomEvent_tryWatchVideo(kFreeGunWatchPoint, false);
    const Cell_weaponData kept = offer;  // the message's payload is gone when the video ends
    // The video may outlast the board, so the callback checks this handle before it touches any
    // member.
    std::weak_ptr<void> alive = weakHandle();
    platformAdHelper::showRewardVideo(
        [this, alive, kept] {
            if (alive.expired()) return;
            AdStatistics::StatCustomEvent_completeWatchVideo(kFreeGunWatchPoint, false);
            // Encloses BuyAWeapon as well as the free-gun count, so that the two belong to one
            // step.
            auto step = PlayerDataModel::_Instance().transaction();
            // The board may have filled up during the video: then the offer stays for later.
            if (!BuyAWeapon(kept.weaponModel->id, &kept, true)) return;
            PlayerDataModel::_Instance().UpdateFreeGunTimes(1);
            SendMsg(msg::UI_Store_getFreeAdWeapon);
        },
        [](const std::string& errorType) { AdStatistics::StatCustomEvent_errorWatchVideo(kFreeGunWatchPoint, errorType); });
}

// Flies a gun picture from the supply box to a seat; the seat itself is filled after the flight,
// by supplyAWeapon. An invalid seat number does nothing.
void BagUI::doSupplyBoxAction(glm::vec2 srcPos, int weaponId, int toDstPosId) {
    if (!Dragger || toDstPosId < 0 || toDstPosId >= int(gridGroup.size())) return;
    clearDragger();
    Dragger->SetActive(true);
    Dragger->SetAsLastSibling();
    // Stays true during the flight and is reset just before the gun is seated.
    m_SupplyingGun = true;
    GameObject* pic = GameObject::CreateUI("gun", Dragger);
    auto* img = pic->AddComponent<engine::Image>();
    img->setSprite(TableManager::GetWeaponPath(weaponId));
    img->SetNativeSize();
    img->setRaycastTarget(false);
    engine::Transform& t = Dragger->transform();
    t.setPosition({srcPos.x, srcPos.y, t.position().z});
    t.setLocalScale({0.01f, 0.01f, 1});
    GridUI* seat = gridGroup[std::size_t(toDstPosId)];
    const glm::vec3 dst = seat->weapon ? worldCenter(seat->weapon) : worldCenter(&seat->gameObject());
    // x starts slowly and y starts fast, which bends the path into an arc.
    engine::DOMoveX(t, dst.x, 0.35f).SetEase(Ease::InQuad);
    engine::DOMoveY(t, dst.y, 0.35f).SetEase(Ease::OutQuad);
    engine::DOScale(t, 1.0f, 0.35f).SetEase(Ease::OutQuad);
    // The delay equals the tweens' 0.35 seconds; change them together. The task belongs to
    // DraggerHelper if there is one, otherwise to the board, which decides whose cancelling stops
    // it.
    engine::Scheduler::main().delay(0.35f, [this, toDstPosId, weaponId] {
        m_SupplyingGun = false;
        clearDragger();
        supplyAWeapon(toDstPosId, weaponId);
    }, DraggerHelper ? engine::TaskOwner(DraggerHelper) : engine::TaskOwner(this));
}

// Puts the gun in the given seat without a charge. It does not test whether the seat is empty, so
// the caller picks a free one.
void BagUI::supplyAWeapon(int idleIdx, int id) {
    if (idleIdx < 0 || idleIdx >= int(gridGroup.size())) return;
    // Every seat, the money and the counts of this move are saved as one step.
    auto step = PlayerDataModel::_Instance().transaction();
    gridGroup[std::size_t(idleIdx)]->SetWeapon(TableManager::GetWeaponV2(id), false);
    refreshPlayerSaveGun();
}

// Ends the hint in whatever state it is: still waiting or already animating. The sequences repeat
// without end and have to be killed by hand.
void BagUI::stopGuideFinger() {
    if (hintTask_.valid()) engine::Scheduler::main().cancel(hintTask_);
    hintTask_ = {};
    mSequenceGuideBuy.Kill();
    mSequenceGuideBuy2.Kill();
    mSequenceGuideBuy = {};
    mSequenceGuideBuy2 = {};
    // 0 means no hint, 1 the merge hint and 2 the buy hint.
    hintKind_ = 0;
    if (mImageFinger) {
        engine::DOKill(&mImageFinger->transform());
        if (auto* img = mImageFinger->GetComponent<engine::Image>()) engine::DOKill(img);
        mImageFinger->SetActive(false);
    }
}

// Restarts the wait for the idle hint. Each stored move calls it, so the finger shows up only
// after eight quiet seconds. New players are left alone, as are those at or past the level limit.
void BagUI::checkGuideBuyBtn() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.IsNew()) return;
    stopGuideFinger();
    if (GuideMnger::_Instance().isGuideFingerShow() ||
        pd.getMaxUnlock() >= GameConfigMnger::guideBuyOrMergeLevelLimit)
        return;
    hintTask_ = engine::Scheduler::main().delay(8.0f, [this] {
        hintTask_ = {};
        chooseGuideHint();
    }, this);
}

// Picks the hint once the wait is over: a matching pair on the board comes first, otherwise the
// buy button if there are few guns.
void BagUI::chooseGuideHint() {
    if (!mImageFinger) return;
    GridUI* first = nullptr;
    GridUI* second = nullptr;
    int guns = 0;
    for (GridUI* a : gridGroup) {
        if (a->isDoubleSeat() || a->getWeaponId() == 0) continue;
        ++guns;
        // With a pair found the loop keeps going just to finish counting the guns.
        if (second) continue;
        for (GridUI* b : gridGroup) {
            // Stopping at a itself compares it with earlier seats only, so a pair is met once. For
            // ids 3, 5, 3 the match comes at the third seat, with the first seat as its partner.
            if (b == a) break;
            if (!b->isDoubleSeat() && b->getWeaponId() == a->getWeaponId()) {
                first = b;
                second = a;
                break;
            }
        }
    }
    auto* img = mImageFinger->GetComponent<engine::Image>();
    engine::Transform& t = mImageFinger->transform();
    if (first && second && first->weapon && second->weapon) {
        hintKind_ = 1;
        mImageFinger->SetActive(true);
        mImageFinger->SetAsLastSibling();
        t.setLocalScale({1, 1, 1});
        if (img) img->setAlpha(1);
        const glm::vec3 from = worldCenter(first->weapon), to = worldCenter(second->weapon);
        t.setPosition(from);
        engine::Transform* tp = &t;
        mSequenceGuideBuy = engine::Sequence::Create();
        // Puts the finger back at the start of every round, as the move leaves it on the second
        // gun.
        mSequenceGuideBuy.AppendCallback([tp, from] { tp->setPosition(from); })
            .Append(engine::DOMove(t, to, 1.0f).SetEase(Ease::OutSine))
            .AppendInterval(0.8f)
            .SetLoops(-1)
            .SetOwner(mImageFinger->weakHandle());
        if (img) {
            // One round lasts 1.5 + 0.3 seconds, the same as the move's 1.0 + 0.8, so fade and
            // move stay in step. Change one and the other must follow.
            mSequenceGuideBuy2 = engine::Sequence::Create();
            mSequenceGuideBuy2.AppendCallback([img] { img->setAlpha(1); })
                .Append(engine::DOFade(*img, 0.0f, 1.5f).SetEase(Ease::InSine))
                .AppendInterval(0.3f)
                .SetLoops(-1)
                .SetOwner(mImageFinger->weakHandle());
        }
    } else if (guns < GameConfigMnger::guideBuyOrMergeNumLimit && mBtnBuy) {
        // The finger pulses beside the price; scale and fade both take 1.3 seconds a round and so
        // keep together.
        hintKind_ = 2;
        mImageFinger->SetActive(true);
        mImageFinger->SetAsLastSibling();
        t.setLocalScale({1, 1, 1});
        t.setPosition(besideBuyPrice(mBtnBuy, mImageFinger));
        if (img) img->setAlpha(1);
        mSequenceGuideBuy = engine::Sequence::Create();
        mSequenceGuideBuy.Append(engine::DOScale(t, 1.2f, 0.5f).SetEase(Ease::InSine))
            .Append(engine::DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutSine))
            .AppendInterval(0.3f)
            .SetLoops(-1)
            .SetOwner(mImageFinger->weakHandle());
        if (img) {
            mSequenceGuideBuy2 = engine::Sequence::Create();
            mSequenceGuideBuy2.Append(engine::DOFade(*img, 0.7f, 0.5f).SetEase(Ease::InSine))
                .Append(engine::DOFade(*img, 1.0f, 0.5f).SetEase(Ease::InSine))
                .AppendInterval(0.3f)
                .SetLoops(-1)
                .SetOwner(mImageFinger->weakHandle());
        }
    }
}

// Shows the tutorial's drag from one gun to another. During NEW_MERGE it uses the first two level
// 1 guns on the board, during NEW_SHOW a level 2 gun and the double seat. In other steps, or
// without both seats, it does nothing.
void BagUI::showMergeGuide() {
    GuideMnger& guide = GuideMnger::_Instance();
    const GUIDE_STEP step = guide.Step();
    if (step != GUIDE_STEP::NEW_MERGE && step != GUIDE_STEP::NEW_SHOW) return;
    GridUI* a = nullptr;
    GridUI* b = nullptr;
    if (step == GUIDE_STEP::NEW_MERGE) {
        for (GridUI* g : gridGroup) {
            if (g->isDoubleSeat() || g->getWeaponId() != 1) continue;
            if (!a) a = g;
            else if (!b) b = g;
        }
    } else {
        a = gridDoubleSeat;
        for (GridUI* g : gridGroup)
            if (!g->isDoubleSeat() && g->getWeaponId() == 2) {
                b = g;
                break;
            }
    }
    if (!a || !b || !mMakHelper) return;
    auto* boardRt = gameObject().rectTransform();
    auto centre = [&](GridUI* g) {
        glm::vec3 w = worldCenter(&g->gameObject());
        return glm::vec2(gameObject().transform().InverseTransformPoint(w));
    };
    auto size = [](GridUI* g) {
        auto* rt = g->gameObject().rectTransform();
        return rt ? rt->rect().size() : glm::vec2(0);
    };
    const glm::vec2 ca = centre(a), cb = centre(b), sa = size(a), sb = size(b);
    // Builds the smallest box around both seats in the board's local space. Two seats 80 wide with
    // centres at 0 and 100 give left -40 and right 140, so a width of 180 and a middle of 50.
    const float left = ca.x <= cb.x ? ca.x - sa.x / 2 : cb.x - sb.x / 2;
    const float right = ca.x >= cb.x ? ca.x + sa.x / 2 : cb.x + sb.x / 2;
    const float top = ca.y >= cb.y ? ca.y + sa.y / 2 : cb.y + sb.y / 2;
    const float bottom = ca.y <= cb.y ? ca.y - sa.y / 2 : cb.y - sb.y / 2;
    if (auto* rt = mMakHelper->rectTransform()) rt->setSizeDelta({right - left, top - bottom});
    (void)boardRt;
    // The box was measured locally, so its middle is turned back into a world position for the
    // helper.
    const glm::vec3 mid = gameObject().transform().TransformPoint({(left + right) / 2, (top + bottom) / 2, 0});
    mMakHelper->transform().setPosition(mid);
    // The finger travels from first to second. In NEW_SHOW that is from the board gun to the
    // double seat, hence the exchange.
    GridUI* first = step == GUIDE_STEP::NEW_SHOW ? b : a;
    GridUI* second = step == GUIDE_STEP::NEW_SHOW ? a : b;
    // Both finger positions go out before UI_tutorial_show, so they are already known when the
    // tutorial appears.
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_finger_touchPos1,
                                       KeyAndValue(std::string(), first->gameObject().transform().position()));
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_finger_touchPos2,
                                       KeyAndValue(std::string(), second->gameObject().transform().position()));
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_show, KeyAndValue(std::string("show"), mMakHelper));
}

// Plays one entry of the effect cycle and schedules the next. Entry 1 is the level effect and any
// other value the range effect. The task calls this method again, so the cycle runs until its task
// is cancelled.
void BagUI::nextAction() {
    const auto& turn = NewShootDefines::MAIN_ACTION_TURN;
    // Wraps round at the end of the list, which must not be empty because its size is the divisor.
    mTimeIndex = (mTimeIndex + 1) % int(turn.size());
    const int entry = turn[std::size_t(mTimeIndex)];
    if (entry == 1) {
        if (mActionRootLevel) {
            mActionRootLevel->SetActive(true);
            engine::ParticleSystem::RestartAll(*mActionRootLevel);
            // "show": the ring flashes in and out
            if (GameObject* ring = mActionRootLevel->Find("Ring"))
                if (auto* img = ring->GetComponent<engine::Image>()) {
                    img->setAlpha(0);
                    // Ten half-swings of 0.6 seconds fill the six seconds the effect is shown, and
                    // the even number ends the ring at alpha 0.
                    engine::DOFade(*img, 0.35f, 0.6f).SetEase(Ease::InOutSine).SetLoops(10, engine::LoopType::Yoyo);
                }
        }
        GameObject* fx = mActionRootLevel;
        // Two waits in a row: the first hides the effect, the second is the pause before the next
        // entry. actionTask_ holds whichever is pending.
        actionTask_ = engine::Scheduler::main().delay(6.0f, [this, fx] {
            if (fx) fx->SetActive(false);
            actionTask_ = engine::Scheduler::main().delay(NewShootDefines::MAIN_ACTION_LEVEL_NAP, [this] { nextAction(); }, this);
        }, this);
        return;
    }
    // Below the required level the effect is left out, but the turn still takes its place in the
    // cycle with its pause.
    const bool unlocked = PlayerDataModel::_Instance().getMaxUnlock() >= GameConfigMnger::shootRangeLockLevel;
    float shown = 0;
    if (unlocked && mActionRootRange) {
        mActionRootRange->SetActive(true);
        for (auto* ps : mActionRootRange->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            // Looping is turned off so the particles play through once per turn.
            ps->settings().loop = false;
            ps->Restart();
        }
        shown = mTimeActionRange;
    }
    GameObject* fx = mActionRootRange;
    // The minimum of 0.01 keeps the delay above zero when nothing was shown.
    actionTask_ = engine::Scheduler::main().delay(std::max(shown, 0.01f), [this, fx, unlocked] {
        if (unlocked && fx) fx->SetActive(false);
        actionTask_ = engine::Scheduler::main().delay(NewShootDefines::MAIN_ACTION_RANGE_NAP, [this] { nextAction(); }, this);
    }, this);
}
