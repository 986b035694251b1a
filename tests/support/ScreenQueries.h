#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"

// What scenario tests ask of the screen, by object path as the game names it.
namespace screenquery {

// The text on the object at path; "<none>" when there is no such object or text.
inline std::string label(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindGlobal(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}
// Whether the object at path is up and shown.
inline bool shown(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindGlobal(path);
    return o && o->activeInHierarchy();
}
// The board, and the script name of seat i.
inline BagUI* board() {
    engine::GameObject* o = engine::GameObject::FindGlobal("BagUI");
    return o ? o->GetComponent<BagUI>() : nullptr;
}
inline std::string seat(int i) { return "Seat" + std::to_string(i); }
// The gun level on each of the twelve seats (0: empty).
inline std::vector<int> seats() {
    std::vector<int> ids;
    for (GridUI* g : board()->gridGroup) ids.push_back(g->getWeaponId());
    return ids;
}

}  // namespace screenquery
