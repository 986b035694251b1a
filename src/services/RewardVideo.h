#pragma once
#include <functional>
#include <string>

// The reward pages' video step: the watch point is reported as tried, a rewarded video
// is asked for; a watched video is reported as completed and then granted runs, a
// failed one is reported with its error kind, failed gets the kind and nothing is paid.
class RewardVideo {
public:
    using Granted = std::function<void()>;
    using Failed = std::function<void(const std::string& errorType)>;

    static void watch(const std::string& watchPoint, Granted granted, Failed failed = {}, bool fake = false);
};
