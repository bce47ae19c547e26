#include "AllocationCounter.h"
#include "ProcessorHarness.h"
#include "VoiceTestFixture.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
namespace T = ModulationTarget;

constexpr double pi = juce::MathConstants<double>::pi;
// LFO waveform choices.
enum Wave { sine, triangle, rampUp, rampDown, square, randomWave };

struct ModulatorProbeEntry
{
    float lfoValue[2];
    float lfoPhase[2];     // after the sample's advance, before the wrap
    float lfo1FadeIn;
    float lfo1SmoothedRandom;
    float envelope2Value;
    float envelope2LevelJump;
    int envelope1State;
    float modulated[T::count];
};

// What envelope 2 and the LFOs showed on every sample, read right after the sample's stages.
struct ModulatorProbe : SampleLog<ModulatorProbeEntry>
{
    void sampleRendered (const Voice& v, const VoiceSample&) override
    {
        Entry e { { v.lfoValues[0], v.lfoValues[1] }, { v.lfo1Phase, v.lfo2Phase }, v.lfo1FadeIn, v.smoothedHeldLfoValues[0],
                  v.envelope2Value, v.envelope2LevelJump, v.envelope1.getState(), {} };
        std::copy (std::begin (v.modulatedValues), std::end (v.modulatedValues), e.modulated);
        add (e);
    }

    std::vector<float> lfo (int index) const
    {
        return column ([index] (const Entry& e) { return e.lfoValue[index]; });
    }
};

// Upward zero crossings, placed between samples by linear interpolation.
std::vector<double> risingCrossings (const std::vector<float>& x, size_t from = 1)
{
    std::vector<double> crossings;
    for (size_t i = juce::jmax<size_t> (from, 1); i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            crossings.push_back ((double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]));
    return crossings;
}

double meanPeriod (const std::vector<double>& crossings)
{
    return (crossings.back() - crossings.front()) / (double) (crossings.size() - 1);
}

// How far a cycle of N samples can stray: the phase is kept in single precision, and each
// sample's sum rounds by up to half a unit in the last place below 2 pi (2^-22 rad), which
// over N samples moves the cycle's end by up to N 2^-22 rad, or N^2 2^-22 / 2 pi samples.
double periodTolerance (double samplesPerCycle)
{
    return samplesPerCycle * samplesPerCycle * std::ldexp (1.0, -22) / (2.0 * pi);
}

// The cycle position of a sample of a free-running LFO at f Hz started at phase 0: the phase
// advances before the waveform is read, so sample n is at n + 1 increments.
double cyclePosition (int n, double hertz, double rate)
{
    const double c = hertz * (n + 1) / rate;
    return c - std::floor (c);
}

struct VoiceModulators : VoiceTestFixture
{
    ModulatorProbe probe;

    // LFO 1 free running at the given rate, level 1, bipolar, nothing else changed.
    void useLfo1 (int waveform, float hertz)
    {
        auto& l = processor.lfo1Parameters;
        *l.power = true;
        *l.synchronize = false;
        *l.waveform = waveform;
        *l.frequency = hertz;
        *l.level = 1.0f;
    }

    // A voice made after the settings, so its smoothers start on them rather than ramp to them.
    void startFresh (int note = 60, float velocity = 1.0f)
    {
        voice = makeVoice (voiceRate);
        voice->sampleObserver = &probe;
        start (note, velocity);
    }
};
} // namespace

//==============================================================================
TEST_F (VoiceModulators, AFreeRunningLfoCyclesAtItsFrequency)
{
    for (const float hertz : { 10.0f, 100.0f })
    {
        SCOPED_TRACE (hertz);
        useLfo1 (sine, hertz);
        probe.entries.clear();
        startFresh();
        render ((int) (3.5 * voiceRate / hertz));

        const auto crossings = risingCrossings (probe.lfo (0));
        ASSERT_GE (crossings.size(), 3u);
        EXPECT_NEAR (meanPeriod (crossings), voiceRate / hertz, periodTolerance (voiceRate / hertz));
    }
}

