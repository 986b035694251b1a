#pragma once
#include "engine/core/Component.h"

namespace engine {
class Image;
}

// The picture of one target of a target row: answers the row's values by name.
class TargetRowView : public engine::Component {
    ZORV_COMPONENT(TargetRowView)
public:
    void visitRefs(engine::RefVisitor& v) override;
    void methods(engine::MethodSink& m) override;

    engine::Image* mImage = nullptr;
    engine::Image* mShootArea = nullptr;
    engine::Image* mBloodThumb = nullptr;
    float blood = 0;
    float maxBlood = 0;

private:
    void showBlood();
};
