/*
 * Plays the unlock of a new gun as a chain of timed steps: openPage resets the widgets for the
 * player's highest level, startMerge joins the two old guns, reveal brings in the new one, and
 * showCloseAndReward offers the way out and the gems. Steps follow each other through tween
 * callbacks and delays registered under this object, so stopAnimations and cancelAll must both run
 * before a restart, a close or destruction. m_GemAward carries the gems from opening to claim;
 * after a video claim it stays above zero so that closing the item pop-up leads to the
 * again-reward offer.
 */
#include "main/store/UnlockNewGunPage.h"

#include <algorithm>

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUITools.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/pages/ITEMType.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "main/store/sub_gunProperty.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "services/RewardVideo.h"
#include "services/platformAdHelper.h"
#include "main/rewards/RewardHelper.h"
#include "services/AdStatistics.h"
#include "frame/messages/BoardMessages.h"
#include "frame/messages/TutorialMessages.h"

ZORV_REGISTER_COMPONENT(UnlockNewGunPage)

using engine::Ease;
using engine::GameObject;

namespace {

// Adds the group on first use, so objects laid out without one can still be faded.
engine::CanvasGroup* group(GameObject* o) {
    if (!o) return nullptr;
    if (auto* g = o->GetComponent<engine::CanvasGroup>()) return g;
    return o->AddComponent<engine::CanvasGroup>();
}

void setAlpha(GameObject* o, float a) {
    if (auto* g = group(o)) g->setAlpha(a);
}

// One picture filling the holder, sized from the picture's own pixels.
void showPicture(GameObject* holder, const std::string& path, float scale) {
    if (!holder) return;
    UGUITools::removeAllChildren(holder);
    GameObject* pic = GameObject::CreateUI("gun", holder);
    auto* image = pic->AddComponent<engine::Image>();
    image->setSprite(path);
    image->setRaycastTarget(false);
    image->SetNativeSize();
    // Replaces the native size just set: a 200 by 80 picture at scale 1.5 becomes 300 by 120.
    if (auto* rt = pic->rectTransform()) rt->setSizeDelta(image->nativeSize() * scale);
}

const engine::Color kGetGreen = engine::Color::fromHex("#45c45a").value_or(engine::Color::white());
const engine::Color kGetOutline = engine::Color::fromHex("#145c22").value_or(engine::Color::white());
const engine::Color kVideoOrange = engine::Color::fromHex("#ff8a25").value_or(engine::Color::white());
const engine::Color kVideoOutline = engine::Color::fromHex("#7a3300").value_or(engine::Color::white());

}  // namespace

void UnlockNewGunPage::visitRefs(engine::RefVisitor& v) {
    v.ref("mLeftGun", mLeftGun);
    v.ref("mRightGun", mRightGun);
    v.ref("mFinalGun", mFinalGun);
    v.ref("mLabelName", mLabelName);
    v.ref("mTitle", mTitle);
    v.ref("mBackground", mBackground);
    v.ref("mBgFrame", mBgFrame);
    // The index order power, bullets, recoil is shared with the captions in Init, the values in
    // openPage and the fills in reveal; change all four together.
    v.ref("mPropertyPower", mProperties[0]);
    v.ref("mPropertyBullet", mProperties[1]);
    v.ref("mPropertyRecoil", mProperties[2]);
    v.ref("mLabelAward", mLabelAward);
    v.ref("mRewardPanel", mRewardPanel);
    v.ref("mAdIcon", mAdIcon);
    v.ref("mCloseLabel", mCloseLabel);
}

// A level without a table entry starts from 0 but can still be raised. With a limit of 10 and a
// minimum of 5, a reward of 3 stays 3 at level 9 and becomes 5 at level 10.
int UnlockNewGunPage::gemAwardFor(int level) {
    const WeaponModel* gun = TableManager::GetWeaponV2(level);
    int award = gun ? gun->unlockGemReward : 0;
    if (level >= GameConfigMnger::newGunAdRewardLimit) award = std::max(award, GameConfigMnger::newGunAdRewardMinNum);
    return award;
}

bool UnlockNewGunPage::needsVideo(int level, bool newPlayer) { return !newPlayer && level >= kVideoFromLevel; }

