#include "engine/Voice.h"
#include "engine/TimingHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <xmmintrin.h>

// Oscillators 1 to 4: unison, waveshaping, phase and ring modulation, pitch and glide, noise.
//
// Up to three oscillators of sixteen unison voices run per sample in every voice, so the stages
// take their parameters from the settings read once per render call and keep the
// per-unison-voice loops free of them.

namespace
{
namespace T = ModulationTarget;

constexpr double ln2 = 0.69314718055994530942;
constexpr double fourLn2 = 4.0 * ln2;

// The noise filter's cutoff stays below the voice's Nyquist frequency, where the first-order
// design is still stable; at host rates above 20.4 kHz the limit lies above 20 kHz.
constexpr double noiseCutoffLimitOfRate = 0.49;

double fastExp (double x) noexcept
{
    return juce::dsp::FastMathApproximations::exp (x);
}

enum Waveshaper { noShaper, basicShaper, synchronizeShaper, pulsewidthShaper };

// The fractional part of a phase above one cycle: exact, as fmodf's remainder by 1 is.
float wrapToCycle (float x) noexcept
{
    return x - std::trunc (x);
}

// One sample's waveshaper, the same for every unison voice. "Synchronize" is multiplyPhase
// (x, 4 shape) with its factor 2^(4 shape) taken once here instead of once per unison voice.
struct PhaseShaper
{
    int shaper;
    float shape;
    double synchronizeFactor;

    PhaseShaper (int shaperIndex, float shapeValue, Voice::OscillatorDerivedValues& derived) noexcept
        : shaper (shaperIndex), shape (shapeValue), synchronizeFactor (1.0)
    {
        if (shaperIndex != synchronizeShaper)
            return;

        const auto shapeBits = Voice::bitsOf (shapeValue);

        if (! derived.synchronizeValid || shapeBits != derived.synchronizeShape)
        {
            derived.synchronizeFactor = juce::dsp::FastMathApproximations::exp (static_cast<double> (4.0f * shapeValue) * 0.69314718056);
            derived.synchronizeShape = shapeBits;
            derived.synchronizeValid = true;
        }

        synchronizeFactor = derived.synchronizeFactor;
    }

    PhaseShaper (int shaperIndex, float shapeValue, double factor) noexcept
        : shaper (shaperIndex), shape (shapeValue), synchronizeFactor (factor)
    {
    }

