#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/time/Scheduler.h"
#include "engine/tween/Sequence.h"
#include "frame/pages/UIBase.h"
#include "main/store/Cell_weaponData.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class GridUI;
class KeyAndValue;
class WeaponModel;

// The gun board: twelve seats and the double seat. Resolves every drag (merge, swap,
// move, sell), keeps the seats stored in the player record, buys and supplies guns,
// and runs the board's hints and the entry effects.
class BagUI : public UIBase {
    ZORV_COMPONENT(BagUI)
public:
    BagUI() = default;
    BagUI(const BagUI& o)
        : UIBase(o), gridDoubleSeat(o.gridDoubleSeat), Dragger(o.Dragger), Recycler(o.Recycler),
          mImageFinger(o.mImageFinger), mBtnBuy(o.mBtnBuy), mBtnSpeedUp(o.mBtnSpeedUp), mMakHelper(o.mMakHelper),
          DraggerHelper(o.DraggerHelper), mPanelMainActionPanel(o.mPanelMainActionPanel) {}

    void Init() override;
    void Start() override;
    void OnDestroy() override;
    void visitRefs(engine::RefVisitor& v) override;

    void GetGridGroup();
    void syncFromPlayerData();
    void DM_BeginTouch(int weaponPosId);
    void DM_touching(glm::vec2 v2);
    void DM_endTouch(glm::vec2 P);
    void doMerge(GridUI* cell1, GridUI* cell2);
    void doReplace(GridUI* cell1, GridUI* cell2);
    void doRecycle(GridUI* cell);
    void doSetDoubleSeatAction(GridUI* cellWeapon, bool isUnlockNew);
    void _doAutoFindMaxGun();
    void refreshPlayerSaveGun();
    void _checkShowRecyleTips();
    int CheckHaveWeaponIdle();
    void clearDragger();
    // True when the gun landed on a seat.
    bool BuyAWeapon(int id, const Cell_weaponData* weaponData, bool freeAd);
    // A store gun taken for a rewarded video: it lands (free) once the video is watched.
    void takeFreeAdWeapon(const Cell_weaponData& offer);
    static constexpr const char* kFreeGunWatchPoint = "免费枪";  // "free gun"
    void doSupplyBoxAction(glm::vec2 srcPos, int weaponId, int toDstPosId);
    void supplyAWeapon(int idleIdx, int id);
    void checkGuideBuyBtn();
    void showMergeGuide();
    void restartEarnMoney();
    void stopGuideFinger();

    std::vector<GridUI*> gridGroup;
    GridUI* gridDoubleSeat = nullptr;
    engine::GameObject* Dragger = nullptr;
    GridUI* DraggerWeapon = nullptr;
    engine::GameObject* Recycler = nullptr;
    bool m_SupplyingGun = false;
    engine::GameObject* mMergePs = nullptr;
    engine::GameObject* mImageFinger = nullptr;
    engine::GameObject* mBtnBuy = nullptr;
    engine::GameObject* mBtnSpeedUp = nullptr;
    engine::GameObject* mMakHelper = nullptr;
    engine::GameObject* DraggerHelper = nullptr;
    engine::GameObject* mPanelMainActionPanel = nullptr;
    engine::GameObject* mActionRootLevel = nullptr;
    engine::GameObject* mActionRootRange = nullptr;
    float mTimeActionLevel = 6.0f;
    float mTimeActionRange = 2.0f;
    int mTimeIndex = -1;
    engine::Sequence mSequenceGuideBuy;
    engine::Sequence mSequenceGuideBuy2;

    // Which hint the finger shows: 0 none, 1 merge, 2 buy (for tests).
    int guideHintKind() const { return hintKind_; }

private:
    static bool inBox(engine::GameObject* obj, glm::vec2 screenPoint);
    void nextAction();
    void chooseGuideHint();
    void highlightCandidates(GridUI* from);
    void clearHighlights();

    engine::TaskHandle hintTask_;
    engine::TaskHandle actionTask_;
    engine::TaskHandle mergeFxTask_;
    int hintKind_ = 0;
};
