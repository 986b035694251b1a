/*
 * Shows one sign-in day as received, today's or still ahead, judged from the player's sign record.
 * Awake localises the labels and keeps the title as a format, and setDayIdx picks the state and
 * writes the day into that format. The two may run in either order, since whichever comes second
 * fills in the title.
 */
#include "main/rewards/Cell_sign.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "player/PlayerDataModel.h"

ZORV_REGISTER_COMPONENT(Cell_sign)

namespace {
void localiseOn(engine::GameObject* o) {
    if (!o) return;
    if (auto* t = o->GetComponent<engine::Text>()) t->setKey(t->text());
}
}  // namespace

void Cell_sign::visitRefs(engine::RefVisitor& v) {
    v.ref("mLabelGot", mLabelGot);
    v.ref("mImgToday", mImgToday);
    v.ref("mImgGray", mImgGray);
    v.ref("mImgDay", mImgDay);
    v.ref("mLabelGemNum", mLabelGemNum);
    v.ref("mUI_labelTitleDay", mUI_labelTitleDay);
}

void Cell_sign::Awake() {
    localiseOn(mLabelGot);
    // Has to come before the format is read below, so that m_titleFormat holds the localised text.
    if (GameText::_Instance().isEn()) localiseOn(mUI_labelTitleDay);
    if (mUI_labelTitleDay)
        if (auto* t = mUI_labelTitleDay->GetComponent<engine::Text>()) m_titleFormat = t->text();
    // A page may hand out days before its cells come up.
    if (m_dayIdx > 0) showDayInTitle();
    if (mUI_labelTitleDay) mUI_labelTitleDay->SetActive(true);
    if (mImgDay) mImgDay->SetActive(false);
}

// The day number goes into the title where its text leaves room for it.
void Cell_sign::showDayInTitle() {
    // "Day {0}" with day 3 becomes "Day 3". Before Awake the format is empty, so the call does
    // nothing.
    auto* t = mUI_labelTitleDay ? mUI_labelTitleDay->GetComponent<engine::Text>() : nullptr;
    if (m_titleFormat.find("{0}") == std::string::npos || !t) return;
    t->setText(GameText::format(m_titleFormat, {std::to_string(m_dayIdx)}));
}

void Cell_sign::setAwardNum(int g) {
    m_gemNum = g;
    if (mLabelGemNum) mLabelGemNum->setText(std::string("x").append(std::to_string(g)));
}

void Cell_sign::setDayIdx(int d) {
    m_dayIdx = d;
    auto show = [](engine::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    // All three marks are cleared first, so a cell can be given another day and a future day keeps
    // none.
    show(mImgGray, false);
    show(mImgToday, false);
    show(mLabelGot, false);
    showDayInTitle();
    // Without queries set, the player's own record answers.
    const int s = PlayerDataModel::_Instance().getSignNumber();
    const bool signedToday = PlayerDataModel::_Instance().isTodaySign();
    // With a sign number of 3 and no sign-in today, days 1 and 2 are received, 3 is today's and 4
    // is ahead; after signing, 3 counts as received too.
    if (d == s && !signedToday) {
        show(mImgToday, true);
    } else if (d < s || (d == s && signedToday)) {
        show(mImgGray, true);
        show(mLabelGot, true);
    }
}