TEST (VoiceModulatorsInTheProcessor, ASyncedLfoCyclesAtTheHostTempoAndFollowsItsChanges)
{
    ProcessorHarness host;
    auto& l = host.processor.lfo1Parameters;
    *l.power = true;
    *l.synchronize = true;
    *l.waveform = sine;
    *l.frequency = 53.0f;   // "1/4": one quarter note a cycle

    ModulatorProbe probe;
    for (int i = 0; i < host.processor.synth.getNumVoices(); ++i)
        dynamic_cast<Voice&> (*host.processor.synth.getVoice (i)).sampleObserver = &probe;

    struct TempoRestorer
    {
        ProcessorHarness& h;
        ~TempoRestorer()
        {
            // The tempo is one for the whole process; leave it as the other tests expect it.
            h.playHead.bpm = 120.0;
            h.process (1);
            for (int i = 0; i < h.processor.synth.getNumVoices(); ++i)
                dynamic_cast<Voice&> (*h.processor.synth.getVoice (i)).sampleObserver = nullptr;
        }
    } restorer { host };

    const double voiceRate = 2.0 * host.sampleRate;

    host.playHead.bpm = 120.0;
    host.render ((int) (2.2 * host.sampleRate), { { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) } });
    const size_t changedAt = probe.entries.size();
    ASSERT_EQ (changedAt, (size_t) (2.0 * (int) (2.2 * host.sampleRate)));

    host.playHead.bpm = 90.0;
    host.render ((int) (2.5 * host.sampleRate));

    const auto values = probe.lfo (0);
    auto before = risingCrossings (std::vector<float> (values.begin(), values.begin() + (long) changedAt));
    auto after = risingCrossings (values, changedAt);
    after.erase (after.begin());   // the cycle across the change runs at both tempos

    ASSERT_GE (before.size(), 3u);
    ASSERT_GE (after.size(), 3u);
    for (const auto& [crossings, seconds] : { std::pair { before, 60.0 / 120.0 }, std::pair { after, 60.0 / 90.0 } })
        EXPECT_NEAR (meanPeriod (crossings), seconds * voiceRate, periodTolerance (seconds * voiceRate));
}

TEST_F (VoiceModulators, EachWaveformKeepsItsShapeAtTheMiddlePulseWidth)
{
    struct Case { int waveform; double (*shape) (double cycle); };
    const Case cases[] = {
        { sine, [] (double c) { return std::sin (2.0 * pi * c); } },
        { triangle, [] (double c) { return c < 0.25 ? 4.0 * c : (c < 0.75 ? 2.0 - 4.0 * c : 4.0 * c - 4.0); } },
        { rampUp, [] (double c) { return 2.0 * c - 1.0; } },
        { rampDown, [] (double c) { return 1.0 - 2.0 * c; } },
        { square, [] (double c) { return c <= 0.5 ? 1.0 : -1.0; } },
    };

    constexpr float hertz = 10.0f;
    ASSERT_EQ (processor.lfo1Parameters.pulsewidth->get(), 0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.waveform);
        useLfo1 (c.waveform, hertz);
        probe.entries.clear();
        startFresh();
        render ((int) (voiceRate / hertz));

        for (int n = 0; n < (int) probe.entries.size(); ++n)
        {
            const double cycle = cyclePosition (n, hertz, voiceRate);
            // The jumps of the ramps and the square fall between samples.
            if (std::abs (cycle - 0.5) < 1e-3 || cycle < 1e-3 || cycle > 1.0 - 1e-3)
                continue;
            ASSERT_NEAR (probe.entries[(size_t) n].lfoValue[0], c.shape (cycle), 2e-3) << "sample " << n;
        }
    }
}

