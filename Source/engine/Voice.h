#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "core/Parameters.h"
#include "engine/AdsrEnvelope.h"
#include "engine/FilterSection.h"
#include "engine/FractionalDelayBuffer.h"
#include "engine/HeldNoteSynthesiser.h"
#include "engine/ShapingFunctions.h"
#include "engine/UnisonSpread.h"
#include "engine/WaveformGenerator.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The thirty-two modulation targets in destination order: the index of a target's sum,
// smoother and depths.
namespace ModulationTarget
{
enum : int
{
    oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation, oscillator1Pan, oscillator1Level,
    oscillator2Transpose, oscillator2Phase, oscillator2Shape, oscillator2Modulation, oscillator2Pan, oscillator2Level,
    oscillator3Transpose, oscillator3Phase, oscillator3Pan, oscillator3Level,
    oscillator4Cutoff, oscillator4Pan, oscillator4Level,
    driveGain,
    filterCutoff, filterResonance, filterGain, filterMix,
    envelope1Level,
    envelope2Level,
    lfo1Pulsewidth, lfo1Frequency, lfo1Level,
    lfo2Pulsewidth, lfo2Frequency, lfo2Level,
    count
};
} // namespace ModulationTarget

// The eight modulation sources, in the order their depth tables are kept.
namespace ModulationSource
{
enum : int { velocity, aftertouch, controller1, controller2, envelope1, envelope2, lfo1, lfo2, count };
} // namespace ModulationSource

// The signals of one sample as they pass from stage to stage; element 0 of a pair is left.
struct VoiceSample
{
    float amplitude = 0.0f;
    float osc1Left = 0.0f, osc1Right = 0.0f;
    float osc2Left = 0.0f, osc2Right = 0.0f;
    float osc3Left = 0.0f, osc3Right = 0.0f;
    float osc4Left = 0.0f, osc4Right = 0.0f;
    float filteredPair[2] = { 0.0f, 0.0f };
    float dryPair[2] = { 0.0f, 0.0f };
};

class Voice;

// Sees every sample a voice adds, right after it is added (tests, inspection). Called on the
// audio thread, inside the render.
struct VoiceSampleObserver
{
    virtual ~VoiceSampleObserver() = default;
    virtual void sampleRendered (const Voice& voice, const VoiceSample& sample) = 0;
};

// One playing note: four oscillators with unison and glide, filter and drive, two envelopes,
// two LFOs and the modulation of the thirty-two targets by eight sources. Its settings are
// read through the holders once per render call; it owns everything else by value.
class Voice : public HeldNoteVoice
{
public:
    Voice (Oscillator1Parameters*, Oscillator2Parameters*, Oscillator3Parameters*, Oscillator4Parameters*,
           DriveParameters*, FilterParameters*, Envelope1Parameters*, Envelope2Parameters*,
           LFO1Parameters*, LFO2Parameters*, GlideParameters*, VoicingParameters*, UnisonParameters*,
           PitchwheelParameters*, VelocityParameters*, AftertouchParameters*,
           Controller1Parameters*, Controller2Parameters*);

    bool canPlaySound (juce::SynthesiserSound*) override;

