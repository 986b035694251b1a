/*
 * Shows a long list of store offers through a small set of recycled row widgets. Start builds the
 * pool, SetData binds the first rows, and LateUpdate runs Validate, which moves rows between pool_
 * and visible_ as the offset changes. The rows on show cover the indexes from startIndex_ up to
 * but not including lastIndex_, in order, so both ends must change together with visible_. The
 * list belongs to the caller, and the rows hold pointers into it.
 */
#include "main/store/UScrollRect_weapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/platform/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "main/store/WeaponItemUI.h"

ZORV_REGISTER_COMPONENT(UScrollRect_weapon)

void UScrollRect_weapon::readFields(const engine::FieldReader& r) {
    r.get("minHeight", minHeight);
    r.get("spacing", spacing);
}

void UScrollRect_weapon::visitRefs(engine::RefVisitor& v) {
    v.ref("rowTemplate", rowTemplate_);
    v.ref("content", content_);
}

void UScrollRect_weapon::Start() {
    // The view's size is known once the list stands in its page.
    ensurePool();
    if (data_) SetData(data_);
}

float UScrollRect_weapon::viewHeight() const {
    const engine::RectTransform* rt = gameObject().rectTransform();
    return rt ? rt->rect().height : 0.0f;
}

float UScrollRect_weapon::scrollOffset() const {
    if (scroll_) return scroll_->scrollOffset();
    return content_ ? content_->anchoredPosition().y : 0.0f;
}

void UScrollRect_weapon::setScrollOffset(float y) {
    if (scroll_) {
        scroll_->StopMovement();
        scroll_->setScrollOffset(y);
    } else if (content_) {
        content_->setAnchoredPosition({content_->anchoredPosition().x, y});
    }
    // Catch up with a jump of many lines at once.
    for (int guard = 0; guard < 200; ++guard) {
        // Validate shifts each end by one row at most, so a jump of 2200 at a line height of 110
        // needs about 20 passes; a pass that changes neither end finishes early.
        const int s = startIndex_, e = lastIndex_;
        Validate();
        if (s == startIndex_ && e == lastIndex_) break;
    }
}

void UScrollRect_weapon::ensurePool() {
    if (pooled_) return;
    pooled_ = true;
    engine::UI::layout();
    if (!scroll_) scroll_ = gameObject().GetComponent<engine::ScrollRect>();
    if (rowTemplate_) rowTemplate_->SetActive(false);
    // With a view of 500 and a line height of 110 this makes ceil(4.55) + 1 = 6 rows.
    const int n = static_cast<int>(std::ceil(viewHeight() / lineHeight())) + 1;
    std::vector<WeaponItemUI*> made;
    for (int i = 0; i < n; ++i)
        if (WeaponItemUI* row = take()) made.push_back(row);
    // Rows go back only after all are taken; returning each at once would let take() hand out the
    // same row again and leave a pool of one.
    for (WeaponItemUI* row : made) giveBack(row);
    filled_ = true;
}

WeaponItemUI* UScrollRect_weapon::take() {
    if (!pool_.empty()) {
        WeaponItemUI* row = pool_.back();
        pool_.pop_back();
        return row;
    }
    if (!rowTemplate_ || !content_) return nullptr;
    if (filled_) engine::Log::info("idle item not enough, create one");
    engine::GameObject* obj = engine::GameObject::Instantiate(*rowTemplate_, &content_->gameObject());
    WeaponItemUI* row = obj ? obj->GetComponent<WeaponItemUI>() : nullptr;
    if (!row) {
        if (obj) engine::GameObject::Destroy(obj);
        return nullptr;
    }
    ++poolSize_;
    ++rowsCreated_;
    return row;
}

void UScrollRect_weapon::giveBack(WeaponItemUI* row) {
    row->gameObject().SetActive(false);
    pool_.push_back(row);
}

void UScrollRect_weapon::place(WeaponItemUI* row, int index) {
    engine::GameObject& o = row->gameObject();
    o.setName(std::to_string(index));
    if (auto* rt = o.rectTransform()) {
        rt->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->setPivot({0.5f, 1.0f});
        rt->setAnchoredPosition({0.0f, -lineHeight() * static_cast<float>(index)});
    }
    o.SetActive(true);
    if (data_ && index >= 0 && index < static_cast<int>(data_->size()))
        row->SetWeapon(&(*data_)[static_cast<size_t>(index)]);
}

// Rows keep pointers to this vector's elements, so the caller must call this again after anything
// that reallocates it. A null list empties the view.
void UScrollRect_weapon::SetData(std::vector<Cell_weaponData>* list) {
    data_ = list;
    if (!pooled_) return;  // filled at Start
    while (!visible_.empty()) {
        giveBack(visible_.back());
        visible_.pop_back();
    }
    data_ = list;
    const int count = list ? static_cast<int>(list->size()) : 0;
    startIndex_ = 0;
    // lastIndex_ is exclusive: 6 pooled rows and 20 offers show rows 0 to 4 and keep one spare,
    // while 6 offers or fewer are all shown.
    lastIndex_ = poolSize_ < count ? poolSize_ - 1 : count;
    for (int i = 0; i < lastIndex_; ++i) {
        WeaponItemUI* row = take();
        if (!row) break;
        place(row, i);
        visible_.push_back(row);
    }
    if (content_) {
        const glm::vec2 size = content_->sizeDelta();
        content_->setSizeDelta({size.x, std::max(0.0f, lineHeight() * static_cast<float>(count) - spacing)});
    }
}

void UScrollRect_weapon::LateUpdate(float) { Validate(); }

void UScrollRect_weapon::Validate() {
    if (!data_ || !pooled_) return;
    const int count = static_cast<int>(data_->size());
    const float H = lineHeight(), V = viewHeight(), y = scrollOffset();
    const int s = startIndex_, e = lastIndex_;
    // The top row and the gap below it have left the view: with H 110 and s 0 that is y above 110.
    // At the list's end the rows stay put.
    if (y > H * static_cast<float>(s + 1) && e < count && !visible_.empty()) {
        giveBack(visible_.front());
        visible_.pop_front();
        ++startIndex_;
    }
    // The bottom of the view is above the lower edge of row e - 2, so the last row can go.
    if (y < H * static_cast<float>(e - 1) - spacing - V && startIndex_ > 0 && !visible_.empty()) {
        --lastIndex_;
        giveBack(visible_.back());
        visible_.pop_back();
    }
    if (y < H * static_cast<float>(s) && startIndex_ > 0) {
        if (WeaponItemUI* row = take()) {
            --startIndex_;
            place(row, startIndex_);
            visible_.push_front(row);
        }
    }
    // The view reaches below the last shown row: with H 110, e 5, spacing 10 and V 500, row 5 is
    // added once y passes 40.
    if (y > H * static_cast<float>(e) - spacing - V && lastIndex_ < count) {
        if (WeaponItemUI* row = take()) {
            place(row, lastIndex_);
            visible_.push_back(row);
            ++lastIndex_;
        }
    }
}

void UScrollRect_weapon::forceRefreshNowList() {
    for (size_t i = 0; i < visible_.size(); ++i) {
        const int index = startIndex_ + static_cast<int>(i);
        if (data_ && index < static_cast<int>(data_->size())) visible_[i]->SetWeapon(&(*data_)[static_cast<size_t>(index)]);
    }
}

// Matches by address, so the caller must pass an element of the bound list; a copy of an offer
// matches no row.
void UScrollRect_weapon::forceRefreshItem(const Cell_weaponData* cell) {
    for (WeaponItemUI* row : visible_)
        if (row->cell() == cell) row->SetWeapon(row->cell());
}