// The ratio level is left out even above the limit: with a limit of 5 and a ratio level of 8,
// levels 5 to 7 and 9 upwards give true, while 8 gives false.
bool UnlockNewGunPage::interstitialOnClose(int level) {
    return level >= GameConfigMnger::unlockNewGunInterstitialLimit && level != GameConfigMnger::unlockNewGunRatioLimit;
}

// With the close control on top, its parent is what gets hidden and faded, so the fade check in
// onClickClose must look at the same object.
GameObject* UnlockNewGunPage::closeTarget() const {
    if (!mClose) return nullptr;
    if (NewShootDefines::UNLOCK_PAGE_CLOSE_TOP && mClose->parent()) return mClose->parent();
    return mClose;
}

// The claim follows the icon's state set in openPage, so the button does what it shows; with no
// icon bound there is no video.
bool UnlockNewGunPage::videoShown() const { return mAdIcon && mAdIcon->activeSelf(); }

void UnlockNewGunPage::Init() {
    mClose = findChild("Close");
    mBtnGet = findChild("btn_get");
    mMergeFx = findChild("Gun_mergeBig");
    auto onClick = [this](GameObject* o, void (UnlockNewGunPage::*fn)(), const char* name) {
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr)
            b->addListener([this, fn] { (this->*fn)(); });
        else
            AddClick(name, [this, fn](GameObject*) { (this->*fn)(); });
    };
    onClick(mClose, &UnlockNewGunPage::onClickClose, "Close");
    onClick(mBtnGet, &UnlockNewGunPage::onClickGet, "btn_get");
    static const char* kCaptions[] = {"unlock_power", "unlock_bullets", "unlock_recoil"};
    for (size_t i = 0; i < mProperties.size(); ++i)
        if (GameObject* caption = mProperties[i] ? mProperties[i]->gameObject().Find("Name") : nullptr)
            if (auto* t = caption->GetComponent<engine::Text>()) t->setText(GameText::getText(kCaptions[i]));
    // Read before the first merge moves the guns, since openPage puts them back here on each run.
    if (mLeftGun && mLeftGun->rectTransform()) mLeftStart = mLeftGun->rectTransform()->anchoredPosition();
    if (mRightGun && mRightGun->rectTransform()) mRightStart = mRightGun->rectTransform()->anchoredPosition();
    AddListener(msg::UI_getItemPageClosed, MsgHandler(this, &UnlockNewGunPage::onItemPageClosed));
    AddListener(msg::UI_tutorial_trigger, MsgHandler(this, &UnlockNewGunPage::onTutorialTrigger));
    openPage();
}

void UnlockNewGunPage::refreshOpenPage() { openPage(); }

void UnlockNewGunPage::OnDestroy() {
    stopAnimations();
    // The pending delays capture this as a raw pointer, so none may fire after destruction.
    engine::Scheduler::main().cancelAll(this);
}

