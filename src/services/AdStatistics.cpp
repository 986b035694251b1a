/*
 * Sends advert events to two places: the custom-event sink and ZorvStatistics. The wrappers build
 * a position parameter and pass it through StatCustomEvent, which turns the values into text for
 * the sink. Until setCustomEventSink has been called, custom events only reach the debug log.
 */
#include "services/AdStatistics.h"

#include "engine/platform/Log.h"
#include "frame/core/ZorvUtils.h"
#include "services/ZorvStatistics.h"
#include "frame/host/GameHost.h"

namespace {
AdStatistics::CustomEventSink& customSink() {
    // Created on first use, so the sink can be set or read at any point during startup.
    static AdStatistics::CustomEventSink sink;
    return sink;
}
bool playerIsNew() { return GameHost::get().isNewPlayer(); }

void customEvent(const std::string& name, const std::map<std::string, std::string>* params) {
    if (customSink()) customSink()(name, params);
    else engine::Log::debug("custom event " + name);
}
}  // namespace

void AdStatistics::setCustomEventSink(CustomEventSink sink) { customSink() = std::move(sink); }

void AdStatistics::StatCustomEvent(const std::string& eventName, const std::map<std::string, std::any>* dic) {
    // A null map reaches the sink as null, while an empty one arrives as a pointer to an empty
    // map.
    if (!dic) {
        customEvent(eventName, nullptr);
        return;
    }
    std::map<std::string, std::string> texts;
    for (const auto& [k, v] : *dic) texts[k] = ZorvUtils::anyToText(v);
    // The text map lives only for this call, so a sink that needs it later must copy it.
    customEvent(eventName, &texts);
}

void AdStatistics::StatCustomEvent_tryWatchVideo(const std::string& watchPoint, bool isFake) {
    if (playerIsNew() || isFake) return;
    const std::map<std::string, std::any> params{{"position", watchPoint}};
    StatCustomEvent("观看视频广告-开始", &params);  // "rewarded video - started"
    // The videostep value tells the stages apart: 0 for started, 1 for finished and 2 for failed.
    ZorvStatistics::logEvent("video", "videostep", 0, "videotype", watchPoint);
}

void AdStatistics::StatCustomEvent_completeWatchVideo(const std::string& watchPoint, bool isFake) {
    if (playerIsNew() || isFake) return;
    const std::map<std::string, std::any> params{{"position", watchPoint}};
    StatCustomEvent("观看视频广告-完成", &params);  // "rewarded video - finished"
    ZorvStatistics::logEvent("video", "videostep", 1, "videotype", watchPoint);
}

void AdStatistics::StatCustomEvent_errorWatchVideo(const std::string& watchPoint, const std::string& errorType) {
    const std::map<std::string, std::any> params{{"position", watchPoint}};
    StatCustomEvent("观看视频广告-失败", &params);  // "rewarded video - failed"
    ZorvStatistics::Properties p = ZorvStatistics::Properties::object();
    p["videostep"] = 2;
    p["videotype"] = watchPoint;
    // The error type goes only to this log; the custom event carries just the position.
    p["errortype"] = errorType;
    ZorvStatistics::logEvent("video", p);
}

void AdStatistics::StatCustomEvent_interstitialAd(const std::string& showType) {
    ZorvStatistics::logEvent("InsertAD", "Adtype", showType);
    const std::map<std::string, std::any> params{{"position", showType}};
    StatCustomEvent("显示插屏", &params);  // "interstitial shown"
}

