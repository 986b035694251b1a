/*
 * Maps type names to factories so that components can be created from text. Types are added first,
 * then create looks one up and calls its factory; an unknown name gives null.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& table() {
    // Built on first call, so it is ready even for registrations made during static
    // initialisation.
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

std::string_view ComponentRegistry::shortName(std::string_view q) {
    // Cuts after the last "::", so "engine::Image" becomes "Image".
    size_t p = q.rfind("::");
    return p == std::string_view::npos ? q : q.substr(p + 2);
}

bool ComponentRegistry::add(std::string_view name, Factory factory) {
    auto& t = table();
    // The first factory stays; a duplicate is logged and refused.
    if (t.find(name) != t.end()) {
        Log::error("ComponentRegistry: '" + std::string(name) + "' is registered twice");
        return false;
    }
    t.emplace(std::string(name), std::move(factory));
    return true;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::has(std::string_view name) { return table().find(name) != table().end(); }

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

}  // namespace engine
