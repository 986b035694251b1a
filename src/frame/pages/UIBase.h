#pragma once
#include <utility>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "frame/messages/MsgHandler.h"
#include "frame/pages/UIType.h"

namespace engine {
class GameObject;
}

// Base of every page. Init runs as soon as the page object comes up (find widgets,
// register clicks and message handlers there); refreshOpenPage runs each time the
// cached page is opened again.
class UIBase : public engine::Component {
public:
    virtual void Init() {}
    virtual void refreshOpenPage() {}

    void Awake() override { Init(); }
    void readFields(const engine::FieldReader& r) override;

    void Show();
    void Hide();

    // The object itself when name is its own name, else the first descendant so named.
    engine::GameObject* findChild(std::string_view name) const;
    // Adds listener to the click handlers of the named child; it receives the clicked object.
    // False (and logged) when there is no such child.
    bool AddClick(std::string_view name, std::function<void(engine::GameObject*)> listener);

    void AddListener(std::string_view key, MsgHandler listener);
    // One handler for one message, registered under the message's name as its slot;
    // type must outlive the page (the names in frame/messages/ do).
    template <class F>
    void On(const char* type, F&& handler) {
        AddListener(type, MsgHandler::slot(this, type, std::forward<F>(handler)));
    }
    void RemoveListener(std::string_view key, const MsgHandler& listener);
    // A payload only when both key and value are given; otherwise none.
    void SendMsg(std::string_view type, std::optional<std::string> key = std::nullopt, std::any value = {});

    UIType mUIType = UIType::None;
    bool popShow = true;
};

// UIType from its name in a prefab ("Pop") or number; nullopt when unknown.
std::optional<UIType> parseUIType(std::string_view text);
