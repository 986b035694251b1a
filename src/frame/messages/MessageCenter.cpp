/*
 * Delivers messages synchronously from per-name lists whose entries stay in place while a send of
 * that name is running. Removal during a send only marks the entry, and the outermost send of that
 * name erases the marked ones as it ends. A name stays registered after its last handler goes.
 */
#include "frame/messages/MessageCenter.h"

#include <algorithm>

#include "engine/platform/Log.h"

void MessageCenter::AddListener(std::string_view type, MsgHandler listener) {
    auto it = msgDic.find(type);
    if (it == msgDic.end()) it = msgDic.emplace(std::string(type), List{}).first;
    it->second.entries.push_back(Entry{std::move(listener)});
}

void MessageCenter::RemoveListener(std::string_view type, const MsgHandler& listener) {
    auto it = msgDic.find(type);
    if (it == msgDic.end()) {
        engine::Log::info(std::string(type) + "未注册该事件！");  // "this message is not registered!"
        return;
    }
    List& list = it->second;
    // Walks backwards so that the latest of several equal registrations goes and the earlier ones
    // stay.
    for (size_t i = list.entries.size(); i-- > 0;) {
        Entry& e = list.entries[i];
        if (e.removed || !e.handler.sameAs(listener)) continue;
        // Erasing now would shift the indexes of the running send and could destroy the handler
        // being executed.
        if (list.depth > 0) {
            e.removed = true;
            list.dirty = true;
        } else {
            list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void MessageCenter::sweep(List& list) {
    std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
    list.dirty = false;
}

void MessageCenter::SendMsg(std::string_view type, const KeyAndValue* kv) {
    auto it = msgDic.find(type);
    if (it == msgDic.end()) {
        engine::Log::info(std::string(type) + "该事件还未注册");  // "this message is not registered yet"
        return;
    }
    List& list = it->second;
    const size_t count = list.entries.size();  // handlers added meanwhile wait for the next send
    // The destructor also runs when a handler throws. A nested send of the same name takes depth
    // from 2 to 1, so sweeping waits for the outer one.
    struct Depth {
        List& l;
        ~Depth() {
            if (--l.depth == 0 && l.dirty) sweep(l);
        }
    } depth{list};
    ++list.depth;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = list.entries[i];
        if (e.removed) continue;
        // An entry whose owner died is marked by the next send that reaches it; until then
        // heldCount still includes it.
        if (!e.handler.alive()) {
            e.removed = true;
            list.dirty = true;
            continue;
        }
        e.handler(kv);
    }
}

int MessageCenter::heldCount() const {
    int n = 0;
    for (const auto& [name, list] : msgDic)
        n += static_cast<int>(std::count_if(list.entries.begin(), list.entries.end(), [](const Entry& e) { return !e.removed; }));
    return n;
}

int MessageCenter::listenerCount(std::string_view type) const {
    auto it = msgDic.find(type);
    if (it == msgDic.end()) return 0;
    return static_cast<int>(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                          [](const Entry& e) { return !e.removed && e.handler.alive(); }));
}
