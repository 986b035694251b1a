#pragma once
#include <memory>
#include <string>

#include "engine/platform/AnalyticsProvider.h"

// The game's analytics: named events with properties and properties of the user,
// passed to the engine's analytics provider (none set: dropped with a debug line).
class ZorvStatistics {
public:
    // A JSON object of property name -> int, text or date-time text.
    using Properties = engine::AnalyticsProvider::Properties;

    static void setProvider(std::shared_ptr<engine::AnalyticsProvider> provider);
    static engine::AnalyticsProvider* provider();

    // Automatic events: "$AppStart" now and on every return to the foreground,
    // "$AppEnd" on going to the background or quitting.
    static void enableAutoTrack();
    static bool autoTrackEnabled();
    static void disableAutoTrack();
    static void appForeground();
    static void appBackground();

    static void logEvent(const std::string& eventName, const std::string& statName, const Properties& value);
    static void logEvent(const std::string& eventName, const std::string& statName, const Properties& value,
                         const std::string& statName2, const Properties& value2);
    // Null or empty properties record the bare event.
    static void logEvent(const std::string& eventName, const Properties& properties);
    static void logEvent(const std::string& eventName);

    // Nothing when value is null.
    static void userSet(const std::string& name, const Properties& value);
    // Each member of an object; nothing for null.
    static void userSet(const Properties& properties);
    static void userSetOnce(const Properties& properties);
    static void userSetOnce(const std::string& name, const Properties& value);
    // Adds each numeric member.
    static void UserAdd(const Properties& properties);

    static void StartTrack() {}
    static void stat_Register() {}
    static void stat_Login() {}
};
