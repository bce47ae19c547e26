#include "VoiceTestFixture.h"
#include "AllocationCounter.h"
#include "ProcessorHarness.h"

#include <cmath>
#include <complex>
#include <cstring>

namespace
{
namespace T = ModulationTarget;

constexpr double pi = 3.14159265358979323846;

enum Type { lp12, lp24, bp12, hp12, hp24, notch12, peak12, allpass12, ls12, hs12 };
const char* const typeNames[] = { "LP12", "LP24", "BP", "HP12", "HP24", "Notch", "Peak", "Allpass", "LS", "HS" };

// The two fourth-order Butterworth stage dampings, 2 cos (pi / 8) and 2 cos (3 pi / 8).
const double butterworth24First = 2.0 * std::cos (pi / 8.0);
const double butterworth24Second = 2.0 * std::cos (3.0 * pi / 8.0);

// The textbook analog prototypes of each type (the peak and shelves as in the audio EQ
// cookbook), at the normalised frequency s, with Q = 10^(2 resonance) and A = 10^(gain / 40).
std::complex<double> prototype (int type, std::complex<double> s, double resonance, double gainDb)
{
    const double q = std::pow (10.0, 2.0 * resonance);
    const double k = std::sqrt (2.0) / q;
    const double a = std::pow (10.0, gainDb / 40.0);
    const auto d = [s] (double damping) { return s * s + damping * s + 1.0; };
    const auto d24 = d (butterworth24First / q) * d (butterworth24Second);

    switch (type)
    {
        case lp12:      return 1.0 / d (k);
        case lp24:      return 1.0 / d24;
        case bp12:      return s / d (k);
        case hp12:      return s * s / d (k);
        case hp24:      return s * s * s * s / d24;
        case notch12:   return (s * s + 1.0) / d (k);
        case peak12:    return (s * s + k * a * s + 1.0) / (s * s + k / a * s + 1.0);
        case allpass12: return (s * s - k * s + 1.0) / d (k);
        case ls12:      return a * (s * s + k * std::sqrt (a) * s + a) / (a * s * s + k * std::sqrt (a) * s + 1.0);
        case hs12:      return a * (a * s * s + k * std::sqrt (a) * s + 1.0) / (s * s + k * std::sqrt (a) * s + a);
        default:        return 0.0;
    }
}

// The prototype through the bilinear transform prewarped at the cutoff.
double analyticGainDb (int type, double frequency, double cutoff, double rate, double resonance, double gainDb)
{
    const std::complex<double> s (0.0, std::tan (pi * frequency / rate) / std::tan (pi * cutoff / rate));
    return 20.0 * std::log10 (std::abs (prototype (type, s, resonance, gainDb)));
}

// The cutoff and damping a section last ran with, solved from its coefficients
// a1 = 1 / (1 + g (g + k)) and a2 = g a1, with g = tan (pi fc / rate).
struct Tuning { double cutoffHz, damping; };

Tuning tuningOf (const FilterSection& s, double rate)
{
    const double g = s.a2 / s.a1;
    return { std::atan (g) * rate / pi, (1.0 / s.a1 - 1.0 - g * g) / g };
}

// The two-thirds soft clip: linear to 2/3, the parabola 1 - (2 - 1.5 |x|)^2 / 3 up to 4/3, then held.
double referenceClip (double x)
{
    const double m = std::abs (x);
    const double y = m <= 2.0 / 3.0 ? m : (m >= 4.0 / 3.0 ? 1.0 : 1.0 - std::pow (2.0 - 1.5 * m, 2.0) / 3.0);
    return std::copysign (y, x);
}

bool sameState (const FilterSection& a, const FilterSection& b)
{
    return std::memcmp (&a, &b, sizeof (FilterSection)) == 0;
}
} // namespace

// The section run directly, sample by sample, on a voice whose smoothers start at the
// parameters' present values.
struct VoiceFilter : VoiceTestFixture
{
    void rebuild (double rate = voiceRate) { voice = makeVoice (rate); }

