#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

// Records by idx, enumerated in the order they were first added. Adding an idx again
// replaces the record in the earlier record's place.
template <class T>
class ConfigRegistry {
public:
    T& add(int idx) {
        auto it = index_.find(idx);
        if (it != index_.end()) {
            items_[it->second] = std::make_unique<T>();
            return *items_[it->second];
        }
        index_[idx] = items_.size();
        items_.push_back(std::make_unique<T>());
        return *items_.back();
    }
    const T* find(int idx) const {
        auto it = index_.find(idx);
        return it == index_.end() ? nullptr : items_[it->second].get();
    }
    T* find(int idx) {
        auto it = index_.find(idx);
        return it == index_.end() ? nullptr : items_[it->second].get();
    }
    bool contains(int idx) const { return index_.count(idx) != 0; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    // In file order.
    const std::vector<std::unique_ptr<T>>& items() const { return items_; }

private:
    std::vector<std::unique_ptr<T>> items_;
    std::unordered_map<int, size_t> index_;
};
