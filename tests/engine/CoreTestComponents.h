/*
 * Two components for engine tests that expose what loading gave them. One reads a field of each
 * kind; the other takes references into its tree, offers a button method and notes what it saw in
 * Awake.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/math/Color.h"

namespace coretest {

// A stand-in widget with one field of each kind a component reads.
class CoreTestWidget : public engine::Component {
    ZORV_COMPONENT(CoreTestWidget)
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Color color;
    glm::vec2 offset{0};
    std::vector<std::string> words;

    void readFields(const engine::FieldReader& r) override {
        r.get("count", count);
        r.get("speed", speed);
        r.get("flag", flag);
        r.get("label", label);
        r.get("color", color);
        r.get("offset", offset);
        r.get("words", words);
    }
};

// A stand-in page: references into its tree, methods for buttons, and a record of its Awake.
class CoreTestPage : public engine::Component {
    ZORV_COMPONENT(CoreTestPage)
    engine::GameObject* panel = nullptr;
    CoreTestWidget* widget = nullptr;
    engine::RectTransform* closeRect = nullptr;
    std::vector<engine::GameObject*> cells;
    std::string uiType;
    int clicks = 0;
    bool awoken = false;
    engine::GameObject* panelSeenInAwake = nullptr;

    void readFields(const engine::FieldReader& r) override { r.get("mUIType", uiType); }
    void visitRefs(engine::RefVisitor& v) override {
        v.ref("mPanel", panel);
        v.ref("mWidget", widget);
        v.ref("mCloseRect", closeRect);
        v.refs("mCells", cells);
    }
    void methods(engine::MethodSink& m) override {
        // The handler captures this, so it must not be called once the component is gone.
        m.add("onClickClose", [this] { ++clicks; });
    }
    void Awake() override {
        awoken = true;
        // Keeps the reference as it was in Awake. Null here while panel is set later would mean
        // the references were filled too late.
        panelSeenInAwake = panel;
    }
};

}  // namespace coretest
