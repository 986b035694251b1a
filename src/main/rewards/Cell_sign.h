#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// One day of the sign-in page: its gem reward, and whether it is received, today's or ahead.
class Cell_sign : public engine::Component {
    ZORV_COMPONENT(Cell_sign)
public:

    void visitRefs(engine::RefVisitor& v) override;
    void Awake() override;

    int awardNum() const { return m_gemNum; }
    void setAwardNum(int g);
    int dayIdx() const { return m_dayIdx; }
    void setDayIdx(int d);

    engine::GameObject* mLabelGot = nullptr;
    engine::GameObject* mImgToday = nullptr;
    engine::GameObject* mImgGray = nullptr;
    engine::GameObject* mImgDay = nullptr;
    engine::Text* mLabelGemNum = nullptr;
    engine::GameObject* mUI_labelTitleDay = nullptr;
    int m_dayIdx = 0;
    int m_gemNum = 0;

private:
    void showDayInTitle();
    std::string m_titleFormat;  // the day title with "{0}" for the day number
};
