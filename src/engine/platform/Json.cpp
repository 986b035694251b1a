/*
 * Turns text or a whole file into JSON values without throwing, after a linear scan has refused
 * text nested past kMaxDepth.
 */
#include "engine/platform/Json.h"

#include <fstream>
#include <sstream>

namespace engine {

// Counts open brackets without matching their kinds; malformed text is left for the parser to
// reject. With maxDepth 2, "[[[" is refused at the third bracket.
bool Json::nestedDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::optional<Json::Ordered> Json::parse(std::string_view text) {
    if (nestedDeeperThan(text, kMaxDepth)) return std::nullopt;
    // With exceptions off, a syntax error comes back as a discarded value, which is what the next
    // line tests.
    auto v = Ordered::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

std::optional<nlohmann::json> Json::parseUnordered(std::string_view text) {
    if (nestedDeeperThan(text, kMaxDepth)) return std::nullopt;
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
