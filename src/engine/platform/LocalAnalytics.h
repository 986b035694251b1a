#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/platform/AnalyticsProvider.h"

struct sqlite3;

namespace engine {

// Records every event and every user-property change in <data folder>/analytics.db
// (tables `events` and `user_properties`, readable with the sqlite3 shell) and
// in the log at debug level. A database that cannot be written never stops the game.
class LocalAnalytics : public AnalyticsProvider {
public:
    // Empty path: Paths::dataDir() + "/analytics.db".
    explicit LocalAnalytics(std::string path = "");
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void logEvent(const std::string& name, const Properties& properties) override;
    void setUserProperty(const std::string& name, const Properties& value) override;
    void setUserPropertyOnce(const std::string& name, const Properties& value) override;
    void addUserProperty(const std::string& name, double amount) override;

    // The property's value after every recorded change, as the analytics service would see it.
    std::optional<Properties> userProperty(const std::string& name) const;
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    void recordChange(const char* operation, const std::string& name, const Properties& value);
    // Binds the clock's time as ?1 and the texts as ?2, ?3, ...
    bool run(const char* sql, std::initializer_list<std::string> texts);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool warned_ = false;
};

}  // namespace engine
