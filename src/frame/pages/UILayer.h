#pragma once
#include "frame/core/ObjRef.h"
#include "frame/core/Singleton.h"

namespace engine {
class GameObject;
}
class UIBase;

// Places an opened page under its layer root and pops it in.
class UILayer : public Singleton<UILayer> {
public:
    void SetLayer(UIBase* ui);

    // The layer roots, looked up by name while unset (or gone).
    engine::GameObject* FixedUI();
    engine::GameObject* NormalUI();
    engine::GameObject* PopUI();
    engine::GameObject* PopTopUI();

    // Scale 0.1 -> 1 in 0.5 s, out-back.
    static void popIn(engine::GameObject* obj);
    // Under parent with local position 0, rotation 0, scale 1.
    static void placeUnder(engine::GameObject* obj, engine::GameObject* parent);

private:
    static engine::GameObject* root(ObjRef<engine::GameObject>& slot, const char* name);

    ObjRef<engine::GameObject> mFixedUI, mNormalUI, mPopUI, mPopTopUI;
};
