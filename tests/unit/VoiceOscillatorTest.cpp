/*
 * Checks what one voice's oscillators produce, mostly by fitting frequency and amplitude to
 * rendered output or to the per-oscillator traces returned by the fixture's play helper. Each test
 * first writes processor parameters through their pointers and then plays a fresh note, so every
 * case reads the settings it just wrote. The cases cover pan, unison spread, waveshaping, phase
 * offset, cross-oscillator modulation, oscillator 4's filtered noise, and one allocation check.
 * The noise tests share two local helpers: one measures band power with an FFT, and the other
 * predicts the same ratio from a first-order bilinear filter response.
 */
#include "VoiceOscillatorFixture.h"
#include "AllocationCounter.h"
#include "ProcessorHarness.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace oscillator_test;
using VoiceOscillator = VoiceOscillatorFixture;

namespace
{
// Returns the peak absolute sample value, and 0 for an empty vector since the running maximum
// starts there.
float largestMagnitude (const std::vector<float>& x)
{
    float largest = 0.0f;
    for (auto v : x)
        largest = std::max (largest, std::abs (v));
    return largest;
}
} // namespace

// Runs the whole processor rather than a lone voice, so the output also passes through the
// processor's smoothing and oversampling.
TEST (VoiceOscillatorOutput, NoteSixtyNinePlaysHalfASineAt440HzOnBothChannels)
{
    ProcessorHarness h (44100.0, 512);
    setPlainSine (h.processor);

    const int skip = 4410;   // past the settings' smoothing and the oversampler's settling
    const int second = 44100;
    // The note-on sits at offset 0, so the note sounds from the first rendered sample.
    const auto out = h.render (skip + second, { { 0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127) } });

    std::vector<float> left (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
    EXPECT_NEAR (frequencyOf (left, 44100.0, (size_t) skip), 440.0, 0.01);
    // The amplitude is fitted over exactly one second after the skip, which holds 440 whole cycles
    // of the expected tone.
    EXPECT_NEAR (amplitudeAt (left.data() + skip, (size_t) second, 440.0, 44100.0), 0.5, 1e-3);

    // The right channel must equal the left exactly on every sample, including the skipped
    // lead-in.
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (1, i), out.getSample (0, i)) << i;
}

TEST_F (VoiceOscillator, PanIsLinearFromLeftOnlyToRightOnly)
{
    struct Case { float pan; double left, right; };
    *processor.oscillator1Parameters.level = 0.5f;

    // The gains follow a linear law on a level of 0.5: pan 0.25 gives left 0.5 × 0.75 = 0.375 and
    // right 0.5 × 0.25 = 0.125, and the two channels always add to 0.5.
    for (const auto c : { Case { 0.0f, 0.5, 0.0 }, Case { 1.0f, 0.0, 0.5 }, Case { 0.25f, 0.375, 0.125 } })
    {
        SCOPED_TRACE (c.pan);
        *processor.oscillator1Parameters.pan = c.pan;
        // Each case makes a new voice and plays 1000 samples plus one second at the voice rate;
        // only the second after the first 1000 samples is fitted.
        voice = makeVoice (voiceRate);
        start (69);
        const auto out = render (1000 + (int) voiceRate);

        for (int ch = 0; ch < 2; ++ch)
        {
            const double expected = ch == 0 ? c.left : c.right;
            const float* x = out.getReadPointer (ch, 1000);

            // A channel expected at zero must be exactly silent over the whole buffer, including
            // the first 1000 samples.
            if (expected == 0.0)
                EXPECT_EQ (out.getMagnitude (ch, 0, out.getNumSamples()), 0.0f);
            else
                EXPECT_NEAR (amplitudeAt (x, (size_t) voiceRate, 440.0, voiceRate), expected, 1e-4);
        }
    }
}

