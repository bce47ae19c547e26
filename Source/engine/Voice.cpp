/*
 * Renders one voice of a juce::Synthesiser that plays only Sound. startNote sets the pitch, the
 * velocity-scaled envelope levels, the glide time and random unison phases, and triggers the
 * envelopes; stopNote releases them or frees the voice at once. Each renderNextBlock refreshes the
 * per-target smoothers. While phaseIncrement is nonzero it also snapshots depth tables and
 * settings and marks which targets stay still. With no source routed and no observer it renders in
 * chunks; otherwise it runs envelopes, LFOs, four oscillators, filter and drive sample by sample
 * into at most two channels.
 */
#include "engine/Voice.h"
#include "core/DepthParameters.h"
#include "engine/DiagnosticLog.h"
#include "engine/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
namespace T = ModulationTarget;
namespace S = ModulationSource;

using SmootherMember = juce::SmoothedValue<float> Voice::*;

// Each target's smoother, in destination order.
constexpr SmootherMember smootherOf[T::count] = {
    &Voice::smoothedOscillator1Transpose, &Voice::smoothedOscillator1Phase, &Voice::smoothedOscillator1Shape,
    &Voice::smoothedOscillator1Modulation, &Voice::smoothedOscillator1Pan, &Voice::smoothedOscillator1Level,
    &Voice::smoothedOscillator2Transpose, &Voice::smoothedOscillator2Phase, &Voice::smoothedOscillator2Shape,
    &Voice::smoothedOscillator2Modulation, &Voice::smoothedOscillator2Pan, &Voice::smoothedOscillator2Level,
    &Voice::smoothedOscillator3Transpose, &Voice::smoothedOscillator3Phase, &Voice::smoothedOscillator3Pan,
    &Voice::smoothedOscillator3Level,
    &Voice::smoothedOscillator4Cutoff, &Voice::smoothedOscillator4Pan, &Voice::smoothedOscillator4Level,
    &Voice::smoothedDriveGain,
    &Voice::smoothedFilterCutoff, &Voice::smoothedFilterResonance, &Voice::smoothedFilterGain, &Voice::smoothedFilterMix,
    &Voice::smoothedEnvelope1Level,
    &Voice::smoothedEnvelope2Level,
    &Voice::smoothedLfo1Pulsewidth, &Voice::smoothedLfo1Frequency, &Voice::smoothedLfo1Level,
    &Voice::smoothedLfo2Pulsewidth, &Voice::smoothedLfo2Frequency, &Voice::smoothedLfo2Level
};

// Ramp length given to every smoother on each block. At 44100 Hz it is 972 steps, since 0.02205 ×
// 44100 = 972.4.
constexpr double smoothingSeconds = 0.02205;
// A releasing envelope whose output falls to this level or below is forced idle, and a velocity
// level jump this small is snapped to 0 (see envelopesFinished).
constexpr float noteEndLevel = 0.005f;

// A modulation sum of 100 sweeps a cutoff across 20 Hz to 20 kHz: 12 log2 (1000) / 100.
constexpr double cutoffSemitonesPerUnit = 1.195894;

// Maps hertz to a fractional MIDI note number, so cutoffs are smoothed and modulated in semitones.
// 440 Hz gives 69, 880 Hz gives 81 and 1000 Hz about 83.21.
float noteNumberOfFrequency (float hertz) noexcept
{
    return 12.0f * std::log2 (hertz / 440.0f) + 69.0f;
}

// JUCE 8's test for an unchanged smoother target: equal within one float epsilon of the larger
// magnitude (or within the smallest normal), and only exactly equal when either is not finite.
bool approximatelyEqualTarget (float a, float b) noexcept
{
    // Not-a-number never matches, not even itself, while an infinity matches only the same
    // infinity.
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const float difference = std::abs (a - b);
    // At magnitude 1000 the tolerance is about 0.00012, so smaller changes count as the same
    // target and start no ramp.
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

static_assert (T::count == numDestinations, "the voice keeps one depth per destination");

// A source's depths in destination order; 0 at the source's own targets.
template <typename Holder>
void readDepths (const Holder& h, float* table) noexcept
{
    // Null slots read as depth 0. The table is indexed by target, so it lines up with the
    // depthTables rows and with smootherOf.
    const auto slots = depthParameters (h);

    for (int t = 0; t < T::count; ++t)
        table[t] = slots[(size_t) t] != nullptr ? slots[(size_t) t]->get() : 0.0f;
}

float envelopeSeconds (const juce::AudioParameterFloat* milliseconds) noexcept
{
    // Milliseconds become seconds clamped to 0..50. For example, 1500 ms gives 1.5 s and 80000 ms
    // gives 50 s.
    return static_cast<float> (Voice::limitTo (static_cast<double> (milliseconds->get()) * 0.001, 0.0, 50.0));
}

float envelopeSustain (const juce::AudioParameterFloat* sustain) noexcept
{
    // Sustain is clamped to 0..1 whatever range the parameter allows.
    return static_cast<float> (Voice::limitTo (sustain->get(), 0.0, 1.0));
}
} // namespace

