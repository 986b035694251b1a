/*
 * Runs a gun board seat from placement to removal. SetWeapon builds the gun picture inside the
 * holder and starts a chain of one-shot timers; each earnRound pays through earnOnce and books the
 * next, until RemoveWeapon or an empty model breaks the chain. Drags on the holder leave as
 * messages and change nothing here. Firing is a second timer that repeats fireShot, with
 * revertGunImage restoring the rest pose between shots. Awake has to run first, because the other
 * methods work on the children it finds and skip those that are null.
 */
#include "main/board/GridUI.h"

#include <glm/vec3.hpp>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUIEventSystem.h"
#include "frame/core/UIDefine.h"
#include "frame/pages/UIHelper.h"
#include "frame/core/ZorvUtils.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(GridUI)

using engine::Ease;
using engine::GameObject;

// The two settings are separate switches: posId 12 doubles the payout and permits firing, while
// isShow picks the big picture, doubles the displayed figure and looks up the fire parts. Figure
// and payout agree only when a seat has both or neither.
void GridUI::readFields(const engine::FieldReader& r) {
    r.get("posId", posId);
    r.get("isShow", isShow);
}

void GridUI::Awake() {
    // A second pass would add the listener and the drag handlers again, and one drag would then
    // send its messages twice.
    if (initialised_) return;
    initialised_ = true;
    GameObject& self = gameObject();
    if (GameObject* o = self.Find("Income")) incomeText = o->GetComponent<engine::Text>();
    level = self.Find("Level");
    if (GameObject* o = self.Find("Level_Text")) level_Text = o->GetComponent<engine::Text>();
    weapon = self.Find("Weapon");
    cover = self.Find("cover");
    if (isShow) {
        mImageFire = self.Find("img_fire");
        if (mImageFire) mImageFireAlpha = mImageFire->GetComponent<engine::Image>();
        mBulletArea = self.Find("BulletsArea");
    }
    if (level) level->SetActive(false);
    if (incomeText) incomeText->gameObject().SetActive(false);

    MessageCenter::_Instance().AddListener(
        msg::Accelerate, MsgHandler::slot(this, "accelerate", [](const KeyAndValue*) {
            PlayerDataModel::_Instance().setIncomeSpeed(engine::BigInteger(2));
        }));

    if (!weapon) return;
    UGUIEventSystem* relay = UGUIEventSystem::Get(weapon);
    relay->onBeginDragHandler.push_back([this](const engine::PointerEventData&) {
        // The holder lets touches through so the drop can find what lies under it.
        if (auto* img = weapon->GetComponent<engine::Image>()) img->setRaycastTarget(false);
        MessageCenter::_Instance().SendMsg(msg::DM_beginTouch, KeyAndValue(std::string("DM_beginTouch"), posId));
    });
    relay->onDragHandler.push_back([](const engine::PointerEventData& e) {
        MessageCenter::_Instance().SendMsg(msg::DM_touching, KeyAndValue(std::string("DM_touching"), e.position));
    });
    // The end message goes out before the holder takes touches again, so a drop handled during the
    // send can still see what lies beneath.
    relay->onEndDragHandler.push_back([this](const engine::PointerEventData& e) {
        MessageCenter::_Instance().SendMsg(msg::DM_endTouch, KeyAndValue(std::string("DM_endTouch"), e.position));
        if (auto* img = weapon->GetComponent<engine::Image>()) img->setRaycastTarget(true);
    });
}

// The timers and the recoil sequence have callbacks that use this seat, so they must not outlive
// it.
void GridUI::OnDestroy() {
    engine::Scheduler::main().cancelAll(this);
    mSequence.Kill();
}

// Returns 0 for an empty seat. The flag is tested as well as the pointer because RemoveWeapon
// leaves weaponModel set.
int GridUI::getWeaponId() const { return isHaveWeapon && weaponModel ? weaponModel->id : 0; }

