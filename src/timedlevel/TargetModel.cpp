/*
 * Stores a target's values and sends each on boxed in std::any, so the receiver must cast to
 * exactly the type sent.
 */
#include "timedlevel/TargetModel.h"

#include <any>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ZORV_REGISTER_COMPONENT(TargetModel)

void TargetModel::setId(int material) {
    id = material;
    // Material 2 gives "UI/timed/mt_2", sent as std::string and not as a character pointer.
    gameObject().SendMessage("SetImage", std::any(std::string(MtPath) + "mt_" + std::to_string(material)));
}

void TargetModel::setShootArea(glm::vec2 area) {
    shootArea = area;
    gameObject().SendMessage("SetShootArea", std::any(area));
}

void TargetModel::setBlood(float v) {
    blood = v;
    gameObject().SendMessage("SetBlood", std::any(v));
}

void TargetModel::setMaxBlood(float v) {
    maxBlood = v;
    gameObject().SendMessage("SetMaxBlood", std::any(v));
}
