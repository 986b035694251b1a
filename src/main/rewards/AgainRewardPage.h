#pragma once
#include <cstdint>
#include <string>

#include "frame/pages/UIBase.h"

namespace engine {
class Text;
}

// Offers the same gems once more for a video ("claim again"), after the sign-in or a
// new gun.
class AgainRewardPage : public UIBase {
    ZORV_COMPONENT(AgainRewardPage)
public:
    static constexpr const char* kGemReason = "再领一次";  // "claim once more"

    void Init() override;
    void visitRefs(engine::RefVisitor& v) override;

    // The gems on offer and the video's watch point.
    void setAward(int32_t gemNum, const std::string& param);
    void onClickOk();
    void onClickClose();

    int32_t award() const { return mAwardNum; }
    const std::string& watchPoint() const { return mParam; }

    engine::Text* mLabelAward = nullptr;

private:
    bool inited_ = false;
    int32_t mAwardNum = 0;
    std::string mParam = "unknow";
};
