/*
 * Runs the page that closes a shooting level, from paying the reward to handing control back to
 * the level flow. Each opening goes through refreshOpenPage, which reads the outcome from
 * NewLevelModel and branches into the win or the loss layout. A win stores the reward first, then
 * plays a timed celebration, and after it animates either the unlock or gem progress or the level
 * ruler. Delays, tweens and the video can finish late, so mOpen and the mOpening count tell their
 * callbacks whether the opening they belong to is still current. The buttons end in leave, which
 * closes the page before it announces the next step.
 */
#include "level/NewLevelResultPage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "config/WeaponModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/ModeMessages.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/sound/MediaManager.h"
#include "frame/text/GameText.h"
#include "guide/GuideMnger.h"
#include "level/NL_Text.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"
#include "main/modes/Cell_shootLevelRuler.h"
#include "main/rewards/RewardHelper.h"
#include "player/PlayerDataModel.h"
#include "services/RewardVideo.h"

ZORV_REGISTER_COMPONENT(NewLevelResultPage)

using engine::GameObject;

namespace {

// The small helpers here accept null, because a layout may lack a child and the lookups in Init
// then leave its pointer null. A missing object skips its own update and the rest of the page
// still works.
void show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
engine::RectTransform* rectOf(GameObject* o) { return o ? o->rectTransform() : nullptr; }
// Moves along x only and keeps the y that the layout gave the object.
void setX(GameObject* o, float x) {
    if (auto* rt = rectOf(o)) rt->setAnchoredPosition(x, rt->anchoredPosition().y);
}
void setWidth(GameObject* o, float w) {
    if (auto* rt = rectOf(o)) rt->setSizeDelta(w, rt->sizeDelta().y);
}
engine::Text* textIn(GameObject* root, const char* name) {
    GameObject* o = root ? root->Find(name) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}
void setText(engine::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
// Writes the whole colour back with only the alpha changed, so the tint set in the layout survives
// the fades.
void setAlpha(engine::Graphic* g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    g->setColor(c);
}

}  // namespace

// Builds a run of levels that ends at the first multiple of 3 at or after L, the level where the
// ruler's next reward stands. For L = 5 the loop collects 2 to 6, remaining counts 5 and 6 and
// becomes 2, and the trim leaves 3, 4, 5, 6. For L = 2 the list is 1, 2, 3 and remaining is also
// 2.
std::vector<int> NewLevelResultPage::rulerLevels(int L, int& remaining) {
    std::vector<int> list;
    remaining = 0;
    for (int n = L < 4 ? 1 : L - 3;; ++n) {
        list.push_back(n);
        if (n >= L) ++remaining;
        // The test comes after the push, so the list is never empty and callers may read front().
        if (n >= L && n % 3 == 0) break;
    }
    // From level 4 on the ruler has four cells and starts at the previous multiple of 3. L = 4
    // collects 1 to 6 and keeps 3 to 6, while L = 6 collects exactly 3 to 6 and needs no trim.
    if (L >= 4 && list.size() > 4) list.erase(list.begin(), list.end() - 4);
    return list;
}

void NewLevelResultPage::Init() {
    // The lookups and click handlers are set up once. A repeated call returns here and does not
    // refresh the page either, so a later opening has to go through refreshOpenPage.
    if (mInited) return;
    mInited = true;
    mBtnDouble = findChild("btn_doubleget");
    mBtnGet = findChild("btn_get");
    mBtnBold = findChild("btn_get_boldly");
    mRewardDollar = findChild("reward_dollar");
    mRewardGem = findChild("reward_gem");
    mNextGem = findChild("nextGem");
    mFailTip = findChild("failTip");
    mTipTitle = mFailTip ? mFailTip->Find("tipTitle") : nullptr;
    mLabelTip = mFailTip ? mFailTip->Find("labelTip") : nullptr;
    mPanelRecommond = mFailTip ? mFailTip->Find("panelRecommond") : nullptr;
    mPanelMergeTip = mFailTip ? mFailTip->Find("panelMergeTip") : nullptr;
    mPanelUnlock = findChild("panel_unlock");
    mAllPanel = findChild("allPanel");
    mFx = findChild("LevelCompleteFx");
    mPanel = findChild("bg");
    mSuccessButtons = findChild("successButtons");
    mFailButtons = findChild("failButtons");
    mSuccessPanel = findChild("successPanel");
    mLabelVideo = mBtnDouble ? mBtnDouble->Find("labelVideo") : nullptr;
    mLabelFree = mBtnDouble ? mBtnDouble->Find("labelFree") : nullptr;
    mVideoIcon = mBtnDouble ? mBtnDouble->Find("videoIcon") : nullptr;
    mRulerCells = findChild("rulerCells");
    mRulerBar = findChild("rulerBar");
    mRulerArrow = findChild("rulerArrow");
    mGemLine = findChild("gemLine");
    mLevelText = textIn(&gameObject(), "levelText");
    mMoneyText = textIn(mRewardDollar, "labelNum");
    mGemText = textIn(mRewardGem, "labelNum");
    mTitleText = textIn(&gameObject(), "titleText");
    mTipText = textIn(mNextGem, "tipText");
    // Remembers the tip's height from the layout, which showFailure restores when it recommends a
    // gun. Without the label the field keeps its default.
    if (auto* rt = rectOf(mLabelTip)) mUI_failTipPosY = rt->anchoredPosition().y;
    // The arrow points up at the ruler.
    if (mRulerArrow) mRulerArrow->transform().setLocalEulerAngles(0, 0, 90);

    // The title images exist in two language variants, and the two branches pass the same pair in
    // opposite order.
    const bool en = GameText::_Instance().isEn();
    GameObject* panelSuccess = findChild("panelTitleSuccess");
    GameObject* panelFail = findChild("panelTitleFail");
    mTitleSuccess = panelSuccess;
    mTitleFail = panelFail;
    if (en) {
        if (panelSuccess) UIHelper::UI_EnImageReplace(panelSuccess->Find("titleSuccess"), panelSuccess->Find("titleSuccessEn"));
        if (panelFail) UIHelper::UI_EnImageReplace(panelFail->Find("titleFail"), panelFail->Find("titleFailEn"));
    } else {
        if (panelSuccess) UIHelper::UI_EnImageReplace(panelSuccess->Find("titleSuccessEn"), panelSuccess->Find("titleSuccess"));
        if (panelFail) UIHelper::UI_EnImageReplace(panelFail->Find("titleFailEn"), panelFail->Find("titleFail"));
    }
    for (const char* l : {"labelGet", "boldTxt", "labelVideo", "labelFree", "labelReturn", "labelMerge", "labelLevelTitle"})
        if (GameObject* o = findChild(l)) UIHelper::LabelTextReplace(o->GetComponent<engine::Text>());

    // A layout may offer a plain close as well.
    if (findChild("Close")) AddClick("Close", [this](GameObject*) { onClickCollect(); });
    AddClick("btn_get", [this](GameObject*) { onClickCollect(); });
    AddClick("btn_get_boldly", [this](GameObject*) { onClickCollect(); });
    AddClick("btn_doubleget", [this](GameObject*) { onClickDouble(); });
    AddClick("btn_return", [this](GameObject*) { onClickReturn(); });
    // The first opening is filled in here, so the object pointers above must be set before this
    // call.
    refreshOpenPage();
}

void NewLevelResultPage::OnDestroy() {
    // The pulse and halo sequences loop without end, so they have to be stopped explicitly when
    // the page goes away.
    if (mSequeceAction) mSequeceAction.Kill();
}

// Resets what the previous opening left and lays the page out for the current result. On a won
// level every call raises the challenge level and pays the reward, so it must run once per result,
// after the model's rewards have been set.
void NewLevelResultPage::refreshOpenPage() {
    // Raising the count first makes callbacks still pending from an earlier opening fail their
    // comparison.
    ++mOpening;
    mOpen = true;
    // Cleared before the branch, so a loss reports nothing granted even when the opening before it
    // was a win.
    mGrantedMoney = engine::BigInteger(0);
    mGrantedGems = 0;
    if (mSequeceAction) mSequeceAction.Kill();
    NewLevelModel& model = NewLevelModel::_Instance();
    // The minimum only marks the award; the count granted and shown is the level's own.
    mAwardGem = model.gemReward > 0 ? std::max(model.gemReward, GameConfigMnger::levelGemRewardMinNum) : 0;
    setText(mMoneyText, ZorvUtils::getPriceString(model.passReward, false));
    setText(mLevelText, std::to_string(model.mLevel));
    // The outcome is kept for the whole opening. The buttons and the ruler use this copy and do
    // not ask the model again.
    mIsSuccess = model.isSuccess();
    show(mBtnBold, false);
    if (mIsSuccess) showSuccess();
    else showFailure();
}

void NewLevelResultPage::showSuccess() {
    NewLevelModel& model = NewLevelModel::_Instance();
    PlayerDataModel& player = PlayerDataModel::_Instance();
    if (mTipText) mTipText->gameObject().SetActive(true);
    show(mTitleFail, false);
    show(mFailTip, false);
    show(mTitleSuccess, true);
    show(mNextGem, true);
    MediaManager::PlaySound(RES_SOUND_TYPE::CHEER);

    // Whether the gems are paid is settled here, not by when the player taps: a result
    // that completes a new target unlock pays money only.
    const bool unlockShown = NewShootDefines::NL_RESULT_SHOW_UNLOCK == 1;
    // A new target is complete when the kind is 1 and the progress reaches 1. Clearing mAwardGem
    // before the payment also leaves mGrantedGems at 0, so the doubled collect pays no gems
    // either.
    if (unlockShown) {
        float from = 0, to = 0;
        if (model.isResult_unlockOrGem(from, to) == 1 && to >= 1) mAwardGem = 0;
    }
    // The level-up and the reward are one saved step, taken as the page opens.
    {
        // The inner block ends the step before any layout work starts. The amounts are copied into
        // the granted fields because the collect buttons later show or repeat exactly what was
        // paid here.
        auto step = player.transaction();
        player.setChallengeLevel(player.ChallengeLevel() + 1);
        mGrantedMoney = model.passReward;
        player.UpdateMoney(mGrantedMoney);
        if (mAwardGem > 0) {
            mGrantedGems = model.gemReward;
            player.UpdateGem(mGrantedGems, kRewardReason);
        }
    }

    // Level 1 offers a single collect button, with no doubling. Later levels show the plain and
    // the doubled button side by side.
    const bool first = model.mLevel == 1;
    show(mBtnDouble, !first);
    show(mBtnGet, !first);
    show(mBtnBold, first);
    if (!first) {
        // A new player sees the doubled button with the free label and no video icon. Only the
        // look changes here; the click handler is the same.
        const bool isNew = player.IsNew();
        show(mLabelFree, isNew);
        show(mLabelVideo, !isNew);
        show(mVideoIcon, !isNew);
    }
    show(mRewardDollar, true);
    // Every third level shows gems beside the money, matching the ruler's reward cells, and the
    // two icons move to -100 and 100 to share the row. With the unlock panel in use the gems
    // appear there, so the money stays centred.
    if (model.mLevel % 3 == 0 && !unlockShown) {
        show(mRewardGem, true);
        setText(mGemText, std::to_string(model.gemReward));
        setX(mRewardDollar, -100);
        setX(mRewardGem, 100);
    } else {
        show(mRewardGem, false);
        setX(mRewardDollar, 0);
    }
    setText(mTitleText, GameText::getText("ShootingLevelResultPage_title"));
    show(mSuccessButtons, true);
    show(mFailButtons, false);
    if (auto* rt = rectOf(mPanel)) rt->setSizeDelta(rt->sizeDelta().x, float(mSuccessHeight));
    show(mSuccessPanel, true);
    celebrate();
}

// Hides the page content behind the effect for kCelebrationSeconds, then pops it in and starts one
// of the two progress animations. The reward is already stored by now, so leaving early loses
// nothing.
void NewLevelResultPage::celebrate() {
    MediaManager::PlaySound(RES_SOUND_TYPE::LEVEL_SUCCESS);
    show(mTitleSuccess, false);
    show(mAllPanel, false);
    show(mFx, true);
    if (mFx) {
        // The particles are stopped before they are played, so a second win starts the effect from
        // the beginning.
        engine::ParticleSystem::StopAll(*mFx, true);
        for (auto* ps : mFx->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
    }
    const int opening = mOpening;
    delay(kCelebrationSeconds, [this, opening] {
        // The player may have left, or another result may have opened, during the delay. Either
        // would make this callback draw over the wrong page.
        if (!mOpen || opening != mOpening) return;
        show(mFx, false);
        show(mAllPanel, true);
        show(mTitleSuccess, true);
        UIHelper::popIn(mAllPanel);
        if (NewShootDefines::NL_RESULT_SHOW_UNLOCK == 1) {
            show(mNextGem, false);
            show(mPanelUnlock, true);
            runUnlockOrGem();
        } else {
            show(mNextGem, true);
            show(mPanelUnlock, false);
            runLevelRuler(NewLevelModel::_Instance().mLevel);
        }
    });
}

// Fills a bar from the progress before this level to the progress after it. Kind 1 fills the
// target picture, any other kind the gift. A full bar is replaced by the item won, and a partial
// one stays and pulses.
void NewLevelResultPage::runUnlockOrGem() {
    if (!mPanelUnlock) return;
    NewLevelModel& model = NewLevelModel::_Instance();
    float start = 0, end = 0;
    const int kind = model.isResult_unlockOrGem(start, end);
    GameObject* target = mPanelUnlock->Find("target");
    GameObject* gift = mPanelUnlock->Find("gift");
    GameObject* gem = mPanelUnlock->Find("gem");
    GameObject* unlock = mPanelUnlock->Find("unlock");
    show(gem, false);
    show(unlock, false);
    setText(textIn(mPanelUnlock, "labelUnlockTitle"),
            GameText::getText(kind == 1 ? "ShootingLevelResultPage_unlock_title" : "ShootingLevelResultPage_gem_title"));
    GameObject* host = nullptr;
    if (kind == 1) {
        show(target, true);
        show(gift, false);
        host = target;
        if (end >= 1) {
            // Items from an earlier opening are removed first, otherwise they would pile up under
            // the same parent. The new one is chosen by level, so level 3 loads unlock_3, and it
            // stays hidden with its parent until the bar is full.
            _clearUnlockItem();
            GameObject* item = unlock ? ResourceManager::_Instance().LoadGameObjet(
                                            UIDefine::UIUnlockPath + "unlock_" + std::to_string(model.mLevel), unlock)
                                      : nullptr;
            if (item) {
                item->transform().setLocalPosition(0, 0, 0);
                item->transform().setLocalScale(1.0f);
                item->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
            }
        }
    } else {
        show(target, false);
        show(gift, true);
        host = gift;
    }
    // The fractions are limited to the range a fill amount can show.
    start = std::max(start, 0.0f);
    end = std::min(end, 1.0f);
    GameObject* prgObj = host ? host->Find("prg") : nullptr;
    auto* prg = prgObj ? prgObj->GetComponent<engine::Image>() : nullptr;
    engine::Text* label = textIn(host, "labelPrg");
    if (!prg) return;
    setText(label, std::to_string(int(std::floor(start * 100))) + "%");
    MediaManager::PlaySound(RES_SOUND_TYPE::NL_UNLOCK_GROW);
    // A fill still running on this image from an earlier opening would compete with the new one.
    engine::DOKill(prg);
    prg->setFillAmount(start);
    setAlpha(prg, 1);
    const bool full = end >= 1.0f;
    const float barHeight = rectOf(prgObj) ? rectOf(prgObj)->sizeDelta().y : 0.0f;
    const int opening = mOpening;
    // An unfinished bar stops at three quarters of its real progress, so it never looks nearly
    // full, and the label divides the factor out again. With end = 0.5 the fill stops at 0.375 and
    // the label reads 50%.
    engine::DOFillAmount(*prg, full ? 1.0f : end * 0.75f, 1.5f)
        .SetEase(engine::Ease::InOutSine)
        .OnUpdate([prg, label, full, barHeight] {
            const float f = prg->fillAmount();
            const int pct = int(std::floor(full ? 100.0f * f : 100.0f * f / 0.75f));
            setText(label, std::to_string(pct) + "%");
            // The label climbs with the fill between two limits, measured in bar heights. Up to a
            // fill of 0.2 it stays at -0.5, at 0.3 it is at -0.4, and from 0.5 on it rests at
            // -0.2.
            if (auto* rt = label ? label->gameObject().rectTransform() : nullptr)
                rt->setAnchoredPosition(rt->anchoredPosition().x, std::max(-0.5f, std::min(0.5f, f) - 0.7f) * barHeight);
        })
        .OnComplete([this, opening, prg, kind, full, host, gem, unlock] {
            if (!mOpen || opening != mOpening) return;
            if (!full) {
                // The short fade brings the image to 0.8, the value at which the endless loop
                // starts and ends, so the pulse has no visible jump.
                engine::DOFade(*prg, 0.8f, 0.1f).OnComplete([this, prg] {
                    if (mSequeceAction) mSequeceAction.Kill();
                    setAlpha(prg, 0.8f);
                    mSequeceAction = engine::Sequence::Create()
                                         .Append(engine::DOFade(*prg, 0.4f, 2.0f).SetEase(engine::Ease::InSine))
                                         .Append(engine::DOFade(*prg, 0.8f, 2.0f).SetEase(engine::Ease::OutSine))
                                         .SetLoops(-1)
                                         .SetOwner(prg->gameObject().weakHandle());
                });
                return;
            }
            MediaManager::PlaySound(RES_SOUND_TYPE::NL_UNLOCK_GET_ITEM);
            GameObject* shown = nullptr;
            if (kind == 1) {
                shown = unlock;
            } else {
                // Without a gem award there is nothing to reveal, so the full gift is left on
                // screen.
                if (mAwardGem <= 0) {
                    engine::Log::info("error gem num");
                    return;
                }
                shown = gem;
                setText(textIn(gem, "labelNum"), "x" + std::to_string(NewLevelModel::_Instance().gemReward));
            }
            show(host, false);
            if (!shown) return;
            shown->SetActive(true);
            // Starts from nothing and grows past full size before settling. The halo waits for the
            // end of this so that it appears behind a finished item.
            shown->transform().setLocalScale(0.0f);
            engine::DOScale(shown->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([this] { startHalo(); });
        });
}

void NewLevelResultPage::startHalo() {
    GameObject* halo = mPanelUnlock ? mPanelUnlock->Find("halo") : nullptr;
    auto* img = halo ? halo->GetComponent<engine::Image>() : nullptr;
    // The halo and the pulse share mSequeceAction, so the old loop must be stopped before the
    // handle is overwritten, or it could no longer be killed.
    if (mSequeceAction) mSequeceAction.Kill();
    if (!img) return;
    halo->SetActive(true);
    setAlpha(img, 1);
    mSequeceAction = engine::Sequence::Create()
                         .Append(engine::DOFade(*img, 0.3f, 1.5f))
                         .Append(engine::DOFade(*img, 1.0f, 1.5f))
                         .SetLoops(-1)
                         .SetOwner(halo->weakHandle());
}

// Lays out the cells around level L and, on a win past level 1, moves the bar and arrow from the
// previous level's cell to L. On a loss, or at level 1, they stay at the start position and the
// cell of L is marked at once.
void NewLevelResultPage::runLevelRuler(int L) {
    int remaining = 0;
    const std::vector<int> levels = rulerLevels(L, remaining);
    const int first = levels.front();
    const int n = int(levels.size());
    Cell_shootLevelRuler* current = nullptr;
    if (mRulerCells) {
        for (int i = 0; i < n; ++i) {
            // Cells from earlier openings are reused by index and new ones are loaded only when
            // too few exist.
            GameObject* cellObj = i < int(mRulerCells->children().size()) ? mRulerCells->children()[size_t(i)].get() : nullptr;
            if (!cellObj) cellObj = ResourceManager::_Instance().LoadGameObjet(UIDefine::UIPath + "cell_shootLevelRuler", mRulerCells);
            if (!cellObj) break;
            cellObj->SetActive(true);
            // Cells stand centred on the ruler, one step apart.
            if (auto* rt = cellObj->rectTransform())
                rt->setAnchoredPosition(float(mLineOffset) * (float(i) - float(n - 1) / 2.0f), rt->anchoredPosition().y);
            auto* cell = cellObj->GetComponent<Cell_shootLevelRuler>();
            if (!cell) continue;
            cell->setNewLevel(levels[size_t(i)]);
            if (levels[size_t(i)] == L) current = cell;
        }
        // The ruler can shrink from four cells to three between openings, so left-over cells are
        // hidden and kept for later.
        for (size_t i = size_t(n); i < mRulerCells->children().size(); ++i) mRulerCells->children()[i]->SetActive(false);
    }
    const float step = float(mLineOffset);
    setWidth(mGemLine, step * float(n - 1));
    // This is the x of the first cell: with four cells 119 apart it is -178.5.
    const float barStart = -step * float(n - 1) / 2.0f;
    setX(mRulerBar, barStart);
    // The bar starts one step short of L, and the animation adds that step. For L = 5 the list
    // starts at 3, so the bar grows from 119 to 238. At L = 1 the formula gives -119, which is
    // raised to 0.
    const float bar = std::max(0.0f, step * float(L - first - 1));
    setWidth(mRulerBar, bar);
    // Converts a bar length into an arrow position, and depends on the number of cells because
    // they are centred. For L = 5 the arrow goes from 119 - 177 = -58 to 61, close to the cells at
    // -59.5 and 59.5.
    const float arrowOffset = n == 3 ? -119.0f : -177.0f;
    setX(mRulerArrow, bar + arrowOffset);
    auto* arrowImg = mRulerArrow ? mRulerArrow->GetComponent<engine::Image>() : nullptr;
    if (L != 1 && mIsSuccess) {
        if (auto* rt = rectOf(mRulerBar))
            engine::DOSizeDelta(*rt, {bar + step, rt->sizeDelta().y}, 1.1f).SetEase(engine::Ease::OutSine);
        // An earlier gem award may have faded the arrow out, so it is made opaque before it moves.
        // With a new award it fades again on the way, and the reached cell takes over with its gem
        // animation.
        setAlpha(arrowImg, 1);
        if (mAwardGem > 0 && arrowImg) engine::DOFade(*arrowImg, 0.0f, 1.1f).SetEase(engine::Ease::InSine);
        if (auto* rt = rectOf(mRulerArrow)) {
            // The arrow arrives 1.1 seconds later, when the cell may be destroyed. The weak handle
            // tells whether the raw pointer can still be used.
            std::weak_ptr<void> alive = current ? current->gameObject().weakHandle() : std::weak_ptr<void>();
            engine::DOAnchorPosX(*rt, bar + step + arrowOffset, 1.1f)
                .SetEase(engine::Ease::OutSine)
                .OnComplete([this, current, alive] {
                    if (!current || alive.expired()) return;
                    current->changeToNowLevel();
                    if (mAwardGem > 0) current->showGetGemAction(mRulerArrow);
                });
        }
    } else if (current) {
        current->changeToNowLevel();
    }
    // remaining includes L itself, so one is taken off. At level 4 it is 3 and the text says 2,
    // while at level 6 it is 1 and the general tip appears.
    if (remaining - 1 > 0)
        setText(mTipText, nlFormat("ShootingLevelResultPage_next_reward", {std::to_string(remaining - 1)}));
    else
        setText(mTipText, GameText::getText("ShootingLevelResultPage_tip2"));
}

void NewLevelResultPage::showFailure() {
    NewLevelModel& model = NewLevelModel::_Instance();
    show(mPanelUnlock, false);
    show(mTitleSuccess, false);
    show(mNextGem, true);  // the ruler is the failure layout's progress
    show(mTitleFail, true);
    show(mFailTip, true);
    show(mAllPanel, true);
    show(mFx, false);
    show(mTipTitle, true);
    setText(textIn(mFailTip, "tipTitle"), GameText::getText("result_title_fail"));
    setText(textIn(mFailTip, "labelTip"), GameText::getText("ShootingLevelResultPage_tip2"));
    MediaManager::PlaySound(RES_SOUND_TYPE::NL_FAILED);
    show(mRewardDollar, false);
    show(mRewardGem, false);
    show(mSuccessPanel, false);
    setText(mTitleText, GameText::getText("ShootingLevelResultPage_title_fail"));
    show(mSuccessButtons, false);
    show(mFailButtons, true);
    if (auto* rt = rectOf(mPanel)) rt->setSizeDelta(rt->sizeDelta().x, float(mFailHeight));
    // With mIsSuccess false this draws the ruler without moving it. It also writes the tip text,
    // which is why the failure tip has to be set after this call.
    runLevelRuler(model.mLevel);
    setText(mTipText, GameText::getText("ShootingLevelResultPage_tip2"));
    // The hint below says the same; one line of it is enough.
    if (mTipText) mTipText->gameObject().SetActive(!mFailTip);

    show(mPanelRecommond, false);
    show(mPanelMergeTip, false);
    const int G = model.getMatchGun();
    const WeaponModel* gun = model.UseWeapon();
    // Without a gun there is nothing to compare, so both hint panels stay hidden and the plain tip
    // title remains.
    if (!gun) return;
    // A gun at or above the matching one gets the merge tip, a lower one the recommendation. With
    // G = 5, gun 5 leads to the merge tip, and gun 3 shows the picture and number of gun 5.
    if (gun->id >= G) {
        show(mPanelRecommond, false);
        show(mPanelMergeTip, true);
        show(mTipTitle, false);
        return;
    }
    if (!mPanelRecommond) return;
    show(mTipTitle, false);
    show(mPanelRecommond, true);
    show(mPanelMergeTip, false);
    setText(textIn(mPanelRecommond, "title"), GameText::getText("result_fail_match_gun"));
    setText(textIn(mPanelRecommond, "Level_Text"), std::to_string(G));
    if (GameObject* w = mPanelRecommond->Find("Weapon"))
        if (auto* img = w->GetComponent<engine::Image>()) img->setSprite(TableManager::GetWeaponPath(G));
    if (auto* rt = rectOf(mLabelTip)) rt->setAnchoredPosition(rt->anchoredPosition().x, mUI_failTipPosY);
}

void NewLevelResultPage::_clearUnlockItem() {
    GameObject* unlock = mPanelUnlock ? mPanelUnlock->Find("unlock") : nullptr;
    if (!unlock) return;
    // The children are copied into a separate list first, so destroying them cannot disturb the
    // container being walked.
    std::vector<GameObject*> old;
    for (const auto& c : unlock->children()) old.push_back(c.get());
    for (GameObject* c : old) GameObject::Destroy(c);
}

void NewLevelResultPage::closePage() {
    // Set before anything else, so pending callbacks and further taps see a closed page.
    mOpen = false;
    if (mSequeceAction) mSequeceAction.Kill();
    UIManager& ui = UIManager::_Instance();
    ui.UnblindUIImmedialy(kName);
    ui.CloseUIWithoutMask(kName);
    SendMsg(msg::UI_removeMask);
    _clearUnlockItem();
}

// The page is closed before the message goes out, so whatever reacts to it finds this page already
// gone. The flag tells the receivers whether the doubled reward was taken.
void NewLevelResultPage::leave(bool doubled) {
    closePage();
    SendMsg(NewLevelMessages::nl_game_level_entry, std::string(), doubled);
}

void NewLevelResultPage::onClickCollect() {
    if (!mOpen) return;
    // A lost level has nothing to collect: the page only leaves.
    if (mIsSuccess) {
        // These pages only display what the opening already paid, so no balance changes here.
        if (mGrantedGems <= 0) RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, mGrantedMoney);
        else RewardHelper::showGetItemPageDouble(mGrantedGems, mGrantedMoney);
    }
    leave(false);
}

void NewLevelResultPage::onClickDouble() {
    if (!mOpen || !mIsSuccess) return;
    const int opening = mOpening;
    // The amounts are captured by value, so the callback repeats the reward of the opening in
    // which the video was started.
    const engine::BigInteger money = mGrantedMoney;
    const int gems = mGrantedGems;
    RewardVideo::watch(
        kDoubleWatchPoint,
        [this, self = weakHandle(), opening, money, gems] {
            // If the player collected or left in the meantime, the page is closed and the second
            // payment is dropped. The handle is tested first because the other checks read members
            // of the page.
            if (self.expired() || !mOpen || opening != mOpening) return;
            PlayerDataModel& player = PlayerDataModel::_Instance();
            {
                // The plain reward is already stored; the video adds the same again.
                auto step = player.transaction();
                player.UpdateMoney(money);
                if (gems > 0) player.UpdateGem(gems, kRewardReason);
            }
            // The display shows the total of both payments. With 100 money and 5 gems granted at
            // opening, the video adds 100 and 5, and the player sees 200 and 10.
            const engine::BigInteger twice = money * engine::BigInteger(2);
            if (gems <= 0) RewardHelper::showGetItemPage(ITEMType::ITEM_GOLD, twice);
            else RewardHelper::showGetItemPageDouble(2 * gems, twice);
            leave(true);
        });
}

// Leaves without showing a reward. If either shooting guide step is the current one, both are
// marked finished, so returning ends that part of the guide.
void NewLevelResultPage::onClickReturn() {
    if (!mOpen) return;
    leave(false);
    GuideMnger& guide = GuideMnger::_Instance();
    if (guide.Step() == GUIDE_STEP::NEW_SHOOT || guide.Step() == GUIDE_STEP::NEW_SHOOT2) {
        guide.finishStep(GUIDE_STEP::NEW_SHOOT2);
        guide.finishStep(GUIDE_STEP::NEW_SHOOT);
    }
}
