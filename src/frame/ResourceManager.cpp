/*
 * Reads packaged text files and hands their contents out as strings, with an empty string standing
 * for a missing file.
 */
#include "frame/ResourceManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace {

bool readWhole(const std::string& file, std::string& out) {
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception.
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
    // The first match wins, so .json beats .txt; the empty extension lets a path that already
    // carries one work.
    for (const char* ext : {".json", ".txt", ""})
        if (readWhole(base + ext, text)) return std::make_shared<TextAsset>(std::move(text));
    return nullptr;
}

std::string ResourceManager::LoadJson(const std::string& path) {
    auto t = LoadText(path);
    return t ? t->text : std::string();
}

void ResourceManager::logMissing(const std::string& path) { engine::Log::warn("请检查路径:" + path); }
