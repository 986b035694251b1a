/*
 * Turns the player's highest unlocked level into one cell per gun and keeps the list widget
 * showing them. Init fills mList before handing its address to the list, so later changes are made
 * in that same vector and shown by forceRefreshNowList. refreshOpenPage recomputes the cells and
 * glides to the first gem gun. A free-gun level waits in m_adsFreeIdx until the page has been
 * enabled once, then is written into the cells and cleared.
 */
#include "main/store/WeaponStoreUI.h"

#include <algorithm>

#include "config/GameConfigMnger.h"
#include "config/TableManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "main/store/UScrollRect_weapon.h"
#include "main/store/WeaponItemUI.h"
#include "player/PlayerDataModel.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(WeaponStoreUI)

void WeaponStoreUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mScroll", mScroll);
    v.ref("mTitle", mTitle);
}

// A gold size of -1 means whatever the other two bands leave of the unlocked levels: with
// maxUnlock 20, G 2 and N 3, M is 15, so 1 to 15 are gold, 16 and 17 gem, 18 to 20 unknown, and 21
// up locked. The lock test comes first so that a fixed band reaching past maxUnlock cannot open a
// locked level.
Cell_Weapon_TYPE WeaponStoreUI::showTypeFor(int level, int maxUnlock) {
    const auto band = GameConfigMnger::getUnlockConfig(maxUnlock);
    const int G = band[2], N = band[3];
    const int M = band[1] == -1 ? maxUnlock - N - G : band[1];
    if (level > maxUnlock) return Cell_Weapon_TYPE::LOCK;
    if (level <= M) return Cell_Weapon_TYPE::GOLD;
    if (level <= M + G) return Cell_Weapon_TYPE::GEM;
    return Cell_Weapon_TYPE::UNKNOW;
}

void WeaponStoreUI::Init() {
    mUIType = UIType::Pop;
    if (mTitle) UIHelper::LabelTextReplace(mTitle);
    // The close control is a button; its press animation and sound come with it.
    engine::GameObject* close = findChild("Close");
    if (auto* b = close ? close->GetComponent<engine::Button>() : nullptr)
        b->addListener([] { UIManager::_Instance().CloseUI(kPageName); });
    else
        AddClick("Close", [](engine::GameObject*) { UIManager::_Instance().CloseUI(kPageName); });
    AddListener(msg::UI_Store_getFreeAdWeapon, MsgHandler(this, &WeaponStoreUI::onFreeGunTaken));
    // Income keeps arriving while the store is open: prices come into reach.
    AddListener(msg::DollarChange, MsgHandler(this, &WeaponStoreUI::onWalletChanged));
    AddListener(msg::DiamondChange, MsgHandler(this, &WeaponStoreUI::onWalletChanged));
    generateWeapons();
    if (mScroll) mScroll->SetData(&mList);
}

void WeaponStoreUI::OnEnable() {
    if (m_actived) return;
    m_actived = true;
    // A free gun offered before the first opening is applied now.
    if (m_adsFreeIdx != -1) setFreeAdAndScrollTo();
}

void WeaponStoreUI::refreshCells() {
    const int m = PlayerDataModel::_Instance().getMaxUnlock();
    // After the first fill the size stays the same, so the hasFreeAd marks survive a refresh.
    mList.resize(GameConfigMnger::maxFood);
    for (int L = 1; L <= GameConfigMnger::maxFood; ++L) {
        Cell_weaponData& c = mList[static_cast<size_t>(L - 1)];
        c.weaponModel = TableManager::GetWeaponV2(L);
        c.showType = showTypeFor(L, m);
    }
}

int WeaponStoreUI::firstGemLevel() const {
    for (size_t i = 0; i < mList.size(); ++i)
        if (mList[i].showType == Cell_Weapon_TYPE::GEM) return static_cast<int>(i) + 1;
    return -1;
}

void WeaponStoreUI::generateWeapons() {
    mList.clear();
    refreshCells();
    const int g = firstGemLevel();
    // g is a level counted from 1 and lines count from 0, so line g - 2 is the gun just before the
    // first gem one. Below level 5 no scroll is made.
    if (g != -1 && g - 2 > 2) scrollToLine(g - 2);
}

void WeaponStoreUI::refreshOpenPage() {
    if (!mScroll) return;
    mScroll->setScrollOffset(0);
    refreshCells();
    mScroll->forceRefreshNowList();
    const int g = firstGemLevel();
    if (g != -1 && g - 2 > 2) {
        // The jump leaves the line at the lower edge, so the delayed glide has at most one view
        // height to cover.
        jumpToLine(g - 2);
        scrollToLine(g - 2);
    }
    setFreeAdAndScrollTo();
}

void WeaponStoreUI::setFreeAdSet(int freeGunId) {
    m_adsFreeIdx = freeGunId;
    if (m_actived) setFreeAdAndScrollTo();
}

void WeaponStoreUI::setFreeAdAndScrollTo() {
    if (m_adsFreeIdx == -1) return;
    const int f = m_adsFreeIdx;
    // Cleared as it is taken, so a later opening does not apply the same offer again.
    m_adsFreeIdx = -1;
    const int m = PlayerDataModel::_Instance().getMaxUnlock();
    // Writing both true and false removes an older mark as well; the highest unlocked level itself
    // is left out.
    for (int L = 1; L < m && L <= static_cast<int>(mList.size()); ++L) mList[static_cast<size_t>(L - 1)].hasFreeAd = L == f;
    if (mScroll) mScroll->forceRefreshNowList();
    if (f - 1 >= 3) {
        jumpToLine(f - 1);
        scrollToLine(f - 1);
    }
}

void WeaponStoreUI::onFreeGunTaken(const KeyAndValue*) {
    // No gun has level 0, so this clears the marks without scrolling; before the first enable it
    // waits as the pending value.
    m_adsFreeIdx = 0;
    if (m_actived) setFreeAdAndScrollTo();
    if (mScroll) mScroll->forceRefreshNowList();
}

void WeaponStoreUI::onWalletChanged(const KeyAndValue*) {
    if (!mScroll || !gameObject().activeInHierarchy()) return;
    for (WeaponItemUI* row : mScroll->visibleRows()) row->refreshBuyLook();
}

void WeaponStoreUI::jumpToLine(int k) {
    if (!mScroll) return;
    mScroll->setScrollOffset(std::max(0.0f, static_cast<float>(k) * mScroll->lineHeight() - mScroll->viewHeight()));
}

void WeaponStoreUI::scrollToLine(int k) {
    if (!mScroll) return;
    UScrollRect_weapon* list = mScroll;
    const float to = static_cast<float>(k) * list->lineHeight();
    engine::Scheduler::main().delay(
        kScrollDelay,
        [list, to] {
            // Leftover scroll inertia would pull against the tween.
            if (engine::ScrollRect* s = list->scroll()) s->StopMovement();
            engine::To<float>([list] { return list->scrollOffset(); },
                              [list](float y) {
                                  if (engine::ScrollRect* s = list->scroll()) s->setScrollOffset(y);
                              },
                              to, kScrollSeconds)
                .SetEase(engine::Ease::OutSine)
                .SetTarget(list)
                .SetOwner(list->lifetime());
        },
        this);
}