//==============================================================================
Voice::Voice (Oscillator1Parameters* o1, Oscillator2Parameters* o2, Oscillator3Parameters* o3, Oscillator4Parameters* o4,
              DriveParameters* d, FilterParameters* f, Envelope1Parameters* e1, Envelope2Parameters* e2,
              LFO1Parameters* l1, LFO2Parameters* l2, GlideParameters* g, VoicingParameters* v, UnisonParameters* u,
              PitchwheelParameters* p, VelocityParameters* vel, AftertouchParameters* at,
              Controller1Parameters* c1, Controller2Parameters* c2)
    : oscillator1Parameters (o1), oscillator2Parameters (o2), oscillator3Parameters (o3), oscillator4Parameters (o4),
      driveParameters (d), filterParameters (f), envelope1Parameters (e1), envelope2Parameters (e2),
      lfo1Parameters (l1), lfo2Parameters (l2), glideParameters (g), voicingParameters (v), unisonParameters (u),
      pitchwheelParameters (p), velocityParameters (vel), aftertouchParameters (at),
      controller1Parameters (c1), controller2Parameters (c2)
{
    // Smoothers start at the parameters' current values with no ramp, so the first block does not
    // glide up from 0.
    float values[T::count];
    readControlValues (values);

    for (int t = 0; t < T::count; ++t)
        (this->*smootherOf[t]).setCurrentAndTargetValue (values[t]);
}

bool Voice::canPlaySound (juce::SynthesiserSound* sound)
{
    // Only Sound instances are accepted; startNote repeats this test and ignores anything else.
    return dynamic_cast<Sound*> (sound) != nullptr;
}

void Voice::prepareDelayBuffers()
{
    // Runs once per voice; later calls return at once whatever the host rate has become.
    if (delayBuffersPrepared)
        return;

    // The size the lines had when every voice prepared them at its base rate.
    constexpr double baseRate = 44100.0;
    delayBuffer1.prepare (2, baseRate);
    delayBuffer2.prepare (2, baseRate);
    delayBuffersPrepared = true;
}

//==============================================================================
void Voice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound* sound,
                       int currentPitchWheelPosition, int currentControllerNumber, int currentControllerValue,
                       int numberOfPressedKeys, int previousNote)
{
    DiagnosticLog::post ({ { "[StartNote] midiNoteNumber: ", DiagnosticLog::integer (midiNoteNumber) },
                           { ", velocity: ", DiagnosticLog::real (noteVelocity) },
                           { ", currentPitchWheelPosition: ", DiagnosticLog::integer (currentPitchWheelPosition) },
                           { ", currentControllerNumber: ", DiagnosticLog::integer (currentControllerNumber) },
                           { ", currentControllerValue: ", DiagnosticLog::integer (currentControllerValue) },
                           { ", numberOfPressedKeys: ", DiagnosticLog::integer (numberOfPressedKeys) },
                           { ", previousNote: ", DiagnosticLog::integer (previousNote) } });

    if (dynamic_cast<Sound*> (sound) == nullptr)
        return;

    // Radians per sample of the untransposed note; 440 Hz at 48000 Hz gives about 0.0576. A
    // nonzero value is what marks the voice as sounding in renderNextBlock.
    phaseIncrement = static_cast<float> (juce::MidiMessage::getMidiNoteInHertz (midiNoteNumber, 440.0))
                   / static_cast<float> (getSampleRate()) * twoPi;
    noteNumber = static_cast<float> (midiNoteNumber);

    const float sensitivity1 = envelope1Parameters->sensitivity->get();
    // Sensitivity blends velocity with full level. Sensitivity 0.5 and velocity 0.4 give 0.4 × 0.5
    // + 0.5 = 0.7, and sensitivity 0 always gives 1.
    envelope1VelocityLevel = noteVelocity * sensitivity1 + (1.0f - sensitivity1);
    // The jump is the distance from the level stopNote last saved. renderEnvelope1Stage subtracts
    // a decaying copy of it, so the amplitude moves from the old level to the new one. Going from
    // 0.7 to 1.0 the jump is 0.3, and the first sample uses 1.0 − 0.297.
    envelope1LevelJump = envelope1VelocityLevel - envelope1PreviousLevel;

    // Envelope 2 follows the same rule with its own sensitivity and saved level.
    const float sensitivity2 = envelope2Parameters->sensitivity->get();
    envelope2VelocityLevel = noteVelocity * sensitivity2 + (1.0f - sensitivity2);
    envelope2LevelJump = envelope2VelocityLevel - envelope2PreviousLevel;

    velocity = noteVelocity;
    // Starts from the wheel position the synthesiser reports, so a bend held before the key press
    // applies at once.
    setPitchBend (currentPitchWheelPosition);

    // A note keeps a controller's value only when that controller was the channel's last.
    controller1Value = controller1Parameters->ccNumber->get() == currentControllerNumber
                         ? static_cast<float> (currentControllerValue) / 128.0f : 0.0f;
    controller2Value = controller2Parameters->ccNumber->get() == currentControllerNumber
                         ? static_cast<float> (currentControllerValue) / 128.0f : 0.0f;

    float glideSetting = glideParameters->time->get();
    // Settings above 0 but below 0.05 count as no glide.
    if (glideSetting > 0.0f && glideSetting < 0.05f)
        glideSetting = 0.0f;

    const auto& mode = glideParameters->mode->choices[glideParameters->mode->getIndex()];

    // In Always mode the first note after construction only arms glide; from the second note on,
    // glideTime takes the setting.
    if (mode == "Always")
    {
        // A voice's first note has nothing to glide from.
        if (glideArmed)
            glideTime = glideSetting;
        else
            glideArmed = true;
    }
    else if (mode == "Legato")
    {
        // Legato mode glides only when at least two keys are held, that is, when the new key joins
        // one still down.
        glideTime = numberOfPressedKeys >= 2 ? glideSetting : 0.0f;
    }

    // New random unison phase offsets are drawn for every note, whether it retriggers or not.
    drawRandomStartOffsets();

    const bool monoLegato = voicingParameters->monophonic->get() && voicingParameters->legato->get();

    // Envelopes and LFOs restart unless the voice is mono legato with envelopes already triggered.
    // In that mode only a phrase's first note triggers them, until a tail-off stopNote clears
    // envelopesTriggered.
    if (! monoLegato || ! envelopesTriggered)
    {
        envelope1.noteOn();
        envelope2.noteOn();
        // A fresh trigger also marks both LFOs for reset and restarts their fade-ins from 0.
        lfo1ResetPending = true;
        lfo2ResetPending = true;
        lfo1FadeIn = 0.0f;
        lfo2FadeIn = 0.0f;

        if (monoLegato)
            envelopesTriggered = true;
    }
}

