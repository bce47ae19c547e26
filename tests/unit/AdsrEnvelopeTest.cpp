#include <gtest/gtest.h>

#include "engine/AdsrEnvelope.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr int attack = AdsrEnvelope::attackState, decay = AdsrEnvelope::decayState,
              sustain = AdsrEnvelope::sustainState, release = AdsrEnvelope::releaseState,
              idle = AdsrEnvelope::idleState;

// Brings an envelope into sustain at level 1 with instant attack and decay, then releases it.
void releaseFromFullLevel (AdsrEnvelope& env, float releaseSeconds, float sampleRate)
{
    env.setParameters (0.0f, 0.0f, 1.0f, releaseSeconds);
    env.noteOn();
    for (int i = 0; i < 3; ++i)
        env.process (sampleRate);
    env.noteOff();
}

// The release curve at stage position ramp, for a release starting at level start.
double releaseCurve (double ramp, double start) { return ramp > 0.0 ? std::pow (ramp, 2.3784142402328) * start : 0.0; }
// How many steps a stage of N single-precision steps may end early or late: one for the final
// step, plus the ramp's rounding of at most 2^-25 per step, measured in steps of 1/N.
double stepDrift (double steps) { return 1.0 + steps * steps * std::ldexp (1.0, -25); }
} // namespace

