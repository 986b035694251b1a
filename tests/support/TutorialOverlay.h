#pragma once
#include "engine/core/GameObject.h"

namespace testsupport {

// Tests of other features play without the tutorial: its steps start only once its
// overlay says it is ready, so a main scene without the overlay never starts them
// and nothing on the screen is dimmed or blocked.
inline void removeTutorialOverlay() {
    if (engine::GameObject* o = engine::GameObject::FindGlobal("GuideMaskUI")) engine::GameObject::Destroy(o);
}

}  // namespace testsupport
