#include "engine/Voice.h"
#include "engine/TimingHelpers.h"
#include "core/PluginProcessor.h"

// Envelope 2 and the two LFOs.

namespace
{
namespace T = ModulationTarget;
namespace S = ModulationSource;

enum LfoWaveform { sineWave, triangleWave, rampUpWave, rampDownWave, squareWave, randomWave };

// The members one LFO works on, so that both LFOs share one body.
struct LfoMembers
{
    float& phase;
    float& fadeIn;
    bool& resetPending;
    float& heldValue;
    float& smoothedHeldValue;
    float& value;
    juce::SmoothedValue<float>& smoothedPulsewidth;
    juce::SmoothedValue<float>& smoothedFrequency;
    juce::SmoothedValue<float>& smoothedLevel;
    int pulsewidthTarget, frequencyTarget, levelTarget, source;
};

void renderLfo (Voice& voice, const Voice::LfoSettings& p, Voice::LfoDerivedValues& derived, LfoMembers lfo) noexcept
{
    // Off, nothing moves: the phase stands still and the LFO's own target sums gather.
    if (! p.power)
        return;

    constexpr double twoPi = Voice::twoPi;
    const double rate = voice.settings.sampleRate;
    const float fadeInTime = p.fadeIn;

    const float frequency = voice.nextModulatedValue (lfo.frequencyTarget, lfo.smoothedFrequency);

    // The restart waits for envelope 1 to leave its attack, so a slow attack keeps the LFO free
    // running until the note reaches its decay.
    if (lfo.resetPending && p.reset && voice.envelope1.getState() != 0)
    {
        lfo.phase = p.resetPoint * Voice::twoPi;
        lfo.resetPending = false;
    }

    float cyclesPerSecond = frequency;

    if (p.synchronize)
    {
        const float tempo = LumetraAudioProcessor::getHostBpm();

        if (! derived.noteLengthValid || Voice::bitsOf (frequency) != derived.noteLengthRate)
        {
            derived.noteLength = noteLengthForSyncRate (frequency);
            derived.noteLengthRate = Voice::bitsOf (frequency);
            derived.noteLengthValid = true;
        }

        cyclesPerSecond = tempo / derived.noteLength;
        lfo.phase = static_cast<float> (lfo.phase + cyclesPerSecond / rate * twoPi);

        const float fadeLength = p.fadeInNoteLength;
        lfo.fadeIn = fadeLength > 0.0f ? static_cast<float> (lfo.fadeIn + (tempo / fadeLength) / rate) : 1.0f;
    }
    else
    {
        lfo.phase = static_cast<float> (lfo.phase + frequency / rate * twoPi);
        lfo.fadeIn = fadeInTime > 0.0f ? static_cast<float> (lfo.fadeIn + 1.0 / (rate * fadeInTime / 1000.0)) : 1.0f;
    }

    const float pulsewidth = voice.nextModulatedValue (lfo.pulsewidthTarget, lfo.smoothedPulsewidth);
    const int waveform = p.waveform;
    float v;

    if (waveform == randomWave)
    {
        v = WaveformGenerator::sampleAndHold (lfo.phase);

        // Glides towards the value held on the previous sample with a time constant of
        // pulse width x one period. A step of the whole distance or more would overshoot and,
        // from twice the distance, diverge: then the held value is taken as it is.
        const float periodMs = 1000.0f / cyclesPerSecond;
        const float glideMs = periodMs * pulsewidth * Voice::twoPi;
        const float glideSteps = glideMs / 1000.0f * static_cast<float> (rate);
        const float smoothed = glideSteps > Voice::twoPi
                                 ? lfo.smoothedHeldValue + ((lfo.heldValue - lfo.smoothedHeldValue) / glideSteps) * Voice::twoPi
                                 : lfo.heldValue;
        lfo.smoothedHeldValue = smoothed;
        lfo.heldValue = v;
        v = smoothed;
    }
    else
    {
        // The pulse width moves the middle of the cycle.
        const float phase = Voice::bendPhase (lfo.phase / Voice::twoPi, pulsewidth) * Voice::twoPi;

        switch (waveform)
        {
            case triangleWave:  v = WaveformGenerator::triangle (phase); break;
            case rampUpWave:    v = WaveformGenerator::rampUp (phase); break;
            case rampDownWave:  v = WaveformGenerator::rampDown (phase); break;
            case squareWave:    v = WaveformGenerator::square (phase); break;
            default:            v = WaveformGenerator::sine (phase); break;
        }
    }

    if (p.unipolar)
        v = v * 0.5f + 0.5f;

    float level = voice.nextModulatedValue (lfo.levelTarget, lfo.smoothedLevel);

    if (fadeInTime > 0.0f)
    {
        level *= juce::jmin (lfo.fadeIn, 1.0f);

        if (lfo.fadeIn >= 1.0f)
            lfo.fadeIn = 1.0f;
    }

    lfo.value = static_cast<float> (Voice::limitTo (v * level, -1.0, 1.0));
    voice.addModulation (lfo.source, lfo.value);
}
} // namespace

void Voice::readLfoSettings (LfoSettings& s, const LFOParameters& p) noexcept
{
    s.power = p.power->get();
    s.fadeIn = p.fadeIn->get();
    s.fadeInNoteLength = noteLengthForFadeIn (s.fadeIn);
    s.reset = p.reset->get();
    s.resetPoint = p.resetPoint->get();
    s.synchronize = p.synchronize->get();
    s.waveform = p.waveform->getIndex();
    s.unipolar = p.amplitudeType->choices[p.amplitudeType->getIndex()] == "0 to 1";
}

void Voice::renderEnvelope2Stage() noexcept
{
    if (! settings.envelope2Power)
    {
        envelope2.reset();
        return;
    }

    const float level = nextModulatedValue (T::envelope2Level, smoothedEnvelope2Level);
    const float envelopeOutput = envelope2.getOutput();

    // The step between two notes' velocity levels fades whether or not anything listens.
    envelope2LevelJump = static_cast<float> (envelope2LevelJump * 0.99);

    if (activeTargetCounts[S::envelope2] == 0)
        return;

    envelope2Value = static_cast<float> (limitTo (envelopeOutput * level * (envelope2VelocityLevel - envelope2LevelJump),
                                                  0.0, 1.0));
    addModulation (S::envelope2, envelope2Value);
}

void Voice::renderLfo1Stage() noexcept
{
    if (! settings.lfos[0].power)
        return;

    renderLfo (*this, settings.lfos[0], lfoDerived[0],
               { lfo1Phase, lfo1FadeIn, lfo1ResetPending, heldLfoValues[0], smoothedHeldLfoValues[0], lfoValues[0],
                 smoothedLfo1Pulsewidth, smoothedLfo1Frequency, smoothedLfo1Level,
                 T::lfo1Pulsewidth, T::lfo1Frequency, T::lfo1Level, S::lfo1 });
}

void Voice::renderLfo2Stage() noexcept
{
    if (! settings.lfos[1].power)
        return;

    renderLfo (*this, settings.lfos[1], lfoDerived[1],
               { lfo2Phase, lfo2FadeIn, lfo2ResetPending, heldLfoValues[1], smoothedHeldLfoValues[1], lfoValues[1],
                 smoothedLfo2Pulsewidth, smoothedLfo2Frequency, smoothedLfo2Level,
                 T::lfo2Pulsewidth, T::lfo2Frequency, T::lfo2Level, S::lfo2 });
}
