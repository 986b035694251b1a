#include "engine/platform/Json.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<Json::Ordered> Json::parse(std::string_view text) {
    auto v = Ordered::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

std::optional<nlohmann::json> Json::parseUnordered(std::string_view text) {
    auto v = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

std::optional<Json::Ordered> Json::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return parse(ss.str());
}

}  // namespace engine
