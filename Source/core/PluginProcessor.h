/*
 * The synthesiser's audio processor. Its constructor builds the nineteen parameter holders from
 * the shared table and registers them in allHolders order, which is also the order they are saved
 * and restored in, along with the unison page. prepareToPlay must run before processBlock.
 * processBlock renders MIDI through the held-note synthesiser at twice the host rate, in pieces no
 * longer than the prepared block, and brings each piece back down through the oversampler. It then
 * applies the output gain and feeds each output channel to its scope collector.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>

#include "core/Parameters.h"
#include "engine/HeldNoteSynthesiser.h"
#include "Oscilloscope/ScopeSampleQueue.h"
#include "core/ScopeTriggerCollector.h"

class LumetraAudioProcessor : public juce::AudioProcessor
{
public:
    LumetraAudioProcessor();
    ~LumetraAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static float getHostBpm();
    // Only key 0 stores the page; any other key is ignored.
    void setUnisonPage (int key, int page);

    // Declared before the holders, which copy their choices from these lists while they are
    // constructed; members initialise in declaration order, so the lists must already be built
    // when each holder reads them.
    juce::StringArray oscillatorWaveforms, lfoWaveforms, waveshaperTypes, oscillator1Modulators,
                      oscillator2Modulators, oscillator4FilterTypes, filterTypes, glideModes, lfoAmplitudeTypes;

    Oscillator1Parameters oscillator1Parameters;
    Oscillator2Parameters oscillator2Parameters;
    Oscillator3Parameters oscillator3Parameters;
    Oscillator4Parameters oscillator4Parameters;
    DriveParameters driveParameters;
    FilterParameters filterParameters;
    OutputParameters outputParameters;
    Envelope1Parameters envelope1Parameters;
    Envelope2Parameters envelope2Parameters;
    LFO1Parameters lfo1Parameters;
    LFO2Parameters lfo2Parameters;
    GlideParameters glideParameters;
    VoicingParameters voicingParameters;
    UnisonParameters unisonParameters;
    PitchwheelParameters pitchwheelParameters;
    VelocityParameters velocityParameters;
    AftertouchParameters aftertouchParameters;
    Controller1Parameters controller1Parameters;
    Controller2Parameters controller2Parameters;

    // Played at twice the host sample rate, between the oversampler's up and down passes.
    HeldNoteSynthesiser synth;
    // Two channels and one 2x stage of half-band polyphase IIR filters; its latency is reported to
    // the host each block. With a mono bus, the second channel is cleared before rendering.
    juce::dsp::Oversampling<float> oversampling;
    juce::dsp::Gain<float> outputGain;
    juce::MidiKeyboardState keyboardState;
    ScopeSampleQueue scopeQueueL, scopeQueueR;
    ScopeTriggerCollector scopeCollectorL { scopeQueueL }, scopeCollectorR { scopeQueueR };

    // Read and written on different threads; relaxed is enough, nothing else is published with it.
    std::atomic<int> unisonPage { 0 };
    // When empty, the one program is listed as Default; it is not part of the saved state.
    juce::String programName;

private:
    // Removes voices from the end or adds new ones until the count matches the target; for
    // example, eight voices with monophonic switched on leaves one.
    void updateVoiceCount();
    int voiceCountTarget() const;
    void addVoice();
    void renderOversampled (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int start, int numSamples,
                            int blockLength);
    void collectPieceEvents (const juce::MidiBuffer& midi, int start, int numSamples, int blockLength);

    // The last tempo any instance's host reported; written on audio threads, read anywhere.
    inline static std::atomic<float> hostBpm { 120.0f };

    // The block's MIDI at doubled positions; reserved when preparing so blocks don't allocate.
    juce::MidiBuffer oversampledMidi;
    // At least one; a 1200-sample block prepared at 512 renders as pieces of 512, 512 and 176.
    int preparedBlockSize = 0;

    // The nineteen holders in member order: the order of registration, save and restore.
    std::array<Parameters*, 19> allHolders();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetraAudioProcessor)
};