    float operator() (float x) const noexcept
    {
        switch (shaper)
        {
            case pulsewidthShaper:
                return Voice::bendPhase (x, shape);

            case synchronizeShaper:
            {
                const auto r = static_cast<float> (static_cast<double> (x) * synchronizeFactor);
                return r > 1.0f ? wrapToCycle (r) : r;
            }

            case basicShaper:
                return Voice::saturate (2.0f * x - 1.0f, 2.0f * shape - 1.0f) * 0.5f + 0.5f;

            default:
                return x;
        }
    }
};

// The waveform of a phase in cycles; an unknown index keeps the oscillator's last value.
float waveformValue (int waveform, float y, float lastValue) noexcept
{
    const float phase = y * Voice::twoPi;

    switch (waveform)
    {
        case 0:  return WaveformGenerator::sine (phase);
        case 1:  return WaveformGenerator::triangle (phase);
        case 2:  return WaveformGenerator::sawtooth (phase);
        case 3:  return WaveformGenerator::square (phase);
        default: return lastValue;
    }
}

// The unison voice's phase in cycles with the phase control and its start offset, brought back
// towards one cycle. 2 goes to 1 like every value above 1: left as it is, it would read the
// waveforms two cycles out (a triangle of 4).
float normalisedPhase (float phase, float phaseOffset, float startOffset) noexcept
{
    float x = phase / Voice::twoPi + phaseOffset + startOffset;

    if (x > 1.0f)
        x -= x > 2.0f ? 2.0f : 1.0f;

    return x;
}

int unisonCount (int voices) noexcept
{
    return juce::jlimit (0, UnisonSpread::maxVoices, voices);
}

// Advances the first `count` unison phases of oscillator k (0 to 2) by one sample. Each unison
// voice glides its own increment towards the target that the step before it stored: the one
// computed for the previous unison voice, or for the last one on the previous sample.
void advanceUnisonPhases (Voice& voice, int k, float* phases, int count, const UnisonSpread& spread,
                          float transpose, bool glideOn) noexcept
{
    float* glided = voice.glidedIncrements[k];
    int& lastCount = voice.glidedVoiceCounts[k];

    // A unison voice added since the last sample glides on from where the last running one is.
    if (count > lastCount && lastCount > 0)
        std::fill (glided + lastCount, glided + count, glided[lastCount - 1]);

    lastCount = count;

    float* madeFrom = voice.pitchSemitones[k];
    float* made = voice.pitchTargets[k];

    if (voice.phaseIncrement != voice.pitchNoteIncrements[k])
    {
        voice.pitchNoteIncrements[k] = voice.phaseIncrement;
        std::fill (madeFrom, madeFrom + UnisonSpread::maxVoices, std::numeric_limits<float>::quiet_NaN());
    }

    const double noteIncrement = voice.phaseIncrement;
    const float bend = voice.pitchBend;
    const float globalTranspose = voice.settings.globalTranspose;
    const float glideTime = glideOn ? voice.glideTime : 0.0f;
    const auto rate = static_cast<float> (voice.settings.sampleRate);
    float target = voice.oscillatorIncrements[k];

    for (int i = 0; i < count; ++i)
    {
        const float before = glided[i];
        applyGlide (glided[i], rate, target, glideTime);

        // In single precision the glide stalls once its step rounds away, short of the target
        // (by 6 cents after a 5 s glide at 88.2 kHz): a step that no longer moves it lands it.
        if (glided[i] == before)
            glided[i] = target;

        const float semitones = spread.detuneOffsets[i] + transpose + bend + globalTranspose;

        if (semitones != madeFrom[i])
        {
            madeFrom[i] = semitones;
            made[i] = static_cast<float> (fastExp (static_cast<double> (semitones) * ln2 / 12.0) * noteIncrement);
        }

        target = made[i];

        phases[i] += glided[i];
    }

    voice.oscillatorIncrements[k] = target;
}

// What oscillators 1 and 2 differ in. Modulator choices 1 and 3 (phase and ring modulation)
// name the other of the two, source 0; choices 2 and 4 name oscillator 3, source 1.
struct FullOscillator
{
    int index;
    int firstTarget;
    juce::SmoothedValue<float>* smoothers[6];   // transpose, phase, shape, modulation, pan, level
    float* phases;
    const float* startOffsets;
    float* output;
    int modulatorOscillators[2];   // 0 to 2
    const float* modulatorOutputs[2];
};

FullOscillator fullOscillator (Voice& v, int index) noexcept
{
    if (index == 0)
        return { 0, T::oscillator1Transpose,
                 { &v.smoothedOscillator1Transpose, &v.smoothedOscillator1Phase, &v.smoothedOscillator1Shape,
                   &v.smoothedOscillator1Modulation, &v.smoothedOscillator1Pan, &v.smoothedOscillator1Level },
                 v.oscillator1Phases, v.oscillator1RandomPhases, &v.oscillator1Output,
                 { 1, 2 },
                 { &v.oscillator2Output, &v.oscillator3Output } };

    return { 1, T::oscillator2Transpose,
             { &v.smoothedOscillator2Transpose, &v.smoothedOscillator2Phase, &v.smoothedOscillator2Shape,
               &v.smoothedOscillator2Modulation, &v.smoothedOscillator2Pan, &v.smoothedOscillator2Level },
             v.oscillator2Phases, v.oscillator2RandomPhases, &v.oscillator2Output,
             { 0, 2 },
             { &v.oscillator1Output, &v.oscillator3Output } };
}
} // namespace

