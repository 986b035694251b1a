#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/MainQueue.h"

namespace engine {

enum class AdFormat { Rewarded, Interstitial };

struct AdEvent {
    enum class Kind {
        Loaded,      // an ad is ready to show
        LoadFailed,  // none could be loaded (no fill, no network); `error` says why
        Shown,       // the ad is on screen
        Success,     // watched to the end: a rewarded video earns its reward
        ShowFailed,  // it could not be shown; `error` says why
        Closed,      // the ad is gone, watched or not
    };
    Kind kind;
    AdFormat format;
    std::string placement;  // what the show() call named; empty for load events
    std::string error;
};

// An ad network behind one interface. A phone build wraps its SDK here;
// whatever thread that SDK answers on, listeners run on the main thread.
class AdsProvider {
public:
    using Listener = std::function<void(const AdEvent&)>;

    explicit AdsProvider(MainQueue& queue = MainQueue::main()) : queue_(queue) {}
    virtual ~AdsProvider() = default;
    AdsProvider(const AdsProvider&) = delete;
    AdsProvider& operator=(const AdsProvider&) = delete;

    void setListener(Listener listener) { *listener_ = std::move(listener); }

    // Starts the network with its application key. done(error) runs on the main
    // thread, error empty on success. Networks that need no start-up succeed at once.
    virtual void initialize(const std::string& appKey, std::function<void(const std::string& error)> done) {
        (void)appKey;
        std::weak_ptr<Listener> alive = listener_;
        queue_.post([alive, done = std::move(done)] {
            if (alive.lock() && done) done("");
        });
    }
    // The network's unit id for a format, for networks that load by unit.
    void setUnit(AdFormat format, std::string unitId) { units_[format] = std::move(unitId); }
    std::string unit(AdFormat format) const {
        auto it = units_.find(format);
        return it == units_.end() ? std::string() : it->second;
    }

    virtual void load(AdFormat format) = 0;
    virtual bool isReady(AdFormat format) const = 0;
    virtual void show(AdFormat format, const std::string& placement) = 0;

protected:
    // Safe from any thread; delivered on the next pump, unless the provider is gone by then.
    void emit(AdEvent event) {
        std::weak_ptr<Listener> weak = listener_;
        queue_.post([weak, event = std::move(event)] {
            if (auto l = weak.lock(); l && *l) (*l)(event);
        });
    }

    MainQueue& queue() { return queue_; }

private:
    std::map<AdFormat, std::string> units_;
    MainQueue& queue_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

}  // namespace engine
