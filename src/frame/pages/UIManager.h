#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/core/ObjRef.h"
#include "frame/core/Singleton.h"
#include "frame/pages/UIBase.h"

namespace engine {
class GameObject;
}

// Opens pages by name: each page resource is loaded once, then cached for the life of
// the process; closing hides (and may park) a page but keeps it.
class UIManager : public Singleton<UIManager> {
public:
    // Null when the page cannot be loaded. maskId has no effect.
    UIBase* OpenUI(const std::string& name, int maskId = 0);
    // Builds and caches a page ahead of its first opening (rows, layout, pictures), so
    // that opening it later costs no more than a plain frame. It is not open meanwhile.
    UIBase* PrepareUI(const std::string& name);
    // Under parent instead of a layer root, without a mask.
    UIBase* OpenUIWithoutMask(const std::string& name, engine::GameObject* parent);
    // A new instance of UI/<name>; null (logged) when missing or without a page class.
    UIBase* LoadUI(const std::string& name);
    // Hides at once and fades the mask out.
    void CloseUI(const std::string& name);
    // Pops out (if the page pops) and parks under the parking parent.
    void CloseUIWithoutMask(const std::string& name);
    // Parks an open page, which stays shown and open.
    void UnblindUIImmedialy(const std::string& name);

    bool isOpen(const std::string& name);
    bool isCached(const std::string& name);
    // The cached page, or null.
    UIBase* cachedPage(const std::string& name);
    // The parking parent, the "PopTopUI" root.
    engine::GameObject* mainScene();
    int openCount() const { return static_cast<int>(mUIOPen.size()); }
    // The names of the pages open now, in no particular order.
    std::vector<std::string> openNames();
    // Pages built so far, and the objects their trees hold (leak checks over long runs).
    int cachedCount();
    long cachedObjectCount();

private:
    // Drops entries whose page has gone (its scene was unloaded without parking it).
    void prune();

    std::unordered_map<std::string, ObjRef<UIBase>> mUICache;
    std::unordered_map<std::string, ObjRef<UIBase>> mUIOPen;
    ObjRef<engine::GameObject> mMainScene;
};
