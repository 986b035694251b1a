#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

// The values of one target of a target row. Each setter also hands its value to the
// target's scene object by method name, so any picture that answers those names can
// stand in the row.
class TargetModel : public engine::Component {
    ZORV_COMPONENT(TargetModel)
public:
    // Folder of the material pictures.
    static constexpr const char* MtPath = "UI/timed/";

    void setId(int material);
    void setShootArea(glm::vec2 area);
    void setBlood(float v);
    void setMaxBlood(float v);

    float blood = 0;
    float maxBlood = 0;
    int id = 0;
    glm::vec2 shootArea{0, 0};
    float shadowWidth = 0;
    glm::vec2 imageRect{0, 0};
};