Voice::OscillatorPlan Voice::planFullOscillator (int index) noexcept
{
    OscillatorPlan plan;

    if (! settings.oscillatorPowers[index])
        return plan;

    const FullOscillator o = fullOscillator (*this, index);

    float values[6];
    for (int t = 0; t < 6; ++t)
        values[t] = nextModulatedValue (o.firstTarget + t, *o.smoothers[t]);

    const float transpose = values[0], phaseOffset = values[1], shape = values[2];
    const float modulation = values[3], pan = values[4], level = values[5];

    const int count = unisonCount (settings.unisonVoices[o.index]);
    if (count < 1)
        return plan;

    auto& spread = unisonSpreads[o.index];
    spread.update (count, settings.unisonWidths[o.index], settings.unisonDetunes[o.index] * settings.rangeOfDetune);

    auto& derived = oscillatorDerived[o.index];
    const auto modulationBits = bitsOf (modulation);

    if (! derived.depthValid || modulationBits != derived.depthModulation)
    {
        derived.depth = static_cast<float> (fastExp (static_cast<double> (modulation) * fourLn2) - 1.0);
        derived.depthModulation = modulationBits;
        derived.depthValid = true;
    }

    const PhaseShaper shapePhase (settings.waveshapers[o.index], shape, derived);
    const int modulator = settings.modulators[o.index];

    plan.count = count;
    plan.transpose = transpose;
    plan.phaseOffset = phaseOffset;
    plan.modulation = modulation;
    plan.pan = pan;
    plan.level = level;
    plan.depth = derived.depth;
    plan.shaper = shapePhase.shaper;
    plan.shape = shapePhase.shape;
    plan.synchronizeFactor = shapePhase.synchronizeFactor;
    plan.waveform = settings.waveforms[o.index];

    if (modulator >= 1 && modulator <= 4)
    {
        const int source = (modulator - 1) % 2;

        if (settings.oscillatorPowers[o.modulatorOscillators[source]])
        {
            plan.modulatorSource = source;
            plan.phaseModulated = modulator <= 2;
        }
    }

    return plan;
}

namespace
{
inline void applyPlan (Voice& voice, const FullOscillator& o, const Voice::OscillatorPlan& plan, float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (plan.count < 1)
        return;

    const int count = plan.count;
    const auto& spread = voice.unisonSpreads[o.index];
    const PhaseShaper shapePhase (plan.shaper, plan.shape, plan.synchronizeFactor);
    const int waveform = plan.waveform;
    const float phaseOffset = plan.phaseOffset, modulation = plan.modulation;
    const float pan = plan.pan, level = plan.level;

    // The modulating oscillator's output does not change while this one runs its unison voices.
    bool phaseModulated = false, ringModulated = false;
    float modulatorValue = 0.0f;

    if (plan.modulatorSource >= 0)
    {
        modulatorValue = *o.modulatorOutputs[plan.modulatorSource];
        phaseModulated = plan.phaseModulated;
        ringModulated = ! phaseModulated;
    }

    const float phaseShift = plan.depth * (modulatorValue * 0.5f + 0.5f);
    const float dryShare = 1.0f - modulation;
    const float leftPan = 1.0f - pan;

    advanceUnisonPhases (voice, o.index, o.phases, count, spread, plan.transpose, voice.settings.glides[o.index]);

    // Sums kept in locals: through the references every step would go to memory.
    const float* phases = o.phases;
    const float* startOffsets = o.startOffsets;
    float value = *o.output, sumLeft = 0.0f, sumRight = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        float y = shapePhase (normalisedPhase (phases[i], phaseOffset, startOffsets[i]));

        if (phaseModulated)
        {
            y = y + phaseShift;
            if (y > 1.0f)
                y = wrapToCycle (y);
        }

        value = waveformValue (waveform, y, value);

        if (ringModulated)
            value = value * modulatorValue * modulation + dryShare * value;

        sumLeft += level * spread.leftGains[i] * leftPan * value;
        sumRight += level * spread.rightGains[i] * value * pan;
    }

    *o.output = value;
    left = sumLeft;
    right = sumRight;
}

