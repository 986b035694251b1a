#pragma once
#include <functional>

#include "engine/core/Component.h"

// A hit-point store. The round population sets maxHealth to the target's hit points;
// currentHealth starts full when the object first starts.
class Health : public engine::Component {
    ZORV_COMPONENT(Health)
public:
    void readFields(const engine::FieldReader& r) override;

    float maxHealth = 100;
    float criticalHealthRatio = 0.3f;
    float currentHealth = 100;
    bool invincible = false;

    std::function<void(float amount, engine::GameObject* source)> onDamaged;
    std::function<void(float amount)> onHealed;
    std::function<void()> onDie;

    void Start() override;

    // Lowers the current points, never below 0; no callbacks.
    void del(float amount);
    void TakeDamage(float amount, engine::GameObject* source);
    void Heal(float amount);
    void Kill();
    float getRatio() const;
    bool isCritical() const { return getRatio() <= criticalHealthRatio; }
    bool canPickup() const { return currentHealth < maxHealth; }
    bool isDead() const { return dead_; }

    // The tick width of the hit-point bar for a maximum; 0 switches the ticks off.
    static float tickWidthFor(float maxHealth);
    // Writes the tick values on the bar material of the child "bloodTile".
    void applyTickMaterial();

private:
    void checkDeath();
    bool dead_ = false;
};
