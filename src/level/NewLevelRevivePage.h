#pragma once
#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The second chance of a shooting level, paid for with a video: after the countdown ran
// out it adds time, after a must-not-hit obstacle it lets play go on. It has no clock of
// its own and waits for the player.
class NewLevelRevivePage : public UIBase {
    ZORV_COMPONENT(NewLevelRevivePage)
public:
    static constexpr const char* kName = "NewLevelRevivePage";
    static constexpr const char* kWatchPoint = "闯关复活";  // "level revive"

    void Init() override;
    void refreshOpenPage() override;

    void onClickGiveUp();
    void onClickRevive();
    bool isOpen() const { return mOpen; }

private:
    void fillOffer();
    void closePage();
    void revive();

    engine::Text* mTipLabel = nullptr;
    engine::GameObject* mTitlePic = nullptr;
    engine::GameObject* mAddTimePic = nullptr;
    bool mInited = false;
    bool mOpen = false;
    int mOpening = 0;
};