void Voice::drawRandomStartOffsets() noexcept
{
    std::uint32_t seed;

    // The device can fail to open; nothing may be thrown out of the audio thread.
    try
    {
        // Seeds from the system random device, so each note's offsets differ.
        std::random_device device ("/dev/urandom");
        seed = device();
    }
    catch (...)
    {
        // The fallback mixes timer ticks with this voice's address, so voices starting in the same
        // tick still get different seeds.
        seed = static_cast<std::uint32_t> (juce::Time::getHighResolutionTicks())
             ^ static_cast<std::uint32_t> (reinterpret_cast<std::uintptr_t> (this));
    }

    std::minstd_rand engine (seed);

    // Offsets in cycles, spread uniformly over `randomize` cycles and ending just below 1.
    const auto fill = [&engine] (float* offsets, int count, float randomize)
    {
        // Each draw lies in [lowest, lowest + randomize) and lowest is added again, giving [1 −
        // randomize, 1). Randomize 0.4 gives lowest 0.3, draws in 0.3..0.7 and offsets in 0.6..1.
        const double lowest = 0.5 - randomize * 0.5;
        std::uniform_real_distribution<float> spread (static_cast<float> (lowest),
                                                      static_cast<float> (0.5 + randomize * 0.5));

        for (int i = 0; i < count; ++i)
            offsets[i] = static_cast<float> (lowest + static_cast<double> (spread (engine)));
    };

    // Only switched-on oscillators 1 to 3 redraw; a switched-off one keeps its previous offsets.
    if (oscillator1Parameters->power->get())
        fill (oscillator1RandomPhases, unisonParameters->oscillator1Voices->get(), unisonParameters->oscillator1Randomize->get());

    if (oscillator2Parameters->power->get())
        fill (oscillator2RandomPhases, unisonParameters->oscillator2Voices->get(), unisonParameters->oscillator2Randomize->get());

    if (oscillator3Parameters->power->get())
        fill (oscillator3RandomPhases, unisonParameters->oscillator3Voices->get(), unisonParameters->oscillator3Randomize->get());
}

void Voice::stopNote (float, bool allowTailOff)
{
    DiagnosticLog::post ({ { "[stopNote] allowTailOff: ", DiagnosticLog::integer (allowTailOff ? 1 : 0) } });

    // The next startNote measures its level jump from these saved levels.
    envelope1PreviousLevel = envelope1VelocityLevel;
    envelope2PreviousLevel = envelope2VelocityLevel;

    // With tail-off the envelopes release and the voice keeps rendering until envelope 1 is idle.
    // Clearing envelopesTriggered makes the next mono legato note retrigger.
    if (allowTailOff)
    {
        envelope1.noteOff();
        envelope2.noteOff();
        envelopesTriggered = false;
    }
    else
    {
        // With legato the next start takes the envelopes over where they are.
        if (! voicingParameters->legato->get())
        {
            envelope1.noteOff();
            envelope2.noteOff();
        }

        // Frees the voice for the synthesiser right away. phaseIncrement is left set, so
        // renderNextBlock keeps rendering the voice while envelope 1 is not idle.
        clearCurrentNote();
    }

    // Any stop cancels LFO resets still pending from startNote.
    lfo1ResetPending = false;
    lfo2ResetPending = false;
}

void Voice::setPitchBend (int pitchWheelPosition) noexcept
{
    // Position 8192 gives 0, 0 gives −1 and 16383 about 0.9999. Up and down use separate ranges,
    // so 12288 gives 0.5 × pitchBendUp.
    const auto bend = static_cast<float> ((pitchWheelPosition - 8192) / 8192.0);

    pitchBend = bend >= 0.0f ? bend * pitchwheelParameters->pitchBendUp->get()
                             : (-bend) * pitchwheelParameters->pitchBendDown->get();
}

void Voice::pitchWheelMoved (int newPitchWheelValue)
{
    DiagnosticLog::post ({ { "[pitchWheelMoved] pitchWheelValue: ", DiagnosticLog::real (static_cast<float> (newPitchWheelValue)) } });
    setPitchBend (newPitchWheelValue);
}

