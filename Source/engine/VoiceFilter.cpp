#include "engine/Voice.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

// The filter and drive section between the oscillators and the output: the oscillators routed
// to the filter are summed into one pair, the others into a dry pair; both pass the drive's
// soft clip before the filter, or after it when the drive is set backward.

namespace
{
namespace T = ModulationTarget;

using FastMath = juce::dsp::FastMathApproximations;

constexpr double ln10 = 2.302585092994046;
constexpr double maximumDriveGain = 15.848931924611133; // 24 dB

// The damping of a fourth-order Butterworth's second stage, 2 cos (3 pi / 8); the resonance
// narrows only the first.
constexpr double secondStageDamping = 0.7653668325844906;

// The tangent has its pole at Nyquist, which the cutoff can reach only at host rates of
// about 20 kHz and below; kept under it, the prewarped frequency stays finite and positive.
constexpr double highestCutoffPerSampleRate = 0.49;

enum FilterType
{
    lowPass12, lowPass24, bandPass12, highPass12, highPass24,
    notch12, peak12, allpass12, lowShelf12, highShelf12
};

// Everything one channel's sections need for a sample.
struct Coefficients
{
    double prewarped;
    double damping12, damping24, dampingPeak;
    double linearGain, linearGainRoot;
};

double filterOneChannel (FilterSection& first, FilterSection& second, int type, float input,
                         const Coefficients& c) noexcept
{
    const double x = input;
    const double g = c.prewarped;
    const double k = c.damping12;
    const double A = c.linearGain;

    switch (type)
    {
        case lowPass24:
        {
            const auto firstStage = static_cast<float> (first.processSample (x, g, c.damping24, 0.0, 0.0, 1.0));
            return second.processSample (firstStage, g, secondStageDamping, 0.0, 0.0, 1.0);
        }

        case bandPass12:
            return first.processSample (x, g, k, 0.0, 1.0, 0.0);

        case highPass12:
            return first.processSample (x, g, k, 1.0, -k, -1.0);

        case highPass24:
        {
            const auto firstStage = static_cast<float> (first.processSample (x, g, c.damping24, 1.0, -c.damping24, -1.0));
            return second.processSample (firstStage, g, secondStageDamping, 1.0, -secondStageDamping, -1.0);
        }

        case notch12:
            return first.processSample (x, g, k, 1.0, -k, 0.0);

        case peak12:
            first.linearGain = A;
            first.linearGainRoot = c.linearGainRoot;
            return first.processSample (x, g, c.dampingPeak, 1.0, c.dampingPeak * (A * A - 1.0), 0.0);

        case allpass12:
            return first.processSample (x, g, k, 1.0, -2.0 * k, 0.0);

        case lowShelf12:
            first.linearGain = A;
            first.linearGainRoot = c.linearGainRoot;
            return first.processSample (x, g / c.linearGainRoot, k, 1.0, k * (A - 1.0), A * A - 1.0);

        case highShelf12:
            first.linearGain = A;
            first.linearGainRoot = c.linearGainRoot;
            return first.processSample (x, g * c.linearGainRoot, k, A * A, k * A * (1.0 - A), 1.0 - A * A);

        case lowPass12:
        default:
            return first.processSample (x, g, k, 0.0, 0.0, 1.0);
    }
}

// Each oscillator goes through the filter or around it, whether the filter is on or not.
inline void routeOscillators (const bool (&routes)[4], const VoiceSample& sample, float* filtered, float* dry) noexcept
{
    const auto route = [filtered, dry] (bool toFilter, float left, float right)
    {
        auto* pair = toFilter ? filtered : dry;
        pair[0] += left;
        pair[1] += right;
    };

    route (routes[0], sample.osc1Left, sample.osc1Right);
    route (routes[1], sample.osc2Left, sample.osc2Right);
    route (routes[2], sample.osc3Left, sample.osc3Right);
    route (routes[3], sample.osc4Left, sample.osc4Right);
}

inline void drivePairs (float* filtered, float* dry, float driveGain) noexcept
{
    dry[0] = Voice::softClip (dry[0] * driveGain);
    filtered[0] = Voice::softClip (filtered[0] * driveGain);
    dry[1] = Voice::softClip (dry[1] * driveGain);
    filtered[1] = Voice::softClip (filtered[1] * driveGain);
}
} // namespace

void Voice::renderFilterAndDriveStage (VoiceSample& sample, int numOutputChannels) noexcept
{
    readSettings();
    std::fill (std::begin (targetStill), std::end (targetStill), false);
    filterAndDrive (sample, numOutputChannels);
}

void Voice::filterAndDrive (VoiceSample& sample, int numOutputChannels) noexcept
{
    const FilterPlan plan = planFilterAndDrive (numOutputChannels);
    applyFilterAndDrive (sample, plan);
}

