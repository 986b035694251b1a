/*
 * Reads one layout record, including its nested lists of group actions.
 */
#include "config/CPrefabBossConfig.h"

void CPrefabBossConfig::parse(const ConfigJson::Node& element) {
    idx = ConfigJson::getInt(element, "idx");
    name = engine::Json::getString(element, "name");
    desId = ConfigJson::getInt(element, "desId");
    groupAction.clear();
    for (const auto& group : engine::Json::getArray(element, "groupAction")) {
        std::vector<int> actions;
        // An entry that is not a list still adds an empty one, keeping element g-1 tied to group
        // g.
        if (group.is_array())
            for (const auto& a : group) actions.push_back(int(engine::Json::toInt(a)));
        groupAction.push_back(std::move(actions));
    }
}