// The result is at least INCOME_TOP_Y. With a visible ribbon at y 80, 40 high, and a figure 30
// high, it is 80 + 40 + 15 + 2 = 137. Anything above 94 also makes earnOnce hold back the fade.
float GridUI::incomeRiseTop() const {
    float top = INCOME_TOP_Y;
    if (!isDoubleSeat() || !incomeText || !incomeText->gameObject().rectTransform()) return top;
    // The double seat's ribbon sits where the figure would stop: it rises clear above it.
    const float half = incomeText->gameObject().rectTransform()->rect().height * 0.5f;
    for (const char* name : {"img_doubleEn", "img_doubleCn"}) {
        GameObject* ribbon = gameObject().Find(name);
        if (!ribbon || !ribbon->activeSelf() || !ribbon->rectTransform()) continue;
        const auto r = ribbon->rectTransform()->rectInParent();
        top = std::max(top, r.y + r.height + half + 2.0f);
    }
    return top;
}

// The tweens are killed before the values are set, otherwise one still running would move or fade
// the text again.
void GridUI::resetIncomePopup() {
    if (!incomeText) return;
    engine::DOKill(&incomeText->gameObject().transform());
    engine::DOKill(incomeText);
    incomeText->gameObject().SetActive(false);
    incomeText->setAlpha(1.0f);
    glm::vec3 p = incomeText->gameObject().transform().localPosition();
    incomeText->gameObject().transform().setLocalPosition({p.x, INCOME_Y, p.z});
}

void GridUI::resetHolderTransform() {
    if (!weapon) return;
    engine::DOKill(&weapon->transform());
    weapon->transform().setLocalPosition({0, 0, 0});
    weapon->transform().setLocalEulerAngles({0, 0, 0});
    weapon->transform().setLocalScale({1, 1, 1});
}

void GridUI::stopEarning() {
    if (earnTask_.valid()) engine::Scheduler::main().cancel(earnTask_);
    earnTask_ = {};
}

void GridUI::SetWeapon(WeaponModel* _weaponModel, bool withShowActon) {
    weaponModel = _weaponModel;
    if (!weaponModel || weaponModel->id == 0) {
        if (level) level->SetActive(false);
        if (auto* img = weapon ? weapon->GetComponent<engine::Image>() : nullptr) img->setAlpha(0);
        isHaveWeapon = false;
        mGunImage = nullptr;
        stopEarning();
    } else {
        const int id = weaponModel->id;
        if (isShow) PlayerDataModel::_Instance().setDoubleSeat(id);
        if (level) level->SetActive(true);
        // The holder stays a clear touch area: the gun is drawn by the picture inside it.
        if (auto* img = weapon ? weapon->GetComponent<engine::Image>() : nullptr) img->setColor({1, 1, 1, 0});

        const std::string path = isShow ? weaponModel->BigPath() : weaponModel->Path();
        // This is the figure for one payout and must use the same factors as earnOnce: an income
        // of 10 shows 30, or 60 where isShow is set.
        engine::BigInteger earning = ZorvUtils::bigMutiply(weaponModel->income, 3.0f);
        if (isShow) earning = earning * engine::BigInteger(2);

        if (weapon) {
            // The fire image is reused from gun to gun, so it moves back to the holder before the
            // old picture that carries it is destroyed.
            if (mImageFire && mGunImage && mImageFire->parent() == mGunImage) mImageFire->SetParent(weapon, false);
            // Counting down keeps the remaining indices valid even if a child leaves the list at
            // once.
            for (int i = weapon->childCount() - 1; i >= 0; --i) {
                GameObject* c = weapon->GetChild(i);
                if (c != mImageFire) GameObject::Destroy(c);
            }
            GameObject* pic = GameObject::CreateUI("gun", weapon);
            auto* image = pic->AddComponent<engine::Image>();
            image->setSprite(path);
            // Touches have to reach the holder, which carries the drag handlers, and not stop at
            // the picture.
            image->setRaycastTarget(false);
            image->SetNativeSize();
            // Board seats show the small picture a little larger so it fills the seat.
            if (!isShow)
                if (auto* prt = pic->rectTransform()) prt->setSizeDelta(image->nativeSize() * kBoardPictureScale);
            pic->transform().setLocalPosition({0, 0, 0});
            pic->transform().setLocalScale({1, 1, 1});
            if (mImageFire) {
                // As a child of the picture, the fire image turns with the gun during recoil.
                mImageFire->SetParent(pic, false);
                mImageFire->SetActive(false);
            }
            mGunImage = pic;
            // The holder takes the picture's size so that the touch area matches the gun: a native
            // 100 x 40 gives 130 x 52 on a board seat.
            if (auto* rt = weapon->rectTransform())
                if (auto* prt = pic->rectTransform()) rt->setSizeDelta(prt->sizeDelta());
        }
        if (level_Text) level_Text->setText(std::to_string(id));
        if (incomeText) incomeText->setText(ZorvUtils::getPriceString(earning));
        resetIncomePopup();
        isHaveWeapon = true;
        startEarnMoney(0.5f);
    }
    // This kills tweens on the holder, so the jelly action has to be added after it.
    resetHolderTransform();
    if (!isDoubleSeat() && withShowActon && weapon) UIHelper::addViewJellyAction(weapon, 0.3f);
}

