/*
 * Puts statistics around a rewarded video request by wrapping the caller's callbacks, so an
 * outcome is reported before granted or failed runs.
 */
#include "services/RewardVideo.h"

#include "frame/core/ZorvUtils.h"
#include "services/platformAdHelper.h"
#include "services/AdStatistics.h"

void RewardVideo::watch(const std::string& watchPoint, Granted granted, Failed failed, bool fake) {
    // Reported before the request, because showRewardVideo can call back before it returns.
    AdStatistics::StatCustomEvent_tryWatchVideo(watchPoint, fake);
    platformAdHelper::showRewardVideo(
        [watchPoint, fake, granted = std::move(granted)] {
            AdStatistics::StatCustomEvent_completeWatchVideo(watchPoint, fake);
            if (granted) granted();
        },
        [watchPoint, failed = std::move(failed)](const std::string& errorType) {
            AdStatistics::StatCustomEvent_errorWatchVideo(watchPoint, errorType);
            if (failed) failed(errorType);
        },
        fake);
}
