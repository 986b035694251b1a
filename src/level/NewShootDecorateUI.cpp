/*
 * Shows one randomly drawn decoration under the component's own object, or nothing. The pool
 * string is split into ids, one id is drawn, its config row names the prefab, and the prefab is
 * loaded as a child.
 */
#include "level/NewShootDecorateUI.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/UIDefine.h"
#include "frame/core/ZorvUtils.h"

ZORV_REGISTER_COMPONENT(NewShootDecorateUI)

void NewShootDecorateUI::readFields(const engine::FieldReader& r) { r.get("decoratePool", decoratePool); }

void NewShootDecorateUI::genDecorate() {
    std::vector<int> ids;
    std::stringstream ss(decoratePool);
    for (std::string item; std::getline(ss, item, ',');) {
        try {
            ids.push_back(std::stoi(item));
        } catch (...) {
        }
    }
    if (ids.empty()) return;
    // The pool 3,5,0 with a random value of 0.5 gives index 1, so id 5; the cap keeps a random
    // value of 1 inside the list.
    const int pick = ids[std::min(ids.size() - 1, static_cast<size_t>(ZorvUtils::Random() * static_cast<float>(ids.size())))];
    if (pick == 0) return;
    const CDecorateConfig* cfg = NewShootDefines::decorateConfig.find(pick);
    if (!cfg) return;
    engine::GameObject* obj = ResourceManager::_Instance().LoadGameObjet(UIDefine::decoratePrefabPath + cfg->prefabName, &gameObject());
    if (!obj) return;
    obj->transform().setLocalPosition(glm::vec3(0));
    obj->transform().setLocalScale(1.0f);
    obj->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}
