#pragma once
#include <map>

#include "engine/platform/AdsProvider.h"

namespace engine {

// An ad network that answers as told, for tests and for trying failure paths
// on the desktop. Events arrive on the main queue like a real network's.
class TestAdsProvider : public AdsProvider {
public:
    enum class Answer {
        Fill,         // loads; shows, succeeds and closes
        NoFill,       // loading fails with "no fill"
        Error,        // loads, but showing fails
        ClosedEarly,  // loads; shows and closes without success
    };

    using AdsProvider::AdsProvider;

    void answer(AdFormat format, Answer a) { answers_[format] = a; }

    void load(AdFormat format) override;
    bool isReady(AdFormat format) const override;
    void show(AdFormat format, const std::string& placement) override;

    int loads() const { return loads_; }
    int shows() const { return shows_; }

private:
    Answer answerFor(AdFormat format) const;

    std::map<AdFormat, Answer> answers_;
    std::map<AdFormat, bool> ready_;
    int loads_ = 0;
    int shows_ = 0;
};

}  // namespace engine
