#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/SphereCollider.h"

using namespace engine;

namespace {

struct BoxSpec {
    const char* name;
    glm::vec3 pos, euler, scale, size;
    bool active = true;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->transform().setLocalPosition({0, 0, -10});
        camera = camObj->AddComponent<Camera>();
    }
    GameObject* box(const BoxSpec& s) {
        GameObject* o = GameObject::Create(s.name);
        o->transform().setLocalPosition(s.pos);
        o->transform().setLocalEulerAngles(s.euler);
        o->transform().setLocalScale(s.scale);
        o->AddComponent<BoxCollider>()->size = s.size;
        o->SetActive(s.active);
        return o;
    }
    // The name of what a ray from the camera through the projected point hits.
    std::string hitThrough(glm::vec3 world, float maxDistance = 100, glm::vec2 screenOffset = {0, 0}) const {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        auto hit = Physics::Raycast(camera->ScreenPointToRay(glm::vec2(s) + screenOffset), maxDistance);
        return hit ? hit->gameObject->name() : "-";
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(PhysicsTest, RaysThroughProjectedCentresHitTheNearestActiveBox) {
    const BoxSpec boxes[] = {
        {"near", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
        {"behindNear", {0, 0, 6}, {0, 0, 0}, {1, 1, 1}, {3, 3, 1}},
        {"left", {-4, 0, 2}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
        {"hidden", {4, 0, 2}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, false},
        {"far", {10, 0, 80}, {0, 0, 0}, {4, 4, 4}, {1, 1, 1}},
        {"turned", {4, 3, 0}, {0, 90, 0}, {1, 1, 1}, {4, 1, 0.2f}},
        {"scaled", {-4, 3, 0}, {0, 0, 0}, {3, 1, 1}, {1, 1, 1}},
    };
    for (const auto& b : boxes) box(b);

    // Points on the near faces of the boxes, seen from a camera at z = -10 looking along +z.
    const struct {
        const char* what;
        glm::vec3 through;
        float maxDistance;
        const char* expect;
    } cases[] = {
        {"projected centre", {0, 0, 0}, 100, "near"},
        {"nearer of two in line", {0, 0, 6}, 100, "near"},
        {"beside the near one, onto the wall behind", {0.7f, 0, -0.5f}, 100, "behindNear"},
        {"beside everything", {0, 3, 6}, 100, "-"},
        {"a lone box", {-4, 0, 2}, 100, "left"},
        {"just beside its edge", {-4.55f, 0, 1.5f}, 100, "-"},
        {"inactive box ignored", {4, 0, 2}, 100, "-"},
        {"max distance stops short", {10, 0, 80}, 50, "-"},
        {"max distance reaches", {10, 0, 80}, 100, "far"},
        {"rotated box: its thin side faces the camera", {4.15f, 3, -2}, 100, "-"},
        {"rotated box: its length runs along z", {4.0f, 3, -2}, 100, "turned"},
        {"scaled box reaches wider", {-5.3f, 3, -0.5f}, 100, "scaled"},
    };
    for (const auto& c : cases) EXPECT_EQ(hitThrough(c.through, c.maxDistance), c.expect) << c.what;
}

TEST_F(PhysicsTest, RayThroughAProjectedCentreHitsFromAnyCamera) {
    box({"box", {1, 0.5f, 2}, {20, 30, 10}, {1, 2, 1}, {1, 1, 1}});
    const struct {
        glm::vec3 pos, euler;
    } cams[] = {{{0, 0, -10}, {0, 0, 0}}, {{0, 6, -8}, {30, 5, 0}}, {{-9, 1, 2}, {0, 95, 0}}, {{8, 2, 9}, {5, 220, 15}}};
    for (const auto& c : cams) {
        camera->transform().setLocalPosition(c.pos);
        camera->transform().setLocalEulerAngles(c.euler);
        glm::vec3 s = camera->WorldToScreenPoint({1, 0.5f, 2});
        ASSERT_GT(s.z, 0);
        EXPECT_EQ(hitThrough({1, 0.5f, 2}), "box") << c.pos.x;
        EXPECT_EQ(hitThrough({1, 0.5f, 2}, 100, {0, 300}), "-") << "300 pixels above it, at " << c.pos.x;
    }
}

TEST_F(PhysicsTest, HitReportsPointDistanceAndFollowsMovesAndActivation) {
    GameObject* a = box({"a", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    Ray ray({0, 0, -5}, {0, 0, 1});
    auto hit = Physics::Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, a);
    EXPECT_NEAR(hit->distance, 9, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4, 1e-4f);
    EXPECT_EQ(&hit->transform(), &a->transform());

    a->transform().setLocalPosition({0, 0, 20});  // moved without a frame in between
    hit = Physics::Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 24, 1e-4f);

    // A parent's move carries the collider.
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<BoxCollider>();
    parent->transform().setLocalPosition({0, 0, 2});
    hit = Physics::Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, child);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);

    parent->SetActive(false);
    hit = Physics::Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, a) << "inactive parent hides its colliders";
    child->GetComponent<BoxCollider>()->setEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(Physics::Raycast(ray, 100)->gameObject, a) << "disabled collider never hits";

    GameObject::Destroy(a);
    EXPECT_FALSE(Physics::Raycast(ray, 100)) << "destroyed at once as far as rays go";
}

TEST_F(PhysicsTest, HitsReportTheOutwardNormalOfTheFaceHit) {
    // A stretched, turned box and a mirrored one: normals stay square to the faces they leave.
    box({"turned", {0, 0, 5}, {0, 45, 0}, {2, 1, 1}, {1, 1, 1}});
    box({"mirrored", {0, 6, 5}, {0, 0, 0}, {-1, 1, 1}, {2, 2, 2}});
    GameObject* ball = GameObject::Create("ball");
    ball->transform().setLocalPosition({6, 0, 5});
    ball->AddComponent<SphereCollider>();
    struct Case {
        Ray ray;
        const char* name;
        glm::vec3 normal;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        // From the front the turned box shows the -z face of its local frame, turned 45 degrees left.
        {Ray({0.3f, 0, -5}, {0, 0, 1}), "turned", {-s, 0, -s}},
        {Ray({0, 3, 5}, {0, -1, 0}), "turned", {0, 1, 0}},
        {Ray({-8, 6, 5}, {1, 0, 0}), "mirrored", {-1, 0, 0}},
        {Ray({0, 6, -5}, {0, 0, 1}), "mirrored", {0, 0, -1}},
        {Ray({6, 0, -5}, {0, 0, 1}), "ball", {0, 0, -1}},
        {Ray({6, 8, 5}, {0, -1, 0}), "ball", {0, 1, 0}},
    };
    for (const Case& k : cases) {
        auto hit = Physics::Raycast(k.ray, 100);
        ASSERT_TRUE(hit) << k.name;
        EXPECT_EQ(hit->gameObject->name(), k.name);
        EXPECT_NEAR(glm::length(hit->normal - k.normal), 0, 1e-3f)
            << k.name << ": " << hit->normal.x << "," << hit->normal.y << "," << hit->normal.z;
        EXPECT_LT(glm::dot(hit->normal, k.ray.direction), 0) << "the normal faces the shooter";
    }
}

TEST_F(PhysicsTest, SphereCollidersScaleWithTheirObject) {
    GameObject* s = GameObject::Create("ball");
    s->transform().setLocalPosition({0, 0, 10});
    s->transform().setLocalScale({1, 4, 1});
    auto* sc = s->AddComponent<SphereCollider>();
    sc->radius = 0.5f;
    auto hit = Physics::Raycast(Ray({1.5f, 0, 0}, {0, 0, 1}), 100);
    ASSERT_TRUE(hit) << "radius follows the largest scale";
    EXPECT_EQ(hit->gameObject, s);
    EXPECT_FALSE(Physics::Raycast(Ray({2.1f, 0, 0}, {0, 0, 1}), 100));
}

TEST_F(PhysicsTest, ManyCollidersStillReturnTheNearest) {
    // A grid of boxes in depth rows: the nearest row on each line must win.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 20; ++col)
            box({"b", {col * 2.0f - 19, 0, 10.0f + row * 3}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}})
                ->setName("r" + std::to_string(row) + "c" + std::to_string(col));
    engine.scenes().Find("r0c7")->SetActive(false);
    for (int col = 0; col < 20; ++col) {
        auto hit = Physics::Raycast(Ray({col * 2.0f - 19, 0, 0}, {0, 0, 1}), 100);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->name(), (col == 7 ? "r1c" : "r0c") + std::to_string(col));
    }
}

}  // namespace