    // Oscillator 1 carries the filtered input; oscillator 2 the dry one (route it around the
    // filter to use it).
    VoiceSample step (float left, float right, float dryLeft = 0.0f, float dryRight = 0.0f, int channels = 2)
    {
        VoiceSample s;
        s.osc1Left = left;
        s.osc1Right = right;
        s.osc2Left = dryLeft;
        s.osc2Right = dryRight;
        voice->renderFilterAndDriveStage (s, channels);
        return s;
    }

    // Steady-state gain of a sine of amplitude 0.25 through a fresh voice's filter: one DFT bin
    // over whole cycles after settling. Both channels must give the same output.
    double measuredGainDb (double frequency, double rate, int cycles)
    {
        rebuild (rate);
        const int settle = (int) rate / 4;
        const int length = (int) std::lround (cycles * rate / frequency);
        std::complex<double> bin;
        bool channelsDiffer = false;

        for (int n = 0; n < settle + length; ++n)
        {
            const double phase = 2.0 * pi * frequency * n / rate;
            const auto x = (float) (0.25 * std::sin (phase));
            const auto out = step (x, x);
            channelsDiffer = channelsDiffer || out.filteredPair[0] != out.filteredPair[1];

            if (n >= settle)
                bin += (double) out.filteredPair[0] * std::polar (1.0, -phase);
        }

        EXPECT_FALSE (channelsDiffer);

        return 20.0 * std::log10 (2.0 * std::abs (bin) / length / 0.25);
    }
};

TEST_F (VoiceFilter, EachTypeMatchesItsAnalyticResponseAroundTheCutoff)
{
    // 2205 Hz at 88.2 kHz: a quarter, one and four times the cutoff all have whole-sample periods.
    constexpr double cutoff = 2205.0;
    *processor.filterParameters.cutoff = (float) cutoff;
    *processor.filterParameters.keyfollow = false;

    struct Case { int type; float gainDb, resonance; };
    const Case cases[] = {
        { lp12, 0, 0 }, { lp24, 0, 0 }, { bp12, 0, 0 }, { hp12, 0, 0 }, { hp24, 0, 0 },
        { notch12, 0, 0 }, { allpass12, 0, 0 },
        { peak12, 12, 0 }, { ls12, 12, 0 }, { hs12, 12, 0 }, { ls12, -12, 0 }, { hs12, -12, 0 },
        { peak12, 0, 0 }, { ls12, 0, 0 }, { hs12, 0, 0 },
        { lp12, 0, 0.5f }, { lp24, 0, 0.5f }, { bp12, 0, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (typeNames[c.type]) + " gain " + juce::String (c.gainDb) + " resonance " + juce::String (c.resonance));
        *processor.filterParameters.type = c.type;
        *processor.filterParameters.gain = c.gainDb;
        *processor.filterParameters.resonance = c.resonance;

        for (const int multiple : { -4, 1, 4 })
        {
            const double frequency = multiple < 0 ? cutoff / -multiple : cutoff * multiple;
            SCOPED_TRACE (frequency);
            const double expected = analyticGainDb (c.type, frequency, cutoff, voiceRate, c.resonance, c.gainDb);
            const double measured = measuredGainDb (frequency, voiceRate, multiple < 0 ? 10 : 40 * multiple);

            if (expected < -80.0)
                EXPECT_LT (measured, -60.0);
            else
                EXPECT_NEAR (measured, expected, 0.02);
        }
    }

    // The landmarks the curves are known by.
    EXPECT_NEAR (analyticGainDb (lp12, cutoff, cutoff, voiceRate, 0, 0), -3.0103, 1e-3);
    EXPECT_NEAR (analyticGainDb (hp12, cutoff, cutoff, voiceRate, 0, 0), -3.0103, 1e-3);
    EXPECT_NEAR (analyticGainDb (peak12, cutoff, cutoff, voiceRate, 0, 12), 12.0, 1e-9);
}

