#include "VoiceOscillatorFixture.h"

#include <cmath>

using namespace oscillator_test;

struct VoiceOscillatorPitch : VoiceOscillatorFixture
{
    // A new voice plays note 60 for a while, then note 72, traced for numSamples.
    OscillatorTrace glideFrom60To72 (int numSamples)
    {
        voice = makeVoice (voiceRate);
        start (60);          // a voice's first note does not glide
        render (4410);
        start (72);
        return renderTrace (numSamples);
    }
};

namespace
{
double incrementOfNote (int note, double rate)
{
    return 2.0 * pi * hertzOfSemitones (note - 69) / rate;
}

// Samples in which a glide of `milliseconds` leaves e^-1 of its distance.
double glideTimeConstant (double milliseconds, double rate)
{
    return milliseconds * 0.001 * rate / (2.0 * pi);
}
} // namespace

TEST_F (VoiceOscillatorPitch, TransposeBendAndVoicingTransposeSetThePitch)
{
    struct Case
    {
        const char* name;
        int oscillator;
        float transpose, voicingTranspose;
        int wheel;
        float bendUp, bendDown;
        double semitones, toleranceCents;
    };

    // Up to 48 semitones the approximated exponential stays within a cent; an octave is exact.
    const Case cases[] = {
        { "octave up", 1, 12.0f, 0.0f, 8192, 2.0f, -2.0f, 12.0, 0.01 },
        { "octave down", 1, -12.0f, 0.0f, 8192, 2.0f, -2.0f, -12.0, 0.01 },
        { "four octaves up", 1, 48.0f, 0.0f, 8192, 2.0f, -2.0f, 48.0, 1.0 },
        { "oscillator 2 octave down", 2, -12.0f, 0.0f, 8192, 2.0f, -2.0f, -12.0, 0.01 },
        { "oscillator 3 fifth up", 3, 7.0f, 0.0f, 8192, 2.0f, -2.0f, 7.0, 0.01 },
        { "voicing transpose adds", 1, 3.0f, -5.0f, 8192, 2.0f, -2.0f, -2.0, 0.01 },
        { "wheel fully up", 1, 0.0f, 0.0f, 16383, 2.0f, -2.0f, 2.0 * 8191.0 / 8192.0, 0.01 },
        { "wheel fully down", 1, 0.0f, 0.0f, 0, 2.0f, -2.0f, -2.0, 0.01 },
        { "wheel down with a positive range raises", 1, 0.0f, 0.0f, 0, 2.0f, 5.0f, 5.0, 0.01 },
    };

    auto& p = processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        *p.oscillator1Parameters.power = c.oscillator == 1;
        *p.oscillator2Parameters.power = c.oscillator == 2;
        *p.oscillator3Parameters.power = c.oscillator == 3;
        *p.oscillator1Parameters.transpose = c.oscillator == 1 ? c.transpose : 0.0f;
        *p.oscillator2Parameters.transpose = c.oscillator == 2 ? c.transpose : 0.0f;
        *p.oscillator3Parameters.transpose = c.oscillator == 3 ? c.transpose : 0.0f;
        *p.oscillator2Parameters.waveform = 0;
        *p.oscillator3Parameters.waveform = 0;
        *p.voicingParameters.transpose = c.voicingTranspose;
        *p.pitchwheelParameters.pitchBendUp = c.bendUp;
        *p.pitchwheelParameters.pitchBendDown = c.bendDown;

        voice = makeVoice (voiceRate);
        start (69, 1.0f, c.wheel);
        const auto trace = renderTrace ((int) voiceRate + 100);

        const double measured = frequencyOf (trace.left (c.oscillator), voiceRate, 100);
        EXPECT_NEAR (cents (measured, hertzOfSemitones (c.semitones)), 0.0, c.toleranceCents) << measured;
    }
}