TEST (UnisonSpreadTest, PlacesVoicesAlternatelyOutsideInAndSpreadsTheDetuneEvenly)
{
    struct Case
    {
        int count;
        float width;
        std::vector<float> left, right;
    };

    // The right gains mirror the left ones. Width 0 puts every voice at gain 1 on both sides, and
    // width 0.5 with three voices pulls the edges halfway in, giving left {1, 0.75, 0.5}.
    const Case cases[] = {
        { 1, 1.0f, { 1 }, { 1 } },
        { 2, 1.0f, { 1, 0 }, { 0, 1 } },
        { 3, 1.0f, { 1, 0.5f, 0 }, { 0, 0.5f, 1 } },                               // left, centre, right
        { 5, 1.0f, { 1, 0.25f, 0.5f, 0.75f, 0 }, { 0, 0.75f, 0.5f, 0.25f, 1 } },   // left, half right, centre, half left, right
        { 2, 0.0f, { 1, 1 }, { 1, 1 } },
        { 3, 0.0f, { 1, 1, 1 }, { 1, 1, 1 } },
        { 5, 0.0f, { 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1 } },
        { 3, 0.5f, { 1, 0.75f, 0.5f }, { 0.5f, 0.75f, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.count << " voices, width " << c.width);
        UnisonSpread spread;
        // With a third argument of 2, the detune offsets expected below run from -1 to 1.
        spread.update (c.count, c.width, 2.0f);

        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_NEAR (spread.leftGains[i], c.left[(size_t) i], 1e-6) << i;
            EXPECT_NEAR (spread.rightGains[i], c.right[(size_t) i], 1e-6) << i;
            // Offsets are spaced evenly from the first voice to the last: for five voices they are
            // -1, -0.5, 0, 0.5, 1, and a single voice gets 0.
            const float offset = c.count == 1 ? 0.0f : -1.0f + 2.0f * (float) i / (float) (c.count - 1);
            EXPECT_NEAR (spread.detuneOffsets[i], offset, 1e-6) << i;
        }
    }

    // The cache follows every input.
    UnisonSpread spread;
    // After each update the cached values must follow the one argument that changed. Width
    // dropping to 0 moves voice 0's right gain to 1, and raising the third argument from 1 to 4
    // moves voice 1's offset to 2.
    spread.update (2, 1.0f, 1.0f);
    spread.update (2, 0.0f, 1.0f);
    EXPECT_EQ (spread.rightGains[0], 1.0f);
    spread.update (2, 0.0f, 4.0f);
    EXPECT_EQ (spread.detuneOffsets[1], 2.0f);
}

TEST_F (VoiceOscillator, UnisonVoicesAddWithoutDivisionAndSpreadAcrossPitchAndPan)
{
    auto& p = processor;

    // Sixteen undetuned voices (all but the first a sample ahead, as each advances by the
    // increment its predecessor stored): width 0 gives each channel 16 x half a sine, width 1
    // half of that.
    for (const auto c : { std::pair<float, double> { 0.0f, 8.0 }, { 1.0f, 4.0 } })
    {
        SCOPED_TRACE (c.first);
        *p.unisonParameters.oscillator1Voices = 16;
        *p.unisonParameters.oscillator1Width = c.first;
        *p.unisonParameters.oscillator1Detune = 0.0f;
        // Each play renders 1000 samples plus one second, and only the second after the lead-in is
        // fitted.
        const auto trace = play (69, 1000 + (int) voiceRate);

        for (const auto& channel : { trace.left (1), trace.right (1) })
            EXPECT_NEAR (amplitudeAt (channel.data() + 1000, (size_t) voiceRate, 440.0, voiceRate), c.second, 1e-2);
    }

    // Two voices a semitone apart: the left one runs half a semitone up, the right one half down.
    *p.unisonParameters.oscillator1Voices = 2;
    *p.unisonParameters.oscillator1Width = 1.0f;
    *p.unisonParameters.oscillator1Detune = 1.0f;
    *p.voicingParameters.rangeOfDetune = 1.0f;
    // With detune and its range both at 1, the two voices end up one semitone apart in total.
    const auto trace = play (69, 100 + (int) voiceRate);

    // The 0.01-cent tolerance leaves no room for any detune beyond the half semitone on each side.
    EXPECT_NEAR (cents (frequencyOf (trace.left (1), voiceRate, 100), hertzOfSemitones (0.5)), 0.0, 0.01);
    EXPECT_NEAR (cents (frequencyOf (trace.right (1), voiceRate, 100), hertzOfSemitones (-0.5)), 0.0, 0.01);
}

