/*
 * Animates one crosshair: a shot plays a short tween on its parts and may kick it upward, and its
 * light strokes change colour while firing is enabled. Awake records the Images below the object
 * with their own colours, and setShootEnable later paints from that record, so an Image added
 * after Awake is left alone. doShoot picks the tween by type and then calls doRecoil if the recoil
 * setting is 1. doRecoil asks the level model for the current weapon to decide whether the
 * crosshair or its parent moves.
 */
#include "level/NewAimUI.h"

#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RefVisitor.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "level/NewLevelModel.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "frame/core/ZorvUtils.h"

ZORV_REGISTER_COMPONENT(NewAimUI)

void NewAimUI::readFields(const engine::FieldReader& r) {
    int t = static_cast<int>(type);
    r.get("aimType", t);  // "type" names the component in a prefab
    // A number outside 1 to 5 is ignored and the type stays as it was, so the cast cannot give a
    // value for which doShoot has no case.
    if (t >= 1 && t <= 5) type = static_cast<GunType>(t);
}

void NewAimUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mActionObject", mActionObject);
    v.ref("mActionObject2", mActionObject2);
}

void NewAimUI::Awake() { collectImages(); }

void NewAimUI::collectImages() {
    mImages.clear();
    // Walks the tree with its own stack, starting at this object. The colours must be read before
    // the firing colour is applied: a second call while the strokes are red would record red as
    // their own colour.
    std::vector<engine::GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (auto* img = o->GetComponent<engine::Image>()) mImages.push_back({img, img->color()});
        for (const auto& c : o->children()) stack.push_back(c.get());
    }
}

void NewAimUI::setShootEnable(bool enable) {
    mShootEnable = enable;
    for (auto& t : mImages) {
        // The dark outline stays dark: only the light strokes take the firing colour.
        const engine::Color base = t.color;
        // The test looks at the recorded colour: a white stroke sums to 3.0 and turns red, a grey
        // one with 0.2 per channel sums to 0.6 and is left alone. The recorded alpha is kept so
        // that faint strokes stay faint.
        if (!enable) {
            t.image->setColor(base);
        } else if (base.r + base.g + base.b > 1.5f) {
            engine::Color c = kFiringColor;
            c.a = base.a;
            t.image->setColor(c);
        }
    }
}

void NewAimUI::pulse(engine::GameObject* part, float scale, float seconds) {
    if (!part) return;
    engine::Transform& t = part->transform();
    // The next shot can come before the last pulse has ended. Ending it and going back to scale 1
    // lets each pulse start from the same size. A pulse lasts twice the given seconds, 0.2 s for
    // the hand gun.
    engine::DOKill(&t);
    t.setLocalScale(1.0f);
    auto s = engine::Sequence::Create();
    s.SetTarget(&t).SetOwner(part->lifetime());
    s.Append(engine::DOScale(t, scale, seconds).SetEase(engine::Ease::OutSine));
    s.Append(engine::DOScale(t, 1.0f, seconds).SetEase(engine::Ease::OutSine));
}

void NewAimUI::doShoot() {
    switch (type) {
        case GunType::handGun:
            pulse(mActionObject, 0.6f, 0.1f);
            pulse(mActionObject2, 0.95f, 0.1f);
            break;
        case GunType::submachineGun:
            pulse(mActionObject, 0.8f, 0.08f);
            pulse(mActionObject2, 0.9f, 0.08f);
            break;
        case GunType::sniperGun:
            pulse(mActionObject, 0.6f, 0.1f);
            break;
        case GunType::rifleGun:
            pulse(mActionObject, 0.8f, 0.1f);
            break;
        case GunType::shotGun: {
            // The two halves spread apart and close again.
            float dir = 1.0f;
            // dir is 1 for the first part and -1 for the second, and it flips even if the first
            // part is missing. The second part thus moves left: from x 30 to 10 and back to 30.
            for (engine::GameObject* part : {mActionObject, mActionObject2}) {
                if (part) {
                    auto* rt = part->rectTransform();
                    engine::Transform& t = part->transform();
                    engine::DOKill(&t);
                    if (rt) engine::DOKill(rt);
                    t.setLocalScale(1.0f);
                    if (rt) {
                        const float x0 = rt->anchoredPosition().x;
                        rt->setAnchoredPosition(x0, rt->anchoredPosition().y);
                        auto s = engine::Sequence::Create();
                        s.SetTarget(&t).SetOwner(part->lifetime());
                        s.Append(engine::DOAnchorPosX(*rt, x0 + 20 * dir, 0.1f).SetEase(engine::Ease::OutSine));
                        s.Join(engine::DOScale(t, 0.9f, 0.1f).SetEase(engine::Ease::OutSine));
                        s.Append(engine::DOAnchorPosX(*rt, x0, 0.1f).SetEase(engine::Ease::OutSine));
                        s.Join(engine::DOScale(t, 1.0f, 0.1f).SetEase(engine::Ease::OutSine));
                    }
                }
                dir = -1.0f;
            }
            break;
        }
    }
    if (NewShootDefines::LEVEL_USE_RECOIL == 1) doRecoil();
}

void NewAimUI::doRecoil() {
    const WeaponModel* gun = NewLevelModel::_Instance().UseWeapon();
    // A combo gun, or no weapon, moves the parent and with it whatever hangs there; another gun
    // moves just this crosshair.
    const bool whole = !gun || gun->isComboGun;
    const float ratio = gun ? gun->revertRatio : 1.0f;
    engine::GameObject* mover = whole ? gameObject().parent() : &gameObject();
    if (!mover || !mover->rectTransform()) return;
    engine::RectTransform& rt = *mover->rectTransform();
    const float y0 = rt.anchoredPosition().y;
    auto s = engine::Sequence::Create();
    s.SetTarget(&rt).SetOwner(mover->lifetime());
    if (!whole) {
        engine::DOKill(&rt);
        s.Append(engine::DOAnchorPos(rt, rt.anchoredPosition() + glm::vec2(0, 50), 0.1f).SetEase(engine::Ease::OutQuad));
    } else {
        const float dx = PlayerDataModel::_Instance().IsEnableShake() ? ZorvUtils::Random() * 20.0f - 10.0f : 0.0f;
        s.Append(engine::DOAnchorPos(rt, rt.anchoredPosition() + glm::vec2(dx, 15.000001f), 0.25f).SetEase(engine::Ease::OutQuad));
    }
    // With a revertRatio of 0.5 the parent sinks back in 0.175 s; a single crosshair takes 0.25 s
    // whatever the ratio. A ratio of 0 or less leaves this step out, so the crosshair stays
    // raised.
    if (ratio > 0) s.Append(engine::DOAnchorPosY(rt, y0, whole ? ratio * 0.35f : 0.25f).SetEase(engine::Ease::InOutSine));
}
