#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Where the game's analytics go. The desktop build records locally; a phone
// build puts its analytics SDK behind this.
class AnalyticsProvider {
public:
    using Properties = nlohmann::ordered_json;

    virtual ~AnalyticsProvider() = default;
    // `properties` is an object (or null for none).
    virtual void logEvent(const std::string& name, const Properties& properties) = 0;
    virtual void setUserProperty(const std::string& name, const Properties& value) = 0;
    // Only the first value ever set for the name counts.
    virtual void setUserPropertyOnce(const std::string& name, const Properties& value) = 0;
    // Adds to a numeric property (a missing one counts as 0).
    virtual void addUserProperty(const std::string& name, double amount) = 0;
};

}  // namespace engine
