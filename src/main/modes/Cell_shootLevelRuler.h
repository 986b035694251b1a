#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Image;
}  // namespace engine

// One level of the level ruler on the result pages: its number, a gem panel for
// reward levels still ahead, and decorations for finished, current and future levels.
class Cell_shootLevelRuler : public engine::Component {
    ZORV_COMPONENT(Cell_shootLevelRuler)
public:

    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;

    // Timed level n.
    void setLevel(int n);
    // Shooting level n.
    void setNewLevel(int n);
    void showGetGemAction(engine::GameObject* actionView);
    void changeToNowLevel();
    int level() const { return mLevel; }

    engine::Text* mLabelLevel = nullptr;
    engine::GameObject* mPanelGem = nullptr;
    engine::GameObject* mImageHalo = nullptr;
    engine::GameObject* mDcrtfinished = nullptr;
    engine::GameObject* mDcrtNow = nullptr;
    engine::GameObject* mDcrtNotReach = nullptr;
    engine::Image* mImgGem = nullptr;
    int mLevel = 0;
    float mInitScale = 2.0f;
};