TEST_F (VoiceModulators, ThePulseWidthSetsTheShareOfTheCycleBeforeItsMiddle)
{
    constexpr float hertz = 10.0f;
    const int period = (int) (voiceRate / hertz);

    for (const float width : { 0.2f, 0.5f, 0.8f })
    {
        SCOPED_TRACE (width);
        *processor.lfo1Parameters.pulsewidth = width;
        useLfo1 (square, hertz);
        probe.entries.clear();
        startFresh();
        render (period);

        int high = 0;
        for (const auto& e : probe.entries)
            high += e.lfoValue[0] > 0.0f ? 1 : 0;

        EXPECT_NEAR (high, width * period, 1.0);
        EXPECT_GT (probe.entries.front().lfoValue[0], 0.0f);   // high first
    }
}

TEST_F (VoiceModulators, TheAmplitudeTypeGivesAUnipolarOrBipolarSwingAtFullDepth)
{
    // Oscillator 1 is off, so its pan sum is never read: what lands there each sample is what
    // the LFO added.
    *processor.oscillator1Parameters.power = false;
    *processor.lfo1Parameters.oscillator1Pan = 100.0f;
    constexpr float hertz = 10.0f;

    struct Case { const char* type; float lowest, highest; };
    for (const auto& c : { Case { "0 to 1", 0.0f, 100.0f }, Case { "-1 to 1", -100.0f, 100.0f } })
    {
        SCOPED_TRACE (c.type);
        auto& type = *processor.lfo1Parameters.amplitudeType;
        type = type.choices.indexOf (c.type);
        useLfo1 (sine, hertz);
        probe.entries.clear();
        startFresh();

        std::vector<float> sums;
        probe.onSample = [&] (int)
        {
            sums.push_back (voice->modulationSums[T::oscillator1Pan]);
            voice->modulationSums[T::oscillator1Pan] = 0.0f;
        };
        render ((int) (voiceRate / hertz));
        probe.onSample = nullptr;

        EXPECT_NEAR (*std::min_element (sums.begin(), sums.end()), c.lowest, 1e-3);
        EXPECT_NEAR (*std::max_element (sums.begin(), sums.end()), c.highest, 1e-3);
    }
}

TEST_F (VoiceModulators, AFadeInRaisesTheLevelLinearlyFromTheNoteStart)
{
    // A square far slower than the fade stays at its high value, so the LFO shows the fade alone.
    const double tempo = LumetraAudioProcessor::getHostBpm();
    struct Case { bool synced; float fadeIn; double samples; };
    const Case cases[] = {
        { false, 1000.0f, voiceRate },                    // 1000 ms
        { true, 4600.0f, 60.0 / tempo * voiceRate },      // "1/4": one quarter note
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.synced);
        useLfo1 (square, 0.01f);
        *processor.lfo1Parameters.synchronize = c.synced;
        *processor.lfo1Parameters.fadeIn = c.fadeIn;

        for (int note = 0; note < 2; ++note)
        {
            probe.entries.clear();
            if (note == 0)
            {
                startFresh();
            }
            else
            {
                start();   // a new note restarts the fade
            }

            const int total = (int) c.samples + 1000;
            render (total);
            ASSERT_EQ ((int) probe.entries.size(), total);

            for (const double part : { 0.0, 0.25, 0.5, 0.75 })
            {
                const int n = (int) (part * c.samples);
                // Each single-precision step rounds by at most half a unit in the last place.
                const double tolerance = (n + 1) * std::ldexp (1.0, -25) + 1e-6;
                EXPECT_NEAR (probe.entries[(size_t) n].lfoValue[0], (n + 1) / c.samples, tolerance) << "sample " << n;
            }

            EXPECT_EQ (probe.entries.back().lfoValue[0], 1.0f);
            EXPECT_EQ (probe.entries.back().lfo1FadeIn, 1.0f);
        }
    }
}

TEST_F (VoiceModulators, NoFadeInGivesTheFullLevelAtOnceAndAFadeSetLaterFindsItComplete)
{
    for (const bool synced : { false, true })
    {
        SCOPED_TRACE (synced);
        useLfo1 (square, 0.01f);
        *processor.lfo1Parameters.synchronize = synced;
        *processor.lfo1Parameters.fadeIn = 0.0f;
        probe.entries.clear();
        startFresh();

        render (64);
        EXPECT_EQ (probe.entries.front().lfoValue[0], 1.0f);
        EXPECT_EQ (voice->lfo1FadeIn, 1.0f);

        *processor.lfo1Parameters.fadeIn = 1000.0f;
        render (64);
        EXPECT_EQ (probe.entries.back().lfoValue[0], 1.0f);
        EXPECT_EQ (voice->lfo1FadeIn, 1.0f);
    }
}