Voice::FilterPlan Voice::planFilterAndDrive (int numOutputChannels) noexcept
{
    const auto& s = settings;
    auto& derived = filterDerived;
    FilterPlan plan;

    // Drive gain in dB, its modulation already scaled in.
    const float driveDb = nextModulatedValue (T::driveGain, smoothedDriveGain);

    if (driveDb != derived.driveDb)
    {
        derived.driveDb = driveDb;
        derived.driveGain = static_cast<float> (limitTo (FastMath::exp (driveDb * ln10 / 20.0), 1.0, maximumDriveGain));
    }

    plan.driveGain = derived.driveGain;
    plan.driveBackward = s.driveBackward;
    plan.numFiltered = 0;

    // Off, the filter leaves its smoothers and sums alone: what is added to its targets
    // meanwhile is applied at once when it comes back on.
    if (s.filterPower)
    {
        const float cutoffNote = nextModulatedValue (T::filterCutoff, smoothedFilterCutoff);
        const float resonance = nextModulatedValue (T::filterResonance, smoothedFilterResonance);
        const float gainDb = nextModulatedValue (T::filterGain, smoothedFilterGain);
        const float mix = nextModulatedValue (T::filterMix, smoothedFilterMix);

        const int numFiltered = juce::jmin (numOutputChannels, 2);

        if (numFiltered > 0)
        {
            if (cutoffNote != derived.cutoffNote)
            {
                derived.cutoffNote = cutoffNote;
                const float semitonesFromA4 = cutoffNote - 69.0f;
                derived.cutoffHz = static_cast<float> (440.0 * FastMath::exp (semitonesFromA4 * 0.69314718056 / 12.0));
            }

            float cutoff = derived.cutoffHz;

            // Key-follow scales the cutoff by the played key's frequency relative to note 48;
            // the glide stays out of it.
            if (s.filterKeyfollow)
            {
                const float playedNote = noteNumber + pitchBend + s.globalTranspose;
                const int key = static_cast<int> (playedNote);

                if (key != derived.keyfollowKey)
                {
                    derived.keyfollowKey = key;
                    const double ratio = static_cast<float> (juce::MidiMessage::getMidiNoteInHertz (key, 440.0))
                                       / juce::MidiMessage::getMidiNoteInHertz (48, 440.0);
                    derived.keyfollowRatio = static_cast<float> (FastMath::exp (std::log (ratio)));
                }

                cutoff *= derived.keyfollowRatio;
            }

            if (resonance != derived.resonance)
            {
                derived.resonance = resonance;
                const auto q = static_cast<float> (FastMath::exp (resonance * ln10 * 40.0 / 20.0));
                const auto limitedQ = static_cast<float> (limitTo (q, 1.0, 100.0));
                const auto q12 = static_cast<float> (limitedQ / static_cast<double> (1.4142135f));
                const auto q24 = static_cast<float> (limitedQ / static_cast<double> (1.8477592f));
                derived.q12 = q12;
                derived.damping12 = 1.0 / q12;
                derived.damping24 = 1.0 / q24;
                derived.dampingPeak = 1.0 / (derived.linearGain * derived.q12);
            }

            if (gainDb != derived.gainDb)
            {
                derived.gainDb = gainDb;
                derived.linearGain = FastMath::exp (gainDb / 40.0 * ln10);
                derived.linearGainRoot = std::sqrt (derived.linearGain);
                derived.dampingPeak = 1.0 / (derived.linearGain * derived.q12);
            }

            const double sampleRate = s.sampleRate;
            const double highestCutoff = juce::jmin (20000.0, highestCutoffPerSampleRate * sampleRate);
            const auto limitedCutoff = static_cast<float> (limitTo (cutoff, 20.0, highestCutoff));

            if (limitedCutoff != derived.limitedCutoff || sampleRate != derived.sampleRate)
            {
                derived.limitedCutoff = limitedCutoff;
                derived.sampleRate = sampleRate;
                derived.prewarped = FastMath::tan (limitedCutoff / sampleRate * static_cast<double> (juce::MathConstants<float>::pi));
            }

            plan.numFiltered = numFiltered;
            plan.type = s.filterType;
            plan.mix = mix;
            plan.prewarped = derived.prewarped;
            plan.damping12 = derived.damping12;
            plan.damping24 = derived.damping24;
            plan.dampingPeak = derived.dampingPeak;
            plan.linearGain = derived.linearGain;
            plan.linearGainRoot = derived.linearGainRoot;
        }
    }

    return plan;
}

void Voice::applyFilterAndDrive (VoiceSample& sample, const FilterPlan& plan) noexcept
{
    const auto& s = settings;
    const float driveGain = plan.driveGain;

    auto* filtered = sample.filteredPair;
    auto* dry = sample.dryPair;
    filtered[0] = filtered[1] = dry[0] = dry[1] = 0.0f;
    routeOscillators (s.filterRoutes, sample, filtered, dry);

    const auto drive = [dry, filtered, driveGain] { drivePairs (filtered, dry, driveGain); };

    if (! plan.driveBackward)
        drive();

    if (plan.numFiltered > 0)
    {
        const Coefficients coefficients { plan.prewarped, plan.damping12, plan.damping24, plan.dampingPeak,
                                          plan.linearGain, plan.linearGainRoot };
        const float mix = plan.mix;

        for (int ch = 0; ch < plan.numFiltered; ++ch)
        {
            const float input = filtered[ch];
            const auto wet = static_cast<float> (filterOneChannel (filterSections[ch], filterSections[2 + ch],
                                                                  plan.type, input, coefficients));
            filtered[ch] = (1.0f - mix) * input + mix * wet;
        }
    }

    if (plan.driveBackward)
        drive();
}

