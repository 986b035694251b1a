/*
 * Localises the badge and miss titles when the components wake, using the text already in each
 * label as its key, and passes the badge's two score pictures to the helper that handles the
 * English image.
 */
#include "main/modes/sub_badge.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIHelper.h"

ZORV_REGISTER_COMPONENT(sub_badge)
ZORV_REGISTER_COMPONENT(sub_miss)

void sub_badge::visitRefs(engine::RefVisitor& v) {
    v.ref("mUI_labelTitle", mUI_labelTitle);
    v.ref("mUI_imgScore", mUI_imgScore);
    v.ref("mUI_imgScoreEn", mUI_imgScoreEn);
}

void sub_badge::Awake() {
    // The label's text must still be the key here, so nothing may write a display text into it
    // earlier.
    if (mUI_labelTitle) mUI_labelTitle->setKey(mUI_labelTitle->text());
    UIHelper::UI_EnImageReplace(mUI_imgScore, mUI_imgScoreEn);
}

void sub_miss::visitRefs(engine::RefVisitor& v) { v.ref("mUI_labelTitle", mUI_labelTitle); }

void sub_miss::Awake() {
    if (mUI_labelTitle) mUI_labelTitle->setKey(mUI_labelTitle->text());
}
