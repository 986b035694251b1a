/*
 * Gives pages their common services: reading their layer type from prefab fields, finding children
 * by name, and attaching clicks and messages. Clicks are handed to the UGUIEventSystem of the
 * child concerned, messages to the shared MessageCenter.
 */
#include "frame/pages/UIBase.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUIEventSystem.h"

// The match is exact and case-sensitive: "Pop" and "3" both give Pop, while "pop" gives nullopt.
std::optional<UIType> parseUIType(std::string_view text) {
    if (text == "None" || text == "0") return UIType::None;
    if (text == "Fixed" || text == "1") return UIType::Fixed;
    if (text == "Normal" || text == "2") return UIType::Normal;
    if (text == "Pop" || text == "3") return UIType::Pop;
    if (text == "PopTop" || text == "4") return UIType::PopTop;
    return std::nullopt;
}

void UIBase::readFields(const engine::FieldReader& r) {
    std::string type;
    if (r.get("mUIType", type)) {
        // An unknown type is reported and mUIType keeps the value it had.
        if (auto t = parseUIType(type)) mUIType = *t;
        else r.fail("mUIType", "expected None, Fixed, Normal, Pop or PopTop");
    }
    r.get("popShow", popShow);
}

void UIBase::Show() { gameObject().SetActive(true); }
void UIBase::Hide() { gameObject().SetActive(false); }

engine::GameObject* UIBase::findChild(std::string_view name) const {
    if (name == gameObject().name()) return &gameObject();
    return gameObject().Find(name);
}

bool UIBase::AddClick(std::string_view name, std::function<void(engine::GameObject*)> listener) {
    engine::GameObject* obj = findChild(name);
    if (!obj) {
        engine::Log::warn(std::string(typeName()) + ": no child " + std::string(name) + " to click");
        return false;
    }
    // Handlers accumulate: calling this twice for one child makes both listeners part of its
    // click, so register once per page object.
    UGUIEventSystem::Get(obj)->onClickHandler.push_back(std::move(listener));
    return true;
}

void UIBase::AddListener(std::string_view key, MsgHandler listener) {
    MessageCenter::_Instance().AddListener(key, std::move(listener));
}

void UIBase::RemoveListener(std::string_view key, const MsgHandler& listener) {
    MessageCenter::_Instance().RemoveListener(key, listener);
}

void UIBase::SendMsg(std::string_view type, std::optional<std::string> key, std::any value) {
    // A key without a value, or a value without a key, is dropped and the message goes out with a
    // null payload.
    if (key && value.has_value()) {
        KeyAndValue kv(std::move(key), std::move(value));
        MessageCenter::_Instance().SendMsg(type, kv);
    } else {
        MessageCenter::_Instance().SendMsg(type, nullptr);
    }
}