// A run whose plan holds still, unmodulated and unshaped, with a sawtooth or a square: the
// phases advance sample by sample first, then the waveform and the pan sums go four samples
// at a time with the same operations in the same order, so every lane rounds as the
// one-sample code does.
template <std::size_t n>
bool renderStillSawOrSquareRun (Voice& voice, const FullOscillator& o, const Voice::OscillatorPlan& plan, int phaseCount,
                                int length, bool wrapLast, float* lefts, float* rights) noexcept
{
    const int count = plan.count;
    const bool saw = plan.waveform == 2;

    if (count < 1 || count != phaseCount || plan.modulatorSource >= 0 || plan.shaper != noShaper
        || ! (saw || plan.waveform == 3))
        return false;

    static_assert (n % 4 == 0, "whole groups of four samples");
    alignas (16) float phases[UnisonSpread::maxVoices][n];
    const auto& spread = voice.unisonSpreads[o.index];

    for (int i = 0; i < length; ++i)
    {
        advanceUnisonPhases (voice, o.index, o.phases, count, spread, plan.transpose, voice.settings.glides[o.index]);

        for (int p = 0; p < count; ++p)
            phases[p][i] = o.phases[p];

        if (wrapLast || i < length - 1)
            for (int p = 0; p < count; ++p)
                Voice::wrapPhase (o.phases[p]);
    }

    const int padded = (length + 3) & ~3;

    for (int p = 0; p < count; ++p)
        for (int i = length; i < padded; ++i)
            phases[p][i] = 0.0f;

    const float leftPan = 1.0f - plan.pan;
    const __m128 twoPi = _mm_set1_ps (Voice::twoPi), pi = _mm_set1_ps (WaveformGenerator::pi);
    const __m128 one = _mm_set1_ps (1.0f), two = _mm_set1_ps (2.0f), minusOne = _mm_set1_ps (-1.0f);
    const __m128 phaseOffset = _mm_set1_ps (plan.phaseOffset), pan = _mm_set1_ps (plan.pan);
    __m128 lastValue = _mm_setzero_ps();

    for (int i = 0; i < padded; i += 4)
    {
        __m128 sumLeft = _mm_setzero_ps(), sumRight = _mm_setzero_ps();

        for (int p = 0; p < count; ++p)
        {
            __m128 x = _mm_add_ps (_mm_add_ps (_mm_div_ps (_mm_load_ps (phases[p] + i), twoPi), phaseOffset),
                                   _mm_set1_ps (o.startOffsets[p]));
            const __m128 above = _mm_cmpgt_ps (x, one);
            const __m128 step = _mm_or_ps (_mm_and_ps (_mm_cmpgt_ps (x, two), two), _mm_andnot_ps (_mm_cmpgt_ps (x, two), one));
            x = _mm_or_ps (_mm_and_ps (above, _mm_sub_ps (x, step)), _mm_andnot_ps (above, x));

            const __m128 phase = _mm_mul_ps (x, twoPi);
            const __m128 low = _mm_cmple_ps (phase, pi);
            __m128 value;

            if (saw)
            {
                const __m128 ratio = _mm_div_ps (phase, pi);
                value = _mm_or_ps (_mm_and_ps (low, ratio), _mm_andnot_ps (low, _mm_sub_ps (ratio, two)));
            }
            else
            {
                value = _mm_or_ps (_mm_and_ps (low, one), _mm_andnot_ps (low, minusOne));
            }

            const float level = plan.level;
            sumLeft = _mm_add_ps (sumLeft, _mm_mul_ps (_mm_set1_ps (level * spread.leftGains[p] * leftPan), value));
            sumRight = _mm_add_ps (sumRight, _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (level * spread.rightGains[p]), value), pan));
            lastValue = value;
        }

        _mm_store_ps (lefts + i, sumLeft);
        _mm_store_ps (rights + i, sumRight);

        if (i + 4 >= length)
        {
            alignas (16) float values[4];
            _mm_store_ps (values, lastValue);
            *o.output = values[(length - 1) - i];
        }
    }

    return true;
}
} // namespace

void Voice::applyFullOscillator (int index, const OscillatorPlan& plan, float& left, float& right) noexcept
{
    applyPlan (*this, fullOscillator (*this, index), plan, left, right);
}

void Voice::renderFullOscillatorRun (int index, bool planStill, int length, bool wrapLast) noexcept
{
    const FullOscillator o = fullOscillator (*this, index);
    float VoiceSample::* const leftField = index == 0 ? &VoiceSample::osc1Left : &VoiceSample::osc2Left;
    float VoiceSample::* const rightField = index == 0 ? &VoiceSample::osc1Right : &VoiceSample::osc2Right;
    const int phaseCount = settings.unisonVoices[index];

    // Switched off, the oscillator is silent and its phases stand still; wrapping a phase
    // once leaves it where wrapping it on every sample would.
    if (! settings.oscillatorPowers[index])
    {
        for (int i = 0; i < length; ++i)
            chunkSamples[i].*leftField = chunkSamples[i].*rightField = 0.0f;

        if (length > 0 && (wrapLast || length > 1))
            for (int p = 0; p < phaseCount; ++p)
                wrapPhase (o.phases[p]);

        return;
    }

    OscillatorPlan plan;

    if (planStill && length > 0)
    {
        plan = planFullOscillator (index);

        alignas (16) float lefts[chunkLength], rights[chunkLength];

        if (renderStillSawOrSquareRun<chunkLength> (*this, o, plan, phaseCount, length, wrapLast, lefts, rights))
        {
            for (int i = 0; i < length; ++i)
            {
                chunkSamples[i].*leftField = lefts[i];
                chunkSamples[i].*rightField = rights[i];
            }

            return;
        }
    }

    for (int i = 0; i < length; ++i)
    {
        if (! planStill)
            plan = planFullOscillator (index);

        auto& sample = chunkSamples[i];
        applyPlan (*this, o, plan, sample.*leftField, sample.*rightField);

        if (wrapLast || i < length - 1)
            for (int p = 0; p < phaseCount; ++p)
                wrapPhase (o.phases[p]);
    }
}