    using HeldNoteVoice::startNote;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition, int currentControllerNumber, int currentControllerValue,
                    int numberOfPressedKeys, int previousNote) override;
    void stopNote (float velocity, bool allowTailOff) override;

    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void channelPressureChanged (int newChannelPressureValue) override;

    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;

    //==============================================================================
    // Stages of one sample, called by renderNextBlock in this order. Each stage that owns
    // targets takes their sums (takeModulatedValue) and each source adds its value to its
    // active targets (addModulation).

    // Velocity, aftertouch, Controller 1 and Controller 2 add their values.
    void addMidiSourceModulation() noexcept;
    // Envelope 1: returns the sample's amplitude and adds it as a source.
    float renderEnvelope1Stage() noexcept;
    // VoiceModulators.cpp
    void renderEnvelope2Stage() noexcept;
    void renderLfo1Stage() noexcept;
    void renderLfo2Stage() noexcept;
    // VoiceOscillators.cpp: each yields its stereo pair, 0 and 0 while the oscillator is off.
    void renderOscillator1Stage (float& left, float& right) noexcept;
    void renderOscillator2Stage (float& left, float& right) noexcept;
    void renderOscillator3Stage (float& left, float& right) noexcept;
    void renderOscillator4Stage (float& left, float& right) noexcept;
    // VoiceFilter.cpp: turns the eight oscillator values into filteredPair and dryPair.
    void renderFilterAndDriveStage (VoiceSample& sample, int numOutputChannels) noexcept;

    //==============================================================================
    // Modulation routing.

    // Source side: adds value x depth to the sum of every active target of the source.
    void addModulation (int source, float value) noexcept
    {
        const auto& table = depthTables[source];
        const auto& active = activeTargets[source];

        for (int i = 0; i < activeTargetCounts[source]; ++i)
            modulationSums[active[i]] += value * table[active[i]];
    }

    // Target side: the owning stage reads a sum and clears it.
    float takeModulationSum (int target) noexcept
    {
        const float sum = modulationSums[target];
        modulationSums[target] = 0.0f;
        return sum;
    }

    // Target side: takes the target's sum and combines it with the target's smoothed value,
    // scaled and limited for the target's kind. The cutoff, drive gain and filter resonance
    // targets come back unlimited (their stages limit after converting them).
    // Most targets sit still with nothing routed: the same sum and smoothed value (bit for bit)
    // give the value made from them last time without making it again.
    float takeModulatedValue (int target, float smoothedValue) noexcept
    {
        const std::uint32_t sumBits = bitsOf (modulationSums[target]);
        const std::uint32_t baseBits = bitsOf (smoothedValue);
        modulationSums[target] = 0.0f;

        if (modulatedValueMadeFrom[target].valid && sumBits == modulatedValueMadeFrom[target].sum
            && baseBits == modulatedValueMadeFrom[target].base)
        {
            modulatedValues[target] = modulatedValueMadeFrom[target].value;
            return modulatedValues[target];
        }

        const float value = makeModulatedValue (target, sumBits, smoothedValue);
        modulatedValueMadeFrom[target] = { sumBits, baseBits, value, true };
        return value;
    }

    // The value every target's stage last used (its smoothed control plus modulation, limited).
    float modulatedValues[ModulationTarget::count] = {};

    // The next smoothed value of a target, taken with its sum. A target that stays still for
    // the whole render call gives the value it gave last time, untouched.
    float nextModulatedValue (int target, juce::SmoothedValue<float>& smoother) noexcept
    {
        if (targetStill[target])
            return modulatedValues[target];
        return takeModulatedValue (target, smoother.getNextValue());
    }

    // Still for this render call: nothing routed to it, its smoother at its target, its sum 0
    // and its last value made from exactly these. Every take would give that value again.
    bool targetStill[ModulationTarget::count] = {};

    static std::uint32_t bitsOf (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        return bits;
    }

    // Limits in double precision; a value that is not a number takes the lower bound.
    static double limitTo (double value, double lowest, double highest) noexcept
    {
        if (! (value >= lowest))
            return lowest;
        return value > highest ? highest : value;
    }

    //==============================================================================
    // Shaping operations of the voice (ShapingFunctions.h).
    static float bendPhase (float phase, float bendPoint) noexcept { return ::bendPhase (phase, bendPoint); }
    static float saturate (float x, float amount) noexcept { return ::saturate (x, amount); }
    static float multiplyPhase (float phase, float octaves) noexcept { return ::multiplyPhase (phase, octaves); }
    static float softClip (float x) noexcept { return ::softClip (x); }

    // The two delay lines, sized on first use: no stage uses them, and at about 1.5 MB a
    // voice they are not worth preparing for every voice the synthesiser creates.
    void prepareDelayBuffers();

    static constexpr float twoPi = 6.2831855f;

    // Reduces by whole cycles: a transposed oscillator can advance by more than one cycle a sample.
    static void wrapPhase (float& phase) noexcept
    {
        if (phase > twoPi)
        {
            phase -= twoPi;

            if (phase > twoPi)
                phase = std::fmod (phase, twoPi);
        }
    }

    //==============================================================================
    Oscillator1Parameters* oscillator1Parameters;
    Oscillator2Parameters* oscillator2Parameters;
    Oscillator3Parameters* oscillator3Parameters;
    Oscillator4Parameters* oscillator4Parameters;
    DriveParameters* driveParameters;
    FilterParameters* filterParameters;
    Envelope1Parameters* envelope1Parameters;
    Envelope2Parameters* envelope2Parameters;
    LFO1Parameters* lfo1Parameters;
    LFO2Parameters* lfo2Parameters;
    GlideParameters* glideParameters;
    VoicingParameters* voicingParameters;
    UnisonParameters* unisonParameters;
    PitchwheelParameters* pitchwheelParameters;
    VelocityParameters* velocityParameters;
    AftertouchParameters* aftertouchParameters;
    Controller1Parameters* controller1Parameters;
    Controller2Parameters* controller2Parameters;

    FractionalDelayBuffer delayBuffer1;
    FractionalDelayBuffer delayBuffer2;
    bool delayBuffersPrepared = false;
    WaveformGenerator waveformGenerator;
    FilterSection filterSections[6];

    // Filter and drive section (VoiceFilter.cpp): what it derives from its smoothed controls,
    // kept with the input it came from and rebuilt only when that input changes. The controls
    // mostly sit still, and the derivations (exponentials, powers, a tangent) are the costly
    // part of a sample. A not-a-number input never matches, so it is always rebuilt.
    struct FilterDerivedValues
    {
        static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

        float driveDb = unset;
        float driveGain = 1.0f;
        float cutoffNote = unset;
        float cutoffHz = 0.0f;
        int keyfollowKey = std::numeric_limits<int>::min();
        float keyfollowRatio = 1.0f;
        float resonance = unset;
        double damping12 = 0.0, damping24 = 0.0;
        float q12 = 1.0f;
        float gainDb = unset;
        double linearGain = 1.0, linearGainRoot = 1.0;
        double dampingPeak = 1.0;   // 1 / (linearGain q12)
        float limitedCutoff = unset;
        double sampleRate = 0.0;
        double prewarped = 0.0;
    };
    FilterDerivedValues filterDerived;
    AdsrEnvelope envelope1;
    AdsrEnvelope envelope2;

    bool envelopesTriggered = false;
    bool lfo1ResetPending = false;
    bool lfo2ResetPending = false;
    bool glideArmed = false;

    float noteNumber = 0.0f;
    float lfo1FadeIn = 0.0f;
    float lfo2FadeIn = 0.0f;
    float envelope1VelocityLevel = 0.0f;
    float envelope2VelocityLevel = 0.0f;
    float envelope1LevelJump = 0.0f;
    float envelope2LevelJump = 0.0f;
    float envelope1PreviousLevel = 0.0f;
    float envelope2PreviousLevel = 0.0f;
    float lfo1Phase = 0.0f;
    float lfo2Phase = 0.0f;
    float phaseIncrement = 0.0f;   // 0 while the voice is silent
    float oscillator1Output = 0.0f;
    float oscillator2Output = 0.0f;
    float oscillator3Output = 0.0f;
    float oscillator4Output = 0.0f;
    float oscillator1Phases[64] = {};
    float oscillator2Phases[64] = {};
    float oscillator3Phases[64] = {};
    float oscillatorIncrements[3] = {};
    // One per unison voice, so that glide keeps the unison detune.
    float glidedIncrements[3][UnisonSpread::maxVoices] = {};
    float oscillator1RandomPhases[64] = {};
    float oscillator2RandomPhases[64] = {};
    float oscillator3RandomPhases[64] = {};
    float glideTime = 0.0f;        // milliseconds; 0 = no glide
    float pitchBend = 0.0f;        // semitones
    float aftertouch = 0.0f;
    float velocity = 0.0f;
    float controller1Value = 0.0f;
    float controller2Value = 0.0f;
    float modulationSums[ModulationTarget::count] = {};
    float heldLfoValues[2] = {};
    float smoothedHeldLfoValues[2] = {};

    // Envelope 2 and the LFOs (VoiceModulators.cpp): the value each gave on its last sample,
    // before any depth, kept for inspection. Envelope 2 computes its value only while it has
    // targets; the LFOs compute theirs on every sample they run.
    float envelope2Value = 0.0f;
    float lfoValues[2] = {};

    // The smoothed base value of each target; the two cutoffs as note numbers.
    juce::SmoothedValue<float> smoothedOscillator1Transpose, smoothedOscillator2Transpose, smoothedOscillator3Transpose;
    juce::SmoothedValue<float> smoothedOscillator1Phase, smoothedOscillator2Phase, smoothedOscillator3Phase;
    juce::SmoothedValue<float> smoothedOscillator1Shape, smoothedOscillator2Shape;
    juce::SmoothedValue<float> smoothedOscillator1Modulation, smoothedOscillator2Modulation;
    juce::SmoothedValue<float> smoothedOscillator1Pan, smoothedOscillator2Pan, smoothedOscillator3Pan, smoothedOscillator4Pan;
    juce::SmoothedValue<float> smoothedOscillator1Level, smoothedOscillator2Level, smoothedOscillator3Level, smoothedOscillator4Level;
    juce::SmoothedValue<float> smoothedDriveGain;
    juce::SmoothedValue<float> smoothedOscillator4Cutoff, smoothedFilterCutoff;
    juce::SmoothedValue<float> smoothedFilterResonance, smoothedFilterGain, smoothedFilterMix;
    juce::SmoothedValue<float> smoothedEnvelope1Level, smoothedEnvelope2Level;
    juce::SmoothedValue<float> smoothedLfo1Pulsewidth, smoothedLfo2Pulsewidth;
    juce::SmoothedValue<float> smoothedLfo1Frequency, smoothedLfo2Frequency;
    juce::SmoothedValue<float> smoothedLfo1Level, smoothedLfo2Level;

    juce::dsp::IIR::Filter<float> noiseFilter1;
    juce::dsp::IIR::Filter<float> noiseFilter2;

    // Oscillator stages' working data: each oscillator's unison spread, how many unison voices of
    // oscillators 1 to 3 ran on their last sample, and the inputs that the pitch targets and the
    // noise filters' coefficients were last made from (they are remade only when those change).
    UnisonSpread unisonSpreads[4];
    int glidedVoiceCounts[3] = {};
    float pitchSemitones[3][UnisonSpread::maxVoices] = {};
    float pitchTargets[3][UnisonSpread::maxVoices] = {};
    float pitchNoteIncrements[3] = {};
    float noiseFilterCutoff = 0.0f;
    double noiseFilterRate = 0.0;
    int noiseFilterType = -1;

    // Working data of one render call: each source's depths in destination order (0 at its own
    // targets) and the targets whose depth is not 0, ascending.
    float depthTables[ModulationSource::count][ModulationTarget::count] = {};
    int activeTargets[ModulationSource::count][ModulationTarget::count] = {};
    int activeTargetCounts[ModulationSource::count] = {};

    VoiceSampleObserver* sampleObserver = nullptr;

    struct LfoSettings
    {
        bool power = false, reset = false, synchronize = false, unipolar = false;
        float fadeIn = 0.0f, fadeInNoteLength = 0.0f, resetPoint = 0.0f;
        int waveform = 0;
    };

    // Settings the stages use on every sample, read once per render call: the voice's
    // parameters change only between calls.
    struct RenderSettings
    {
        double sampleRate = 0.0;
        bool envelope1Power = false, envelope2Power = false;
        float envelope1Attack = 0.0f, envelope1Decay = 0.0f, envelope1Sustain = 0.0f, envelope1Release = 0.0f;
        float envelope2Attack = 0.0f, envelope2Decay = 0.0f, envelope2Sustain = 0.0f, envelope2Release = 0.0f;
        bool oscillatorPowers[4] = {};
        int unisonVoices[4] = {};
        float unisonWidths[4] = {};
        float unisonDetunes[3] = {};
        bool glides[3] = {};
        int waveforms[3] = {};
        int waveshapers[2] = {};
        int modulators[2] = {};
        int oscillator4FilterType = 0;
        float globalTranspose = 0.0f;
        float rangeOfDetune = 0.0f;
        bool filterRoutes[4] = {};
        bool driveBackward = false;
        bool filterPower = false;
        bool filterKeyfollow = false;
        int filterType = 0;
        LfoSettings lfos[2];
    };
    RenderSettings settings;

    // What oscillators 1 and 2 derive from their modulation and shape, kept with the bits of
    // the value each came from.
    struct OscillatorDerivedValues
    {
        std::uint32_t depthModulation = 0;
        float depth = 0.0f;
        bool depthValid = false;
        std::uint32_t synchronizeShape = 0;
        double synchronizeFactor = 1.0;
        bool synchronizeValid = false;
    };
    OscillatorDerivedValues oscillatorDerived[2];

    // A synced LFO's note length, kept with the bits of the rate it came from.
    struct LfoDerivedValues
    {
        std::uint32_t noteLengthRate = 0;
        float noteLength = 0.0f;
        bool noteLengthValid = false;
    };
    LfoDerivedValues lfoDerived[2];

    // Reads settings; renderNextBlock calls it before its samples.
    void readSettings() noexcept;
    static void readLfoSettings (LfoSettings&, const LFOParameters&) noexcept;