TEST_F (VoiceModulators, TheResetWaitsForEnvelopeOneToLeaveItsAttack)
{
    constexpr float hertz = 10.0f;
    const double increment = 2.0 * pi * hertz / voiceRate;
    *processor.envelope1Parameters.attack = 100.0f;
    *processor.lfo1Parameters.resetPoint = 0.25f;

    for (const bool reset : { true, false })
    {
        SCOPED_TRACE (reset);
        *processor.lfo1Parameters.reset = reset;
        useLfo1 (sine, hertz);
        probe.entries.clear();
        voice = makeVoice (voiceRate);
        voice->lfo1Phase = 3.0f;   // where the previous note left it
        voice->sampleObserver = &probe;
        start();
        render ((int) (0.2 * voiceRate));

        const auto& e = probe.entries;
        EXPECT_NEAR (e[0].lfoPhase[0], 3.0 + increment, 1e-5);   // not at the note start

        const auto decay = std::find_if (e.begin(), e.end(), [] (const auto& x) { return x.envelope1State != 0; });
        ASSERT_NE (decay, e.end());
        const auto k = (size_t) (decay - e.begin());
        EXPECT_NEAR ((double) k, 0.1 * voiceRate, 2.0);

        const double previous = std::fmod ((double) e[k - 1].lfoPhase[0], 2.0 * pi);
        const double expected = reset ? 0.25 * 2.0 * pi + increment : previous + increment;
        EXPECT_NEAR (e[k].lfoPhase[0], expected, 1e-5);

        // Once only: the LFO runs on from there.
        EXPECT_NEAR (e[k + 1000].lfoPhase[0], std::fmod (expected + 1000 * increment, 2.0 * pi), 1e-3);
    }
}

//==============================================================================
TEST_F (VoiceModulators, RandomStepsAtPulseWidthZeroAndGlidesOverAPeriodAtOne)
{
    constexpr float hertz = 100.0f;
    constexpr unsigned seed = 1234;

    // At pulse width 0 the output is the value held on the previous sample.
    *processor.lfo1Parameters.pulsewidth = 0.0f;
    useLfo1 (randomWave, hertz);
    startFresh();
    std::srand (seed);
    render ((int) (4.5 * voiceRate / hertz));

    std::srand (seed);
    const auto& e = probe.entries;
    float held = 0.0f;
    bool drawn = false;
    int draws = 0;

    for (size_t n = 1; n < e.size(); ++n)
    {
        if (e[n - 1].lfoPhase[0] > Voice::twoPi)
        {
            held = (float) (2.0 * std::rand() / 2147483647.0 - 1.0);
            drawn = true;
            ++draws;
        }
        if (drawn)
        {
            ASSERT_EQ (e[n].lfoValue[0], held) << "sample " << n;
        }
    }
    EXPECT_EQ (draws, 4);

    // At pulse width 1 it glides towards each new value with a time constant of one period.
    *processor.lfo1Parameters.pulsewidth = 1.0f;
    probe.entries.clear();
    startFresh();
    std::srand (seed);
    render ((int) (4.5 * voiceRate / hertz));

    std::vector<size_t> drawSamples;
    float largestStep = 0.0f;
    for (size_t n = 0; n < e.size(); ++n)
    {
        if (e[n].lfoPhase[0] > Voice::twoPi)
            drawSamples.push_back (n);
        if (n > 0)
            largestStep = juce::jmax (largestStep, std::abs (e[n].lfoValue[0] - e[n - 1].lfoValue[0]));
    }
    ASSERT_GE (drawSamples.size(), 3u);

    // A step moves hertz / rate of the remaining distance (at most 2).
    EXPECT_LE (largestStep, 2.0 * hertz / voiceRate);

    std::srand (seed);
    std::rand();
    const auto target = (float) (2.0 * std::rand() / 2147483647.0 - 1.0);   // the second draw
    const size_t d = drawSamples[1], next = drawSamples[2];
    const double remaining = (e[next].lfoValue[0] - target) / (double) (e[d].lfoValue[0] - target);
    EXPECT_NEAR (remaining, std::pow (1.0 - hertz / voiceRate, (double) (next - d)), 0.01);
    EXPECT_NEAR (remaining, std::exp (-1.0), 0.01);
}