TEST_F (VoiceOscillator, WaveshapersBendTheWaveformsPhase)
{
    auto& p = processor;
    // One second at the voice rate, so the crossing counts below scale with the oscillator
    // frequency.
    const int numSamples = (int) voiceRate;
    const auto plain = play (69, numSamples).output (1);
    // Rising zero crossings of the unshaped sine are the reference count for the synchronize
    // cases.
    const int plainCrossings = risingCrossings (plain, 0, plain.size());

    struct Case
    {
        const char* name;
        int waveshaper, waveform;
        float shape;
        std::function<void (const std::vector<float>&)> check;
    };

    // The pulsewidth case counts only samples exactly equal to 1.0f, so a square's high state must
    // be exactly 1. In the synchronize-at-1 case, a tolerance of 16 allows one plain cycle's worth
    // of restarts to be lost at the buffer edges.
    const Case cases[] = {
        { "Synchronize at 0 plays the plain waveform", 2, 0, 0.0f,
          [&] (auto& x) { EXPECT_EQ (risingCrossings (x, 0, x.size()), plainCrossings); } },
        // Sixteen restarts per cycle, each one rising crossing (2^4 to the approximated exponential).
        { "Synchronize at 1 plays sixteen cycles per cycle", 2, 0, 1.0f,
          [&] (auto& x) { EXPECT_NEAR (risingCrossings (x, 0, x.size()), 16 * plainCrossings, 16); } },
        { "Pulsewidth sets a square's duty cycle", 3, 3, 0.25f,
          [&] (auto& x) { EXPECT_NEAR ((double) std::count (x.begin(), x.end(), 1.0f) / (double) x.size(), 0.25, 0.01); } },
        { "Basic at the middle leaves the waveform", 1, 0, 0.5f,
          [&] (auto& x) { for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR (x[i], plain[i], 1e-5) << i; } },
        // The phase becomes a step to the middle and the end of the cycle, where a triangle is 0.
        { "Basic at 1 turns the phase into steps", 1, 1, 1.0f,
          [&] (auto& x) { EXPECT_LT (largestMagnitude (x), 1e-5f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        *p.oscillator1Parameters.waveshaper = c.waveshaper;
        *p.oscillator1Parameters.waveform = c.waveform;
        *p.oscillator1Parameters.shape = c.shape;
        // Every case renders a fresh one-second note and checks oscillator 1's output alone.
        c.check (play (69, numSamples).output (1));
    }
}

TEST_F (VoiceOscillator, PhaseOffsetsTheWaveformAndTwoWholeCyclesReadAsOne)
{
    auto& p = processor;

    // A quarter cycle turns the sine into the cosine of the unison voice's phase.
    *p.oscillator1Parameters.phase = 0.25f;
    // sin(x + π/2) = cos(x), so a quarter-cycle offset must turn each output sample into the
    // cosine of the phase recorded for that sample.
    for (const auto& e : play (69, 2000).entries)
        ASSERT_NEAR (e.outputs[0], std::cos (e.oscillator1Phase), 1e-5);

    // A fresh voice stands still on its first sample, so phase 1 and the start offset of a whole
    // cycle (randomize 0) read the phase at exactly two cycles: the end of the cycle, not a
    // waveform run on to twice its range.
    *p.oscillator1Parameters.phase = 1.0f;
    for (const int waveform : { 1, 2 })
    {
        SCOPED_TRACE (waveform);
        *p.oscillator1Parameters.waveform = waveform;
        const auto output = play (69, 2000).output (1);
        // Each waveform must start at 0 and stay within ±1, so an offset of a whole cycle wraps
        // back instead of overrunning.
        EXPECT_NEAR (output[0], 0.0f, 1e-5);
        EXPECT_LE (largestMagnitude (output), 1.0f);
    }
}

TEST_F (VoiceOscillator, PhaseAndRingModulationReadTheOtherOscillatorsLatestValue)
{
    auto& p = processor;
    *p.oscillator2Parameters.waveform = 0;
    *p.oscillator2Parameters.transpose = 7.0f;
    *p.oscillator3Parameters.power = true;
    *p.oscillator3Parameters.waveform = 1;
    *p.oscillator3Parameters.transpose = -5.0f;

    const int numSamples = 4096;
    *p.oscillator2Parameters.power = true;
    // A run with oscillator 2 on and no modulation records the dry outputs of oscillators 1, 2 and
    // 3, which the expected values below are built from.
    const auto base = play (69, numSamples);
    const auto o1 = base.output (1), o2 = base.output (2), o3 = base.output (3);

    // Each case sets the modulator index of oscillators 1 and 2 and a shared depth, chooses
    // whether oscillator 2 is powered, and gives the oscillator whose output is checked plus a
    // per-sample expected value and tolerance.
    struct Case
    {
        const char* name;
        int modulator1, modulator2;
        float modulation;
        bool oscillator2On;
        int checked;
        std::function<double (size_t)> expected;
        double tolerance;
    };

    // Oscillator 1 sees oscillators 2 and 3 as they were on the previous sample; oscillator 2
    // sees oscillator 1 of the same sample.
    const Case cases[] = {
        { "2 : PM with oscillator 2 off", 1, 0, 1.0f, false, 1, [&] (size_t i) { return o1[i]; }, 0.0 },
        { "2 : PM at depth 0", 1, 0, 0.0f, true, 1, [&] (size_t i) { return o1[i]; }, 1e-5 },
        { "2 : PM at depth 0.25 shifts by up to a cycle", 1, 0, 0.25f, true, 1,
          [&] (size_t i) { return std::sin (base.entries[i].oscillator1Phase + 2.0 * pi * (0.5 * o2[i - 1] + 0.5)); }, 1e-4 },
        { "2 : RM at depth 1", 3, 0, 1.0f, true, 1, [&] (size_t i) { return (double) o1[i] * o2[i - 1]; }, 1e-6 },
        { "3 : RM at depth 1", 4, 0, 1.0f, true, 1, [&] (size_t i) { return (double) o1[i] * o3[i - 1]; }, 1e-6 },
        { "1 : RM at depth 1 on oscillator 2", 0, 3, 1.0f, true, 2, [&] (size_t i) { return (double) o2[i] * o1[i]; }, 1e-6 },
        { "2 : RM at depth 0.5 keeps half the dry signal", 3, 0, 0.5f, true, 1,
          [&] (size_t i) { return 0.5 * o1[i] * o2[i - 1] + 0.5 * o1[i]; }, 1e-6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        *p.oscillator1Parameters.modulator = c.modulator1;
        *p.oscillator2Parameters.modulator = c.modulator2;
        *p.oscillator1Parameters.modulation = c.modulation;
        *p.oscillator2Parameters.modulation = c.modulation;
        *p.oscillator2Parameters.power = c.oscillator2On;

        const auto output = play (69, numSamples).output (c.checked);
        // The loop starts at sample 1 because the expected values read the modulator at i - 1.
        for (size_t i = 1; i < output.size(); ++i)
            ASSERT_NEAR (output[i], c.expected (i), c.tolerance) << i;
    }
}

namespace
{
constexpr int noiseFftOrder = 14;
// Order 14 gives 16384-point transforms.
constexpr int noiseFftSize = 1 << noiseFftOrder;

// firstBin rounds up and lastBin rounds down, so only bins whose centres fall inside the band are
// counted. At 88200 Hz, for example, 100 Hz gives ceil(18.58) = 19 and 400 Hz gives floor(74.30) =
// 74.
int firstBin (double hertz, double rate) { return (int) std::ceil (hertz * noiseFftSize / rate); }
int lastBin (double hertz, double rate) { return (int) std::floor (hertz * noiseFftSize / rate); }

// Mean power in a band, from Hann-windowed transforms of consecutive segments.
double bandPower (const std::vector<float>& x, double rate, double lowHz, double highHz)
{
    juce::dsp::FFT fft (noiseFftOrder);
    // JUCE's frequency-only transform works in place on twice the FFT size and leaves the
    // magnitudes in the first half.
    std::vector<float> buffer (2 * noiseFftSize);
    double total = 0.0;
    int bins = 0;

    // Segments do not overlap, and a tail shorter than one segment is dropped.
    for (size_t start = 0; start + noiseFftSize <= x.size(); start += noiseFftSize)
    {
        for (int i = 0; i < noiseFftSize; ++i)
            buffer[(size_t) i] = x[start + (size_t) i] * (float) (0.5 - 0.5 * std::cos (2.0 * pi * i / noiseFftSize));
        std::fill (buffer.begin() + noiseFftSize, buffer.end(), 0.0f);
        fft.performFrequencyOnlyForwardTransform (buffer.data());

        // Because bins counts every bin of every segment, the result is the mean squared magnitude
        // over both segments and bins.
        for (int k = firstBin (lowHz, rate); k <= lastBin (highHz, rate); ++k, ++bins)
            total += (double) buffer[(size_t) k] * buffer[(size_t) k];
    }

    return total / bins;
}

// Mean power gain of the first-order bilinear low- or high-pass over the same bins.
double bandGain (bool highPass, double cutoff, double rate, double lowHz, double highHz)
{
    // n = tan(π·cutoff/rate) is the bilinear transform's prewarped cutoff, and w is the same
    // mapping for bin k. At w = n either filter's power gain is 0.5.
    const double n = std::tan (pi * cutoff / rate);
    double total = 0.0;
    int bins = 0;

    for (int k = firstBin (lowHz, rate); k <= lastBin (highHz, rate); ++k, ++bins)
    {
        const double w = std::tan (pi * k / noiseFftSize);
        // A low-pass has power gain n²/(n² + w²) and a high-pass w²/(n² + w²).
        total += (highPass ? w * w : n * n) / (n * n + w * w);
    }

    return total / bins;
}
} // namespace

TEST_F (VoiceOscillator, OscillatorFourFiltersItsNoiseLowOrHighPass)
{
    auto& p = processor;
    *p.oscillator1Parameters.power = false;
    *p.oscillator4Parameters.power = true;
    *p.oscillator4Parameters.level = 1.0f;
    *p.oscillator4Parameters.cutoff = 1000.0f;

    // The two bands lie on either side of the 1000 Hz cutoff, so their power ratio shows which way
    // the filter tilts.
    const double low[2] = { 100.0, 400.0 }, high[2] = { 8000.0, 16000.0 };

    for (const int type : { 0, 1 })
    {
        SCOPED_TRACE (type);
        *p.oscillator4Parameters.filterType = type;
        voice = makeVoice (voiceRate);
        // A fixed noise seed makes the measured tilt repeatable from run to run.
        voice->waveformGenerator.setNoiseSeed (20240611);
        start (69);

        // Dropping the first 100 samples leaves exactly four FFT segments.
        auto noise = renderTrace (100 + 4 * noiseFftSize).left (4);
        noise.erase (noise.begin(), noise.begin() + 100);

        // The tilt is the low band's power over the high band's, in dB. It must match the ideal
        // filter's ratio within 1 dB.
        const double tilt = 10.0 * std::log10 (bandPower (noise, voiceRate, low[0], low[1])
                                               / bandPower (noise, voiceRate, high[0], high[1]));
        const double expected = 10.0 * std::log10 (bandGain (type == 1, 1000.0, voiceRate, low[0], low[1])
                                                   / bandGain (type == 1, 1000.0, voiceRate, high[0], high[1]));
        EXPECT_NEAR (tilt, expected, 1.0);
        // Requiring more than 10 dB of tilt keeps the check able to tell low-pass from high-pass,
        // whose tilts have opposite signs.
        EXPECT_GT (std::abs (expected), 10.0);
    }
}

TEST_F (VoiceOscillator, OscillatorFourDrawsItsOwnNoiseForEveryUnisonVoice)
{
    auto& p = processor;
    *p.oscillator1Parameters.power = false;
    *p.oscillator4Parameters.power = true;
    *p.oscillator4Parameters.level = 1.0f;
    *p.unisonParameters.oscillator4Width = 1.0f;

    // One voice: the same noise on both sides. Two at full width: voice 0 left, voice 1 right.
    *p.unisonParameters.oscillator4Voices = 1;
    auto trace = play (69, 20000);
    // With one voice, both channels must hold identical noise.
    EXPECT_EQ (trace.left (4), trace.right (4));

    *p.unisonParameters.oscillator4Voices = 2;
    trace = play (69, 20000);
    const auto l = trace.left (4), r = trace.right (4);
    // The normalised correlation of the two channels stays under 0.05 only if voices 0 and 1 draw
    // independent noise.
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = 0; i < l.size(); ++i)
    {
        lr += (double) l[i] * r[i];
        ll += (double) l[i] * l[i];
        rr += (double) r[i] * r[i];
    }
    EXPECT_LT (std::abs (lr) / std::sqrt (ll * rr), 0.05);
    // A silent left channel would make the correlation 0/0, so the left channel must carry some
    // power.
    EXPECT_GT (ll, 0.0);
}

TEST_F (VoiceOscillator, OscillatorFourStaysStableWhenItsCutoffPassesTheVoicesNyquistFrequency)
{
    auto& p = processor;
    *p.oscillator1Parameters.power = false;
    *p.oscillator4Parameters.power = true;
    *p.oscillator4Parameters.level = 1.0f;
    *p.oscillator4Parameters.cutoff = 20000.0f;

    // A host at 16 kHz runs the voices at 32 kHz, below twice the highest cutoff.
    for (const int type : { 0, 1 })
    {
        SCOPED_TRACE (type);
        *p.oscillator4Parameters.filterType = type;
        // One second at a voice rate of 32 kHz, whose 16 kHz Nyquist frequency lies below the 20
        // kHz cutoff.
        const auto trace = play (69, 32000, 32000.0);

        for (const auto& e : trace.entries)
        {
            ASSERT_TRUE (std::isfinite (e.sample.osc4Left) && std::isfinite (e.sample.osc4Right));
            // Every sample must be finite, and the left noise must stay below 2 in magnitude.
            ASSERT_LT (std::abs (e.sample.osc4Left), 2.0f);
        }
    }
}

TEST_F (VoiceOscillator, RenderingEveryOscillatorAllocatesNothing)
{
    auto& p = processor;
    *p.oscillator2Parameters.power = true;
    *p.oscillator3Parameters.power = true;
    *p.oscillator4Parameters.power = true;
    *p.unisonParameters.oscillator1Voices = 16;
    *p.unisonParameters.oscillator2Voices = 16;
    *p.unisonParameters.oscillator3Voices = 16;
    *p.unisonParameters.oscillator4Voices = 16;
    *p.oscillator1Parameters.modulator = 1;
    *p.oscillator1Parameters.waveshaper = 2;
    *p.oscillator2Parameters.modulator = 3;
    *p.glideParameters.time = 50.0f;

    // Two short renders around a second note, with glide set, leave the voice sounding before the
    // measured block.
    voice = makeVoice (voiceRate);
    start (60);
    render (64);
    start (72);
    render (64);

    // The cutoff ramps through the next block, so the noise filters are remade on every sample.
    *p.oscillator4Parameters.cutoff = 500.0f;
    // Recording the cutoff before the block and checking that it changed afterwards proves the
    // measured block took the ramping path.
    const float cutoffBefore = voice->noiseFilterCutoff;

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    {
        // Only allocations made while the scope lives are counted, so the check covers the one
        // renderNextBlock call alone.
        AllocationCounter::Scope scope;
        voice->renderNextBlock (buffer, 0, 512);
        EXPECT_EQ (scope.count(), 0u);
    }
    EXPECT_NE (voice->noiseFilterCutoff, cutoffBefore);
}
