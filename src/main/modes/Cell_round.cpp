/*
 * Switches the round's mark and icons on and off and runs the icon pulse. The gem and unlock icons
 * share showIcon, one sequence and one resting scale, so starting a pulse on either ends the one
 * before.
 */
#include "main/modes/Cell_round.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/TweenShortcuts.h"

ZORV_REGISTER_COMPONENT(Cell_round)

void Cell_round::visitRefs(engine::RefVisitor& v) {
    v.ref("mMark", mMark);
    v.ref("mGem", mGem);
    v.ref("mUnlock", mUnlock);
}

void Cell_round::Awake() {
    // Read from the gem but used as the resting scale of both icons; without a gem it stays 1.0.
    if (mGem) mInitScale = mGem->transform().localScale().x;
}

void Cell_round::OnDestroy() { mSequence.Kill(); }

void Cell_round::setChoosen(bool value) {
    if (mMark) mMark->SetActive(value);
}

void Cell_round::setGemShow(bool show, bool withAction) { showIcon(mGem, show, withAction); }
void Cell_round::setUnlock(bool show, bool withAction) { showIcon(mUnlock, show, withAction); }

void Cell_round::showIcon(engine::GameObject* icon, bool show, bool withAction) {
    if (!icon) return;
    icon->SetActive(show);
    if (!show || !withAction) return;
    mSequence.Kill();
    engine::Transform& t = icon->transform();
    // From a rest of 1.0 the icon swings to 1.2 twice; with the pause one loop lasts 2.2 s.
    const float rest = mInitScale, big = mInitScale + 0.2f;
    mSequence = engine::Sequence::Create();
    mSequence.Append(engine::DOScale(t, big, 0.3f))
        .Append(engine::DOScale(t, rest, 0.3f))
        .Append(engine::DOScale(t, big, 0.3f))
        .Append(engine::DOScale(t, rest, 0.3f))
        .AppendInterval(1.0f)
        .SetLoops(-1)
        .SetOwner(lifetime());
}
