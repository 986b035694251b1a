#pragma once
#include <functional>

#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// The pause page of the shooting modes, opened without the mask under the mode's own
// object: continue, restart or exit, each answered by a message the mode handles.
class PausePage : public UIBase {
    ZORV_COMPONENT(PausePage)
public:

    void Init() override;
    void refreshOpenPage() override;
    void visitRefs(engine::RefVisitor& v) override;

    void onClickContinue();
    void onClickRestart();
    void onClickExit();

    engine::GameObject* mPanel = nullptr;
    engine::GameObject* mGroup2 = nullptr;
    float mPanelHeight = 0;

private:
    void closeAndSend(const char* message);
    bool inited_ = false;
};
