#pragma once
#include <cstdint>

#include "engine/math/BigInteger.h"
#include "frame/pages/ITEMType.h"
#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The pop-up shown after every grant: one line with the gem or coin amount, or two
// lines with gems and money. Closing it (either button) ends the reward steps of the
// tutorial and tells the pages behind it.
class GetItemPage : public UIBase {
    ZORV_COMPONENT(GetItemPage)
public:
    void Init() override;
    void visitRefs(engine::RefVisitor& v) override;

    void reUse(bool doubleMode, ITEMType type, int32_t gemNum, const engine::BigInteger& money);
    void onClickClose();

    bool doubleMode() const { return doubleMode_; }
    ITEMType type() const { return type_; }

    engine::GameObject* mDoubleGroup = nullptr;
    engine::Text* mLabelDoubleGem = nullptr;
    engine::Text* mLabelDoubleMoney = nullptr;
    engine::GameObject* mSingleGroup = nullptr;
    engine::GameObject* mImgGem = nullptr;
    engine::GameObject* mImgMoney = nullptr;
    engine::Text* mLabelNum = nullptr;
    engine::GameObject* mBtnAgain = nullptr;

private:
    bool inited_ = false;
    bool doubleMode_ = false;
    ITEMType type_ = ITEMType::ITEM_GEM;
};
