#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// Crosshair styles, one per gun family.
enum class GunType : int { handGun = 1, submachineGun = 2, sniperGun = 3, rifleGun = 4, shotGun = 5 };

// One crosshair style: its shot animation, the recoil and the firing colour.
class NewAimUI : public engine::Component {
    ZORV_COMPONENT(NewAimUI)
public:
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;

    engine::GameObject* mActionObject = nullptr;
    engine::GameObject* mActionObject2 = nullptr;
    GunType type = GunType::handGun;

    void doShoot();
    void doRecoil();
    // Red while firing is enabled, its own colours otherwise.
    void setShootEnable(bool enable);
    bool shootEnabled() const { return mShootEnable; }

    static inline const engine::Color kFiringColor = engine::Color::rgb8(0xff, 0x3b, 0x3b);

private:
    void collectImages();
    void pulse(engine::GameObject* part, float scale, float seconds);
    struct Tinted {
        engine::Image* image;
        engine::Color color;
    };
    std::vector<Tinted> mImages;
    bool mShootEnable = false;
};