TEST_F (VoiceModulators, RandomStaysFiniteAndInRangeForEveryPulseWidthAndRate)
{
    // The setting moves in steps of 0.01; modulation reaches any width between. Here the
    // velocity gives the width: 0 + 0.01 x (velocity x 100). Narrow widths at fast rates make
    // a glide step many times the remaining distance.
    *processor.lfo1Parameters.pulsewidth = 0.0f;
    *processor.velocityParameters.lfo1Pulsewidth = 100.0f;

    for (const bool synced : { false, true })
        for (const float rate : { 0.01f, 1.0f, 100.0f })
            for (const float width : { 0.0f, 1e-6f, 1e-4f, 0.003f, 0.5f, 1.0f })
            {
                SCOPED_TRACE (testing::Message() << "synced " << synced << " rate " << rate << " width " << width);
                useLfo1 (randomWave, rate);
                *processor.lfo1Parameters.synchronize = synced;
                probe.entries.clear();
                voice = makeVoice (voiceRate);
                voice->lfo1Phase = Voice::twoPi;   // draws a new value on the first sample
                voice->sampleObserver = &probe;
                start (60, width);
                render (4000);
                ASSERT_NEAR (voice->modulatedValues[T::lfo1Pulsewidth], width, 1e-7);

                // The output is limited, so a runaway glide would only show as an LFO pinned
                // at -1: the glide itself must stay between the values it moves between.
                for (const auto& e : probe.entries)
                {
                    ASSERT_LE (std::abs (e.lfo1SmoothedRandom), 1.0f);
                    ASSERT_EQ (e.lfoValue[0], e.lfo1SmoothedRandom);
                }
            }
}

//==============================================================================
TEST_F (VoiceModulators, EnvelopeTwoMovesItsTargetsOverTimeScaledByVelocity)
{
    // Envelope 2 runs before LFO 1, so its value reaches LFO 1's frequency in the same sample.
    auto& env = processor.envelope2Parameters;
    *env.power = true;
    *env.attack = 100.0f;
    *env.decay = 0.0f;
    *env.sustain = 0.5f;
    *env.lfo1Frequency = 50.0f;
    useLfo1 (sine, 10.0f);
    const int attackSamples = (int) (0.1 * voiceRate);

    struct Case { float sensitivity, velocity, velocityLevel; };
    const Case cases[] = { { 1.0f, 0.5f, 0.5f }, { 0.0f, 0.5f, 1.0f }, { 0.5f, 0.2f, 0.6f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sensitivity);
        *env.sensitivity = c.sensitivity;
        probe.entries.clear();
        startFresh (60, c.velocity);
        render (attackSamples + 2000);

        // From the first samples on, the jump from silence has died away.
        for (const int n : { 2000, 4000, 8000, attackSamples + 1000 })
        {
            const auto& e = probe.entries[(size_t) n];
            const double envelope = n < attackSamples ? n / (double) attackSamples : 0.5;
            const double expected = envelope * c.velocityLevel;
            EXPECT_NEAR (e.envelope2Value, expected, 5e-4) << "sample " << n;
            EXPECT_NEAR (e.modulated[T::lfo1Frequency], 10.0 + 50.0 * e.envelope2Value, 1e-4);
        }
    }
}

