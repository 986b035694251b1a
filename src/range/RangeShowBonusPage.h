#pragma once
#include <glm/vec2.hpp>

#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
}

// After a round that reached the gem target: congratulates, shows the score against
// the target and starts the bonus gem.
class RangeShowBonusPage : public UIBase {
    ZORV_COMPONENT(RangeShowBonusPage)
public:
    static constexpr const char* kName = "RangeShowBonusPage";

    void Init() override;
    void refreshOpenPage() override;
    void onClickStart();

    engine::GameObject* mImgNewRecord = nullptr;
    glm::vec2 mNewRecordPos{0, 0};
    engine::GameObject* mLabelScore = nullptr;
    engine::GameObject* mLabelTarget = nullptr;

private:
    bool inited_ = false;
};
