#pragma once
#include <string>

#include "engine/core/Component.h"

// A decoration spot of a round area: shows one decoration picked from its pool.
class NewShootDecorateUI : public engine::Component {
    ZORV_COMPONENT(NewShootDecorateUI)
public:
    void readFields(const engine::FieldReader& r) override;

    std::string decoratePool;  // comma-separated decoration ids; 0 is an empty spot

    void genDecorate();
};
