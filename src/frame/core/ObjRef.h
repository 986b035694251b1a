#pragma once
#include <memory>

// A non-owning pointer to a scene object or component that reads null once its
// target is gone (the singletons outlive scenes).
template <class T>
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(T* p) { set(p); }  // NOLINT: implicit on purpose
    void set(T* p) {
        ptr_ = p;
        life_ = p ? p->weakHandle() : std::weak_ptr<void>();
    }
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};
