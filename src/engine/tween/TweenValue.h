/*
 * Packs each tweenable type into a glm::vec4 and back, so that start and end values can be held in
 * one form whatever the type. The primary template is declared but never defined, so using a type
 * without a specialization here fails to compile. Unused lanes are filled with 0, and kSlerp marks
 * the type that can't be blended lane by lane.
 */
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"

namespace engine {

// How a tweenable value type is packed into the four lanes a tween stores.
// Quaternions are slerped; everything else is interpolated lane by lane.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr bool kSlerp = false;
    static glm::vec4 pack(float v) { return {v, 0, 0, 0}; }
    static float unpack(const glm::vec4& v) { return v.x; }
};

template <>
struct TweenValue<glm::vec2> {
    static constexpr bool kSlerp = false;
    static glm::vec4 pack(const glm::vec2& v) { return {v.x, v.y, 0, 0}; }
    static glm::vec2 unpack(const glm::vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<glm::vec3> {
    static constexpr bool kSlerp = false;
    static glm::vec4 pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0}; }
    static glm::vec3 unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct TweenValue<glm::vec4> {
    static constexpr bool kSlerp = false;
    static glm::vec4 pack(const glm::vec4& v) { return v; }
    static glm::vec4 unpack(const glm::vec4& v) { return v; }
};

template <>
struct TweenValue<Color> {
    static constexpr bool kSlerp = false;
    static glm::vec4 pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color unpack(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

template <>
struct TweenValue<glm::quat> {
    static constexpr bool kSlerp = true;
    static glm::vec4 pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    // The lanes hold x, y, z, w but this constructor takes w first. Passed in lane order, (0, 0,
    // 0, 1), no rotation, would become a half turn about z.
    static glm::quat unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

}  // namespace engine
