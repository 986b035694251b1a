#pragma once

// One shared instance of a plain class, made on first read and kept for the
// life of the process (never destroyed, so it is safe to reach from anywhere,
// even during shutdown).
template <class T>
class Singleton {
public:
    static T& _Instance() {
        if (!_instance) _instance = new T();
        return *_instance;
    }
    // Whether the instance has been made yet.
    static bool exists() { return _instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* _instance = nullptr;
};
