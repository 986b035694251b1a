#pragma once
#include <string>
#include <unordered_map>

#include "frame/core/ObjRef.h"
#include "frame/core/Singleton.h"

namespace engine {
class GameObject;
}
class UIBase;

// One dimming mask per pop-up page, made from UI/commonMask on first need.
class MaskManager : public Singleton<MaskManager> {
public:
    static constexpr float kMaskAlpha = 0.9f;

    // Shows the page's mask behind it, fading in from 0.
    void SetMaskV2(const std::string& uiName, UIBase* uiBase);
    // Fades the mask out and then hides it.
    void RemoveMaskV2(const std::string& uiName);
    engine::GameObject* maskOf(const std::string& uiName);

private:
    std::unordered_map<std::string, ObjRef<engine::GameObject>> mMaskCache;
};
