#pragma once
#include "frame/pages/UIBase.h"

namespace engine {
class Text;
}

// The settings page ("Setting"): sound, vibration, touch and shake switches and the version.
class SettingUI : public UIBase {
    ZORV_COMPONENT(SettingUI)
public:
    void Init() override;
    void visitRefs(engine::RefVisitor& v) override;

    engine::Text* mLabelVersion = nullptr;

private:
    bool inited_ = false;
};
