/*
 * Sends one ad request whose callbacks report the outcome under the same watch point, and grants
 * only on completion.
 */
#include "main/RewardVideo.h"

#include "frame/ZorvUtils.h"
#include "services/platformAdHelper.h"

void RewardVideo::watch(const std::string& watchPoint, std::weak_ptr<void> owner, std::function<void()> grant) {
    ZorvUtils::StatCustomEvent_tryWatchVideo(watchPoint, false);
    platformAdHelper::showRewardVideo(
        [watchPoint, owner, grant = std::move(grant)] {
            ZorvUtils::StatCustomEvent_completeWatchVideo(watchPoint, false);
            // Checked after the report, so a video watched to the end counts even when its page is
            // gone.
            if (owner.expired() || !grant) return;
            grant();
        },
        [watchPoint](const std::string& errorType) { ZorvUtils::StatCustomEvent_errorWatchVideo(watchPoint, errorType); });
}
