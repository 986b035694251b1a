/*
 * Shows one day of a sign-in calendar: its reward number and whether it is signed, open today or
 * still ahead. Two queries shared by the cells supply the sign number and today's state. They are
 * read when setDayIdx runs, so set them first and call it again after a change.
 */
#include "main/Cell_sign.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/GameText.h"

ZORV_REGISTER_COMPONENT(Cell_sign)

namespace {
std::function<int()>& signNumberQuery() {
    static std::function<int()> q;
    return q;
}
std::function<bool()>& todaySignedQuery() {
    static std::function<bool()> q;
    return q;
}
void localiseOn(engine::GameObject* o) {
    if (!o) return;
    // The text already on the label serves as its localisation key.
    if (auto* t = o->GetComponent<engine::Text>()) t->setKey(t->text());
}
}  // namespace

void Cell_sign::setSignQueries(std::function<int()> signNumber, std::function<bool()> todaySigned) {
    signNumberQuery() = std::move(signNumber);
    todaySignedQuery() = std::move(todaySigned);
}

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
    if (GameText::_Instance().isEn()) localiseOn(mUI_labelTitleDay);
    if (mUI_labelTitleDay) mUI_labelTitleDay->SetActive(true);
    if (mImgDay) mImgDay->SetActive(false);
}

void Cell_sign::setAwardNum(int g) {
    m_gemNum = g;
    if (mLabelGemNum) mLabelGemNum->setText("x" + std::to_string(g));
}

void Cell_sign::setDayIdx(int d) {
    m_dayIdx = d;
    auto show = [](engine::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    show(mImgGray, false);
    show(mImgToday, false);
    show(mLabelGot, false);
    // Without queries the sign number is 1 and today counts as unsigned. With sign number 3, days
    // 1 and 2 show the grey image, day 3 is marked as today until it is signed, and day 4 shows no
    // mark.
    const int s = signNumberQuery() ? signNumberQuery()() : 1;
    const bool signedToday = todaySignedQuery() && todaySignedQuery()();
    if (d == s && !signedToday) {
        show(mImgToday, true);
    } else if (d < s || (d == s && signedToday)) {
        show(mImgGray, true);
        show(mLabelGot, true);
    }
}
