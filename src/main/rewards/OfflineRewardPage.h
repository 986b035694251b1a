#pragma once
#include "engine/math/BigInteger.h"
#include "frame/pages/UIBase.h"

namespace engine {
class Text;
}

// The offline income page ("OfflineRewardPage"): shows what the guns earned while the
// game was away (already paid by the main screen) and pays it once more for a video.
class OfflineRewardPage : public UIBase {
    ZORV_COMPONENT(OfflineRewardPage)
public:
    static constexpr const char* kWatchPoint = "离线双倍收益";  // "double offline income"

    void Init() override;
    void refreshOpenPage() override;
    void visitRefs(engine::RefVisitor& v) override;

    void onClickGet();
    void onClickDouble();

    // The amount this opening shows (0 once collected or doubled).
    const engine::BigInteger& amount() const { return mAmount; }

    engine::Text* mLabelMoney = nullptr;
    engine::Text* mLabelTip = nullptr;

private:
    // Takes over the record's waiting amount, so a second opening shows nothing new.
    void onOpen();
    void payDouble();

    engine::BigInteger mAmount{0};
    bool inited_ = false;
};
