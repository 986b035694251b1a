#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

class WeaponModel;
namespace engine {
class GameObject;
}

// The drifting, kicking sight shared by the range and its practice twin: a slow
// random drift round the rest point that alternates sides, and the gun's recoil,
// which a pull on the combo slider counters.
class RangeSight : public engine::Component {
public:
    // Picture of the sight for a gun kind ("Aim_gun", ...); empty for none.
    static const char* sightPicture(const WeaponModel* gun);
    // A random point in the unit disc.
    static glm::vec2 insideUnitCircle();

    void startDrift();
    void stopAll();
    // The gun's recoil on the sight.
    void kick();
    // Takes the gun on the double seat and puts its sight picture up.
    void refreshWeapon();

    engine::GameObject* target = nullptr;
    glm::vec2 lastPos{0, 0};
    glm::vec2 aimOriginPos{0, 0};
    WeaponModel* mUseWeapon = nullptr;
    float minY = 0, maxY = 0, ratio = 1;
    float moveY = 0, moveX = 0, nowX = 0;
    float pressPower = 0;
    float startX = 0;

protected:
    // Rest point, travel and ring width from the target's size.
    void build();
    // A shot at the sight: the jittered world hit point when the sight is over obj.
    bool rayCast(const engine::GameObject* obj, glm::vec2& hitWorld) const;

private:
    void driftOnce();
};
