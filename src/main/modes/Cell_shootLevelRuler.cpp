/*
 * Fills one ruler cell and plays its gem animation. A cell is set up either by setLevel, which
 * looks the gem up in the reward table, or by setNewLevel, which puts one on multiples of three
 * and also resets the decorations. changeToNowLevel then turns a cell into the current one, and
 * showGetGemAction blows the gem up and fades it out before revealing another view.
 */
#include "main/modes/Cell_shootLevelRuler.h"

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/host/GameHost.h"

ZORV_REGISTER_COMPONENT(Cell_shootLevelRuler)

namespace {
}  // namespace

void Cell_shootLevelRuler::visitRefs(engine::RefVisitor& v) {
    v.ref("mLabelLevel", mLabelLevel);
    v.ref("mPanelGem", mPanelGem);
    v.ref("mImageHalo", mImageHalo);
    v.ref("mDcrtfinished", mDcrtfinished);
    v.ref("mDcrtNow", mDcrtNow);
    v.ref("mDcrtNotReach", mDcrtNotReach);
    v.ref("mImgGem", mImgGem);
}

void Cell_shootLevelRuler::Awake() {
    // Taken before any animation scales the gem; setNewLevel returns to this value.
    if (mImgGem) mInitScale = mImgGem->gameObject().transform().localScale().x;
}

void Cell_shootLevelRuler::setLevel(int n) {
    mLevel = n;
    if (mLabelLevel) mLabelLevel->setText(std::to_string(n));
    const auto& rewards = GameConfigMnger::shootLevelGemReward;
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. The range tests must
    // stay in front of the lookup, as they keep the index valid.
    const bool gem = n >= 1 && n <= static_cast<int>(rewards.size()) && rewards[static_cast<size_t>(n - 1)] > 0 &&
                     n >= GameHost::get().timedLevel();
    if (mPanelGem) mPanelGem->SetActive(gem);
}

void Cell_shootLevelRuler::setNewLevel(int n) {
    mLevel = n;
    if (mLabelLevel) mLabelLevel->setText(std::to_string(n));
    const int now = GameHost::get().shootLevel();
    // With the player at level 4, cell 6 has a gem, while cell 3 is already behind and cell 5 is
    // no multiple of three.
    const bool gem = n % 3 == 0 && n >= now;
    if (mPanelGem) mPanelGem->SetActive(gem);
    if (gem && mImgGem) {
        // Undoes showGetGemAction, which leaves the gem transparent and at scale 4.2.
        engine::DOFade(*mImgGem, 1.0f, 0.2f);
        mImgGem->gameObject().transform().setLocalScale(mInitScale);
    }
    if (mDcrtNow) mDcrtNow->SetActive(false);
    if (mDcrtNotReach) mDcrtNotReach->SetActive(n >= now);
}

void Cell_shootLevelRuler::showGetGemAction(engine::GameObject* actionView) {
    if (!mImgGem) return;
    engine::Transform& t = mImgGem->gameObject().transform();
    engine::DOFade(*mImgGem, 0.0f, 0.5f).SetEase(engine::Ease::InSine);
    // The view may be destroyed during the half second, hence the weak handle. With a null view
    // the gem still animates.
    engine::DOScale(t, 4.2f, 0.5f).SetEase(engine::Ease::OutSine).OnComplete([actionView, alive = actionView ? actionView->weakHandle() : std::weak_ptr<void>()] {
        if (!actionView || alive.expired()) return;
        auto* group = actionView->GetComponent<engine::CanvasGroup>();
        if (!group) group = actionView->AddComponent<engine::CanvasGroup>();
        group->setAlpha(0);
        engine::DOFade(*group, 1.0f, 0.1f);
    });
}

void Cell_shootLevelRuler::changeToNowLevel() {
    if (mDcrtNotReach) mDcrtNotReach->SetActive(false);
    if (mDcrtNow) mDcrtNow->SetActive(true);
}