void Voice::controllerMoved (int controllerNumber, int newControllerValue)
{
    if (controller1Parameters->ccNumber->get() == controllerNumber)
    {
        DiagnosticLog::post ({ { "[controllerMoved] newControllerNumber: ", DiagnosticLog::integer (controllerNumber) },
                               { ", newControllerValue: ", DiagnosticLog::integer (newControllerValue) } });
        // Dividing by 128 maps 0..127 to 0..0.992. Both controllers update when they share a CC
        // number.
        controller1Value = static_cast<float> (newControllerValue) / 128.0f;
    }

    if (controller2Parameters->ccNumber->get() == controllerNumber)
    {
        DiagnosticLog::post ({ { "[controllerMoved] newControllerNumber: ", DiagnosticLog::integer (controllerNumber) },
                               { ", newControllerValue: ", DiagnosticLog::integer (newControllerValue) } });
        controller2Value = static_cast<float> (newControllerValue) / 128.0f;
    }
}

void Voice::channelPressureChanged (int newChannelPressureValue)
{
    DiagnosticLog::post ({ { "[channelPressureChanged] newChannelPressureValue: ",
                             DiagnosticLog::real (static_cast<float> (newChannelPressureValue)) } });
    // Uses the same 0..0.992 scaling as the controllers.
    aftertouch = static_cast<float> (newChannelPressureValue) / 128.0f;
}

//==============================================================================
void Voice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    updateSmoothers();

    // Every voice is called on every block; a silent one only keeps its smoothers on target.
    if (phaseIncrement == 0.0f || numSamples < 1)
        return;

    // Depth tables come first because findStillTargets and the routed test below read them.
    // readSettings fixes the block's settings before any stage runs.
    fillDepthTables();
    readSettings();
    findStillTargets();

    const int numChannels = outputBuffer.getNumChannels();
    const int numWritten = juce::jmin (numChannels, 2);
    // Only the first two channels are written; a mono buffer gets only the left value of each
    // pair.
    float* channels[2] = { nullptr, nullptr };

    for (int c = 0; c < numWritten; ++c)
        channels[c] = outputBuffer.getWritePointer (c);

    // The chunked path is taken only when no observer listens and every source has zero depth at
    // every target.
    if (sampleObserver == nullptr
        && std::all_of (std::begin (activeTargetCounts), std::end (activeTargetCounts), [] (int n) { return n == 0; }))
    {
        renderUnroutedBlock (channels, numWritten, numChannels, startSample, numSamples);
        return;
    }

    for (int s = startSample; s < startSample + numSamples; ++s)
    {
        VoiceSample sample;

        // Each sample runs the stages in this fixed order: MIDI sources, envelopes, LFOs,
        // oscillators 1 to 4, then filter and drive.
        addMidiSourceModulation();
        sample.amplitude = renderEnvelope1Stage();
        renderEnvelope2Stage();
        renderLfo1Stage();
        renderLfo2Stage();
        renderOscillator1Stage (sample.osc1Left, sample.osc1Right);
        renderOscillator2Stage (sample.osc2Left, sample.osc2Right);
        renderOscillator3Stage (sample.osc3Left, sample.osc3Right);
        renderOscillator4Stage (sample.osc4Left, sample.osc4Right);
        // Fills the sample's dry and filtered stereo pairs from the oscillator outputs.
        filterAndDrive (sample, numChannels);

        // Adds rather than overwrites, since every voice writes into the same buffer. Envelope 1's
        // amplitude scales both pairs.
        for (int c = numWritten - 1; c >= 0; --c)
            channels[c][s] += sample.amplitude * (sample.dryPair[c] + sample.filteredPair[c]);

        if (sampleObserver != nullptr)
            sampleObserver->sampleRendered (*this, sample);

        // The end test follows the write, so the last sample is heard. After it returns, phases
        // and envelopes are not advanced.
        if (endNoteIfFinished())
            return;

        // Wrapping and stepping prepare the next sample, after the end test has passed.
        wrapPhases();
        stepEnvelopes();
    }
}

