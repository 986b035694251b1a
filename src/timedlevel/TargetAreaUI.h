#pragma once
#include <vector>

#include "engine/core/Component.h"

class KeyAndValue;
class TargetModel;

// A row of five red-wine bottles set out when a round starts, spaced leftwards from
// the right edge as a conveyor would bring them.
class TargetAreaUI : public engine::Component {
    ZORV_COMPONENT(TargetAreaUI)
public:
    static constexpr int kCount = 5;
    static constexpr int kMaterial = 2;

    void Awake() override;
    void OnDestroy() override;
    // Clears the row and builds it again.
    void buildRow();

    const std::vector<TargetModel*>& row() const { return mList; }

private:
    void onShootStart(const KeyAndValue* kv);
    std::vector<TargetModel*> mList;
    bool listening_ = false;
};
