#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// A burst of coin (or gem) icons that springs out of a point, scatters and flies
// into its counter. A request during a burst only raises the collector to the top.
class UICurrencyCollect : public engine::Component {
    ZORV_COMPONENT(UICurrencyCollect)
public:
    UICurrencyCollect() = default;
    UICurrencyCollect(const UICurrencyCollect& o)
        : Component(o), maxIcon(o.maxIcon), minIcon(o.minIcon), maxCurrency(o.maxCurrency), range(o.range),
          timeToBoom(o.timeToBoom), timeToCollect(o.timeToCollect), iconTemplate(o.iconTemplate), dollarDst(o.dollarDst) {}

    void ShowGetDollarAction() { burst(); }
    void ShowGetGemAction() { burst(); }
    static int iconCount(int maxIcon, int minIcon, int maxCurrency);

    glm::vec3 startPos() const { return _startPos; }
    void setStartPos(glm::vec3 p) {
        _startPos = p;
        startKnown_ = true;
    }
    bool isPlayingV2 = false;
    engine::GameObject* parentOfCurrency = nullptr;

    void Start() override;
    void OnDestroy() override;
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;

    int maxIcon = 10;
    int minIcon = 5;
    int maxCurrency = 4;
    float range = 120;
    float timeToBoom = 0.4f;
    float timeToCollect = 0.6f;
    engine::Image* iconTemplate = nullptr;
    engine::GameObject* dollarDst = nullptr;

private:
    void burst();
    glm::vec3 _startPos{0};
    bool startKnown_ = false;
};