// With no source routed anywhere, no stage hears another but through its own state: the
// envelopes and LFOs can run a chunk ahead of the oscillators, which can run ahead of the
// filter, each in the same order as sample by sample. The chunk ends at the note's end.
void Voice::renderUnroutedBlock (float* const* channels, int numWritten, int numChannels, int startSample, int numSamples) noexcept
{
    const int end = startSample + numSamples;

    for (int chunkStart = startSample; chunkStart < end; chunkStart += chunkLength)
    {
        // The last chunk may be shorter; 300 samples in chunks of 128 give 128, 128 and 44.
        const int length = juce::jmin (chunkLength, end - chunkStart);
        int rendered = length;
        bool finished = false;

        // A switched-off envelope 2 or LFO does nothing on a sample but hold itself idle, which
        // once does as well as every time.
        const bool envelope2On = settings.envelope2Power;
        const bool lfo1On = settings.lfos[0].power, lfo2On = settings.lfos[1].power;

        // One call holds a switched-off envelope 2 idle for the whole chunk.
        if (! envelope2On && length > 0)
            renderEnvelope2Stage();

        for (int i = 0; i < length; ++i)
        {
            // Envelope 1 amplitudes are kept per sample for the mix after the filter pass.
            chunkAmplitudes[i] = renderEnvelope1Stage();

            if (envelope2On)
                renderEnvelope2Stage();
            if (lfo1On)
                renderLfo1Stage();
            if (lfo2On)
                renderLfo2Stage();

            // Same end test as the per-sample path. rendered counts the sample that finished, so
            // that sample is still written.
            if (envelopesFinished())
            {
                rendered = i + 1;
                finished = true;
                break;
            }

            // Only LFO phases wrap here; oscillator phases wrap in their own runs below.
            wrapLfoPhases();
            stepEnvelopes();
        }

        // Oscillators 1 and 2, switched off or with still targets, make the same plan on every
        // sample: the first one's serves them all.
        const bool oscillatorPlanStill[2] = {
            ! settings.oscillatorPowers[0]
                || std::all_of (targetStill + T::oscillator1Transpose, targetStill + T::oscillator1Level + 1, [] (bool b) { return b; }),
            ! settings.oscillatorPowers[1]
                || std::all_of (targetStill + T::oscillator2Transpose, targetStill + T::oscillator2Level + 1, [] (bool b) { return b; })
        };

        // Cross-modulated oscillators must run together sample by sample, in the else branch.
        if (! oscillatorsCrossModulated())
        {
            // No oscillator hears another: each runs the whole chunk in turn.
            const bool wrapLast = ! finished;
            // When wrapLast is false the finished note's last sample leaves its phase unwrapped,
            // just as the per-sample path returns before wrapPhases.
            renderFullOscillatorRun (0, oscillatorPlanStill[0], rendered, wrapLast);
            renderFullOscillatorRun (1, oscillatorPlanStill[1], rendered, wrapLast);

            if (settings.oscillatorPowers[2])
            {
                for (int i = 0; i < rendered; ++i)
                {
                    renderOscillator3Stage (chunkSamples[i].osc3Left, chunkSamples[i].osc3Right);

                    // Wraps after every sample except the last one of a finished note.
                    if (wrapLast || i < rendered - 1)
                        for (int p = 0; p < settings.unisonVoices[2]; ++p)
                            wrapPhase (oscillator3Phases[p]);
                }
            }
            else
            {
                // Silent, with phases standing still: one wrap does what one per sample would.
                for (int i = 0; i < rendered; ++i)
                    chunkSamples[i].osc3Left = chunkSamples[i].osc3Right = 0.0f;

                // The wanted wrap count is rendered, or rendered − 1 when the note finished. Any
                // nonzero count becomes one wrap.
                if (rendered > 0 && (wrapLast || rendered > 1))
                    for (int p = 0; p < settings.unisonVoices[2]; ++p)
                        wrapPhase (oscillator3Phases[p]);
            }

            // Oscillator 4 has no phases to wrap here; when off, it outputs silence.
            if (settings.oscillatorPowers[3])
                for (int i = 0; i < rendered; ++i)
                    renderOscillator4Stage (chunkSamples[i].osc4Left, chunkSamples[i].osc4Right);
            else
                for (int i = 0; i < rendered; ++i)
                    chunkSamples[i].osc4Left = chunkSamples[i].osc4Right = 0.0f;
        }
        else
        {
            OscillatorPlan oscillatorPlans[2];

            for (int i = 0; i < rendered; ++i)
            {
                auto& sample = chunkSamples[i];

                // The plan is made on the first sample, and again on each later one only when the
                // oscillator's targets can move.
                if (i == 0 || ! oscillatorPlanStill[0])
                    oscillatorPlans[0] = planFullOscillator (0);
                applyFullOscillator (0, oscillatorPlans[0], sample.osc1Left, sample.osc1Right);

                if (i == 0 || ! oscillatorPlanStill[1])
                    oscillatorPlans[1] = planFullOscillator (1);
                applyFullOscillator (1, oscillatorPlans[1], sample.osc2Left, sample.osc2Right);

                renderOscillator3Stage (sample.osc3Left, sample.osc3Right);
                renderOscillator4Stage (sample.osc4Left, sample.osc4Right);

                // Phases wrap after each sample except a finished note's last.
                if (! (finished && i == rendered - 1))
                    wrapOscillatorPhases();
            }
        }

        // Still targets make the same plan on every sample: the first one's serves them all.
        const bool planStill = targetStill[T::driveGain]
                            && (! settings.filterPower
                                || (targetStill[T::filterCutoff] && targetStill[T::filterResonance]
                                    && targetStill[T::filterGain] && targetStill[T::filterMix]));
        FilterPlan plan;
        bool filteredAlready = false;

        if (planStill)
        {
            plan = planFilterAndDrive (numChannels);
            // filterChunkLowPass returns whether it filtered the whole chunk itself; when it did,
            // the loop below only mixes.
            filteredAlready = filterChunkLowPass (plan, rendered);
        }

        for (int i = 0; i < rendered; ++i)
        {
            auto& sample = chunkSamples[i];

            if (! filteredAlready)
            {
                // Moving targets need a fresh plan on every sample.
                if (! planStill)
                    plan = planFilterAndDrive (numChannels);

                applyFilterAndDrive (sample, plan);
            }

            const float amplitude = chunkAmplitudes[i];
            const int s = chunkStart + i;

            // Mixing matches the per-sample path: envelope amplitude times dry plus filtered,
            // added into the buffer.
            for (int c = numWritten - 1; c >= 0; --c)
                channels[c][s] += amplitude * (sample.dryPair[c] + sample.filteredPair[c]);
        }

        if (finished)
        {
            // The note ends after its last chunk is mixed, and the block's later chunks are
            // skipped.
            finishNote();
            return;
        }
    }
}