TEST_F (VoiceFilter, CutoffFollowsTheKeyAndItsModulationWithinItsLimits)
{
    struct Case { double rate; int note, wheel; float transpose; bool keyfollow; float cutoff, sum; double expected; };
    const Case cases[] = {
        // The default cutoff falls short of 20 kHz through the fast exponential; above note 48
        // key-follow lifts it to the 20 kHz limit.
        { 88200, 48, 8192, 0, true, 20000, 0, 19798 },
        { 88200, 72, 8192, 0, true, 20000, 0, 20000 },
        { 88200, 72, 8192, 0, false, 20000, 0, 19798 },
        { 44100, 48, 8192, 0, true, 20000, 0, 19798 },
        // At host rates of 20 kHz and below the cutoff stays under the voice's Nyquist.
        { 32000, 48, 8192, 0, true, 20000, 0, 0.49 * 32000 },
        { 88200, 36, 8192, 0, true, 2000, 0, 1000 },
        { 88200, 48, 8192, 0, true, 2000, 0, 2000 },
        { 88200, 60, 8192, 0, true, 2000, 0, 4000 },
        { 88200, 36, 8192, 0, false, 2000, 0, 2000 },
        { 88200, 36, 8192, 12, true, 2000, 0, 2000 },
        // A bend just short of +2 semitones: the key is truncated to one semitone up.
        { 88200, 36, 16383, 0, true, 2000, 0, 2000 * std::pow (2.0, -11.0 / 12.0) },
        { 88200, 48, 8192, 0, true, 2000, 10, 2000 * std::pow (2.0, 11.95894 / 12.0) },
        { 88200, 0, 8192, 0, true, 20, 0, 20 },
        { 88200, 48, 8192, 0, true, 2000, -200, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("rate " + juce::String (c.rate) + " note " + juce::String (c.note) + " cutoff " + juce::String (c.cutoff));
        *processor.filterParameters.cutoff = c.cutoff;
        *processor.filterParameters.keyfollow = c.keyfollow;
        *processor.voicingParameters.transpose = c.transpose;
        rebuild (c.rate);
        start (c.note, 1.0f, c.wheel);
        voice->modulationSums[T::filterCutoff] = c.sum;
        step (0.1f, 0.1f);

        EXPECT_NEAR (tuningOf (voice->filterSections[0], c.rate).cutoffHz, c.expected, c.expected * 1e-3);
        EXPECT_EQ (voice->modulationSums[T::filterCutoff], 0.0f);
    }
}

TEST_F (VoiceFilter, ResonanceSetsQWithinOneToAHundred)
{
    // Q = 10^(2 r) through the fast exponential: about 93.78 at r = 1; modulation past 1 reaches
    // the limit 100 and, far beyond, falls back as the approximation tends to 1.
    const auto fastQ = [] (double r) { return juce::dsp::FastMathApproximations::exp (2.0 * r * std::log (10.0)); };

    struct Case { float resonance, sum; double expectedQ; };
    const Case cases[] = {
        { 0.0f, 0, 1.0 }, { 0.5f, 0, 10.0 }, { 1.0f, 0, 93.78 },
        { 1.0f, 20, 100.0 }, { 1.0f, 200, fastQ (3.0) }, { 0.0f, -50, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.resonance) + " + " + juce::String (c.sum));
        *processor.filterParameters.resonance = c.resonance;
        rebuild();
        voice->modulationSums[T::filterResonance] = c.sum;
        step (0.1f, 0.1f);

        // LP12's damping is sqrt 2 / Q.
        const double q = std::sqrt (2.0) / tuningOf (voice->filterSections[0], voiceRate).damping;
        EXPECT_NEAR (q, c.expectedQ, c.expectedQ * 2e-4);
    }
}