void UnlockNewGunPage::openPage() {
    // A refresh can arrive in mid-show, so the old steps stop before the widgets are reset;
    // otherwise a leftover delay would reveal the new gun early.
    stopAnimations();
    engine::Scheduler::main().cancelAll(this);
    MediaManager::PlaySound(RES_SOUND_TYPE::MAIN_MERGE_2);

    const int level = PlayerDataModel::_Instance().getMaxUnlock();
    mUnlockWeapon = TableManager::GetWeaponV2(level);
    // Level 1 has no gun below it, so the merging pair then shows the new gun's own picture.
    const WeaponModel* before = level > 1 ? TableManager::GetWeaponV2(level - 1) : nullptr;
    const std::string small = before ? before->Path() : (mUnlockWeapon ? mUnlockWeapon->Path() : "");
    for (GameObject* g : {mLeftGun, mRightGun}) showPicture(g, small, kSmallGunScale);
    if (mUnlockWeapon) showPicture(mFinalGun, mUnlockWeapon->BigPath(), kBigGunScale);

    for (sub_gunProperty* p : mProperties)
        if (p) p->setProgress(0, false);
    if (mUnlockWeapon) {
        if (mProperties[0]) mProperties[0]->setPropertyValue(mUnlockWeapon->power);
        if (mProperties[1]) mProperties[1]->setPropertyValue(mUnlockWeapon->bulletCount);
        if (mProperties[2]) mProperties[2]->setPropertyValue(mUnlockWeapon->recoil);
        if (mLabelName) mLabelName->setText(mUnlockWeapon->weaponName);
    }

    m_GemAward = gemAwardFor(level);
    if (mLabelAward) mLabelAward->setText(std::string("x").append(std::to_string(m_GemAward)));

    for (GameObject* o : {mFinalGun, mLabelName ? &mLabelName->gameObject() : nullptr, mBtnGet, mBackground, mBgFrame,
                          closeTarget(), mRewardPanel})
        if (o) o->SetActive(false);
    if (mMergeFx) mMergeFx->SetActive(false);
    setAlpha(mTitle, 0);
    if (mLeftGun && mLeftGun->rectTransform()) mLeftGun->rectTransform()->setAnchoredPosition(mLeftStart);
    if (mRightGun && mRightGun->rectTransform()) mRightGun->rectTransform()->setAnchoredPosition(mRightStart);
    for (GameObject* g : {mLeftGun, mRightGun})
        if (g) {
            g->SetActive(true);
            // The merge fades the pair to 0.8, so a replay has to restore full alpha.
            setAlpha(g, 1);
        }

    const bool video = needsVideo(level, platformAdHelper::isNewPlayer());
    if (mAdIcon) mAdIcon->SetActive(video);
    if (mCloseLabel) mCloseLabel->SetActive(video && !NewShootDefines::UNLOCK_PAGE_CLOSE_TOP);
    // The claim button wears the video colour when it plays one.
    if (auto* img = mBtnGet ? mBtnGet->GetComponent<engine::Image>() : nullptr) {
        img->setColor(video ? kVideoOrange : kGetGreen);
        img->setOutline(img->outline(), video ? kVideoOutline : kGetOutline);
        if (GameObject* l = mBtnGet->Find("Label"))
            if (auto* t = l->GetComponent<engine::Text>()) t->setOutline(t->style().outline, video ? kVideoOutline : kGetOutline);
    }
    startMerge();
}

void UnlockNewGunPage::startMerge() {
    glm::vec2 to{0, 0};
    if (mFinalGun && mFinalGun->rectTransform()) to = mFinalGun->rectTransform()->anchoredPosition();
    for (GameObject* g : {mLeftGun, mRightGun}) {
        engine::RectTransform* rt = g ? g->rectTransform() : nullptr;
        if (!rt) continue;
        // Unequal easing on the two axes bends the path: halfway, at 0.25 seconds, InSine has
        // covered about 29 percent of x and OutSine about 71 percent of y.
        engine::DOAnchorPosX(*rt, to.x, kMergeSeconds).SetEase(Ease::InSine);
        engine::DOAnchorPosY(*rt, to.y, kMergeSeconds).SetEase(Ease::OutSine);
        engine::DOFade(*group(g), 0.8f, kMergeSeconds).SetEase(Ease::OutSine);
    }
    // Matches the tween length, and the effect's 2 seconds are nested inside, so reveal runs about
    // 2.5 seconds after opening. Passing this as the last argument lets cancelAll(this) drop
    // either delay.
    engine::Scheduler::main().delay(kMergeSeconds, [this] {
        for (GameObject* g : {mLeftGun, mRightGun})
            if (g) g->SetActive(false);
        if (mMergeFx) {
            mMergeFx->SetActive(true);
            engine::ParticleSystem::RestartAll(*mMergeFx);
        }
        engine::Scheduler::main().delay(kMergeFxSeconds, [this] {
            if (mMergeFx) mMergeFx->SetActive(false);
            reveal();
        }, this);
    }, this);
}

