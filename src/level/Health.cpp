/*
 * Keeps hit points between 0 and maxHealth and reports changes through callbacks. TakeDamage and
 * Kill both end in checkDeath, which fires onDie at most once, while del stays silent. Start also
 * sets the bar's ticks from maxHealth, so a later change of the maximum needs another
 * applyTickMaterial call.
 */
#include "level/Health.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/MeshRenderer.h"

ZORV_REGISTER_COMPONENT(Health)

void Health::readFields(const engine::FieldReader& r) {
    r.get("maxHealth", maxHealth);
    r.get("criticalHealthRatio", criticalHealthRatio);
    r.get("invincible", invincible);
    currentHealth = maxHealth;
}

void Health::Start() {
    currentHealth = maxHealth;
    applyTickMaterial();
}

float Health::tickWidthFor(float max) {
    // Tested from the highest limit down, so the first match wins: 250 fails 1001 and 501, passes
    // 201 and gives 0.486.
    if (max >= 1001) return 0.324f;
    if (max >= 501) return 0.389f;
    if (max >= 201) return 0.486f;
    if (max >= 101) return 0.648f;
    if (max >= 41) return 1.0f;
    return 0;
}

void Health::applyTickMaterial() {
    engine::GameObject* tile = gameObject().Find("bloodTile");
    if (!tile) return;
    auto* mesh = tile->GetComponent<engine::MeshRenderer>();
    if (!mesh) return;
    const float w = tickWidthFor(maxHealth);
    mesh->SetFloat("_enable", w > 0 ? 1.0f : 0.0f);
    if (w > 0) mesh->SetFloat("_tickWidth", w);
}

void Health::del(float amount) { currentHealth = std::max(0.0f, currentHealth - amount); }

void Health::TakeDamage(float amount, engine::GameObject* source) {
    if (invincible) return;
    const float before = currentHealth;
    currentHealth = std::clamp(currentHealth - amount, 0.0f, maxHealth);
    // Reports the points really lost: a hit of 50 on 30 points reports 30.
    if (onDamaged) onDamaged(before - currentHealth, source);
    checkDeath();
}

void Health::Heal(float amount) {
    const float before = currentHealth;
    currentHealth = std::clamp(currentHealth + amount, 0.0f, maxHealth);
    if (onHealed) onHealed(currentHealth - before);
}

void Health::Kill() {
    currentHealth = 0;
    if (onDamaged) onDamaged(maxHealth, nullptr);
    checkDeath();
}

float Health::getRatio() const { return maxHealth > 0 ? currentHealth / maxHealth : 0.0f; }

void Health::checkDeath() {
    if (dead_ || currentHealth > 0 || !onDie) return;
    // Set before the call, so damage dealt from inside onDie can't fire it again.
    dead_ = true;
    onDie();
}