TEST_F (VoiceFilter, DriveSoftClipsBothPairsWithItsGainLimitedToTwentyFourDecibels)
{
    *processor.filterParameters.power = false;
    *processor.filterParameters.oscillator2 = false;

    struct Case { float gainDb, sum, input; double expected; };
    const Case cases[] = {
        { 0, 0, 0.5f, 0.5 },
        { 0, 0, 1.5f, 1.0 },
        { 0, 0, -1.5f, -1.0 },
        { 0, 0, 1.0f, referenceClip (1.0) },
        { 6, 0, 0.3f, 0.3 * std::pow (10.0, 6.0 / 20.0) },
        { 24, 0, 0.05f, referenceClip (0.05 * std::pow (10.0, 24.0 / 20.0)) },
        { 24, 0, 0.1f, 1.0 },
        { 0, 50, 0.05f, referenceClip (0.05 * std::pow (10.0, 12.0 / 20.0)) },
        { 0, -100, 0.5f, 0.5 },                                                // -24 dB: no gain below 1
        { 24, 100, 0.05f, referenceClip (0.05 * std::pow (10.0, 24.0 / 20.0)) }, // 48 dB: held at 24
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.gainDb) + " dB + " + juce::String (c.sum) + ", input " + juce::String (c.input));
        *processor.driveParameters.gain = c.gainDb;
        rebuild();
        voice->modulationSums[T::driveGain] = c.sum;
        const auto out = step (c.input, c.input, c.input, c.input);

        // The fast exponential is within 0.05 % of 10^(dB/20) up to 24 dB.
        for (const float value : { out.filteredPair[0], out.filteredPair[1], out.dryPair[0], out.dryPair[1] })
            EXPECT_NEAR (value, c.expected, 2e-3);
        EXPECT_EQ (voice->modulationSums[T::driveGain], 0.0f);
    }
}

TEST_F (VoiceFilter, BackwardDriveClipsTheFilterOutputInsteadOfItsInput)
{
    // A sine of 0.5 at the centre of a +12 dB peak: clipped first it passes the clip and comes
    // out near 2; filtered first it is boosted to 2 and then clipped to 1. The dry pair is clipped
    // either way.
    *processor.filterParameters.type = (int) peak12;
    *processor.filterParameters.gain = 12.0f;
    *processor.filterParameters.cutoff = 2205.0f;
    *processor.filterParameters.keyfollow = false;
    *processor.filterParameters.oscillator2 = false;

    for (const bool backward : { false, true })
    {
        SCOPED_TRACE (backward ? "backward" : "forward");
        *processor.driveParameters.backward = backward;
        rebuild();
        float peak = 0.0f;

        for (int n = 0; n < 20000; ++n)
        {
            const auto x = (float) (0.5 * std::sin (2.0 * pi * 2205.0 * n / voiceRate));
            const auto out = step (x, x, 1.5f, -1.5f);
            if (n > 10000)
                peak = std::max (peak, std::abs (out.filteredPair[0]));
            ASSERT_EQ (out.dryPair[0], 1.0f);
            ASSERT_EQ (out.dryPair[1], -1.0f);
        }

        if (backward)
            EXPECT_NEAR (peak, 1.0f, 1e-6);
        else
            EXPECT_NEAR (peak, 0.5 * std::pow (10.0, 12.0 / 20.0), 0.01);
    }
}

TEST_F (VoiceFilter, RoutingSplitsTheOscillatorsBetweenFilterAndDryPath)
{
    *processor.filterParameters.power = false;
    *processor.filterParameters.oscillator2 = false;
    *processor.filterParameters.oscillator4 = false;
    rebuild();

    VoiceSample s;
    s.osc1Left = 0.1f;     s.osc1Right = 0.2f;
    s.osc2Left = 0.01f;    s.osc2Right = 0.02f;
    s.osc3Left = 0.001f;   s.osc3Right = 0.002f;
    s.osc4Left = 0.0001f;  s.osc4Right = 0.0002f;
    s.filteredPair[0] = s.dryPair[1] = 7.0f; // whatever the previous sample left
    voice->renderFilterAndDriveStage (s, 2);

    EXPECT_FLOAT_EQ (s.filteredPair[0], 0.101f);
    EXPECT_FLOAT_EQ (s.filteredPair[1], 0.202f);
    EXPECT_FLOAT_EQ (s.dryPair[0], 0.0101f);
    EXPECT_FLOAT_EQ (s.dryPair[1], 0.0202f);
}

