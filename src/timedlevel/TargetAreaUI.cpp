/*
 * Rebuilds a row of targets whenever shoot_start arrives, taking their values from the material
 * table and placing them leftwards at random distances. Awake and OnDestroy pair the listener
 * through listening_, and mList holds the current row.
 */
#include "timedlevel/TargetAreaUI.h"

#include <string>

#include "config/GameConfigMnger.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "frame/core/ResourceManager.h"
#include "frame/core/ZorvUtils.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/RangeMessages.h"
#include "timedlevel/TargetModel.h"

ZORV_REGISTER_COMPONENT(TargetAreaUI)

void TargetAreaUI::Awake() {
    // Keeps a repeated Awake from adding the listener twice, which would build the row twice per
    // start.
    if (listening_) return;
    listening_ = true;
    MessageCenter::_Instance().AddListener(msg::shoot_start, MsgHandler(this, &TargetAreaUI::onShootStart));
}

void TargetAreaUI::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    MessageCenter::_Instance().RemoveListener(msg::shoot_start, MsgHandler(this, &TargetAreaUI::onShootStart));
}

void TargetAreaUI::onShootStart(const KeyAndValue*) { buildRow(); }

void TargetAreaUI::buildRow() {
    for (TargetModel* m : mList) engine::GameObject::Destroy(&m->gameObject());
    mList.clear();
    // Materials count from 1 and table rows from 0, so material 2 reads row 1.
    const auto& row = GameConfigMnger::shootMaterialConfig[size_t(kMaterial - 1)];
    float x = -325;
    for (int i = 0; i < kCount; ++i) {
        engine::GameObject* o = ResourceManager::_Instance().LoadGameObjet("UI/Target", &gameObject());
        // A failed load ends the row early; the targets made so far stay.
        if (!o) break;
        o->setName("Target" + std::to_string(i));
        auto* m = o->GetComponent<TargetModel>();
        if (!m) m = o->AddComponent<TargetModel>();
        m->shadowWidth = float(row[5]);
        m->imageRect = {109, 277};
        m->setId(kMaterial);
        m->setShootArea({float(row[3]), float(row[4])});
        m->setBlood(float(row[0]));
        m->setMaxBlood(float(row[0]));
        if (engine::RectTransform* rt = o->rectTransform()) {
            rt->setAnchors({0.5f, 0}, {0.5f, 0});
            rt->setSizeDelta(m->imageRect);
            rt->setAnchoredPosition(x, 131);
        }
        // The net step is the shadow width plus 100 and a random part: shadow 20 and random 0.5
        // give 170, moving from -325 to -495.
        x -= 2 * m->shadowWidth + (100 + ZorvUtils::Random() * 100) - m->shadowWidth;
        mList.push_back(m);
    }
}