// Phase or ring modulation by a switched-on oscillator.
bool Voice::oscillatorsCrossModulated() const noexcept
{
    // Row k lists the two other oscillators that oscillator k can hear. Modulator values 1 and 3
    // pick the first, 2 and 4 the second, so oscillator 1 with modulator 2 hears oscillator 3. A
    // modulator of 0, or above 4, means none.
    constexpr int sources[2][2] = { { 1, 2 }, { 0, 2 } };

    for (int k = 0; k < 2; ++k)
    {
        const int modulator = settings.modulators[k];

        if (settings.oscillatorPowers[k] && modulator >= 1 && modulator <= 4
            && settings.oscillatorPowers[sources[k][(modulator - 1) % 2]])
            return true;
    }

    return false;
}

// Values are read in target order. Both cutoffs are turned into note numbers, so their smoothers
// ramp in semitones.
void Voice::readControlValues (float (&values)[T::count]) const noexcept
{
    values[T::oscillator1Transpose] = oscillator1Parameters->transpose->get();
    values[T::oscillator1Phase] = oscillator1Parameters->phase->get();
    values[T::oscillator1Shape] = oscillator1Parameters->shape->get();
    values[T::oscillator1Modulation] = oscillator1Parameters->modulation->get();
    values[T::oscillator1Pan] = oscillator1Parameters->pan->get();
    values[T::oscillator1Level] = oscillator1Parameters->level->get();
    values[T::oscillator2Transpose] = oscillator2Parameters->transpose->get();
    values[T::oscillator2Phase] = oscillator2Parameters->phase->get();
    values[T::oscillator2Shape] = oscillator2Parameters->shape->get();
    values[T::oscillator2Modulation] = oscillator2Parameters->modulation->get();
    values[T::oscillator2Pan] = oscillator2Parameters->pan->get();
    values[T::oscillator2Level] = oscillator2Parameters->level->get();
    values[T::oscillator3Transpose] = oscillator3Parameters->transpose->get();
    values[T::oscillator3Phase] = oscillator3Parameters->phase->get();
    values[T::oscillator3Pan] = oscillator3Parameters->pan->get();
    values[T::oscillator3Level] = oscillator3Parameters->level->get();
    values[T::oscillator4Cutoff] = noteNumberOfFrequency (oscillator4Parameters->cutoff->get());
    values[T::oscillator4Pan] = oscillator4Parameters->pan->get();
    values[T::oscillator4Level] = oscillator4Parameters->level->get();
    values[T::driveGain] = driveParameters->gain->get();
    values[T::filterCutoff] = noteNumberOfFrequency (filterParameters->cutoff->get());
    values[T::filterResonance] = filterParameters->resonance->get();
    values[T::filterGain] = filterParameters->gain->get();
    values[T::filterMix] = filterParameters->mix->get();
    values[T::envelope1Level] = envelope1Parameters->level->get();
    values[T::envelope2Level] = envelope2Parameters->level->get();
    values[T::lfo1Pulsewidth] = lfo1Parameters->pulsewidth->get();
    values[T::lfo1Frequency] = lfo1Parameters->frequency->get();
    values[T::lfo1Level] = lfo1Parameters->level->get();
    values[T::lfo2Pulsewidth] = lfo2Parameters->pulsewidth->get();
    values[T::lfo2Frequency] = lfo2Parameters->frequency->get();
    values[T::lfo2Level] = lfo2Parameters->level->get();
}

void Voice::updateSmoothers() noexcept
{
    float values[T::count];
    readControlValues (values);

    // A change between two calls ramps over the next 0.02205 s; a ramp still running when the
    // call ends is cut short here, at its target.
    for (int t = 0; t < T::count; ++t)
    {
        auto& smoother = this->*smootherOf[t];
        // The reset uses the current rate on every call, so a host rate change takes effect on the
        // next block.
        smoother.reset (getSampleRate(), smoothingSeconds);

        // Targets within the tolerance leave the smoother untouched, so tiny parameter changes
        // never restart a ramp.
        if (! approximatelyEqualTarget (values[t], smoother.getTargetValue()))
            smoother.setTargetValue (values[t]);
    }
}

