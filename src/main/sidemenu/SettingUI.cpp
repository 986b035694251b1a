/*
 * Fills in the version label and wires the close button the first time Init runs; the inited_ flag
 * makes later calls return at once, so the click handler is added only once per object.
 */
#include "main/sidemenu/SettingUI.h"

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/pages/UIManager.h"

ZORV_REGISTER_COMPONENT(SettingUI)

void SettingUI::visitRefs(engine::RefVisitor& v) { v.ref("mLabelVersion", mLabelVersion); }

void SettingUI::Init() {
    if (inited_) return;
    inited_ = true;
    if (mLabelVersion) {
        mLabelVersion->setText(GameText::formatKey("Setting_version", {std::to_string(GameConfigMnger::xVoder)}));
    }
    AddClick("Close", [](engine::GameObject*) { UIManager::_Instance().CloseUI("Setting"); });
}
