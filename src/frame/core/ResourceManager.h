#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frame/core/Singleton.h"

namespace engine {
class AudioClip;
class AudioSystem;
class GameObject;
class Prefab;
struct Sprite;
}  // namespace engine

// Anything the resource manager caches.
class Resource {
public:
    virtual ~Resource() = default;
};

// A packaged text file (JSON or plain text).
class TextAsset : public Resource {
public:
    explicit TextAsset(std::string t) : text(std::move(t)) {}
    // "Json/text" reads <assets>/Json/text.json, else .txt, else the bare name.
    static std::shared_ptr<Resource> loadResource(const std::string& path);
    std::string text;
};

// An object template ("UI/ToastMessage" reads <assets>/UI/ToastMessage.json).
class PrefabResource : public Resource {
public:
    explicit PrefabResource(std::shared_ptr<const engine::Prefab> p) : prefab(std::move(p)) {}
    static std::shared_ptr<Resource> loadResource(const std::string& path);
    std::shared_ptr<const engine::Prefab> prefab;
};

// A picture (PNG or painted), through the current renderer.
class SpriteResource : public Resource {
public:
    explicit SpriteResource(const engine::Sprite* s) : sprite(s) {}
    static std::shared_ptr<Resource> loadResource(const std::string& path);
    const engine::Sprite* sprite;
};

// A sound clip "Audios/name", through the audio system given to the resource manager.
class AudioResource : public Resource {
public:
    explicit AudioResource(std::shared_ptr<engine::AudioClip> c) : clip(std::move(c)) {}
    static std::shared_ptr<Resource> loadResource(const std::string& path);
    std::shared_ptr<engine::AudioClip> clip;
};

// One caching loader for packaged content, keyed by path alone: each path is read
// from the package at most once per process. A kind T provides
// `static std::shared_ptr<Resource> loadResource(const std::string& path)`.
class ResourceManager : public Singleton<ResourceManager> {
public:
    // The cached resource of kind T at path, or null (logged when nothing is there).
    // A path first loaded as another kind gives null.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto it = objDic.find(path);
        if (it == objDic.end()) {
            std::shared_ptr<Resource> r = T::loadResource(path);
            ++packageReads_;
            if (!r) {
                logMissing(path);
                return nullptr;
            }
            it = objDic.emplace(path, std::move(r)).first;
        }
        return std::dynamic_pointer_cast<T>(it->second);
    }

    std::shared_ptr<TextAsset> LoadText(const std::string& path) { return Load<TextAsset>(path); }
    // A new instance of the template at path under parent (null: the active scene) on
    // every call; null (logged) when there is none or it cannot be made.
    engine::GameObject* LoadGameObjet(const std::string& path, engine::GameObject* parent = nullptr);
    const engine::Sprite* LoadSprite(const std::string& path);
    std::shared_ptr<engine::AudioClip> LoadAudio(const std::string& path);
    // Where sound clips come from.
    static void setAudioSystem(engine::AudioSystem* audio);
    static engine::AudioSystem* audioSystem();
    // The whole text of the file, "" when missing.
    std::string LoadJson(const std::string& path);

    bool isCached(const std::string& path) const { return objDic.count(path) != 0; }
    // How many times the package was read (cache misses), for tests and diagnostics.
    int packageReads() const { return packageReads_; }
    // Drops every cached resource (tests; a content reload).
    void clearCache() { objDic.clear(); }

private:
    static void logMissing(const std::string& path);

    std::unordered_map<std::string, std::shared_ptr<Resource>> objDic;
    int packageReads_ = 0;
};
