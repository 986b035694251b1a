#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Creates components by the type name prefabs use. Each component registers
// itself next to its class, in its .cpp:
//   ZORV_REGISTER_COMPONENT(Image)      // registers "Image"
//   ZORV_REGISTER_COMPONENT(ui::Image)  // namespaces are dropped: "Image"
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // False (and logged) when the name is taken.
    static bool add(std::string_view name, Factory factory);
    template <class T>
    static bool add(std::string_view name) {
        return add(name, [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> create(std::string_view name);
    static bool has(std::string_view name);
    static std::vector<std::string> names();

    // "a::b::Image" -> "Image"
    static std::string_view shortName(std::string_view qualified);
};

}  // namespace engine

#define ZORV_REGISTRAR_CAT2(a, b) a##b
#define ZORV_REGISTRAR_CAT(a, b) ZORV_REGISTRAR_CAT2(a, b)
#define ZORV_REGISTER_COMPONENT(Type)                                              \
    namespace {                                                                     \
    [[maybe_unused]] const bool ZORV_REGISTRAR_CAT(zorv_registered_, __LINE__) =   \
        ::engine::ComponentRegistry::add<Type>(::engine::ComponentRegistry::shortName(#Type)); \
    }