TEST_F (VoiceFilter, MixBlendsDryAndWetAndPowerOffFreezesTheFilter)
{
    *processor.filterParameters.cutoff = 500.0f;
    *processor.filterParameters.keyfollow = false;
    const auto input = [] (int n) { return (float) (0.5 * std::sin (0.05 * n)); };

    // Mix 1 and 0.5 on two voices fed alike: the half mix is the average of dry and wet.
    rebuild();
    auto wetVoice = std::move (voice);
    *processor.filterParameters.mix = 0.5f;
    rebuild();

    for (int n = 0; n < 500; ++n)
    {
        std::swap (voice, wetVoice);
        const float wet = step (input (n), input (n)).filteredPair[0];
        std::swap (voice, wetVoice);
        const float half = step (input (n), input (n)).filteredPair[0];
        ASSERT_NEAR (half, 0.5f * input (n) + 0.5f * wet, 1e-6f) << n;
    }

    // Mix 0 gives the dry signal while the states still advance.
    *processor.filterParameters.mix = 0.0f;
    rebuild();
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (step (input (n), input (n)).filteredPair[0], input (n)) << n;
    EXPECT_NE (voice->filterSections[0].ic2eq, 0.0);

    // Off: unfiltered, states and filter smoothers frozen, the filter's sums gathering while the
    // drive's is still taken; all without allocating.
    *processor.filterParameters.mix = 1.0f;
    *processor.filterParameters.power = false;
    rebuild();
    for (int n = 0; n < 100; ++n)
        step (input (n), input (n));
    const FilterSection before = voice->filterSections[0];
    voice->smoothedFilterMix.reset (voiceRate, 0.02205);
    voice->smoothedFilterMix.setTargetValue (0.0f);

    {
        AllocationCounter::Scope allocations;
        for (int n = 0; n < 100; ++n)
        {
            voice->modulationSums[T::filterCutoff] += 1.0f;
            voice->modulationSums[T::driveGain] = -1.0f; // below 0 dB: no change of level
            ASSERT_EQ (step (input (n), -input (n)).filteredPair[1], -input (n)) << n;
            ASSERT_EQ (voice->modulationSums[T::driveGain], 0.0f);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }

    EXPECT_TRUE (sameState (voice->filterSections[0], before));
    EXPECT_EQ (voice->smoothedFilterMix.getCurrentValue(), 1.0f);
    EXPECT_EQ (voice->modulationSums[T::filterCutoff], 100.0f);

    // Back on, the whole gathered sum is applied at once.
    *processor.filterParameters.power = true;
    step (0.1f, 0.1f);
    EXPECT_NEAR (voice->modulatedValues[T::filterCutoff], voice->smoothedFilterCutoff.getCurrentValue() + 119.5894f, 1e-3);
    EXPECT_EQ (voice->modulationSums[T::filterCutoff], 0.0f);
    EXPECT_FALSE (sameState (voice->filterSections[0], before));
}

TEST_F (VoiceFilter, OnlyTheOutputsChannelsAreFilteredAndTypesShareTheirStates)
{
    *processor.filterParameters.type = (int) lp24;
    *processor.filterParameters.cutoff = 1000.0f;
    *processor.filterParameters.keyfollow = false;
    rebuild();

    // A mono output filters the left channel only; the right passes as routed.
    for (int n = 0; n < 50; ++n)
        EXPECT_EQ (step (0.5f, 0.25f, 0.0f, 0.0f, 1).filteredPair[1], 0.25f);
    EXPECT_TRUE (sameState (voice->filterSections[1], FilterSection()));
    EXPECT_TRUE (sameState (voice->filterSections[3], FilterSection()));
    EXPECT_FALSE (sameState (voice->filterSections[2], FilterSection()));

    // A 12 dB type continues on the first stage and leaves the second as it was; back on the
    // 24 dB type, the second stage resumes from there.
    const FilterSection secondStage = voice->filterSections[2];
    const double firstStageState = voice->filterSections[0].ic2eq;
    *processor.filterParameters.type = (int) hp12;
    step (0.5f, 0.5f, 0.0f, 0.0f, 1);
    EXPECT_EQ (voice->filterSections[0].difference, 0.5 - firstStageState);
    EXPECT_TRUE (sameState (voice->filterSections[2], secondStage));

    *processor.filterParameters.type = (int) lp24;
    step (0.5f, 0.5f, 0.0f, 0.0f, 1);
    EXPECT_NEAR (voice->filterSections[2].difference, voice->filterSections[0].low - secondStage.ic2eq, 1e-6);
}

TEST_F (VoiceFilter, EveryTypeStaysFiniteAtVoiceRatesWhereTheCutoffPassesNyquist)
{
    // Host rates of 16, 10 and 8 kHz: a 20 kHz cutoff lies at or beyond the voice's Nyquist.
    juce::Random random (1);
    *processor.filterParameters.resonance = 1.0f;
    *processor.filterParameters.gain = 24.0f;

    for (const double rate : { 32000.0, 20000.0, 16000.0 })
    {
        for (int type = lp12; type <= hs12; ++type)
        {
            SCOPED_TRACE (juce::String (rate) + " " + typeNames[type]);
            *processor.filterParameters.type = type;
            rebuild (rate);
            start (72);

            float largest = 0.0f;
            for (int n = 0; n < 20000; ++n)
            {
                const float x = random.nextFloat() - 0.5f;
                const auto out = step (x, x);
                largest = std::max (largest, std::abs (out.filteredPair[0]));
            }

            // Q near 94 and 24 dB of gain ring loudly, but a stable filter stays within bounds.
            EXPECT_TRUE (std::isfinite (voice->filterSections[0].ic1eq) && std::isfinite (voice->filterSections[2].ic1eq));
            EXPECT_LT (largest, 1.0e4f);
            EXPECT_LT (tuningOf (voice->filterSections[0], rate).cutoffHz, rate / 2);
        }
    }
}

//==============================================================================
namespace
{
// Frequency from the rising zero crossings, interpolated between samples.
double frequencyByZeroCrossings (const float* x, int n, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = 1; i < n; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// Magnitude at one frequency through a Hann window.
double hannMagnitude (const float* x, int n, double frequency, double rate)
{
    std::complex<double> bin;
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * i / n);
        bin += w * x[i] * std::polar (1.0, -2.0 * pi * frequency * i / rate);
    }
    return std::abs (bin);
}
} // namespace

