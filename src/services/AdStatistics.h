#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>

// The analytics of videos, interstitials and custom events. StatCustomEvent turns each
// value into text and hands the event to the custom-event sink (the ad facade); the video
// wrappers also log "video" and skip new players and fake videos (the error wrapper skips
// nobody).
class AdStatistics {
public:
    using CustomEventSink = std::function<void(const std::string&, const std::map<std::string, std::string>*)>;
    static void setCustomEventSink(CustomEventSink sink);
    static void StatCustomEvent(const std::string& eventName, const std::map<std::string, std::any>* dic);
    static void StatCustomEvent_tryWatchVideo(const std::string& watchPoint, bool isFake);
    static void StatCustomEvent_completeWatchVideo(const std::string& watchPoint, bool isFake);
    static void StatCustomEvent_errorWatchVideo(const std::string& watchPoint, const std::string& errorType);
    static void StatCustomEvent_interstitialAd(const std::string& showType);
};
