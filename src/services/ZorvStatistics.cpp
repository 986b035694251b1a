/*
 * Forwards events and user properties to one analytics provider held in static state. The logEvent
 * overloads build a JSON object and meet in the one that takes a name and properties; the object
 * forms of userSet and userSetOnce split into single properties. Forwarded calls pass through
 * sink, which logs the name and returns null without a provider, so tracking may be called before
 * setProvider.
 */
#include "services/ZorvStatistics.h"

#include "engine/platform/Log.h"

namespace {

struct State {
    std::shared_ptr<engine::AnalyticsProvider> provider;
    bool autoTrack = false;
};
State& state() {
    static State s;
    return s;
}

engine::AnalyticsProvider* sink(const std::string& what) {
    auto* p = state().provider.get();
    if (!p) engine::Log::debug("analytics (no provider): " + what);
    return p;
}

}  // namespace

void ZorvStatistics::setProvider(std::shared_ptr<engine::AnalyticsProvider> provider) {
    state().provider = std::move(provider);
}
engine::AnalyticsProvider* ZorvStatistics::provider() { return state().provider.get(); }

void ZorvStatistics::enableAutoTrack() {
    // A repeated call stops here, so enabling twice sends one "$AppStart".
    if (state().autoTrack) return;
    state().autoTrack = true;
    logEvent("$AppStart");
}
bool ZorvStatistics::autoTrackEnabled() { return state().autoTrack; }
void ZorvStatistics::disableAutoTrack() { state().autoTrack = false; }
void ZorvStatistics::appForeground() {
    if (state().autoTrack) logEvent("$AppStart");
}
void ZorvStatistics::appBackground() {
    if (state().autoTrack) logEvent("$AppEnd");
}

void ZorvStatistics::logEvent(const std::string& eventName, const std::string& statName, const Properties& value) {
    Properties p = Properties::object();
    p[statName] = value;
    logEvent(eventName, p);
}

void ZorvStatistics::logEvent(const std::string& eventName, const std::string& statName, const Properties& value,
                              const std::string& statName2, const Properties& value2) {
    Properties p = Properties::object();
    p[statName] = value;
    // If both names are equal, this value overwrites the first.
    p[statName2] = value2;
    logEvent(eventName, p);
}

void ZorvStatistics::logEvent(const std::string& eventName, const Properties& properties) {
    // Properties that are not an object, such as a bare number, are replaced by
    // default-constructed ones; the event itself is still sent.
    if (auto* p = sink(eventName)) p->logEvent(eventName, properties.is_object() ? properties : Properties());
}

void ZorvStatistics::logEvent(const std::string& eventName) { logEvent(eventName, Properties()); }

void ZorvStatistics::userSet(const std::string& name, const Properties& value) {
    if (value.is_null()) return;
    if (auto* p = sink("userSet " + name)) p->setUserProperty(name, value);
}

void ZorvStatistics::userSet(const Properties& properties) {
    if (!properties.is_object()) return;
    // Members pass through the single form, so nulls drop out one by one: {"a": 1, "b": null} sets
    // only a.
    for (auto& [name, value] : properties.items()) userSet(name, value);
}

void ZorvStatistics::userSetOnce(const Properties& properties) {
    if (!properties.is_object()) return;
    for (auto& [name, value] : properties.items()) userSetOnce(name, value);
}

void ZorvStatistics::userSetOnce(const std::string& name, const Properties& value) {
    if (value.is_null()) return;
    if (auto* p = sink("userSetOnce " + name)) p->setUserPropertyOnce(name, value);
}

void ZorvStatistics::UserAdd(const Properties& properties) {
    if (!properties.is_object()) return;
    // Members that are not numbers are skipped silently, and numbers go on as double: {"coins": 5,
    // "name": "x"} adds 5.0 to coins.
    for (auto& [name, value] : properties.items())
        if (value.is_number())
            if (auto* p = sink("UserAdd " + name)) p->addUserProperty(name, value.get<double>());
}