TEST_F (VoiceOscillatorPitch, GlideApproachesTheNewPitchWithItsTimeConstantOneSampleLate)
{
    *processor.glideParameters.time = 100.0f;
    const float glideMs = processor.glideParameters.time->get();

    const auto trace = glideFrom60To72 (30000);

    const double from = incrementOfNote (60, voiceRate);
    const double to = incrementOfNote (72, voiceRate);
    const double tau = glideTimeConstant (glideMs, voiceRate);

    // The first sample still advances by the old target.
    EXPECT_NEAR (trace.entries[0].glided[0], from, from * 1e-6);

    for (size_t n = 0; n < trace.entries.size(); n += 97)
    {
        const double remaining = (to - trace.entries[n].glided[0]) / (to - from);
        ASSERT_NEAR (remaining, std::exp (-(double) n / tau), 2e-3) << n;
    }

    const double remainingAfterTau = (to - trace.entries[(size_t) std::lround (tau)].glided[0]) / (to - from);
    EXPECT_NEAR (remainingAfterTau, std::exp (-1.0), 1e-3);

    // What is heard arrives at the new note; single-precision steps alone would stall 0.12
    // cents short.
    EXPECT_NEAR (cents (frequencyOf (trace.left (1), voiceRate, 20000), hertzOfSemitones (72 - 69)), 0.0, 0.02);
}

TEST_F (VoiceOscillatorPitch, GlideSlidesOnlyTheOscillatorsWhoseSwitchIsOn)
{
    auto& p = processor;
    *p.glideParameters.time = 100.0f;
    *p.glideParameters.oscillator1 = true;
    *p.glideParameters.oscillator2 = false;
    *p.oscillator2Parameters.power = true;

    const auto trace = glideFrom60To72 (2000);

    const double from = incrementOfNote (60, voiceRate);
    const double to = incrementOfNote (72, voiceRate);

    // Oscillator 2 jumps one sample after the start; oscillator 1 has barely moved.
    EXPECT_NEAR (trace.entries[0].glided[1], from, from * 1e-6);
    for (size_t n = 1; n < trace.entries.size(); ++n)
        ASSERT_NEAR (trace.entries[n].glided[1], to, to * 1e-6) << n;

    const double remaining = (to - trace.entries[100].glided[0]) / (to - from);
    EXPECT_GT (remaining, 0.9);
}

TEST_F (VoiceOscillatorPitch, UnisonVoicesKeepTheirDetuneWhileGliding)
{
    auto& p = processor;
    *p.glideParameters.time = 100.0f;
    *p.unisonParameters.oscillator1Voices = 2;
    *p.unisonParameters.oscillator1Width = 1.0f;
    *p.unisonParameters.oscillator1Detune = 1.0f;
    *p.voicingParameters.rangeOfDetune = 1.0f;

    const auto trace = glideFrom60To72 (30000);

    // Each unison voice glides on its own, at the rate of a single voice.
    const double from = incrementOfNote (60, voiceRate) * std::pow (2.0, 0.5 / 12.0);
    const double to = incrementOfNote (72, voiceRate) * std::pow (2.0, 0.5 / 12.0);
    const double tau = glideTimeConstant (100.0, voiceRate);
    const double remaining = (to - trace.entries[(size_t) std::lround (tau)].glided[0]) / (to - from);
    EXPECT_NEAR (remaining, std::exp (-1.0), 2e-3);

    // Hard left is unison voice 0, half a semitone up; hard right voice 1, half a semitone down.
    EXPECT_NEAR (cents (frequencyOf (trace.left (1), voiceRate, 20000), hertzOfSemitones (3.5)), 0.0, 0.02);
    EXPECT_NEAR (cents (frequencyOf (trace.right (1), voiceRate, 20000), hertzOfSemitones (2.5)), 0.0, 0.02);
}

TEST_F (VoiceOscillatorPitch, AUnisonVoiceAddedBetweenNotesGlidesFromWhereTheOthersWere)
{
    auto& p = processor;
    *p.glideParameters.time = 100.0f;

    voice = makeVoice (voiceRate);
    start (60);
    render (4410);

    *p.unisonParameters.oscillator1Voices = 2;
    *p.unisonParameters.oscillator1Detune = 0.0f;
    start (72);
    const auto trace = renderTrace (200);

    // Not from a standstill: both voices start at the old pitch and move together (the second
    // one step ahead, as it glides towards the target the first stored in the same sample).
    const double from = incrementOfNote (60, voiceRate);
    const double distance = incrementOfNote (72, voiceRate) - from;
    EXPECT_NEAR (trace.entries[0].glidedSecondVoice, from, distance * 1e-3);
    for (const auto& e : trace.entries)
        ASSERT_NEAR (e.glidedSecondVoice, e.glided[0], distance * 1e-3);
}