void GridUI::RemoveWeapon() {
    if (level) level->SetActive(false);
    if (auto* img = weapon ? weapon->GetComponent<engine::Image>() : nullptr) img->setAlpha(0);
    // Firing stops while mGunImage is still set, because revertGunImage needs it to end the
    // picture's tweens.
    if (isShow) stopFireAction();
    GameObject* pic = mGunImage;
    mGunImage = nullptr;
    isHaveWeapon = false;
    resetIncomePopup();
    stopEarning();
    resetHolderTransform();
    if (weapon) {
        if (mImageFire && mImageFire->parent() != weapon) {
            mImageFire->SetParent(weapon, false);
            mImageFire->SetActive(false);
        }
        for (int i = weapon->childCount() - 1; i >= 0; --i) {
            GameObject* c = weapon->GetChild(i);
            if (c != mImageFire) GameObject::Destroy(c);
        }
    }
    (void)pic;
    if (isShow) PlayerDataModel::_Instance().setDoubleSeat(0);
}

// Cancelling the pending round first keeps a seat to one chain; two would pay double. A delay of
// zero or less becomes 0.01 s.
void GridUI::startEarnMoney(float delayTimeS) {
    stopEarning();
    const float delay = delayTimeS <= 0 ? 0.01f : delayTimeS;
    earnTask_ = engine::Scheduler::main().delay(delay, [this] { earnRound(); }, this);
}

void GridUI::earnRound() {
    earnTask_ = {};
    if (!isHaveWeapon) return;
    earnOnce();
    // The ratio is read afresh each round: 3 s between payouts at 1, 1.5 s at 2. A change during a
    // wait counts from the next booking. The floor of 1 prevents division by zero.
    const int r = std::max(1, PlayerDataModel::_Instance().mSpeedUpRatio);
    earnTask_ = engine::Scheduler::main().delay(EARN_INTERVAL / float(r), [this] { earnRound(); }, this);
}

