#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class AnimProperty { Position, Rotation, Scale, Alpha, Active };

// How a key moves on to the next one.
enum class AnimCurve : uint8_t {
    Linear,
    Constant,   // holds until the next key
    Smooth,     // eases in and out (flat tangents)
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    OutBack, OutBounce,
};

struct AnimKey {
    float time = 0;
    glm::vec3 value{0.0f};  // alpha and active use x
    AnimCurve curve = AnimCurve::Linear;
};

// One animated property of the object at `path` below the animator ("" is itself).
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // sorted by time

    glm::vec3 sample(float time) const;
};

// A named call at a time of the clip, delivered to the animator's object.
struct AnimEvent {
    float time = 0;
    std::string function;
};

// Keyframed tracks on child paths with events. Rotations are local Euler degrees,
// interpolated as angles so a key may turn past 360.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time

    // Reads {"name", "length", "loop", "tracks": [{"path", "property", "keys": [{"t", "v", "curve"}]}],
    // "events": [{"t", "function"}]}. Null with a reason in `error` for bad input.
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::ordered_json& j, std::string& error);
    // assets/Anim/<name>.json, read once and shared. Null (and a log line) when missing or bad.
    static std::shared_ptr<const AnimationClip> load(const std::string& name);
};

float evaluateAnimCurve(AnimCurve curve, float u);
bool parseAnimCurve(const std::string& name, AnimCurve& out);

}  // namespace engine
