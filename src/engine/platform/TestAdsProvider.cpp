/*
 * Plays the part of an ad network by emitting a scripted series of events for each format. load()
 * sets or clears the format's ready flag, and show() uses the flag up before it acts out the
 * chosen answer.
 */
#include "engine/platform/TestAdsProvider.h"

namespace engine {

TestAdsProvider::Answer TestAdsProvider::answerFor(AdFormat format) const {
    auto it = answers_.find(format);
    // A format that was given no answer fills.
    return it == answers_.end() ? Answer::Fill : it->second;
}

void TestAdsProvider::load(AdFormat format) {
    ++loads_;
    if (answerFor(format) == Answer::NoFill) {
        ready_[format] = false;
        emit({AdEvent::Kind::LoadFailed, format, "", "no fill"});
        return;
    }
    ready_[format] = true;
    emit({AdEvent::Kind::Loaded, format, "", ""});
}

bool TestAdsProvider::isReady(AdFormat format) const {
    auto it = ready_.find(format);
    return it != ready_.end() && it->second;
}

void TestAdsProvider::show(AdFormat format, const std::string& placement) {
    // Attempts are counted, including those that fail for want of a loaded ad.
    ++shows_;
    if (!isReady(format)) {
        emit({AdEvent::Kind::ShowFailed, format, placement, "no ad loaded"});
        return;
    }
    ready_[format] = false;  // an ad shows once; load again for the next
    switch (answerFor(format)) {
        case Answer::Error:
            emit({AdEvent::Kind::ShowFailed, format, placement, "the ad could not be played"});
            break;
        case Answer::ClosedEarly:
            emit({AdEvent::Kind::Shown, format, placement, ""});
            emit({AdEvent::Kind::Closed, format, placement, ""});
            break;
        case Answer::Fill:
        // Reached when the answer became NoFill after a load had succeeded: that ad is still good
        // and plays through.
        case Answer::NoFill:
            emit({AdEvent::Kind::Shown, format, placement, ""});
            emit({AdEvent::Kind::Success, format, placement, ""});
            emit({AdEvent::Kind::Closed, format, placement, ""});
            break;
    }
}

}  // namespace engine
