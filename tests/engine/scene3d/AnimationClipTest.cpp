/*
 * Turns small JSON texts into animation clips and checks what the parser keeps, how tracks are
 * sampled and what it refuses. Each text goes through parse(), which returns a clip, or null with
 * a reason in the error string. Accepted clips are then sampled at chosen times, so key order,
 * holding and curves are tested through their results.
 */
#include <gtest/gtest.h>

#include "engine/scene3d/AnimationClip.h"

using namespace engine;

namespace {

// The texts must be well-formed JSON, since nlohmann's parse throws on a syntax error before
// fromJson is reached. Only wrong content is reported through error.
std::shared_ptr<AnimationClip> parse(const char* text, std::string& error) {
    return AnimationClip::fromJson(nlohmann::json::parse(text), error);
}

TEST(AnimationClipTest, ReadsTracksEventsAndLength) {
    std::string error;
    auto clip = parse(R"({
        "name": "pos1",
        "tracks": [
          {"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 1, 2]}, {"t": 2, "v": [10, 1, 2]}]},
          {"path": "Arm/Hand", "property": "rotation", "keys": [{"t": 1, "v": [0, 720, 0]}, {"t": 0, "v": [0, 0, 0]}]},
          {"path": "thing", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.5, "v": false}]},
          {"path": "thing", "property": "scale", "keys": [{"t": 0, "v": 2}]}
        ],
        "events": [{"t": 2.5, "function": "onMoveToPos1"}, {"t": 0.25, "function": "early"}]
    })", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "pos1");
    EXPECT_FALSE(clip->loop);
    // The text gives no length, so it comes from the latest time found: the event at 2.5 lies
    // beyond the last key at 2.
    EXPECT_FLOAT_EQ(clip->length, 2.5f) << "the last key or event";
    ASSERT_EQ(clip->tracks.size(), 4u);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].function, "early") << "events are sorted by time";

    const auto& pos = clip->tracks[0];
    // Halfway between 0 at time 0 and 10 at time 2. Times before the first key or after the last
    // hold that key's value.
    EXPECT_FLOAT_EQ(pos.sample(1).x, 5);
    EXPECT_FLOAT_EQ(pos.sample(-1).x, 0);
    EXPECT_FLOAT_EQ(pos.sample(9).x, 10);
    const auto& rot = clip->tracks[1];
    EXPECT_FLOAT_EQ(rot.sample(0.5f).y, 360) << "keys sorted; angles beyond 360 interpolate";
    const auto& active = clip->tracks[2];
    EXPECT_EQ(active.sample(0.49f).x, 1) << "active holds until the next key";
    // Booleans are sampled as 1 or 0 in x, and the new value counts from exactly its key's time.
    EXPECT_EQ(active.sample(0.5f).x, 0);
    EXPECT_EQ(clip->tracks[3].sample(0), glm::vec3(2)) << "a number scales uniformly";
}

TEST(AnimationClipTest, CurvesShapeTheSegment) {
    // Expected values follow from the formulas: smooth at 0.25 is 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625, and inOutQuad at 0.25 is 2 * 0.0625 = 0.125.
    const struct {
        const char* curve;
        float at;      // normalised time
        float expect;  // progress
    } cases[] = {
        {"linear", 0.25f, 0.25f},   {"constant", 0.99f, 0.0f}, {"smooth", 0.5f, 0.5f},
        {"smooth", 0.25f, 0.15625f}, {"outSine", 0.5f, 0.70710678f}, {"inSine", 0.5f, 0.29289322f},
        {"inQuad", 0.5f, 0.25f},    {"outQuad", 0.5f, 0.75f},   {"inOutQuad", 0.25f, 0.125f},
        {"outCubic", 0.5f, 0.875f}, {"outBack", 1.0f, 1.0f},    {"outBounce", 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        AnimCurve curve;
        ASSERT_TRUE(parseAnimCurve(c.curve, curve)) << c.curve;
        EXPECT_NEAR(evaluateAnimCurve(curve, c.at), c.expect, 1e-5f) << c.curve << " at " << c.at;
        EXPECT_NEAR(evaluateAnimCurve(curve, 0), 0, 1e-6f) << c.curve;
    }
    EXPECT_GT(evaluateAnimCurve(AnimCurve::OutBack, 0.7f), 1.0f) << "out-back overshoots";

    std::string error;
    auto clip = parse(R"({"tracks": [{"property": "position",
        "keys": [{"t": 0, "v": [0, 0, 0], "curve": "outQuad"}, {"t": 1, "v": [0, 8, 0]}]}]})", error);
    ASSERT_TRUE(clip) << error;
    // outQuad at the midpoint is 0.75, and 0.75 of the way from 0 to 8 is 6; a linear segment
    // would give 4.
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(0.5f).y, 6) << "the first key's curve leads to the next";
}

TEST(AnimationClipTest, RejectsBadClipsWithAReason) {
    // The second text is only a fragment that must occur in the error, so the rest of the wording
    // may change. Where it names an index, the message must point at the offending entry.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"([])", "object"},
        {R"({"tracks": {}})", "tracks"},
        {R"({"tracks": [{"property": "colour", "keys": [{"t": 0, "v": 1}]}]})", "tracks[0]: unknown property"},
        {R"({"tracks": [{"property": "position", "keys": []}]})", "keys"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": "up"}]}]})", "keys[0]"},
        {R"({"tracks": [{"property": "position", "keys": [{"t": -1, "v": [0, 0, 0]}]}]})", "time"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "curve": "wobbly"}]}]})", "curve"},
        {R"({"events": [{"t": 1}]})", "events[0]"},
        {R"({"length": "long"})", "length"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
