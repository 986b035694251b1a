#pragma once
#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

// Base of scene-attached models. Its sends always carry a payload, even when the key
// and the value are both null.
class Model : public engine::Component {
public:
    void SendMsg(std::string_view type, std::optional<std::string> key = std::nullopt, std::any value = {});
};
