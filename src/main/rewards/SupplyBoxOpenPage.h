#pragma once
#include "frame/pages/UIBase.h"

namespace engine {
class Text;
}

// The supply box page ("SupplyBoxOpenPage"): a dropped box opens for a video, and the
// main screen then hands out its guns.
class SupplyBoxOpenPage : public UIBase {
    ZORV_COMPONENT(SupplyBoxOpenPage)
public:
    static constexpr const char* kPageName = "SupplyBoxOpenPage";
    static constexpr const char* kWatchPoint = "打开空投";  // "open the air drop"

    void Init() override;
    void visitRefs(engine::RefVisitor& v) override;

    // The number of guns in the box, set by the opener.
    void setGunNumber(int num);
    int gunNumber() const { return mGunNum; }
    void onClickOpen();

    engine::Text* mLabelGunNum = nullptr;
    int mGunNum = 0;

private:
    bool inited_ = false;
};
