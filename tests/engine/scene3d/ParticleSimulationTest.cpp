#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene3d/ParticleSimulation.h"

using namespace engine;

namespace {

const glm::mat4 kIdentity(1.0f);

void run(ParticleSimulation& s, float seconds, float step = 1.0f / 60.0f) {
    int steps = int(seconds / step + 0.5f);
    for (int i = 0; i < steps; ++i) s.step(step, kIdentity);
}

TEST(ParticleSimulationTest, LengthFollowsLoopDelayRateAndLifetime) {
    const struct {
        const char* what;
        bool loop;
        float delay, duration, lifetime, rate;
        float length;
    } cases[] = {
        {"looping is endless", true, 0.5f, 2, 1, 10, -1},
        {"duration longer than lifetime", false, 0, 3, 1, 10, 3},
        {"lifetime longer than duration", false, 0, 1, 2.5f, 10, 2.5f},
        {"delay adds", false, 0.75f, 2, 1, 10, 2.75f},
        {"bursts only: lifetime counts", false, 0.25f, 5, 1.5f, 0, 1.75f},
        {"negative rate counts as none", false, 0, 5, 2, -3, 2},
    };
    for (const auto& c : cases) {
        ParticleSimulation s(1);
        s.settings.loop = c.loop;
        s.settings.startDelay = c.delay;
        s.settings.duration = c.duration;
        s.settings.startLifetime = c.lifetime;
        s.settings.rateOverTime = c.rate;
        EXPECT_FLOAT_EQ(s.length(), c.length) << c.what;
    }
    ParticleSimulation ranged(1);
    ranged.settings.loop = false;
    ranged.settings.duration = 1;
    ranged.settings.startLifetime = FloatRange(0.5f, 3.0f);
    EXPECT_FLOAT_EQ(ranged.length(), 3.0f) << "the longest lifetime decides";
}

TEST(ParticleSimulationTest, RateAndBurstsEmitOnScheduleAfterTheDelay) {
    ParticleSimulation s(7);
    s.settings.loop = false;
    s.settings.duration = 1;
    s.settings.startDelay = 0.5f;
    s.settings.startLifetime = 10;
    s.settings.rateOverTime = 30;
    s.settings.bursts = {{0.5f, 7}, {0.0f, 5}};  // unsorted on purpose
    s.restart();
    run(s, 0.45f);
    EXPECT_EQ(s.particles().size(), 0u) << "nothing during the start delay";
    run(s, 0.3f);  // 0.25 s into the emission window
    EXPECT_NEAR(double(s.particles().size()), 5 + 0.25 * 30, 1.0);
    run(s, 0.8f);  // past its end at 1.5 s
    EXPECT_NEAR(double(s.particles().size()), 5 + 7 + 30, 1.0);
    EXPECT_FALSE(s.isEmitting());
    size_t after = s.particles().size();
    run(s, 1.0f);
    EXPECT_EQ(s.particles().size(), after) << "emission ends with the duration";
}

TEST(ParticleSimulationTest, LoopingFiresBurstsEveryCycleAndParticlesDie) {
    ParticleSimulation s(3);
    s.settings.loop = true;
    s.settings.duration = 0.5f;
    s.settings.startLifetime = 0.3f;
    s.settings.rateOverTime = 0;
    s.settings.bursts = {{0.1f, 4}};
    s.restart();
    int bursts = 0;
    size_t previous = 0;
    for (int i = 0; i < 120; ++i) {  // two seconds: four cycles
        s.step(1.0f / 60.0f, kIdentity);
        if (s.particles().size() > previous) ++bursts;
        previous = s.particles().size();
        EXPECT_LE(s.particles().size(), 4u);
    }
    EXPECT_EQ(bursts, 4);
    // One long step spanning several cycles still fires each burst.
    ParticleSimulation big(3);
    big.settings = s.settings;
    big.settings.startLifetime = 100;
    big.restart();
    big.step(1.2f, kIdentity);
    EXPECT_EQ(big.particles().size(), 12u);
}

TEST(ParticleSimulationTest, EmissionOffStopAndRestart) {
    ParticleSimulation s(9);
    s.settings.rateOverTime = 60;
    s.settings.startLifetime = 0.5f;
    s.settings.emissionEnabled = false;
    s.restart();
    run(s, 0.5f);
    EXPECT_TRUE(s.particles().empty());
    EXPECT_FALSE(s.isAlive());

    s.settings.emissionEnabled = true;
    run(s, 0.25f);
    EXPECT_FALSE(s.particles().empty());
    s.stop();
    EXPECT_FALSE(s.isEmitting());
    EXPECT_TRUE(s.isAlive()) << "live particles play out";
    run(s, 0.6f);
    EXPECT_TRUE(s.particles().empty());
    s.restart();
    EXPECT_FLOAT_EQ(s.time(), 0);
    run(s, 0.1f);
    EXPECT_FALSE(s.particles().empty());
}

TEST(ParticleSimulationTest, ParticlesMoveWithSpeedGravityAndChangeOverLife) {
    ParticleSimulation s(5);
    s.settings.shape = EmitterShape::Point;  // straight up
    s.settings.startSpeed = 2;
    s.settings.gravity = 0;
    s.settings.rateOverTime = 0;
    s.settings.bursts = {{0, 1}};
    s.settings.startLifetime = 2;
    s.settings.startSize = 0.5f;
    s.settings.sizeOverLifetime = {{0, 1}, {1, 3}};
    s.settings.colorOverLifetime = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 0, 0, 0)}};
    glm::mat4 emitter = glm::translate(glm::mat4(1.0f), glm::vec3(4, 0, 0));
    s.restart();
    s.step(0.0001f, emitter);
    for (int i = 0; i < 60; ++i) s.step(1.0f / 60.0f, emitter);
    ASSERT_EQ(s.particles().size(), 1u);
    const Particle& p = s.particles()[0];
    EXPECT_NEAR(p.position.x, 4, 1e-4f);
    EXPECT_NEAR(p.position.y, 2, 0.01f);
    EXPECT_NEAR(s.sizeOf(p), 0.5f * 2, 0.01f);  // halfway through life
    EXPECT_NEAR(s.colorOf(p).g, 0.5f, 0.01f);
    EXPECT_NEAR(s.colorOf(p).a, 0.5f, 0.01f);
}

}  // namespace