TEST_F (VoiceModulators, EnvelopeTwoLevelJumpDecaysWhileItsStageRunsWithOrWithoutTargets)
{
    auto& env = processor.envelope2Parameters;
    *env.sensitivity = 0.5f;

    struct Case { bool power; float depth; };
    for (const auto& c : { Case { true, 0.0f }, Case { true, 50.0f }, Case { false, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << "power " << c.power << " depth " << c.depth);
        *env.power = c.power;
        *env.lfo1Frequency = c.depth;
        useLfo1 (sine, 10.0f);
        voice = makeVoice (voiceRate);

        start (60, 1.0f);
        voice->stopNote (0.0f, true);
        start (60, 0.2f);                 // a level of 0.6 after one of 1
        ASSERT_FLOAT_EQ (voice->envelope2LevelJump, -0.4f);

        voice->envelope2Value = -1.0f;     // marks a value that was never computed
        probe.entries.clear();
        voice->sampleObserver = &probe;
        render (1000);

        const auto& e = probe.entries;
        if (! c.power)
        {
            EXPECT_FLOAT_EQ (e.back().envelope2LevelJump, -0.4f);
            continue;
        }

        float expected = -0.4f;
        for (size_t n = 0; n < e.size(); ++n)
        {
            expected = std::abs (expected) <= 0.005f ? 0.0f : expected * 0.99f;
            ASSERT_NEAR (e[n].envelope2LevelJump, expected, 1e-6) << "sample " << n;
        }
        EXPECT_EQ (e.back().envelope2LevelJump, 0.0f);
        EXPECT_EQ (e.back().envelope2Value == -1.0f, c.depth == 0.0f);
    }
}

//==============================================================================
TEST_F (VoiceModulators, RenderingEveryModulatorAllocatesNothing)
{
    auto& p = processor;
    *p.envelope2Parameters.power = true;
    *p.envelope2Parameters.oscillator1Pan = 30.0f;
    *p.lfo1Parameters.power = true;
    *p.lfo1Parameters.waveform = randomWave;
    *p.lfo1Parameters.fadeIn = 3000.0f;
    *p.lfo1Parameters.oscillator1Level = 20.0f;
    *p.lfo2Parameters.power = true;
    *p.lfo2Parameters.synchronize = false;
    *p.lfo2Parameters.waveform = square;
    *p.lfo2Parameters.amplitudeType = 1;
    *p.lfo2Parameters.lfo1Frequency = 10.0f;
    voice = makeVoice (voiceRate);
    start();

    juce::AudioBuffer<float> buffer (2, 4096);
    buffer.clear();
    render (64);
    AllocationCounter::Scope scope;
    voice->renderNextBlock (buffer, 0, buffer.getNumSamples());
    EXPECT_EQ (scope.count(), 0u);
}

TEST (VoiceModulatorsInTheProcessor, AnLfoOnAnOscillatorLevelGatesTheOutputAtItsRate)
{
    // A unipolar 10 Hz square taking oscillator 1's level from 0.5 to 0 for the first half of
    // every cycle: 50 ms of silence, 50 ms of sound.
    ProcessorHarness host;
    auto& l = host.processor.lfo1Parameters;
    *l.power = true;
    *l.synchronize = false;
    *l.waveform = square;
    *l.frequency = 10.0f;
    *l.level = 1.0f;
    *l.amplitudeType = 1;   // "0 to 1"
    *l.oscillator1Level = -50.0f;
    host.prepare();         // voices made on these settings

    const auto out = host.render ((int) (0.4 * host.sampleRate), { { 0, juce::MidiMessage::noteOn (1, 57, 1.0f) } });

    const auto rmsDb = [&] (double fromMs, double toMs)
    {
        const int from = (int) (fromMs * host.sampleRate / 1000.0), to = (int) (toMs * host.sampleRate / 1000.0);
        return juce::Decibels::gainToDecibels (out.getRMSLevel (0, from, to - from), -200.0f);
    };

    for (int cycle = 0; cycle < 4; ++cycle)
    {
        SCOPED_TRACE (cycle);
        const double start = cycle * 100.0;
        EXPECT_LT (rmsDb (start + 10.0, start + 40.0), -100.0f);
        EXPECT_GT (rmsDb (start + 60.0, start + 90.0), -20.0f);
    }
}