void GridUI::earnOnce() {
    const int r = std::max(1, PlayerDataModel::_Instance().mSpeedUpRatio);
    const float duration = 1.0f / float(r);
    if (incomeText) {
        resetIncomePopup();
        GameObject& pop = incomeText->gameObject();
        pop.SetActive(true);
        engine::Text* text = incomeText;
        const float top = incomeRiseTop();
        engine::DOLocalMoveY(pop.transform(), top, duration).SetEase(Ease::OutSine).OnComplete([text] {
            glm::vec3 p = text->gameObject().transform().localPosition();
            text->gameObject().transform().setLocalPosition({p.x, INCOME_Y, p.z});
            text->gameObject().SetActive(false);
        });
        // Over the double seat's ribbon the figure crosses at full strength and fades above it.
        const float hold = top > INCOME_TOP_Y ? duration * 0.7f : 0.0f;
        // Hold and fade add up to the length of the rise, so both end together: at ratio 1 over
        // the ribbon, 0.7 s of hold and 0.3 s of fade.
        engine::DOFade(*incomeText, 0.0f, duration - hold)
            .SetDelay(hold)
            .SetEase(Ease::InSine)
            .OnComplete([text] { text->setAlpha(1.0f); });
    }
    // The payout does not depend on the pop-up; a seat without an income text still earns.
    engine::BigInteger amount = ZorvUtils::bigMutiply(weaponModel->income, 3.0f);
    if (isDoubleSeat()) amount = amount * engine::BigInteger(2);
    const engine::BigInteger total = PlayerDataModel::_Instance().MoneyChange(amount);
    ++earnCount_;
    MessageCenter::_Instance().SendMsg(msg::DollarChange, KeyAndValue(std::string("dollar"), total));
}

void GridUI::doFireAction() {
    if (!isHaveWeapon || posId != kDoubleSeatId || !mGunImage || !weaponModel) return;
    stopFireAction();
    // The interval sets the number of shots, since the burst ends once the summed time passes 1.5
    // s. At 0.35 s four shots fire and the fifth tick, at 1.75, stops it; a combo gun with speed 8
    // ticks every 0.125 s and fires twelve.
    fireInterval_ = weaponModel->isComboGun && weaponModel->speed > 0 ? 1.0f / weaponModel->speed : 0.35f;
    // fireTask_ holds the opening delay first and the repeating task afterwards, so stopFireAction
    // can cancel the burst in either phase.
    fireTask_ = engine::Scheduler::main().delay(0.1f, [this] {
        fireTask_ = engine::Scheduler::main().repeat(fireInterval_, [this] {
            mFireActionCostTime += fireInterval_;
            if (mFireActionCostTime > 1.5f) {
                stopFireAction();
                return;
            }
            fireShot();
        }, 0.0f, this);
    }, this);
}

void GridUI::stopFireAction() {
    if (fireTask_.valid()) engine::Scheduler::main().cancel(fireTask_);
    fireTask_ = {};
    mFireActionCostTime = 0;
    revertGunImage();
    if (weaponModel) weaponModel->stopShootSound();
}

// Runs before each shot, after a finished recoil and on stopping, so it must cope with a gun
// caught in mid-turn: tweens end first, then angle, pivot and position return to the centre.
void GridUI::revertGunImage() {
    mSequence.Kill();
    mSequence = {};
    if (weapon && weapon->rectTransform()) weapon->rectTransform()->setPivot({0.5f, 0.5f});
    if (mGunImage) {
        engine::DOKill(&mGunImage->transform());
        mGunImage->transform().setLocalEulerAngles({0, 0, 0});
        if (auto* rt = mGunImage->rectTransform()) rt->setPivot({0.5f, 0.5f});
        mGunImage->transform().setLocalPosition({0, 0, 0});
    }
    if (mImageFire) {
        mImageFire->transform().setLocalEulerAngles({0, 0, 0});
        mImageFire->SetActive(false);
    }
}

