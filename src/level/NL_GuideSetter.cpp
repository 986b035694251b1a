/*
 * Puts the block on the same object into guide mode once; until a NewBlockCpt is found, each
 * enabling tries again.
 */
#include "level/NL_GuideSetter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "level/NewBlockCpt.h"

ZORV_REGISTER_COMPONENT(NL_GuideSetter)

void NL_GuideSetter::OnEnable() {
    if (mApplied) return;
    if (auto* block = gameObject().GetComponent<NewBlockCpt>()) {
        block->setGuideMode();
        mApplied = true;
    }
}