void UnlockNewGunPage::reveal() {
    if (mBgFrame) {
        mBgFrame->SetActive(true);
        // A slow turn of the rays while the page is up.
        mBgFrame->transform().setLocalEulerAngles({0, 0, 0});
        // Linear speed and a full 360 degrees make the restart invisible, at 15 degrees a second.
        // The handle is kept because stopAnimations does not list mBgFrame among the objects it
        // clears.
        mFrameSpin = engine::DOLocalRotate(mBgFrame->transform(), {0, 0, -360}, 24.0f)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart);
    }
    if (mFinalGun) {
        mFinalGun->SetActive(true);
        setAlpha(mFinalGun, 0);
        mFinalGun->transform().setLocalScale(0.1f);
        engine::DOFade(*group(mFinalGun), 1.0f, 1.0f).SetEase(Ease::OutQuad);
        const WeaponModel* gun = mUnlockWeapon;
        engine::DOScale(mFinalGun->transform(), 1.0f, 1.0f).SetEase(Ease::OutBack).OnComplete([this, gun] {
            if (!gun) return;
            const auto& max = GameConfigMnger::gunNewPropertyMax;
            // The casts avoid integer division: 10 bullets of a maximum 40 give 0.25, not 0.
            const float fill[3] = {float(gun->id) / float(max[0]), float(gun->bulletCount) / float(max[1]),
                                   gun->recoil / float(max[2])};
            for (size_t i = 0; i < mProperties.size(); ++i)
                if (mProperties[i]) mProperties[i]->setProgress(fill[i], true);
            MediaManager::PlaySound(RES_SOUND_TYPE::UNLOCK_SLIDE);
        });
    }
    if (mLabelName) mLabelName->gameObject().SetActive(true);
    if (mTitle) engine::DOFade(*group(mTitle), 1.0f, 0.8f);
    if (mBackground) {
        mBackground->SetActive(true);
        // Opens like a blind from 1 percent of its height; the full width is there from the start.
        mBackground->transform().setLocalScale({1.0f, 0.01f, 1.0f});
        setAlpha(mBackground, 0);
        engine::DOFade(*group(mBackground), 1.0f, 0.5f).SetEase(Ease::OutQuad);
        engine::DOScale(mBackground->transform(), 1.0f, 0.5f).SetEase(Ease::OutQuad).OnComplete([this] {
            showCloseAndReward();
        });
    } else {
        // Without a background there is no tween to wait for, and the close control would
        // otherwise stay hidden.
        showCloseAndReward();
    }
}

void UnlockNewGunPage::showCloseAndReward() {
    if (GameObject* close = closeTarget()) {
        close->SetActive(true);
        // onClickClose ignores taps until this alpha reaches 1, so the close control works a
        // second after it appears.
        setAlpha(close, 0);
        engine::DOFade(*group(close), 1.0f, 1.0f).SetEase(Ease::InSine);
    }
    if (m_GemAward > 0) {
        if (mBtnGet) {
            mBtnGet->SetActive(true);
            setAlpha(mBtnGet, 0);
            engine::DOFade(*group(mBtnGet), 1.0f, 0.5f).SetEase(Ease::OutSine);
        }
        if (mRewardPanel) {
            mRewardPanel->SetActive(true);
            engine::Transform& t = mRewardPanel->transform();
            t.setLocalScale(0.01f);
            // The pulse starts from the grow's completion so that the two do not drive the scale
            // at once; one beat from 1 to 1.2 and back takes 3 seconds.
            mRewardGrow = engine::DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutSine).OnComplete([this] {
                if (!mRewardPanel) return;
                engine::Transform& tt = mRewardPanel->transform();
                mRewardPulse = engine::Sequence::Create();
                mRewardPulse.Append(engine::DOScale(tt, 1.2f, 1.5f))
                    .Append(engine::DOScale(tt, 1.0f, 1.5f))
                    .SetLoops(-1)
                    .SetTarget(&tt)
                    .SetOwner(mRewardPanel->weakHandle());
            });
        }
    }
    GuideMnger& guide = GuideMnger::_Instance();
    if (guide.isInGuide()) guide.showPageGuide(PAGE_GUIDE::Close, mBtnGet);
}

void UnlockNewGunPage::stopAnimations() {
    mRewardPulse.Kill();
    mRewardGrow.Kill();
    mFrameSpin.Kill();
    // Every other tween of the page targets one of these.
    for (GameObject* o : {mLeftGun, mRightGun, mFinalGun, mTitle, mBackground, closeTarget(), mBtnGet, mRewardPanel}) {
        if (!o) continue;
        engine::DOKill(&o->transform());
        // Fades target the CanvasGroup and not the transform, so they need a kill of their own.
        if (auto* g = o->GetComponent<engine::CanvasGroup>()) engine::DOKill(g);
    }
    // A pulse cut off midway could otherwise leave the panel at, say, 1.1.
    if (mRewardPanel) mRewardPanel->transform().setLocalScale(1.0f);
}

