#pragma once
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "main/store/Cell_weaponData.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine
class WeaponItemUI;

// A vertical list that keeps only as many row widgets as fit in the view plus one,
// and reuses them as the content scrolls. Rows are `minHeight` tall, `spacing` apart,
// row i at (0, -H * i) from the content's top.
class UScrollRect_weapon : public engine::Component {
    ZORV_COMPONENT(UScrollRect_weapon)
public:
    void readFields(const engine::FieldReader& r) override;
    void visitRefs(engine::RefVisitor& v) override;
    void Start() override;
    void LateUpdate(float dt) override;

    void SetData(std::vector<Cell_weaponData>* list);
    // One step of each reuse rule, as done every frame.
    void Validate();
    void forceRefreshNowList();
    void forceRefreshItem(const Cell_weaponData* cell);

    float lineHeight() const { return minHeight + spacing; }
    float viewHeight() const;
    float scrollOffset() const;
    // Puts the content at offset y at once (clamped to the content) and updates the rows.
    void setScrollOffset(float y);
    engine::ScrollRect* scroll() const { return scroll_; }
    engine::RectTransform* content() const { return content_; }

    int startIndex() const { return startIndex_; }
    int lastIndex() const { return lastIndex_; }
    int poolSize() const { return poolSize_; }
    int rowsCreated() const { return rowsCreated_; }
    const std::deque<WeaponItemUI*>& visibleRows() const { return visible_; }

    float minHeight = 100.0f;
    float spacing = 10.0f;

private:
    void ensurePool();
    WeaponItemUI* take();
    void giveBack(WeaponItemUI* row);
    void place(WeaponItemUI* row, int index);

    engine::GameObject* rowTemplate_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
    std::vector<Cell_weaponData>* data_ = nullptr;
    std::vector<WeaponItemUI*> pool_;
    std::deque<WeaponItemUI*> visible_;
    int startIndex_ = 0;
    int lastIndex_ = 0;
    int poolSize_ = 0;
    int rowsCreated_ = 0;
    bool pooled_ = false;
    bool filled_ = false;  // the first screen's rows exist
};