private:
    struct MadeValue
    {
        std::uint32_t sum = 0, base = 0;
        float value = 0.0f;
        bool valid = false;
    };
    MadeValue modulatedValueMadeFrom[ModulationTarget::count];

    float makeModulatedValue (int target, std::uint32_t sumBits, float smoothedValue) noexcept;
    void findStillTargets() noexcept;
    void renderUnroutedBlock (float* const* channels, int numWritten, int numChannels, int startSample, int numSamples) noexcept;
    bool envelopesFinished() noexcept;
    void finishNote() noexcept;
    void wrapOscillatorPhases() noexcept;
    void wrapLfoPhases() noexcept;
    bool oscillatorsCrossModulated() const noexcept;

    // A render call with nothing routed runs its samples in chunks, stage by stage.
    static constexpr int chunkLength = 64;
    VoiceSample chunkSamples[chunkLength];
    float chunkAmplitudes[chunkLength] = {};
    void filterAndDrive (VoiceSample& sample, int numOutputChannels) noexcept;

    // What the filter and drive apply to one sample, made from their targets.
    struct FilterPlan
    {
        float driveGain = 1.0f;
        bool driveBackward = false;
        int numFiltered = 0;   // 0 while the filter is off
        int type = 0;
        float mix = 0.0f;
        double prewarped = 0.0, damping12 = 0.0, damping24 = 0.0, dampingPeak = 0.0;
        double linearGain = 1.0, linearGainRoot = 1.0;
    };
    FilterPlan planFilterAndDrive (int numOutputChannels) noexcept;

