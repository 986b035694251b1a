#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace coretest {

// Appends "<object>.<Event>" to a shared log for every lifecycle call, and runs
// an optional hook on chosen events (to create or destroy things from inside).
class LifecycleRecorder : public engine::Component {
    ZORV_COMPONENT(LifecycleRecorder)
    explicit LifecycleRecorder(std::vector<std::string>* log = nullptr) : log_(log) {}

    std::function<void(LifecycleRecorder&, const std::string&)> hook;
    int updates = 0;

    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void Start() override { record("Start"); }
    void Update(float) override {
        ++updates;
        record("Update");
    }
    void OnDisable() override { record("OnDisable"); }
    void OnDestroy() override { record("OnDestroy"); }

private:
    void record(const std::string& event) {
        if (log_) log_->push_back(gameObject().name() + "." + event);
        if (hook) {
            auto h = hook;  // the hook may replace itself
            h(*this, event);
        }
    }
    std::vector<std::string>* log_;
};

}  // namespace coretest
