#pragma once
#include <vector>

#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
}
class Cell_sign;

// The daily sign-in page ("SignPage"): seven day cells, today's gems paid once a day,
// doubled after a rewarded video, and a second helping offered once the reward pop-up
// closes.
class SignPage : public UIBase {
    ZORV_COMPONENT(SignPage)
public:
    static constexpr const char* kWatchPoint = "签到双倍奖励";  // "double sign-in reward"

    void Init() override;
    void refreshOpenPage() override;
    void visitRefs(engine::RefVisitor& v) override;

    // Pays today's gems (twice them with isDouble) and marks today signed.
    void doSign(bool isDouble);
    void onClickNormal();
    void onClickDouble();
    void onClickClose();

    Cell_sign* todayCell() const { return mTodayCell; }
    const std::vector<Cell_sign*>& cells() const { return mCells; }
    // The gems the again-reward page will offer once the reward pop-up closes; 0 for none.
    int pendingAgainAward() const { return mAgainAward; }

    engine::GameObject* mListGroup = nullptr;
    engine::GameObject* mCellSeven = nullptr;
    engine::GameObject* mLabelGot = nullptr;
    engine::GameObject* mBtnDouble = nullptr;
    engine::GameObject* mBtnNormal = nullptr;

private:
    void collectCells();
    // Gives every cell its day again and picks today's, from the player's record.
    void refreshCells();
    void refreshStatus();
    void onGetItemPageClosed();

    std::vector<Cell_sign*> mCells;
    Cell_sign* mTodayCell = nullptr;
    int mAgainAward = 0;
    bool inited_ = false;
};