void Voice::renderOscillator1Stage (float& left, float& right) noexcept
{
    if (! settings.oscillatorPowers[0])
    {
        left = right = 0.0f;
        return;
    }

    applyFullOscillator (0, planFullOscillator (0), left, right);
}

void Voice::renderOscillator2Stage (float& left, float& right) noexcept
{
    if (! settings.oscillatorPowers[1])
    {
        left = right = 0.0f;
        return;
    }

    applyFullOscillator (1, planFullOscillator (1), left, right);
}

void Voice::renderOscillator3Stage (float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (! settings.oscillatorPowers[2])
        return;

    const float transpose = nextModulatedValue (T::oscillator3Transpose, smoothedOscillator3Transpose);
    const float phaseOffset = nextModulatedValue (T::oscillator3Phase, smoothedOscillator3Phase);
    const float pan = nextModulatedValue (T::oscillator3Pan, smoothedOscillator3Pan);
    const float level = nextModulatedValue (T::oscillator3Level, smoothedOscillator3Level);

    const int count = unisonCount (settings.unisonVoices[2]);
    if (count < 1)
        return;

    auto& spread = unisonSpreads[2];
    spread.update (count, settings.unisonWidths[2], settings.unisonDetunes[2] * settings.rangeOfDetune);

    const int waveform = settings.waveforms[2];
    const float leftPan = 1.0f - pan;

    advanceUnisonPhases (*this, 2, oscillator3Phases, count, spread, transpose, settings.glides[2]);

    float value = oscillator3Output, sumLeft = 0.0f, sumRight = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        value = waveformValue (waveform, normalisedPhase (oscillator3Phases[i], phaseOffset, oscillator3RandomPhases[i]), value);
        sumLeft += level * spread.leftGains[i] * leftPan * value;
        sumRight += level * spread.rightGains[i] * value * pan;
    }

    oscillator3Output = value;
    left = sumLeft;
    right = sumRight;
}

void Voice::renderOscillator4Stage (float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (! settings.oscillatorPowers[3])
        return;

    const float cutoffNote = nextModulatedValue (T::oscillator4Cutoff, smoothedOscillator4Cutoff);
    const float pan = nextModulatedValue (T::oscillator4Pan, smoothedOscillator4Pan);
    const float level = nextModulatedValue (T::oscillator4Level, smoothedOscillator4Level);

    const int count = unisonCount (settings.unisonVoices[3]);

    if (count >= 1)
    {
        auto& spread = unisonSpreads[3];
        spread.update (count, settings.unisonWidths[3], 0.0f);

        const float leftPan = 1.0f - pan;
        float value = 0.0f, sumLeft = 0.0f, sumRight = 0.0f;

        for (int i = 0; i < count; ++i)
        {
            value = waveformGenerator.whiteNoise();
            sumLeft += level * spread.leftGains[i] * leftPan * value;
            sumRight += level * spread.rightGains[i] * value * pan;
        }

        oscillator4Output = value;
        left = sumLeft;
        right = sumRight;
    }

    const double rate = settings.sampleRate;
    auto cutoff = static_cast<float> (limitTo (static_cast<float> (440.0 * fastExp ((static_cast<double> (cutoffNote) - 69.0) * ln2 / 12.0)),
                                               20.0, 20000.0));
    cutoff = std::min (cutoff, static_cast<float> (noiseCutoffLimitOfRate * rate));

    const int type = settings.oscillator4FilterType;
    if (type != 0 && type != 1)
        return;

    // Written into the filters' own coefficient objects: making new ones would allocate.
    if (cutoff != noiseFilterCutoff || rate != noiseFilterRate || type != noiseFilterType)
    {
        using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;
        const auto made = type == 0 ? Coefficients::makeFirstOrderLowPass (rate, cutoff)
                                    : Coefficients::makeFirstOrderHighPass (rate, cutoff);
        *noiseFilter1.coefficients = made;
        *noiseFilter2.coefficients = made;

        noiseFilterCutoff = cutoff;
        noiseFilterRate = rate;
        noiseFilterType = type;
    }

    left = noiseFilter1.processSample (left);
    right = noiseFilter2.processSample (right);
}
