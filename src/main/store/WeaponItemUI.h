#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "main/store/Cell_weaponData.h"

namespace engine {
class GameObject;
class Text;
class Image;
}  // namespace engine

// One row of the weapon store: level, name, big gun picture, price (money, gems,
// unknown or none), lock and unknown marks, and the free-for-video marker.
class WeaponItemUI : public engine::Component {
    ZORV_COMPONENT(WeaponItemUI)
public:
    WeaponItemUI() = default;
    // A copy finds its own widgets; the bound ones are remapped by the copy.
    WeaponItemUI(const WeaponItemUI& o)
        : Component(o), mImgGem(o.mImgGem), mImgMoney(o.mImgMoney), mPanelPrice(o.mPanelPrice),
          mLabelPrice(o.mLabelPrice), mBtnBuy(o.mBtnBuy), mBtnFree(o.mBtnFree), mBtnFreeEn(o.mBtnFreeEn) {}

    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;
    void Awake() override;

    void SetWeapon(Cell_weaponData* cell);
    // Greys the buy button (the disabled colours) when the row cannot be bought now: an
    // unknown level, or a price above the player's money or gems. The price stays legible.
    void refreshBuyLook();
    bool buyLooksEnabled() const { return buyEnabled_; }
    Cell_weaponData* cell() const { return mCell; }
    void onTouchBuy();
    void onTouchFreeGun();

    engine::GameObject* mImgGem = nullptr;
    engine::GameObject* mImgMoney = nullptr;
    engine::GameObject* mPanelPrice = nullptr;
    engine::Text* mLabelPrice = nullptr;
    engine::GameObject* mBtnBuy = nullptr;
    engine::GameObject* mBtnFree = nullptr;
    engine::GameObject* mBtnFreeEn = nullptr;

private:
    static constexpr float kGunAspect = 229.0f / 150.0f;  // the big gun pictures' shape
    void findWidgets();
    void showGunPicture(const std::string& path);
    engine::GameObject* freeMarker() const;

    Cell_weaponData* mCell = nullptr;
    engine::Text* mLabelLevel = nullptr;
    engine::Text* mLabelName = nullptr;
    engine::GameObject* mImgUnknow = nullptr;
    engine::GameObject* mWeapon = nullptr;
    engine::GameObject* mWatchVideo = nullptr;
    engine::GameObject* mImgLock = nullptr;
    engine::Image* mBuyImage = nullptr;
    engine::GameObject* mBuyShine = nullptr;
    engine::Color mBuyColor{}, mBuyOutline{}, mPriceColor{};
    bool buyEnabled_ = true;
    bool found_ = false;
};