TEST (AdsrEnvelope, StageStepsFollowTheirRules)
{
    struct Step { float output; int state; };
    struct Case
    {
        const char* name;
        std::function<void (AdsrEnvelope&)> setUp;
        float sampleRate;
        std::vector<Step> steps;
    };

    const std::vector<Case> cases {
        { "zero attack and decay reach sustain on the third sample",
          [] (AdsrEnvelope& e) { e.setParameters (0.0f, 0.0f, 0.5f, 0.0f); e.noteOn(); }, 100.0f,
          { { 0.0f, decay }, { 0.0f, sustain }, { 0.5f, sustain } } },
        { "an attack of one step ends on its first sample",
          [] (AdsrEnvelope& e) { e.setParameters (0.01f, 1.0f, 0.5f, 1.0f); e.noteOn(); }, 100.0f,
          { { 1.0f, decay } } },
        { "a decay to sustain 1 starts the sustain on its first sample",
          [] (AdsrEnvelope& e) { e.setParameters (0.01f, 1.0f, 1.0f, 1.0f); e.noteOn(); }, 100.0f,
          { { 1.0f, decay }, { 1.0f, sustain }, { 1.0f, sustain } } },
        { "a release of one step from 0.8 ends at once",
          [] (AdsrEnvelope& e) { e.setParameters (0.0f, 0.0f, 0.8f, 0.01f); e.noteOn();
                                 for (int i = 0; i < 3; ++i) e.process (100.0f);
                                 e.noteOff(); }, 100.0f,
          { { 0.0f, idle }, { 0.0f, idle } } },
        { "a release ramp stepping below 0 gives 0 and ends idle",
          [] (AdsrEnvelope& e) { releaseFromFullLevel (e, 0.015f, 100.0f); }, 100.0f,
          { { (float) releaseCurve (1.0 - 1.0 / 1.5, 1.0), release }, { 0.0f, idle } } },
        { "a zero release ends at once and holds the output for that sample",
          [] (AdsrEnvelope& e) { releaseFromFullLevel (e, 0.0f, 100.0f); }, 100.0f,
          { { 1.0f, idle }, { 0.0f, idle } } },
        { "the sustain level follows a new setting at once",
          [] (AdsrEnvelope& e) { e.setParameters (0.0f, 0.0f, 0.5f, 1.0f); e.noteOn();
                                 for (int i = 0; i < 3; ++i) e.process (100.0f);
                                 e.setParameters (0.0f, 0.0f, 0.25f, 1.0f); }, 100.0f,
          { { 0.25f, sustain } } },
        { "reset goes idle and reaches 0 on the next sample",
          [] (AdsrEnvelope& e) { e.setParameters (0.0f, 0.0f, 0.5f, 1.0f); e.noteOn();
                                 for (int i = 0; i < 3; ++i) e.process (100.0f);
                                 e.reset(); }, 100.0f,
          { { 0.0f, idle } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AdsrEnvelope env (0.0f, 0.0f, 0.0f, 0.0f);
        c.setUp (env);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            env.process (c.sampleRate);
            EXPECT_NEAR (env.getOutput(), c.steps[i].output, 1e-6) << "sample " << i;
            EXPECT_EQ (env.getState(), c.steps[i].state) << "sample " << i;
        }
    }
}

TEST (AdsrEnvelope, NoteOffOnlyReleasesASoundingStage)
{
    AdsrEnvelope env (0.0f, 0.0f, 1.0f, 1.0f);
    env.noteOff();
    EXPECT_TRUE (env.isIdle());

    releaseFromFullLevel (env, 1.0f, 1000.0f);
    for (int i = 0; i < 100; ++i)
        env.process (1000.0f);
    const float before = env.getOutput();
    env.noteOff(); // a second release must not restart the curve from the current level
    env.process (1000.0f);
    EXPECT_TRUE (env.isReleasing());
    EXPECT_NEAR (env.getOutput(), releaseCurve (1.0 - 101.0 / 1000.0, 1.0), 1e-4);
    EXPECT_LT (env.getOutput(), before);
}

TEST (AdsrEnvelope, NoteOnDuringReleaseResumesFromTheRamp)
{
    constexpr float rate = 1000.0f;
    AdsrEnvelope env;
    releaseFromFullLevel (env, 1.0f, rate);
    for (int i = 0; i < 500; ++i)
        env.process (rate);

    const float releaseOutput = env.getOutput();
    ASSERT_NEAR (releaseOutput, releaseCurve (0.5, 1.0), 1e-4);

    env.setParameters (1.0f, 1.0f, 1.0f, 1.0f);
    env.noteOn();
    EXPECT_EQ (env.getState(), attack);
    EXPECT_EQ (env.getOutput(), releaseOutput); // nothing moves until the next sample

    // The attack climbs from the release's ramp (0.5), not from the output (about 0.19).
    env.process (rate);
    EXPECT_NEAR (env.getOutput(), 0.5 + 1.0 / rate, 1e-5);
    for (int i = 0; i < 100; ++i)
        env.process (rate);
    EXPECT_NEAR (env.getOutput(), 0.5 + 101.0 / rate, 1e-4);

    // A note-on from any other stage starts from silence.
    AdsrEnvelope sustaining (0.0f, 0.0f, 0.7f, 1.0f);
    sustaining.noteOn();
    for (int i = 0; i < 3; ++i)
        sustaining.process (rate);
    sustaining.setParameters (1.0f, 1.0f, 0.7f, 1.0f);
    sustaining.noteOn();
    EXPECT_EQ (sustaining.getOutput(), 0.0f);
    sustaining.process (rate);
    EXPECT_NEAR (sustaining.getOutput(), 1.0 / rate, 1e-6);
}

TEST (AdsrEnvelope, StageTimingAt88200Hz)
{
    constexpr float rate = 88200.0f;
    constexpr double curve = 2.3784142402328;

    // Attack of 10 ms: 882 steps of 1/882. Float accumulation stays well inside one step.
    AdsrEnvelope env (0.01f, 0.1f, 0.25f, 0.2f);
    env.noteOn();
    int attackSteps = 0;
    while (env.getState() == attack && attackSteps < 2000)
    {
        env.process (rate);
        ++attackSteps;
        if (env.getState() == attack)
        {
            EXPECT_NEAR (env.getOutput(), attackSteps / 882.0, 1e-4);
        }
    }
    EXPECT_NEAR (attackSteps, 882, 1);
    EXPECT_NEAR (env.getOutput(), 1.0f, 1.0f / 882.0f);

    // Decay of 100 ms to 0.25 along s + (1 - s) (1 - n/N)^curve. It reaches the sustain once the
    // curve's excess rounds away in single precision, a few steps before N.
    const double decaySteps = 0.1 * rate;
    int expectedDecayEnd = 0;
    while (0.75 * std::pow (1.0 - expectedDecayEnd / decaySteps, curve) >= std::ldexp (1.0, -26))
        ++expectedDecayEnd;
    int n = 0;
    while (env.getState() == decay && n < 20000)
    {
        env.process (rate);
        ++n;
        if (env.getState() == decay)
        {
            // Ramp error grows by at most half an ulp per step; the curve's slope is below 2.4.
            const double tolerance = 2.4 * n * std::ldexp (1.0, -24) + 1e-6;
            EXPECT_NEAR (env.getOutput(), 0.25 + 0.75 * std::pow (1.0 - n / decaySteps, curve), tolerance) << n;
        }
    }
    EXPECT_NEAR (n, expectedDecayEnd, stepDrift (decaySteps));
    EXPECT_EQ (env.getOutput(), 0.25f);
    env.process (rate);
    EXPECT_EQ (env.getState(), sustain);
    EXPECT_EQ (env.getOutput(), 0.25f);

    // Release of 200 ms from the sustain level.
    env.noteOff();
    const double releaseSteps = 0.2 * rate;
    n = 0;
    while (env.getState() == release && n < 40000)
    {
        env.process (rate);
        ++n;
        const double tolerance = 2.4 * n * std::ldexp (1.0, -24) + 1e-6;
        if (env.getState() == release)
        {
            EXPECT_NEAR (env.getOutput(), releaseCurve (1.0 - n / releaseSteps, 0.25), tolerance) << n;
        }
    }
    EXPECT_NEAR (n, releaseSteps, stepDrift (releaseSteps));
    EXPECT_TRUE (env.isIdle());
    EXPECT_EQ (env.getOutput(), 0.0f);
}
