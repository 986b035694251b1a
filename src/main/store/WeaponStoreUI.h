#pragma once
#include <vector>

#include "frame/pages/UIBase.h"
#include "main/store/Cell_weaponData.h"

class UScrollRect_weapon;
namespace engine {
class Text;
}

// The weapon store ("WeaponStore"): all 70 gun levels in a reused-row list, buyable
// with money or gems within the buy band, locked above the highest unlocked level,
// with one row that may be taken for a video. The board does the buying.
class WeaponStoreUI : public UIBase {
    ZORV_COMPONENT(WeaponStoreUI)
public:
    static constexpr const char* kPageName = "WeaponStore";
    static constexpr float kScrollDelay = 0.6f;
    static constexpr float kScrollSeconds = 0.5f;

    void visitRefs(engine::RefVisitor& v) override;
    void Init() override;
    void refreshOpenPage() override;
    void OnEnable() override;

    static Cell_Weapon_TYPE showTypeFor(int level, int maxUnlock);
    void generateWeapons();
    void setFreeAdSet(int freeGunId);
    void setFreeAdAndScrollTo();
    // Content to line k after 0.6 s, over 0.5 s.
    void scrollToLine(int k);
    // Content at once so that line k is just below the view.
    void jumpToLine(int k);

    const std::vector<Cell_weaponData>& list() const { return mList; }
    UScrollRect_weapon* scrollList() const { return mScroll; }
    int pendingFreeAd() const { return m_adsFreeIdx; }

    std::vector<Cell_weaponData> mList;
    int m_adsFreeIdx = -1;
    bool m_actived = false;

private:
    void onFreeGunTaken(const KeyAndValue* kv);
    void onWalletChanged(const KeyAndValue* kv);
    void refreshCells();
    int firstGemLevel() const;

    UScrollRect_weapon* mScroll = nullptr;
    engine::Text* mTitle = nullptr;
};
