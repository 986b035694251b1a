#pragma once
#include <functional>
#include <memory>
#include <string>

// The rewarded-video round trip of the reward pages: the watch point is reported as
// tried and a video requested; a watched video is reported as completed and then
// grants, a failed one is reported with its kind and grants nothing.
class RewardVideo {
public:
    // grant runs only while owner is alive (a page torn down mid-video grants nothing).
    static void watch(const std::string& watchPoint, std::weak_ptr<void> owner, std::function<void()> grant);
};