// The common case of a whole chunk through one plan: both channels through the 12 dB low-pass.
// The same steps as applyFilterAndDrive on each sample, with the two channels' sections in the
// two lanes of one register: their state stays out of memory between samples, and the two
// dependency chains run side by side. No fused multiply-add, so each lane rounds as the scalar code.
bool Voice::filterChunkLowPass (const FilterPlan& plan, int length) noexcept
{
    if (plan.numFiltered != 2 || (plan.type >= lowPass24 && plan.type <= highShelf12))
        return false;

    const auto& s = settings;
    const float driveGain = plan.driveGain;
    const bool backward = plan.driveBackward;
    const double g = plan.prewarped, k = plan.damping12;
    const float mix = plan.mix;
    auto& left = filterSections[0];
    auto& right = filterSections[1];

    if (length <= 0)
        return true;

    // What processSample does first on every sample; g and k hold for the whole chunk.
    for (auto* section : { &left, &right })
    {
        if (std::memcmp (&g, &section->madeFromG, sizeof (g)) != 0 || std::memcmp (&k, &section->madeFromK, sizeof (k)) != 0)
        {
            section->a1 = 1.0 / (1.0 + g * (g + k));
            section->a2 = g * section->a1;
            section->a3 = g * section->a2;
            section->madeFromG = g;
            section->madeFromK = k;
        }
    }

    const __m128d a1 = _mm_set_pd (right.a1, left.a1);
    const __m128d a2 = _mm_set_pd (right.a2, left.a2);
    const __m128d a3 = _mm_set_pd (right.a3, left.a3);
    const __m128d two = _mm_set1_pd (2.0), zero = _mm_set1_pd (0.0), one = _mm_set1_pd (1.0);
    __m128d ic1eq = _mm_set_pd (right.ic1eq, left.ic1eq);
    __m128d ic2eq = _mm_set_pd (right.ic2eq, left.ic2eq);
    __m128d lastDifference = _mm_setzero_pd(), lastBand = lastDifference, lastLow = lastDifference;

    for (int i = 0; i < length; ++i)
    {
        auto& sample = chunkSamples[i];
        float filtered[2] = { 0.0f, 0.0f }, dry[2] = { 0.0f, 0.0f };
        routeOscillators (s.filterRoutes, sample, filtered, dry);

        const auto drive = [&dry, &filtered, driveGain] { drivePairs (filtered, dry, driveGain); };

        if (! backward)
            drive();

        // Both channels' sections step together, one per lane: each lane does the same
        // double operations in the same order as FilterSection::processSample.
        const float inputLeft = filtered[0], inputRight = filtered[1];
        const __m128d x = _mm_set_pd (static_cast<double> (inputRight), static_cast<double> (inputLeft));
        const __m128d difference = _mm_sub_pd (x, ic2eq);
        const __m128d band = _mm_add_pd (_mm_mul_pd (a1, ic1eq), _mm_mul_pd (a2, difference));
        const __m128d low = _mm_add_pd (_mm_add_pd (ic2eq, _mm_mul_pd (a2, ic1eq)), _mm_mul_pd (a3, difference));
        ic1eq = _mm_sub_pd (_mm_mul_pd (two, band), ic1eq);
        ic2eq = _mm_sub_pd (_mm_mul_pd (two, low), ic2eq);
        const __m128d wet = _mm_add_pd (_mm_add_pd (_mm_mul_pd (zero, x), _mm_mul_pd (zero, band)), _mm_mul_pd (one, low));
        lastDifference = difference;
        lastBand = band;
        lastLow = low;

        alignas (16) double wetPair[2];
        _mm_store_pd (wetPair, wet);
        const auto wetLeft = static_cast<float> (wetPair[0]);
        const auto wetRight = static_cast<float> (wetPair[1]);
        filtered[0] = (1.0f - mix) * inputLeft + mix * wetLeft;
        filtered[1] = (1.0f - mix) * inputRight + mix * wetRight;

        if (backward)
            drive();

        sample.filteredPair[0] = filtered[0];
        sample.filteredPair[1] = filtered[1];
        sample.dryPair[0] = dry[0];
        sample.dryPair[1] = dry[1];
    }

    alignas (16) double pair[2];
    const auto storeLanes = [&pair, &left, &right] (__m128d lanes, double FilterSection::* member)
    {
        _mm_store_pd (pair, lanes);
        left.*member = pair[0];
        right.*member = pair[1];
    };

    storeLanes (ic1eq, &FilterSection::ic1eq);
    storeLanes (ic2eq, &FilterSection::ic2eq);
    storeLanes (lastDifference, &FilterSection::difference);
    storeLanes (lastBand, &FilterSection::band);
    storeLanes (lastLow, &FilterSection::low);

    for (auto* section : { &left, &right })
    {
        section->m0 = 0.0;
        section->m1 = 0.0;
        section->m2 = 1.0;
    }

    return true;
}
