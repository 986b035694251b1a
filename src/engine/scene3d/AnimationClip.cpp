/*
 * Reads animation clips from JSON and works out a track's value at a given time. load() finds the
 * file by name and caches the result, while the fromJson() overloads take a document already
 * parsed; all of them go through parseClip(). That function rejects the whole clip at the first
 * bad entry and sorts keys and events by time. AnimTrack::sample() depends on that order when it
 * looks for the two keys around a time, and blends them through evaluateAnimCurve().
 */
#include "engine/scene3d/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace {

// The names accepted for "curve" in a clip. They are compared exactly, including case.
constexpr struct {
    const char* name;
    AnimCurve curve;
} kCurves[] = {
    {"linear", AnimCurve::Linear},     {"constant", AnimCurve::Constant},   {"smooth", AnimCurve::Smooth},
    {"inSine", AnimCurve::InSine},     {"outSine", AnimCurve::OutSine},     {"inOutSine", AnimCurve::InOutSine},
    {"inQuad", AnimCurve::InQuad},     {"outQuad", AnimCurve::OutQuad},     {"inOutQuad", AnimCurve::InOutQuad},
    {"inCubic", AnimCurve::InCubic},   {"outCubic", AnimCurve::OutCubic},   {"inOutCubic", AnimCurve::InOutCubic},
    {"outBack", AnimCurve::OutBack},   {"outBounce", AnimCurve::OutBounce},
};

constexpr struct {
    const char* name;
    AnimProperty property;
} kProperties[] = {{"position", AnimProperty::Position},
                   {"rotation", AnimProperty::Rotation},
                   {"scale", AnimProperty::Scale},
                   {"alpha", AnimProperty::Alpha},
                   {"active", AnimProperty::Active}};

// Every property travels in a vec3, so one key type serves all tracks. A single number or a
// boolean is copied to all three components: an alpha of 0.5 becomes (0.5, 0.5, 0.5).
template <class J>
bool readValue(const J& v, AnimProperty prop, glm::vec3& out) {
    if (prop == AnimProperty::Active) {
        if (v.is_boolean()) {
            out = glm::vec3(v.template get<bool>() ? 1.0f : 0.0f);
            return true;
        }
        if (v.is_number()) {
            out = glm::vec3(float(Json::toFloat(v)));
            return true;
        }
        return false;
    }
    if (prop == AnimProperty::Alpha) {
        if (!v.is_number()) return false;
        out = glm::vec3(float(Json::toFloat(v)));
        return true;
    }
    if (v.is_number() && prop == AnimProperty::Scale) {  // uniform scale
        out = glm::vec3(float(Json::toFloat(v)));
        return true;
    }
    // Two numbers are enough for flat content, with z set to 0: [4, 5] becomes (4, 5, 0). On a
    // failure out may already be partly written, so callers must not use it.
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (i < v.size() && !v[i].is_number()) return false;
        out[int(i)] = i < v.size() ? float(Json::toFloat(v[i])) : 0.0f;
    }
    return true;
}

