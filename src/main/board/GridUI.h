#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class WeaponModel;

// One seat of the gun board: holds at most one gun, earns on a fixed cycle with a
// rising income pop-up, and turns drags on the gun into the board's messages. The
// double seat (posId 12) earns twice, shows the big picture and fires.
class GridUI : public engine::Component {
    ZORV_COMPONENT(GridUI)
public:
    static constexpr float EARN_INTERVAL = 3.0f;
    static constexpr float INCOME_Y = 36.1f;
    static constexpr float INCOME_TOP_Y = 94.0f;
    static constexpr int kDoubleSeatId = 12;
    static constexpr float kBoardPictureScale = 1.3f;

    GridUI() = default;
    // Only the resource settings are copied; a copy finds its own children.
    GridUI(const GridUI& o) : Component(o), posId(o.posId), isShow(o.isShow) {}

    int getWeaponId() const;
    engine::GameObject* getWeaponView() const { return weapon; }
    bool isDoubleSeat() const { return posId == kDoubleSeatId; }
    void SetWeapon(WeaponModel* _weaponModel, bool withShowActon);
    void RemoveWeapon();
    void startEarnMoney(float delayTimeS);
    void doFireAction();
    void stopFireAction();
    void revertGunImage();

    void Awake() override;
    void OnDestroy() override;
    void readFields(const engine::FieldReader& r) override;

    int posId = 0;
    bool isShow = false;
    bool isHaveWeapon = false;
    WeaponModel* weaponModel = nullptr;
    engine::GameObject* weapon = nullptr;
    engine::GameObject* mGunImage = nullptr;
    engine::GameObject* level = nullptr;
    engine::Text* level_Text = nullptr;
    engine::Text* incomeText = nullptr;
    engine::GameObject* cover = nullptr;
    engine::GameObject* mImageFire = nullptr;
    engine::Image* mImageFireAlpha = nullptr;
    engine::GameObject* mBulletArea = nullptr;
    float mFireActionCostTime = 0;
    engine::Sequence mSequence;

    // Earnings so far of this seat (for tests and diagnostics).
    int earnCount() const { return earnCount_; }

private:
    void earnOnce();
    void earnRound();
    void resetIncomePopup();
    // Local height the income pop-up rises to.
    float incomeRiseTop() const;
    void resetHolderTransform();
    void fireShot();
    void flyCasing();
    void stopEarning();

    engine::TaskHandle earnTask_;
    engine::TaskHandle fireTask_;
    float fireInterval_ = 0.35f;
    int earnCount_ = 0;
    bool initialised_ = false;
};
