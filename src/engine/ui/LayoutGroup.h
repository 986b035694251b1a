#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class RectTransform;

// Places the active children of its object (those not ignoring layout).
class LayoutGroup : public Component {
public:
    // Where the block of children sits when it does not fill the rect.
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // The size the children need, padding included.
    virtual glm::vec2 preferredSize() const = 0;
    // Sets the children's rects.
    virtual void place() = 0;

    std::vector<RectTransform*> layoutChildren() const;
    // A child's preferred size: LayoutElement, its own layout group, its text, else its rect.
    static glm::vec2 preferredSizeOf(const GameObject& obj);
    // Puts a child's rect at (x, y) from the parent's top-left (y downwards), size w x h.
    static void setChildRect(RectTransform& child, float x, float y, float w, float h);

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    void readPadding(const FieldReader& r);
    // Offset of a block of size `used` inside the free size along one axis (0, half or all).
    float alignOffset(float free, bool horizontal) const;
};

// A row (horizontal) or column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;   // set children's widths (to preferred, or expanded)
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    glm::vec2 preferredSize() const override;
    void place() override;
    void readFields(const FieldReader& r) override;

protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}
    LinearLayoutGroup(const LinearLayoutGroup&) = default;
    bool horizontal_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
    ZORV_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
    ZORV_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine
