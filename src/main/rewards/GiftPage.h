#pragma once
#include <cstdint>

#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class PlayerDataModel;

// The daily gift ("Gift"): gems for a video a few times a day; once they are used up,
// the claim button counts down to the next day and the page refreshes itself then.
class GiftPage : public UIBase {
    ZORV_COMPONENT(GiftPage)
public:
    static constexpr const char* kPageName = "Gift";
    static constexpr const char* kWatchPoint = "每日礼包";  // "daily gift"

    void Init() override;
    void refreshOpenPage() override;
    void OnDestroy() override;
    void visitRefs(engine::RefVisitor& v) override;

    // Gems per video: a share of the cheapest gem-bought gun, at least the minimum award.
    static int dailyAward(const PlayerDataModel& player);
    // Seconds from nowS to the next midnight (UTC day boundary).
    static int32_t secondsToNextDay(int32_t nowS);

    void refresh();
    void onClickGet();
    void close();
    bool countingDown() const { return counting_; }
    int award() const { return award_; }

    engine::GameObject* mPanelReward = nullptr;
    engine::GameObject* mPanelCountdown = nullptr;
    engine::GameObject* mBtnGet = nullptr;
    engine::Text* mLabelAward = nullptr;
    engine::Text* mLabelLeft = nullptr;
    engine::Text* mLabelBtnGet = nullptr;

private:
    void onDailyNumberChange(const KeyAndValue* kv);
    void setClaimEnabled(bool on);
    void startCountdown();
    void stopCountdown();
    void onCountdownDone();

    bool inited_ = false;
    bool counting_ = false;
    bool refreshing_ = false;
    int64_t countdownEnd_ = 0;  // clock second at which the day's allowance returns
    int award_ = 0;
};