void GridUI::fireShot() {
    revertGunImage();
    if (!mGunImage || !weaponModel) return;
    auto* picRt = mGunImage->rectTransform();
    auto* image = mGunImage->GetComponent<engine::Image>();
    const glm::vec2 size = picRt ? picRt->sizeDelta() : glm::vec2(0);
    (void)image;
    // A size of zero would divide by zero below; such a shot skips the placement but still plays
    // recoil and sound.
    if (picRt && size.x > 0 && size.y > 0) {
        const auto& a = weaponModel->imgAnchorXY;
        // The first two anchor values are distances from the picture's left and top edges, and the
        // pivot counts from the bottom, hence the flip. For a 200 x 100 picture and anchor (50,
        // 40) the pivot is (0.25, 0.6), the point the recoil turns about.
        const glm::vec2 pivot{a[0] / size.x, 1.0f - a[1] / size.y};
        picRt->setPivot(pivot);
        if (auto* holder = weapon->rectTransform()) {
            holder->setSizeDelta(size);
            holder->setPivot({1.0f - pivot.x, 1.0f - pivot.y});
        }
        if (mImageFire) {
            // Placed relative to the picture's corner at its pivot.
            float x = size.x - size.x * pivot.x;
            if (weaponModel->id == 11 || weaponModel->id == 36) x -= 25.0f;
            // The third anchor value is a share of the height, measured from the top. With height
            // 100, pivot 0.6 and a value of 0.3, y is -30 + 40 = 10. The x above is the distance
            // from pivot to right edge, 150 in the same example.
            const float y = -size.y * a[2] + size.y * (1.0f - pivot.y);
            mImageFire->transform().setLocalPosition({x, y, 0});
            mImageFire->SetActive(true);
            if (mImageFireAlpha) {
                mImageFireAlpha->setAlpha(1.0f);
                engine::DOFade(*mImageFireAlpha, 0.0f, 0.3f).SetEase(Ease::OutSine);
            }
        }
    }
    GameObject* pic = mGunImage;
    mSequence = engine::Sequence::Create();
    // Kick and return take 0.35 s together, the default firing interval. A faster combo gun cuts
    // the recoil short, as its next shot starts by reverting the picture.
    mSequence.Append(engine::DOLocalRotate(pic->transform(), {0, 0, 7}, 0.1f).SetEase(Ease::OutSine))
        .Append(engine::DOLocalRotate(pic->transform(), {0, 0, 0}, 0.25f).SetEase(Ease::OutSine))
        .OnComplete([this] { revertGunImage(); })
        .SetOwner(weakHandle());
    weaponModel->playShootSound();
    flyCasing();
}

void GridUI::flyCasing() {
    if (!mBulletArea) return;
    const std::string name = ZorvUtils::Random() > 0.5f ? "Bullet1" : "Bullet2";
    GameObject* casing = engine::Prefab::Instantiate(UIDefine::UIPath + name, mBulletArea);
    if (!casing) return;
    auto* area = mBulletArea->rectTransform();
    const glm::vec2 areaSize = area ? area->rect().size() : glm::vec2(100, 100);
    const float s = 0.4f + 0.3f * ZorvUtils::Random();
    casing->transform().setLocalEulerAngles({0, 0, 180.0f * ZorvUtils::Random()});
    casing->transform().setLocalScale({s, s, 1});
    if (auto* rt = casing->rectTransform()) {
        // Anchored to the area's lower left corner, the casing starts at the lower right. In a 100
        // x 100 area it travels from (100, 0) to (-100, 100), and the different easings bend the
        // path: quick rise first, sideways speed later.
        rt->setAnchors({0, 0}, {0, 0});
        rt->setAnchoredPosition({areaSize.x, 0});
        engine::DOAnchorPosX(*rt, -areaSize.x, 1.0f).SetEase(Ease::InSine);
        engine::DOAnchorPosY(*rt, areaSize.y, 1.0f).SetEase(Ease::OutSine);
    }
    engine::DOLocalRotate(casing->transform(), {0, 0, -720}, 1.0f).SetEase(Ease::InSine);
    // The casing's tweens all last one second, so the end of this one is the moment to destroy it.
    // The callback holds only the casing and does not need the seat.
    engine::DOScale(casing->transform(), 1.5f * s, 1.0f).SetEase(Ease::OutSine).OnComplete([casing] {
        GameObject::Destroy(casing);
    });
}
