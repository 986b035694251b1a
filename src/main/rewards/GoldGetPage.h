#pragma once
#include "engine/math/BigInteger.h"
#include "frame/pages/UIBase.h"

namespace engine {
class Text;
}
class PlayerDataModel;

// The gold supply ("GoldGetPage"), opened when a gun is too dear: money worth the best
// money-bought gun, less for each supply already taken today, for a video.
class GoldGetPage : public UIBase {
    ZORV_COMPONENT(GoldGetPage)
public:
    static constexpr const char* kPageName = "GoldGetPage";
    static constexpr const char* kWatchPoint = "金钱不够补给";  // "money supply when short"

    void Init() override;
    void refreshOpenPage() override;
    void visitRefs(engine::RefVisitor& v) override;

    // The offer: the price of the best money-bought gun times today's supply ratio;
    // false (out untouched) when that level has no gun record.
    static bool supplyAmount(const PlayerDataModel& player, engine::BigInteger& out);

    void refresh();
    void onClickOk();
    const engine::BigInteger& amount() const { return mAmount; }

    engine::Text* mLabelAmount = nullptr;
    engine::BigInteger mAmount{0};

private:
    bool inited_ = false;
};