// A template because plain and ordered JSON documents are different types. Returns null with error
// set on failure; the messages give the index of the faulty entry, as in "tracks[1].keys[0]".
template <class J>
std::shared_ptr<AnimationClip> parseClip(const J& j, std::string& error) {
    if (!j.is_object()) {
        error = "a clip is a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (auto* n = Json::find(j, "name"); n && n->is_string()) clip->name = n->template get<std::string>();
    // Anything but a true boolean, such as 1 or "yes", leaves the clip not looping.
    if (auto* l = Json::find(j, "loop")) clip->loop = l->is_boolean() && l->template get<bool>();
    float lastTime = 0;
    if (auto* tracks = Json::find(j, "tracks")) {
        if (!tracks->is_array()) {
            error = "\"tracks\" must be a list";
            return nullptr;
        }
        for (size_t ti = 0; ti < tracks->size(); ++ti) {
            const auto& tj = (*tracks)[ti];
            std::string where = "tracks[" + std::to_string(ti) + "]";
            AnimTrack track;
            if (auto* p = Json::find(tj, "path"); p && p->is_string()) track.path = p->template get<std::string>();
            auto* prop = Json::find(tj, "property");
            bool known = false;
            if (prop && prop->is_string()) {
                for (const auto& kp : kProperties)
                    if (prop->template get<std::string>() == kp.name) {
                        track.property = kp.property;
                        known = true;
                    }
            }
            // The property has to be settled before the keys are read, since it decides which
            // kinds of value readValue() accepts.
            if (!known) {
                error = where + ": unknown property";
                return nullptr;
            }
            auto* keys = Json::find(tj, "keys");
            if (!keys || !keys->is_array() || keys->empty()) {
                error = where + ": needs a non-empty \"keys\" list";
                return nullptr;
            }
            for (size_t ki = 0; ki < keys->size(); ++ki) {
                const auto& kj = (*keys)[ki];
                std::string kwhere = where + ".keys[" + std::to_string(ki) + "]";
                AnimKey key;
                auto* t = Json::find(kj, "t");
                auto* v = Json::find(kj, "v");
                if (!t || !t->is_number() || !v || !readValue(*v, track.property, key.value)) {
                    error = kwhere + ": needs a time \"t\" and a value \"v\" of the property's kind";
                    return nullptr;
                }
                key.time = float(Json::toFloat(*t));
                // On/off keys hold their value by default instead of blending. This is set before
                // "curve" is read, so a curve given in the key still wins.
                if (track.property == AnimProperty::Active) key.curve = AnimCurve::Constant;
                if (auto* c = Json::find(kj, "curve")) {
                    if (!c->is_string() || !parseAnimCurve(c->template get<std::string>(), key.curve)) {
                        error = kwhere + ": unknown curve";
                        return nullptr;
                    }
                }
                // NaN is not less than 0, so the finite test is needed to keep it out; a NaN time
                // would break the ordering that the sort relies on.
                if (key.time < 0 || !std::isfinite(key.time)) {
                    error = kwhere + ": time must be 0 or more";
                    return nullptr;
                }
                lastTime = std::max(lastTime, key.time);
                track.keys.push_back(key);
            }
            // Keys may be listed in any order. The stable sort keeps keys of equal time as listed,
            // which lets two of them make a sudden jump.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
            clip->tracks.push_back(std::move(track));
        }
    }
    if (auto* events = Json::find(j, "events")) {
        if (!events->is_array()) {
            error = "\"events\" must be a list";
            return nullptr;
        }
        for (size_t ei = 0; ei < events->size(); ++ei) {
            const auto& ej = (*events)[ei];
            auto* t = Json::find(ej, "t");
            auto* f = Json::find(ej, "function");
            if (!t || !t->is_number() || !f || !f->is_string() || f->template get<std::string>().empty()) {
                error = "events[" + std::to_string(ei) + "]: needs a time \"t\" and a \"function\" name";
                return nullptr;
            }
            AnimEvent e{float(Json::toFloat(*t)), f->template get<std::string>()};
            if (e.time < 0 || !std::isfinite(e.time)) {
                error = "events[" + std::to_string(ei) + "]: time must be 0 or more";
                return nullptr;
            }
            lastTime = std::max(lastTime, e.time);
            clip->events.push_back(std::move(e));
        }
        // Events at the same time keep the order they were listed in.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // Without a "length" the clip ends at its latest key or event: keys up to 1.5 and an event at
    // 2 give 2. An explicit length replaces this even when it is shorter, and nothing is cut from
    // the tracks.
    clip->length = lastTime;
    if (auto* l = Json::find(j, "length")) {
        if (!l->is_number() || Json::toFloat(*l) < 0) {
            error = "\"length\" must be a number of seconds";
            return nullptr;
        }
        clip->length = std::max(float(Json::toFloat(*l)), 0.0f);
    }
    return clip;
}

}  // namespace

// Leaves out untouched when the name is unknown.
bool parseAnimCurve(const std::string& name, AnimCurve& out) {
    for (const auto& c : kCurves)
        if (name == c.name) {
            out = c.curve;
            return true;
        }
    return false;
}

float evaluateAnimCurve(AnimCurve curve, float u) {
    // Progress outside the segment counts as its start or end.
    u = std::clamp(u, 0.0f, 1.0f);
    switch (curve) {
        case AnimCurve::Linear: return u;
        // Holds the earlier value for the whole segment and switches only on reaching the end.
        case AnimCurve::Constant: return u >= 1.0f ? 1.0f : 0.0f;
        // Starts and ends with zero slope: u = 0.25 gives 0.0625 * 2.5 = 0.15625, and u = 0.5
        // gives 0.5.
        case AnimCurve::Smooth: return u * u * (3 - 2 * u);
        // The standard curves are the tween library's, so clips and tweens move alike.
        case AnimCurve::InSine: return EvaluateEase(Ease::InSine, u);
        case AnimCurve::OutSine: return EvaluateEase(Ease::OutSine, u);
        case AnimCurve::InOutSine: return EvaluateEase(Ease::InOutSine, u);
        case AnimCurve::InQuad: return EvaluateEase(Ease::InQuad, u);
        case AnimCurve::OutQuad: return EvaluateEase(Ease::OutQuad, u);
        case AnimCurve::InOutQuad: return EvaluateEase(Ease::InOutQuad, u);
        case AnimCurve::InCubic: return EvaluateEase(Ease::InCubic, u);
        case AnimCurve::OutCubic: return EvaluateEase(Ease::OutCubic, u);
        case AnimCurve::InOutCubic: return EvaluateEase(Ease::InOutCubic, u);
        case AnimCurve::OutBack: return EvaluateEase(Ease::OutBack, u);
        case AnimCurve::OutBounce: return EvaluateEase(Ease::OutBounce, u);
    }
    return u;
}

// Before the first key and after the last the value stays at that key's; a track without keys
// gives zero. Looping is not handled here, so the caller has to wrap the time first.
glm::vec3 AnimTrack::sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The returns above guarantee that such a key exists and
    // has one before it, so both it and it - 1 are valid. With keys at 0, 1, 1 and 2, time 1 picks
    // the second key at 1 as the start, so the later value takes over.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    // The earlier key's curve shapes the segment, so the last key's curve has no effect. With
    // linear keys of value 10 at 1 s and 20 at 3 s, time 1.5 gives u = 0.25 and the value 12.5.
    float w = evaluateAnimCurve(a.curve, u);
    return a.value + (b.value - a.value) * w;
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& j, std::string& error) {
    return parseClip(j, error);
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::ordered_json& j, std::string& error) {
    return parseClip(j, error);
}

// Clips are shared between callers and stay cached for the rest of the run, hence const. Failures
// are not cached: asking again reads the file and logs the error again.
std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Clip names come from content; keep them inside the Anim folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        Log::error("animation clip name rejected: " + name);
        return nullptr;
    }
    std::string path = Paths::asset("Anim/" + name + ".json");
    auto doc = Json::readFile(path);
    if (!doc) {
        Log::error("animation clip missing or not JSON: " + path);
        return nullptr;
    }
    std::string error;
    auto clip = parseClip(*doc, error);
    if (!clip) {
        Log::error("animation clip " + path + ": " + error);
        return nullptr;
    }
    if (clip->name.empty()) clip->name = name;
    // Stored under the requested name, which may differ from the name written in the file.
    cache[name] = clip;
    return clip;
}

}  // namespace engine
