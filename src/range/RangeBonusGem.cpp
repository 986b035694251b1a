/*
 * Turns hits on the bonus gem into lost blood in RangeModel and plays the shake and the flying
 * fragments. The show message activates the object and puts the model in GEM_BONUS, the only state
 * in which a hit counts. Damage goes to the model alone, and the bar moves when UI_blood_changed
 * comes in. The end of the range or a restart hides the object again.
 */
#include "range/RangeBonusGem.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "frame/widgets/HP_progressH.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/ZorvUtils.h"
#include "config/WeaponModel.h"
#include "range/RangeFx.h"
#include "range/RangeModel.h"
#include "frame/messages/RangeMessages.h"
#include "frame/messages/ModeMessages.h"

ZORV_REGISTER_COMPONENT(RangeBonusGem)

namespace {
// Gives a whole angle from 0 to 359: 0.5 becomes 180, and the min turns a random value of exactly
// 1 into 359 instead of 360.
int randomAngle() { return std::min(359, int(std::floor(ZorvUtils::Random() * 360.0f))); }
}  // namespace

void RangeBonusGem::Awake() {
    if (inited_) return;
    inited_ = true;
    if (engine::GameObject* bar = gameObject().Find("prg_gemBlood")) mView_TargetBigPrg = bar->GetComponent<HP_progressH>();
    mView_BigGem = gameObject().Find("img_bigGem");
    // The rest position is read once, before a shake can move the gem, and is handed to each shake
    // as its base.
    if (mView_BigGem) mInitTargetPos = glm::vec2(mView_BigGem->transform().localPosition());
    auto& mc = MessageCenter::_Instance();
    mc.AddListener(msg::UI_showTargetBigGem, MsgHandler(this, &RangeBonusGem::onShow));
    mc.AddListener(msg::hitGem, MsgHandler(this, &RangeBonusGem::onHitGem));
    mc.AddListener(msg::UI_blood_changed, MsgHandler(this, &RangeBonusGem::onBloodChanged));
    mc.AddListener(msg::range_over, MsgHandler(this, &RangeBonusGem::onHide));
    mc.AddListener(msg::UI_pause_restart, MsgHandler(this, &RangeBonusGem::onHide));
    gameObject().SetActive(false);
}

void RangeBonusGem::onShow(const KeyAndValue*) {
    gameObject().SetActive(true);
    if (mView_TargetBigPrg) mView_TargetBigPrg->SetProgressValue(1.0f, true);
    RangeModel::_Instance().setGameState(SHOOT_STATE::GEM_BONUS);
}

void RangeBonusGem::onHitGem(const KeyAndValue*) { hitGem(); }

void RangeBonusGem::hitGem() {
    RangeModel& m = RangeModel::_Instance();
    if (m.gameState != SHOOT_STATE::GEM_BONUS) return;
    WeaponModel* gun = RangeModel::UseWeapon();
    // The cast drops the fraction: a power of 2.5 with 3 bullets is 7.5 and takes off 7. Without a
    // gun the damage is 0, yet the shake and the burst still play.
    const int damage = gun ? int(gun->bullentPower * float(gun->getShootBullentNum())) : 0;
    m.setBlood(m.blood - damage);
    if (!mView_BigGem) return;
    mTargetShakeQ = RangeFx::shake(*mView_BigGem, mInitTargetPos, {{-3, 3}, {2, -2}, {-2, -2}, {1, 1}, {-1, -1}}, 0.05f,
                                   true);
    burst();
}

void RangeBonusGem::burst() {
    engine::GameObject* holder = ResourceManager::_Instance().LoadGameObjet("UI/sub_fragment", mView_BigGem);
    if (!holder) return;
    const int n = holder->childCount();
    // An empty holder has to leave here, because the angle step below divides by n.
    if (n == 0) {
        engine::GameObject::Destroy(holder);
        return;
    }
    const engine::RectTransform* rt = holder->rectTransform();
    const float reach = (rt ? rt->sizeDelta().x : 0) * 0.6f;
    int angle = randomAngle();
    for (int i = 0; i < n; ++i) {
        engine::Transform& t = holder->GetChild(i)->transform();
        t.setLocalPosition(0, 0, 0);
        const glm::vec2 to = ZorvUtils::getAnglePos(angle, reach);
        engine::DOLocalMove(t, {to.x, to.y, 0}, 0.35f).SetEase(engine::Ease::OutSine);
        engine::DOLocalRotate(t, {0, 0, float(randomAngle())}, 0.35f).SetEase(engine::Ease::OutSine);
        // Whole-number division spaces the pieces: 8 pieces stand 45 degrees apart, while 7 pieces
        // use 51 and leave the last gap 3 degrees wider.
        angle += 360 / n;
    }
    engine::CanvasGroup* g = RangeFx::group(holder);
    // The fade lasts as long as the moves, so destroying the holder at its end removes the pieces
    // just as they arrive.
    engine::DOFade(*g, 0, 0.35f).SetEase(engine::Ease::OutSine).OnComplete([holder] { engine::GameObject::Destroy(holder); });
}

void RangeBonusGem::onBloodChanged(const KeyAndValue* kv) {
    if (mView_TargetBigPrg) mView_TargetBigPrg->SetProgressValue(RangeFx::valueFloat(kv, 0), true);
}

void RangeBonusGem::onHide(const KeyAndValue*) {
    if (RangeModel::_Instance().isLive(&gameObject()) || gameObject().activeSelf()) gameObject().SetActive(false);
}
