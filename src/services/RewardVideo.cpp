#include "services/RewardVideo.h"

#include "frame/ZorvUtils.h"
#include "services/platformAdHelper.h"

void RewardVideo::watch(const std::string& watchPoint, Granted granted, Failed failed, bool fake) {
    ZorvUtils::StatCustomEvent_tryWatchVideo(watchPoint, fake);
    platformAdHelper::showRewardVideo(
        [watchPoint, fake, granted = std::move(granted)] {
            ZorvUtils::StatCustomEvent_completeWatchVideo(watchPoint, fake);
            if (granted) granted();
        },
        [watchPoint, failed = std::move(failed)](const std::string& errorType) {
            ZorvUtils::StatCustomEvent_errorWatchVideo(watchPoint, errorType);
            if (failed) failed(errorType);
        },
        fake);
}
