#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MsgHandler.h"
#include "frame/core/Singleton.h"

// The game's message bus: message name -> handlers in registration order.
// Delivery is synchronous and may nest: a handler that sends another message
// sees that message delivered before its own send returns.
//
// During a delivery handlers may add, remove or destroy anything: a handler
// added meanwhile is first called by the next send of that name; a handler
// removed (or whose owner died) is not called any more, this delivery included.
class MessageCenter : public Singleton<MessageCenter> {
public:
    // Appends listener to the list of type. The same handler twice is called twice.
    void AddListener(std::string_view type, MsgHandler listener);
    // Removes the last registered occurrence of an equal handler.
    void RemoveListener(std::string_view type, const MsgHandler& listener);
    // kv may be null.
    void SendMsg(std::string_view type, const KeyAndValue* kv = nullptr);
    void SendMsg(std::string_view type, const KeyAndValue& kv) { SendMsg(type, &kv); }

    bool isRegistered(std::string_view type) const { return msgDic.find(type) != msgDic.end(); }
    // Handlers that would run now.
    int listenerCount(std::string_view type) const;
    // Handlers held for every name, whether their owner still lives or not (leak checks).
    int heldCount() const;

private:
    struct Entry {
        MsgHandler handler;
        bool removed = false;
    };
    struct List {
        std::deque<Entry> entries;  // deque: appending while delivering keeps references valid
        int depth = 0;              // deliveries of this name in progress
        bool dirty = false;         // entries marked removed, swept when depth returns to 0
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static void sweep(List& list);

    std::unordered_map<std::string, List, NameHash, std::equal_to<>> msgDic;
};
