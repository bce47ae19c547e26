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

bool isUnipolar (const juce::AudioParameterChoice& amplitudeType) noexcept
{
    return amplitudeType.choices[amplitudeType.getIndex()] == "0 to 1";
}

template <typename Holder>
void renderLfo (Voice& voice, const Holder& p, LfoMembers lfo) noexcept
{
    // Off, nothing moves: the phase stands still and the LFO's own target sums gather.
    if (! p.power->get())
        return;

    constexpr double twoPi = Voice::twoPi;
    const double rate = voice.getSampleRate();
    const float fadeInTime = p.fadeIn->get();

    const float frequency = voice.takeModulatedValue (lfo.frequencyTarget, lfo.smoothedFrequency.getNextValue());

    // The restart waits for envelope 1 to leave its attack, so a slow attack keeps the LFO free
    // running until the note reaches its decay.
    if (lfo.resetPending && p.reset->get() && voice.envelope1.getState() != 0)
    {
        lfo.phase = p.resetPoint->get() * Voice::twoPi;
        lfo.resetPending = false;
    }

    float cyclesPerSecond = frequency;

    if (p.synchronize->get())
    {
        const float tempo = LumetraAudioProcessor::getHostBpm();
        cyclesPerSecond = tempo / noteLengthForSyncRate (frequency);
        lfo.phase = static_cast<float> (lfo.phase + cyclesPerSecond / rate * twoPi);

        const float fadeLength = noteLengthForFadeIn (fadeInTime);
        lfo.fadeIn = fadeLength > 0.0f ? static_cast<float> (lfo.fadeIn + (tempo / fadeLength) / rate) : 1.0f;
    }
    else
    {
        lfo.phase = static_cast<float> (lfo.phase + frequency / rate * twoPi);
        lfo.fadeIn = fadeInTime > 0.0f ? static_cast<float> (lfo.fadeIn + 1.0 / (rate * fadeInTime / 1000.0)) : 1.0f;
    }

    const float pulsewidth = voice.takeModulatedValue (lfo.pulsewidthTarget, lfo.smoothedPulsewidth.getNextValue());
    const int waveform = p.waveform->getIndex();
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

    if (isUnipolar (*p.amplitudeType))
        v = v * 0.5f + 0.5f;

    float level = voice.takeModulatedValue (lfo.levelTarget, lfo.smoothedLevel.getNextValue());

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

void Voice::renderEnvelope2Stage() noexcept
{
    if (! envelope2Parameters->power->get())
    {
        envelope2.reset();
        return;
    }

    const float level = takeModulatedValue (T::envelope2Level, smoothedEnvelope2Level.getNextValue());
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
    renderLfo (*this, *lfo1Parameters,
               { lfo1Phase, lfo1FadeIn, lfo1ResetPending, heldLfoValues[0], smoothedHeldLfoValues[0], lfoValues[0],
                 smoothedLfo1Pulsewidth, smoothedLfo1Frequency, smoothedLfo1Level,
                 T::lfo1Pulsewidth, T::lfo1Frequency, T::lfo1Level, S::lfo1 });
}

void Voice::renderLfo2Stage() noexcept
{
    renderLfo (*this, *lfo2Parameters,
               { lfo2Phase, lfo2FadeIn, lfo2ResetPending, heldLfoValues[1], smoothedHeldLfoValues[1], lfoValues[1],
                 smoothedLfo2Pulsewidth, smoothedLfo2Frequency, smoothedLfo2Level,
                 T::lfo2Pulsewidth, T::lfo2Frequency, T::lfo2Level, S::lfo2 });
}
