#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

// One property bar of a gun: a value label and a bar filled to a fraction of its full width.
class sub_gunProperty : public engine::Component {
    ZORV_COMPONENT(sub_gunProperty)
public:
    static constexpr float kFillSeconds = 1.5f;

    void visitRefs(engine::RefVisitor& v) override;
    void readFields(const engine::FieldReader& r) override;

    void setPropertyValue(float num);
    void setPropertyValue(int num);
    // Width min(prg, 1) x full width; animated over 1.5 s when withAction.
    void setProgress(float prg, bool withAction);

    engine::Text* mLabelNum = nullptr;
    engine::Image* mProgressThumb = nullptr;
    float mProgressMaxWidth = 294.0f;
};