void Voice::readSettings() noexcept
{
    auto& s = settings;
    // Settings are read once per block, so a parameter change inside a block takes effect at the
    // next one.
    s.sampleRate = getSampleRate();

    s.envelope1Power = envelope1Parameters->power->get();
    s.envelope1Attack = envelopeSeconds (envelope1Parameters->attack);
    s.envelope1Decay = envelopeSeconds (envelope1Parameters->decay);
    s.envelope1Sustain = envelopeSustain (envelope1Parameters->sustain);
    s.envelope1Release = envelopeSeconds (envelope1Parameters->release);

    s.envelope2Power = envelope2Parameters->power->get();
    s.envelope2Attack = envelopeSeconds (envelope2Parameters->attack);
    s.envelope2Decay = envelopeSeconds (envelope2Parameters->decay);
    s.envelope2Sustain = envelopeSustain (envelope2Parameters->sustain);
    s.envelope2Release = envelopeSeconds (envelope2Parameters->release);

    s.oscillatorPowers[0] = oscillator1Parameters->power->get();
    s.oscillatorPowers[1] = oscillator2Parameters->power->get();
    s.oscillatorPowers[2] = oscillator3Parameters->power->get();
    s.oscillatorPowers[3] = oscillator4Parameters->power->get();

    s.unisonVoices[0] = unisonParameters->oscillator1Voices->get();
    s.unisonVoices[1] = unisonParameters->oscillator2Voices->get();
    s.unisonVoices[2] = unisonParameters->oscillator3Voices->get();
    s.unisonVoices[3] = unisonParameters->oscillator4Voices->get();
    s.unisonWidths[0] = unisonParameters->oscillator1Width->get();
    s.unisonWidths[1] = unisonParameters->oscillator2Width->get();
    s.unisonWidths[2] = unisonParameters->oscillator3Width->get();
    s.unisonWidths[3] = unisonParameters->oscillator4Width->get();
    s.unisonDetunes[0] = unisonParameters->oscillator1Detune->get();
    s.unisonDetunes[1] = unisonParameters->oscillator2Detune->get();
    s.unisonDetunes[2] = unisonParameters->oscillator3Detune->get();

    s.glides[0] = glideParameters->oscillator1->get();
    s.glides[1] = glideParameters->oscillator2->get();
    s.glides[2] = glideParameters->oscillator3->get();

    s.waveforms[0] = oscillator1Parameters->waveform->getIndex();
    s.waveforms[1] = oscillator2Parameters->waveform->getIndex();
    s.waveforms[2] = oscillator3Parameters->waveform->getIndex();
    s.waveshapers[0] = oscillator1Parameters->waveshaper->getIndex();
    s.waveshapers[1] = oscillator2Parameters->waveshaper->getIndex();
    s.modulators[0] = oscillator1Parameters->modulator->getIndex();
    s.modulators[1] = oscillator2Parameters->modulator->getIndex();
    s.oscillator4FilterType = oscillator4Parameters->filterType->getIndex();

    s.globalTranspose = voicingParameters->transpose->get();
    s.rangeOfDetune = voicingParameters->rangeOfDetune->get();

    s.filterRoutes[0] = filterParameters->oscillator1->get();
    s.filterRoutes[1] = filterParameters->oscillator2->get();
    s.filterRoutes[2] = filterParameters->oscillator3->get();
    s.filterRoutes[3] = filterParameters->oscillator4->get();
    s.driveBackward = driveParameters->backward->get();
    s.filterPower = filterParameters->power->get();
    s.filterKeyfollow = filterParameters->keyfollow->get();
    s.filterType = filterParameters->type->getIndex();

    readLfoSettings (s.lfos[0], *lfo1Parameters);
    readLfoSettings (s.lfos[1], *lfo2Parameters);
}

void Voice::findStillTargets() noexcept
{
    for (int t = 0; t < T::count; ++t)
    {
        bool routed = false;

        for (int source = 0; source < S::count; ++source)
            if (depthTables[source][t] != 0.0f)
                routed = true;

        const auto& smoother = this->*smootherOf[t];
        const auto& made = modulatedValueMadeFrom[t];

        // A target is still when no source depth touches it and its smoother is not ramping. Its
        // cached modulated value must also have been made from a zero sum and the same target.
        // Base and sums are compared as bit patterns, so 0 and −0 differ.
        targetStill[t] = ! routed && ! smoother.isSmoothing() && made.valid && made.sum == 0
                      && bitsOf (modulationSums[t]) == 0 && made.base == bitsOf (smoother.getTargetValue());
    }
}

void Voice::fillDepthTables() noexcept
{
    readDepths (*velocityParameters, depthTables[S::velocity]);
    readDepths (*aftertouchParameters, depthTables[S::aftertouch]);
    readDepths (*controller1Parameters, depthTables[S::controller1]);
    readDepths (*controller2Parameters, depthTables[S::controller2]);
    readDepths (*envelope1Parameters, depthTables[S::envelope1]);
    readDepths (*envelope2Parameters, depthTables[S::envelope2]);
    readDepths (*lfo1Parameters, depthTables[S::lfo1]);
    readDepths (*lfo2Parameters, depthTables[S::lfo2]);

    for (int source = 0; source < S::count; ++source)
    {
        int count = 0;

        // activeTargets lists each source's routed targets in ascending order; the count feeds the
        // routed test in renderNextBlock.
        for (int t = 0; t < T::count; ++t)
            if (depthTables[source][t] != 0.0f)
                activeTargets[source][count++] = t;

        activeTargetCounts[source] = count;
    }
}

float Voice::makeModulatedValue (int target, std::uint32_t sumBits, float smoothedValue) noexcept
{
    float sumValue;
    // The sum arrives as float bits and is copied back into a float.
    std::memcpy (&sumValue, &sumBits, sizeof (sumValue));
    const double sum = sumValue;
    const double base = smoothedValue;
    double value;

    // Each case maps the smoothed base plus the sum into the target's range. By default one unit
    // of sum is 0.01, so base 0.5 and sum 20 give 0.7, clamped to 0..1.
    switch (target)
    {
        case T::oscillator1Transpose:
        case T::oscillator2Transpose:
        case T::oscillator3Transpose:
            // Transposes add the sum in semitones, clamped to ±64; base 60 and sum 10 give 64.
            value = limitTo (base + sum, -64.0, 64.0);
            break;

        case T::oscillator4Cutoff:
            // Oscillator 4's cutoff is not clamped, and a sum of 100 adds about 119.6 semitones.
            value = base + cutoffSemitonesPerUnit * sum;
            break;

        // The filter section scales each sum in single precision before adding it.
        case T::driveGain:
            // A sum of 100 adds 24 to the drive gain.
            value = smoothedValue + static_cast<float> (0.24 * sum);
            break;

        case T::filterCutoff:
            value = smoothedValue + static_cast<float> (cutoffSemitonesPerUnit * sum);
            break;

        case T::filterResonance:
            value = smoothedValue + static_cast<float> (0.01 * sum);
            break;

        case T::filterGain:
            // Filter gain is clamped to −24..24.
            value = limitTo (smoothedValue + static_cast<float> (0.24 * sum), -24.0, 24.0);
            break;

        case T::filterMix:
            value = limitTo (smoothedValue + static_cast<float> (0.01 * sum), 0.0, 1.0);
            break;

        case T::lfo1Frequency:
        case T::lfo2Frequency:
            // LFO frequencies are clamped to 0.01..100.
            value = limitTo (base + sum, 0.01, 100.0);
            break;

        // The LFOs scale these two sums in place, in single precision.
        case T::lfo1Pulsewidth:
        case T::lfo1Level:
        case T::lfo2Pulsewidth:
        case T::lfo2Level:
            value = limitTo (base + static_cast<double> (static_cast<float> (sum * 0.01)), 0.0, 1.0);
            break;

        default:
            value = limitTo (base + 0.01 * sum, 0.0, 1.0);
            break;
    }

    // The result is cached in modulatedValues as well as returned.
    modulatedValues[target] = static_cast<float> (value);
    return modulatedValues[target];
}