TEST (VoiceFilterEndToEnd, TheDefaultPatchSoundsAtPitchAndALowCutoffDampsItsHarmonics)
{
    // Note 69 (440 Hz) through the whole processor; then the same note with a 1 kHz LP12
    // without key-follow, whose tenth harmonic (4.4 kHz) must drop by the filter's response
    // at the voice rate relative to the default cutoff (key-follow lifts it to 20 kHz).
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const int length = (int) rate / 2;
        const int from = (int) rate / 10;
        const std::vector<std::pair<int, juce::MidiMessage>> note { { 0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) } };

        ProcessorHarness open (rate, 512);
        const auto defaultOut = open.render (length, note);

        ProcessorHarness closed (rate, 512);
        *closed.processor.filterParameters.cutoff = 1000.0f;
        *closed.processor.filterParameters.keyfollow = false;
        const auto closedOut = closed.render (length, note);

        for (const auto* buffer : { &defaultOut, &closedOut })
            for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE (std::isfinite (buffer->getSample (ch, i))) << ch << " " << i;

        const float* x = defaultOut.getReadPointer (0) + from;
        const int n = length - from;
        EXPECT_GT (defaultOut.getRMSLevel (0, from, n), 0.01f); // louder than -40 dBFS
        EXPECT_NEAR (frequencyByZeroCrossings (x, n, rate), 440.0, 440.0 * 0.003);

        const double voiceRate = 2.0 * rate;
        const double expectedDropDb = analyticGainDb (lp12, 4400.0, 1000.0, voiceRate, 0, 0)
                                    - analyticGainDb (lp12, 4400.0, 20000.0, voiceRate, 0, 0);
        const double measuredDropDb = 20.0 * std::log10 (hannMagnitude (closedOut.getReadPointer (0) + from, n, 4400.0, rate)
                                                         / hannMagnitude (x, n, 4400.0, rate));
        EXPECT_NEAR (measuredDropDb, expectedDropDb, 0.5);
    }
}