public:
    // What oscillator 1 or 2 (index 0 or 1) applies to one sample, made from its targets;
    // a count of 0 renders silence.
    struct OscillatorPlan
    {
        int count = 0;
        float transpose = 0.0f, phaseOffset = 0.0f, modulation = 0.0f, pan = 0.0f, level = 0.0f, depth = 0.0f;
        int shaper = 0;
        float shape = 0.0f;
        double synchronizeFactor = 1.0;
        int waveform = 0;
        int modulatorSource = -1;   // 0 the other full oscillator, 1 oscillator 3, -1 none
        bool phaseModulated = false;
    };
    OscillatorPlan planFullOscillator (int index) noexcept;
    void applyFullOscillator (int index, const OscillatorPlan& plan, float& left, float& right) noexcept;

    // Oscillator 1 or 2 over the first `length` samples of the chunk, wrapping its phases
    // after each (after the last only when wrapLast).
    void renderFullOscillatorRun (int index, bool planStill, int length, bool wrapLast) noexcept;

private:
    void applyFilterAndDrive (VoiceSample& sample, const FilterPlan& plan) noexcept;
    bool filterChunkLowPass (const FilterPlan& plan, int length) noexcept;
    void readControlValues (float (&values)[ModulationTarget::count]) const noexcept;
    void updateSmoothers() noexcept;
    void fillDepthTables() noexcept;
    void setPitchBend (int pitchWheelPosition) noexcept;
    void drawRandomStartOffsets() noexcept;
    bool endNoteIfFinished() noexcept;
    void wrapPhases() noexcept;
    void stepEnvelopes() noexcept;

    JUCE_DECLARE_NON_COPYABLE (Voice)
};