//==============================================================================
void Voice::addMidiSourceModulation() noexcept
{
    addModulation (S::velocity, velocity);
    addModulation (S::aftertouch, aftertouch);
    addModulation (S::controller1, controller1Value);
    addModulation (S::controller2, controller2Value);
}

float Voice::renderEnvelope1Stage() noexcept
{
    // Off, the envelope is held idle, so the note ends silently at this sample.
    if (! settings.envelope1Power)
    {
        envelope1.reset();
        return 0.0f;
    }

    // Envelope 1's level target, with any modulation, scales the envelope output.
    const float level = nextModulatedValue (T::envelope1Level, smoothedEnvelope1Level);
    const float envelopeOutput = envelope1.getOutput();

    // The step between two notes' velocity levels fades with a time constant of 100 samples.
    envelope1LevelJump = static_cast<float> (envelope1LevelJump * 0.99);

    // The clamped amplitude is both the voice's output gain and the envelope 1 modulation source.
    const auto amplitude = static_cast<float> (limitTo (envelopeOutput * level * (envelope1VelocityLevel - envelope1LevelJump),
                                                        0.0, 1.0));
    addModulation (S::envelope1, amplitude);
    return amplitude;
}

bool Voice::endNoteIfFinished() noexcept
{
    if (envelopesFinished())
    {
        finishNote();
        return true;
    }

    return false;
}

void Voice::finishNote() noexcept
{
    clearCurrentNote();
    // A zero phaseIncrement makes renderNextBlock return early until the next startNote.
    phaseIncrement = 0.0f;

    // Only the phases covered by the current unison counts are zeroed, ready for the next note.
    std::fill_n (oscillator1Phases, settings.unisonVoices[0], 0.0f);
    std::fill_n (oscillator2Phases, settings.unisonVoices[1], 0.0f);
    std::fill_n (oscillator3Phases, settings.unisonVoices[2], 0.0f);
}

// True once envelope 1 is idle; otherwise ends what has faded out.
bool Voice::envelopesFinished() noexcept
{
    // A released envelope that has faded to noteEndLevel is cut to idle rather than decaying
    // further.
    if (envelope1.isReleasing() && envelope1.getOutput() <= noteEndLevel)
    {
        envelope1.reset();
        envelope1LevelJump = 0.0f;
    }

    // The note ends on envelope 1 alone, even while envelope 2 is still running.
    if (envelope1.isIdle())
        return true;

    if (envelope2.isReleasing() && envelope2.getOutput() <= noteEndLevel)
    {
        envelope2.reset();
        envelope2LevelJump = 0.0f;
    }

    // Small velocity level jumps are snapped to 0, so they stop being applied.
    if (std::abs (envelope1LevelJump) <= noteEndLevel)
        envelope1LevelJump = 0.0f;

    if (std::abs (envelope2LevelJump) <= noteEndLevel)
        envelope2LevelJump = 0.0f;

    return false;
}

void Voice::wrapPhases() noexcept
{
    wrapOscillatorPhases();
    wrapLfoPhases();
}

void Voice::wrapOscillatorPhases() noexcept
{
    const int count1 = settings.unisonVoices[0];
    const int count2 = settings.unisonVoices[1];
    const int count3 = settings.unisonVoices[2];

    for (int i = 0; i < count1; ++i)
        wrapPhase (oscillator1Phases[i]);

    for (int i = 0; i < count2; ++i)
        wrapPhase (oscillator2Phases[i]);

    for (int i = 0; i < count3; ++i)
        wrapPhase (oscillator3Phases[i]);
}

void Voice::wrapLfoPhases() noexcept
{
    wrapPhase (lfo1Phase);
    wrapPhase (lfo2Phase);
}

void Voice::stepEnvelopes() noexcept
{
    const auto& s = settings;
    const auto rate = static_cast<float> (s.sampleRate);

    if (s.envelope1Power)
    {
        // Parameters are reapplied every sample from the block's snapshot. A switched-off envelope
        // does not advance.
        envelope1.setParameters (s.envelope1Attack, s.envelope1Decay, s.envelope1Sustain, s.envelope1Release);
        envelope1.process (rate);
    }

    if (s.envelope2Power)
    {
        envelope2.setParameters (s.envelope2Attack, s.envelope2Decay, s.envelope2Sustain, s.envelope2Release);
        envelope2.process (rate);
    }
}
