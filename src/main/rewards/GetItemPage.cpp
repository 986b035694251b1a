/*
 * Shows what was just granted and, on closing, moves the tutorial along and announces the closing.
 * Init prepares the page once, and reUse fills it for each grant, either both amounts in the
 * double group or one amount with its icon in the single group. Both buttons end in onClickClose.
 */
#include "main/rewards/GetItemPage.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(GetItemPage)

namespace {
constexpr float kEnglishButtonWidening = 1.2f;
// A string that does not parse as a colour gives white.
engine::Color colour(const char* hex) { return engine::Color::fromHex(hex).value_or(engine::Color::white()); }
}  // namespace

void GetItemPage::visitRefs(engine::RefVisitor& v) {
    v.ref("mDoubleGroup", mDoubleGroup);
    v.ref("mLabelDoubleGem", mLabelDoubleGem);
    v.ref("mLabelDoubleMoney", mLabelDoubleMoney);
    v.ref("mSingleGroup", mSingleGroup);
    v.ref("mImgGem", mImgGem);
    v.ref("mImgMoney", mImgMoney);
    v.ref("mLabelNum", mLabelNum);
    v.ref("mBtnAgain", mBtnAgain);
}

void GetItemPage::Init() {
    // The widening multiplies the current width, so a second run would compound it: 200 becomes
    // 240, then 288.
    if (inited_) return;
    inited_ = true;
    // The English label is longer; widened once, the page is reused from the cache.
    if (engine::RectTransform* r = mBtnAgain ? mBtnAgain->rectTransform() : nullptr) {
        glm::vec2 size = r->sizeDelta();
        size.x *= kEnglishButtonWidening;
        r->setSizeDelta(size);
    }
    AddClick("Close", [this](engine::GameObject*) { onClickClose(); });
    AddClick("btnOk", [this](engine::GameObject*) { onClickClose(); });
}

// The unused amount is ignored: a gem grant does not read money, nor a money grant gemNum.
void GetItemPage::reUse(bool doubleMode, ITEMType type, int32_t gemNum, const engine::BigInteger& money) {
    doubleMode_ = doubleMode;
    type_ = type;
    if (mDoubleGroup) mDoubleGroup->SetActive(doubleMode);
    if (mSingleGroup) mSingleGroup->SetActive(!doubleMode);
    // Double mode stops here, leaving the hidden single group with its earlier contents.
    if (doubleMode) {
        if (mLabelDoubleGem) mLabelDoubleGem->setText(std::to_string(gemNum));
        if (mLabelDoubleMoney) mLabelDoubleMoney->setText(ZorvUtils::getPriceString(money));
        return;
    }
    // Any type other than ITEM_GEM is shown as money.
    const bool gem = type == ITEMType::ITEM_GEM;
    if (mImgGem) mImgGem->SetActive(gem);
    if (mImgMoney) mImgMoney->SetActive(!gem);
    if (mLabelNum) {
        mLabelNum->setText(gem ? std::to_string(gemNum) : ZorvUtils::getPriceString(money));
        // Gems read in gem blue, money in coin gold.
        mLabelNum->setColor(colour(gem ? "#4fd1ff" : "#ffd23f"));
        mLabelNum->setOutline(3, colour(gem ? "#0b5577" : "#7a5200"));
    }
}

void GetItemPage::onClickClose() {
    UIManager::_Instance().CloseUI("GetItemPage");
    GuideMnger& guide = GuideMnger::_Instance();
    // The page does not know which step led to it, so it finishes all four, and does so before the
    // message goes out.
    for (GUIDE_STEP s : {GUIDE_STEP::NEW_SHOOT_REWARD, GUIDE_STEP::NEW_SHOOT2_REWARD, GUIDE_STEP::NEW_SHOOT,
                         GUIDE_STEP::NEW_SHOOT2})
        guide.finishStep(s);
    SendMsg(msg::UI_getItemPageClosed);
}
