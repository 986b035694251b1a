/*
 * Supplies the per-kind loaders behind the resource cache, and the typed getters on top of it. A
 * getter goes through Load, which calls the kind's loadResource on a cache miss, keeps a non-null
 * result and logs a null one. A loader therefore reports failure by returning null, and a failed
 * path is tried again on the next request. Sprites need a current renderer and clips need the
 * audio system to be set first.
 */
#include "frame/core/ResourceManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Paths.h"

namespace {

bool readWhole(const std::string& file, std::string& out) {
    std::error_code ec;
    // Folders are refused here, and the error_code overload turns a failed lookup into false
    // instead of an exception.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

std::shared_ptr<Resource> TextAsset::loadResource(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) return nullptr;  // stays inside the package
    const std::string base = engine::Paths::asset(path);
    std::string text;
    // The order decides when several files share a name: .json wins over .txt, and the bare name
    // comes last.
    for (const char* ext : {".json", ".txt", ""})
        if (readWhole(base + ext, text)) return std::make_shared<TextAsset>(std::move(text));
    return nullptr;
}

std::string ResourceManager::LoadJson(const std::string& path) {
    auto t = LoadText(path);
    return t ? t->text : std::string();
}

void ResourceManager::logMissing(const std::string& path) { engine::Log::warn("请检查路径:" + path); }  // "please check the path"

namespace {
// Not owned. While it is null, audio loads that miss the cache fail.
engine::AudioSystem* gAudio = nullptr;
bool insidePackage(const std::string& path) { return !path.empty() && path.find("..") == std::string::npos; }
}  // namespace

void ResourceManager::setAudioSystem(engine::AudioSystem* audio) { gAudio = audio; }
engine::AudioSystem* ResourceManager::audioSystem() { return gAudio; }

std::shared_ptr<Resource> PrefabResource::loadResource(const std::string& path) {
    if (!insidePackage(path)) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(engine::Paths::asset(path + ".json"), ec)) return nullptr;
    auto p = engine::Prefab::Load(path);
    return p ? std::make_shared<PrefabResource>(std::move(p)) : nullptr;
}

std::shared_ptr<Resource> SpriteResource::loadResource(const std::string& path) {
    if (!insidePackage(path)) return nullptr;
    engine::Renderer* r = engine::Renderer::current();
    const engine::Sprite* s = r ? r->sprite(path) : nullptr;
    // The wrapper holds a bare pointer, so caching it does not keep the sprite itself alive.
    return s ? std::make_shared<SpriteResource>(s) : nullptr;
}

std::shared_ptr<Resource> AudioResource::loadResource(const std::string& path) {
    if (!insidePackage(path) || !gAudio) return nullptr;
    // The audio system looks in its own folder (Audios/), so drop the folder part.
    auto slash = path.rfind('/');
    // "Audios/click" is looked up as "click", while the cache key stays the full path.
    auto clip = gAudio->clip(slash == std::string::npos ? path : path.substr(slash + 1));
    return clip ? std::make_shared<AudioResource>(std::move(clip)) : nullptr;
}

engine::GameObject* ResourceManager::LoadGameObjet(const std::string& path, engine::GameObject* parent) {
    auto res = Load<PrefabResource>(path);
    if (!res) return nullptr;
    // Only the template is cached; the objects made from it are not.
    engine::GameObject* obj = res->prefab->Instantiate(parent);
    if (!obj) engine::Log::warn("无法实例化");  // "could not instantiate"
    return obj;
}

const engine::Sprite* ResourceManager::LoadSprite(const std::string& path) {
    auto res = Load<SpriteResource>(path);
    return res ? res->sprite : nullptr;
}

std::shared_ptr<engine::AudioClip> ResourceManager::LoadAudio(const std::string& path) {
    auto res = Load<AudioResource>(path);
    return res ? res->clip : nullptr;
}