// m_GemAward is left alone here; each caller decides whether the award is dropped or kept for the
// again-reward offer.
void UnlockNewGunPage::closePage() {
    stopAnimations();
    engine::Scheduler::main().cancelAll(this);
    UIManager::_Instance().CloseUI(kPageName);
}

void UnlockNewGunPage::onClickClose() {
    GameObject* close = closeTarget();
    const engine::CanvasGroup* g = close ? close->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!close || !close->activeInHierarchy() || (g && g->alpha() < 1.0f)) return;  // still fading in
    closePage();
    // Closing gives up the gems, so an item page that closes later triggers no offer.
    m_GemAward = 0;
    GuideMnger& guide = GuideMnger::_Instance();
    if (guide.isInGuide()) {
        guide.finishStep(GUIDE_STEP::NEW_UNLOCK);
        guide.hideGuideUI();
    } else {
        MessageCenter::_Instance().SendMsg(msg::UI_auto_set_doubleGun);
    }
    if (interstitialOnClose(PlayerDataModel::_Instance().getMaxUnlock())) {
        AdStatistics::StatCustomEvent_interstitialAd(kInterstitialPosition);
        platformAdHelper::showIntersitialAd({});
    }
}

void UnlockNewGunPage::payAward(bool keepPending) {
    PlayerDataModel::_Instance().UpdateGem(m_GemAward, kWatchPoint);
    showGemPopup(m_GemAward);
    // The payment and the pop-up both read m_GemAward, so it is cleared only after them. With
    // keepPending it survives for onItemPageClosed.
    if (!keepPending) m_GemAward = 0;
}

void UnlockNewGunPage::showGemPopup(int gems) { RewardHelper::showGetItemPage(ITEMType::ITEM_GEM, engine::BigInteger(gems)); }

void UnlockNewGunPage::showAgainReward(int gems, const std::string& param) {
    lastAgainReward_ = {gems, param};
    RewardHelper::showAgainAward(gems, param);
}

void UnlockNewGunPage::onClickGet() {
    GuideMnger& guide = GuideMnger::_Instance();
    if (guide.isInGuide()) guide.hideGuideUI();
    if (m_GemAward > 0 && videoShown()) {
        // The video may end after the page is gone, so the callback checks this weak handle before
        // it uses the page.
        std::weak_ptr<void> alive = weakHandle();
        RewardVideo::watch(kWatchPoint, [this, alive] {
            if (alive.expired()) return;
            payAward(true);  // the again-reward offer follows when the pop-up closes
            closePage();
        });
        // Payment and closing are left to the callback, so a video that does not call it pays
        // nothing.
        return;
    }
    if (m_GemAward > 0) payAward(false);
    closePage();
    m_GemAward = 0;
    // In the guide, onItemPageClosed finishes the step instead; after a video claim that method
    // also sends this message.
    if (!guide.isInGuide()) MessageCenter::_Instance().SendMsg(msg::UI_auto_set_doubleGun);
}

// Runs on each UI_getItemPageClosed message, whatever item page it came from, so a positive
// m_GemAward is what marks a video claim still waiting for its offer.
void UnlockNewGunPage::onItemPageClosed(const KeyAndValue*) {
    GuideMnger& guide = GuideMnger::_Instance();
    if (guide.isInGuide()) {
        guide.finishStep(GUIDE_STEP::NEW_UNLOCK);
        guide.hideGuideUI();
    }
    if (m_GemAward <= 0) return;
    const int award = m_GemAward;
    // Cleared before the offer, so the closing of the next item page does not start a second one:
    // a claim of 5 gems is offered again once.
    m_GemAward = 0;
    showAgainReward(award, "newGunAgain");
    if (!guide.isInGuide()) MessageCenter::_Instance().SendMsg(msg::UI_auto_set_doubleGun);
}

void UnlockNewGunPage::onTutorialTrigger(const KeyAndValue* kv) {
    if (!kv) return;
    const GUIDE_STEP* step = kv->get<GUIDE_STEP>();
    // The step may come as the enum or as its plain number, so both forms are tried.
    const int* n = kv->get<int>();
    const bool unlockStep = (step && *step == GUIDE_STEP::NEW_UNLOCK) || (n && *n == int(GUIDE_STEP::NEW_UNLOCK));
    if (!unlockStep) return;
    MessageCenter::_Instance().SendMsg(msg::UI_tutorial_show, KeyAndValue(std::string("show"), mClose));
}
