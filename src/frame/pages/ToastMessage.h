#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A floating message: pops up, stays a moment in proportion to its length, then
// fades out rising and is destroyed. Toasts do not queue; several may show at once.
class ToastMessage : public engine::Component {
    ZORV_COMPONENT(ToastMessage)
public:
    static constexpr float kWrapWidth = 500.0f;
    static constexpr float kPadX = 28.0f, kPadTop = 18.0f;

    // Over the shooting level when it is on screen, else on the "ToastPopUI" layer.
    static ToastMessage* showToast(const std::string& txt, bool longTime = false);
    // The text of a text key.
    static ToastMessage* showToastKey(const std::string& key, bool longTime = false);
    // Under "LevelCanvas", raised by upOffset.
    static ToastMessage* showLevelToast(const std::string& txt, bool longTime, float upOffset);

    void showToastMsg(const std::string& txt, bool longTime, float upOffset);
    // Seconds between fully shown and starting to fade: 0.025 s per character (0.05 long).
    static float stayTime(const std::string& txt, bool longTime);

    void Awake() override;
    void visitRefs(engine::RefVisitor& v) override;

    engine::Text* txtChat = nullptr;
    engine::GameObject* bg = nullptr;

private:
    void moveClearOfFigures(const engine::GameObject* layer);
    float outAt_ = 0;  // when the toast starts to leave
    static ToastMessage* makeUnder(engine::GameObject* parent);
    void fitToText();
};
