/*
 * Checks transform and UI rectangle maths against positions worked out by hand. Apart from the
 * pure euler conversion check, the tests build small GameObject trees while an Engine is alive,
 * set local values and read world ones, or the reverse. No test ticks the engine, so a change to a
 * parent has to show in its children on the next read, not on the next frame. Places compose as
 * scale, then rotation, then translation, going from child to parent.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

using namespace engine;

namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(Transform, EulerAnglesPastAFullTurnReadBackAsSet) {
    Engine engine;
    GameObject* gear = GameObject::Create("gear");
    gear->transform().setLocalEulerAngles(0, 0, 450);
    // An exact match means the angles are kept as given: a rotation alone cannot tell 450 from 90.
    EXPECT_EQ(gear->transform().localEulerAngles(), glm::vec3(0, 0, 450));
    // A positive z angle turns anticlockwise: +x goes to +y.
    expectNear(gear->transform().TransformDirection({1, 0, 0}), {0, 1, 0});
    gear->transform().setLocalEulerAngles(0, 0, -719);
    EXPECT_EQ(gear->transform().localEulerAngles().z, -719);
    expectNear(gear->transform().right(), {std::cos(glm::radians(1.0f)), std::sin(glm::radians(1.0f)), 0});
    // Setting a quaternion gives normalised angles back.
    gear->transform().setLocalRotation(Transform::eulerToQuat({0, 0, -90}));
    expectNear(gear->transform().localEulerAngles(), {0, 0, 270}, 1e-3f);
}

TEST(Transform, EulerConversionRoundTrips) {
    const std::vector<glm::vec3> cases = {{10, 20, 30}, {0, 200, 45}, {80, 0, 0}, {0, 0, 359}, {300, 90, 10}, {45, 45, 45}};
    for (glm::vec3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        glm::quat q = Transform::eulerToQuat(e);
        glm::vec3 back = Transform::quatToEuler(q);
        // Different angle triples can describe one rotation, so the rotations are compared, not
        // the angles. q and -q are the same rotation too, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(Transform::eulerToQuat(back), q)), 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360) << back[i];
    }
    // z, then x, then y: rotating +y by x=90 gives +z; then y=90 turns +z to +x.
    expectNear(Transform::eulerToQuat({90, 90, 0}) * glm::vec3(0, 1, 0), {1, 0, 0});
    expectNear(Transform::eulerToQuat({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
    // The same triple comes back here because x lies between -90 and 90; at 90 itself, y and z
    // would turn about one axis and could not be told apart.
    expectNear(Transform::quatToEuler(Transform::eulerToQuat({30, 60, 90})), {30, 60, 90}, 1e-3f);
}

TEST(Transform, WorldFollowsParentsAndCachesRefresh) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    parent->transform().setLocalPosition(10, 0, 0);
    parent->transform().setLocalEulerAngles(0, 0, 90);
    parent->transform().setLocalScale(2);
    child->transform().setLocalPosition(1, 0, 0);
    // The child's (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0), then moved by the
    // parent's (10, 0, 0).
    expectNear(child->transform().position(), {10, 2, 0});
    expectNear(child->transform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    expectNear(parent->transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    parent->transform().setLocalPosition(0, 0, 0);  // the child's cached matrix must refresh
    expectNear(child->transform().position(), {0, 2, 0});
    child->transform().setPosition({0, 6, 0});
    expectNear(child->transform().localPosition(), {3, 0, 0});
    expectNear(child->transform().eulerAngles(), {0, 0, 90});
}

TEST(Transform, SetParentKeepsTheWorldPlaceOnlyWhenAsked) {
    Engine engine;
    GameObject* holder = GameObject::Create("holder");
    holder->transform().setLocalPosition(1, 1, 0);
    holder->transform().setLocalEulerAngles(0, 0, 90);
    holder->transform().setLocalScale(2);
    GameObject* hole = GameObject::Create("hole");
    hole->transform().setLocalPosition(5, 5, 0);
    hole->SetParent(holder, true);
    expectNear(hole->transform().position(), {5, 5, 0});
    // The offset from the holder is (4, 4); turned back by 90 degrees it is (4, -4), and divided
    // by the scale (2, -2).
    expectNear(hole->transform().localPosition(), {2, -2, 0});
    expectNear(hole->transform().localScale(), {0.5f, 0.5f, 0.5f});
    expectNear(hole->transform().eulerAngles(), {0, 0, 0}, 1e-3f);

    GameObject* row = GameObject::Create("row");
    row->transform().setLocalPosition(5, 5, 0);
    row->SetParent(holder, false);
    expectNear(row->transform().localPosition(), {5, 5, 0});
    // Without keeping the place, (5, 5) is reread as local: doubled to (10, 10), turned to (-10,
    // 10), then moved by (1, 1).
    expectNear(row->transform().position(), {1 - 10, 1 + 10, 0});
}

TEST(Transform, NegativeScalesMirror) {
    Engine engine;
    GameObject* mirror = GameObject::Create("mirror");
    mirror->transform().setLocalScale({-1, 1, 1});
    GameObject* finger = GameObject::Create("finger", mirror);
    finger->transform().setLocalPosition(3, 1, 0);
    expectNear(finger->transform().position(), {-3, 1, 0});
    // A mirrored matrix could also be read as a flip on y plus a half turn, so the minus sign must
    // be reported on the axis it was set on.
    expectNear(finger->transform().lossyScale(), {-1, 1, 1});
    GameObject* free = GameObject::Create("free");
    free->transform().setLocalPosition(4, 2, 0);
    free->SetParent(mirror, true);
    expectNear(free->transform().position(), {4, 2, 0});
    expectNear(free->transform().localPosition(), {-4, 2, 0});
    EXPECT_EQ(mirror->transform().localScale().x, -1);
}

TEST(Transform, LookAtTurnsForwardTowardsTheTarget) {
    Engine engine;
    GameObject* bar = GameObject::Create("bar");
    bar->transform().setLocalPosition(1, 2, 3);
    // The argument is a world point, not a direction: it lies 10 units along +z from the bar. The
    // next target lies 10 along +x.
    bar->transform().LookAt({1, 2, 13});
    expectNear(bar->transform().forward(), {0, 0, 1});
    bar->transform().LookAt({11, 2, 3});
    expectNear(bar->transform().forward(), {1, 0, 0});
    expectNear(bar->transform().up(), {0, 1, 0});
}

// size is a sizeDelta: it is added to the span between the anchors, so it is the real size only
// where both anchors coincide. expectInParent is x, y, width and height from the parent's local
// origin, its pivot.
struct RectCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    RectTransform::Rect expectInParent;
};

TEST(RectTransform, RectFollowsAnchorsPivotPositionAndSize) {
    Engine engine;
    GameObject* parent = GameObject::CreateUI("parent");
    parent->rectTransform()->setSizeDelta({400, 200});  // rect -200..200 x -100..100
    // Top-right corner: the anchor is (200, 100), the pivot lies 20 inside it at (180, 80), and 64
    // further back gives (116, 36). Stretch inset: the 400 x 200 span shrinks by 20 and 40 to 380
    // x 160 about the centre.
    const std::vector<RectCase> cases = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {60, 40}, {-30, -20, 60, 40}},
        {"centre moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -5}, {60, 40}, {-20, -25, 60, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {64, 64}, {200 - 84, 100 - 84, 64, 64}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {-195, -95, 10, 10}},
        {"top, pivot centre", {.5f, 1}, {.5f, 1}, {.5f, .5f}, {0, -40}, {100, 20}, {-50, 50, 100, 20}},
        {"stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {"stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        {"stretch across the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, {-200, 70, 400, 30}},
        {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, {-200, -100, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::CreateUI(c.what, parent);
        RectTransform& rt = *o->rectTransform();
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.pos);
        rt.setSizeDelta(c.size);
        RectTransform::Rect r = rt.rectInParent();
        EXPECT_NEAR(r.x, c.expectInParent.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expectInParent.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expectInParent.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expectInParent.height, 1e-3f);
        // The pivot sits at the local origin.
        EXPECT_NEAR(rt.rect().x, -c.pivot.x * r.width, 1e-3f);
    }
}

TEST(RectTransform, OffsetsMoveOneEdgeAndChildrenFollowTheParentSize) {
    Engine engine;
    GameObject* canvas = GameObject::CreateUI("canvas");
    canvas->rectTransform()->setSizeDelta({720, 1280});
    GameObject* store = GameObject::CreateUI("WeaponStore", canvas);
    RectTransform& rt = *store->rectTransform();
    rt.setAnchors({0, 0}, {1, 1});
    rt.setOffsetMin({0, 0});
    rt.setOffsetMax({0, -140});  // notched screens lose 140 at the top
    EXPECT_EQ(rt.offsetMax(), glm::vec2(0, -140));
    EXPECT_EQ(rt.offsetMin(), glm::vec2(0, 0));
    // The canvas spans -640 to 640 in height, so the top edge drops to 500 and 1140 remains.
    EXPECT_EQ(rt.rectInParent(), (RectTransform::Rect{-360, -640, 720, 1140}));
    rt.setOffsetMin({10, 20});
    EXPECT_EQ(rt.offsetMax(), glm::vec2(0, -140));
    EXPECT_EQ(rt.rectInParent(), (RectTransform::Rect{-350, -620, 710, 1120}));

    GameObject* fill = GameObject::CreateUI("fill", store);
    fill->rectTransform()->setAnchors({0, 0}, {1, 1});
    fill->rectTransform()->setSizeDelta({0, 0});
    GameObject* corner = GameObject::CreateUI("corner", fill);
    corner->rectTransform()->setAnchors({1, 1}, {1, 1});
    corner->rectTransform()->setSizeDelta({10, 10});
    EXPECT_EQ(fill->rectTransform()->rect().width, 710);
    glm::vec3 before = corner->transform().position();
    canvas->rectTransform()->setSizeDelta({720, 1600});  // a taller screen
    // 1600 less the 140 at the top and 20 at the bottom, passed on through the stretched store.
    // The canvas grows by 320 about its centre, so its top, and the corner with it, rises by 160.
    EXPECT_EQ(fill->rectTransform()->rect().height, 1440);
    EXPECT_NEAR(corner->transform().position().y - before.y, 160, 1e-3f);

    // Local position and anchored position are two views of one place.
    corner->transform().setLocalPosition(0, 0, 0);
    // The local origin is the fill's centre, and the corner's anchor is at the fill's top right,
    // (355, 720) away.
    EXPECT_EQ(corner->rectTransform()->anchoredPosition(), glm::vec2(-355, -720));
}

TEST(RectTransform, WorldHitTestsRespectRotationAndMirroring) {
    Engine engine;
    GameObject* canvas = GameObject::CreateUI("canvas");
    canvas->rectTransform()->setSizeDelta({720, 1280});
    GameObject* seat = GameObject::CreateUI("seat", canvas);
    seat->rectTransform()->setSizeDelta({100, 40});
    seat->transform().setLocalEulerAngles(0, 0, 90);
    EXPECT_TRUE(seat->rectTransform()->ContainsWorldPoint({0, 45, 0}));
    EXPECT_FALSE(seat->rectTransform()->ContainsWorldPoint({45, 0, 0}));
    seat->transform().setLocalEulerAngles(0, 0, 0);
    seat->rectTransform()->setPivot({0, 0.5f});
    seat->transform().setLocalScale({-1, 1, 1});  // grows to the left now
    EXPECT_TRUE(seat->rectTransform()->ContainsWorldPoint({-90, 0, 0}));
    EXPECT_FALSE(seat->rectTransform()->ContainsWorldPoint({10, 0, 0}));
    glm::vec3 corners[4];
    seat->rectTransform()->GetWorldCorners(corners);
    // Index 2 is the corner that is top right before mirroring: (100, 20) becomes (-100, 20).
    expectNear(corners[2], {-100, 20, 0});
    // Bounds relative to another object: the canvas, and a rotated panel.
    EXPECT_EQ(seat->rectTransform()->boundsIn(canvas->transform()), (RectTransform::Rect{-100, -20, 100, 40}));
    GameObject* panel = GameObject::CreateUI("panel", canvas);
    panel->transform().setLocalPosition(10, 0, 0);
    panel->transform().setLocalEulerAngles(0, 0, 90);
    // The seat covers world x -100 to 0 and y -20 to 20. Seen from a panel at (10, 0) turned by 90
    // degrees, (x, y) becomes (y, 10 - x), so x runs from -20 to 20 and y from 10 to 110.
    RectTransform::Rect b = seat->rectTransform()->boundsIn(panel->transform());
    EXPECT_NEAR(b.x, -20, 1e-3f);
    EXPECT_NEAR(b.y, 10, 1e-3f);
    EXPECT_NEAR(b.width, 40, 1e-3f);
    EXPECT_NEAR(b.height, 100, 1e-3f);
}

}  // namespace
