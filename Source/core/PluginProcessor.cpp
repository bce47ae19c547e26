#include "core/PluginProcessor.h"
#include "core/ParameterTable.h"
#include "editor/PluginEditor.h"
#include "engine/Sound.h"
#include "engine/Voice.h"

namespace
{
// The processor's own copy of a choice list, for the parameters that copy it in turn.
auto choiceListFor (const LumetraAudioProcessor& processor)
{
    return [&processor] (lumetra::ChoiceListId list) -> const juce::StringArray&
    {
        using L = lumetra::ChoiceListId;

        switch (list)
        {
            case L::oscillatorWaveforms:    return processor.oscillatorWaveforms;
            case L::lfoWaveforms:           return processor.lfoWaveforms;
            case L::waveshaperTypes:        return processor.waveshaperTypes;
            case L::oscillator1Modulators:  return processor.oscillator1Modulators;
            case L::oscillator2Modulators:  return processor.oscillator2Modulators;
            case L::oscillator4FilterTypes: return processor.oscillator4FilterTypes;
            case L::filterTypes:            return processor.filterTypes;
            case L::glideModes:             return processor.glideModes;
            case L::lfoAmplitudeTypes:      return processor.lfoAmplitudeTypes;
            case L::none:                   break;
        }

        static const juce::StringArray noChoices;
        return noChoices;
    };
}
} // namespace

LumetraAudioProcessor::LumetraAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      oscillatorWaveforms (lumetra::choiceTexts (lumetra::ChoiceListId::oscillatorWaveforms)),
      lfoWaveforms (lumetra::choiceTexts (lumetra::ChoiceListId::lfoWaveforms)),
      waveshaperTypes (lumetra::choiceTexts (lumetra::ChoiceListId::waveshaperTypes)),
      oscillator1Modulators (lumetra::choiceTexts (lumetra::ChoiceListId::oscillator1Modulators)),
      oscillator2Modulators (lumetra::choiceTexts (lumetra::ChoiceListId::oscillator2Modulators)),
      oscillator4FilterTypes (lumetra::choiceTexts (lumetra::ChoiceListId::oscillator4FilterTypes)),
      filterTypes (lumetra::choiceTexts (lumetra::ChoiceListId::filterTypes)),
      glideModes (lumetra::choiceTexts (lumetra::ChoiceListId::glideModes)),
      lfoAmplitudeTypes (lumetra::choiceTexts (lumetra::ChoiceListId::lfoAmplitudeTypes)),
      // Each section's parameters are created from the table, then its holder from them.
      oscillator1Parameters (lumetra::createSection<Oscillator1Parameters, lumetra::sections::oscillator1> (choiceListFor (*this))),
      oscillator2Parameters (lumetra::createSection<Oscillator2Parameters, lumetra::sections::oscillator2> (choiceListFor (*this))),
      oscillator3Parameters (lumetra::createSection<Oscillator3Parameters, lumetra::sections::oscillator3> (choiceListFor (*this))),
      oscillator4Parameters (lumetra::createSection<Oscillator4Parameters, lumetra::sections::oscillator4> (choiceListFor (*this))),
      driveParameters (lumetra::createSection<DriveParameters, lumetra::sections::drive> (choiceListFor (*this))),
      filterParameters (lumetra::createSection<FilterParameters, lumetra::sections::filter> (choiceListFor (*this))),
      outputParameters (lumetra::createSection<OutputParameters, lumetra::sections::output> (choiceListFor (*this))),
      envelope1Parameters (lumetra::createSection<Envelope1Parameters, lumetra::sections::envelope1> (choiceListFor (*this))),
      envelope2Parameters (lumetra::createSection<Envelope2Parameters, lumetra::sections::envelope2> (choiceListFor (*this))),
      lfo1Parameters (lumetra::createSection<LFO1Parameters, lumetra::sections::lfo1> (choiceListFor (*this))),
      lfo2Parameters (lumetra::createSection<LFO2Parameters, lumetra::sections::lfo2> (choiceListFor (*this))),
      glideParameters (lumetra::createSection<GlideParameters, lumetra::sections::glide> (choiceListFor (*this))),
      voicingParameters (lumetra::createSection<VoicingParameters, lumetra::sections::voicing> (choiceListFor (*this))),
      unisonParameters (lumetra::createSection<UnisonParameters, lumetra::sections::unison> (choiceListFor (*this))),
      pitchwheelParameters (lumetra::createSection<PitchwheelParameters, lumetra::sections::pitchwheel> (choiceListFor (*this))),
      velocityParameters (lumetra::createSection<VelocityParameters, lumetra::sections::velocity> (choiceListFor (*this))),
      aftertouchParameters (lumetra::createSection<AftertouchParameters, lumetra::sections::aftertouch> (choiceListFor (*this))),
      controller1Parameters (lumetra::createSection<Controller1Parameters, lumetra::sections::controller1> (choiceListFor (*this))),
      controller2Parameters (lumetra::createSection<Controller2Parameters, lumetra::sections::controller2> (choiceListFor (*this))),
      oversampling (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false)
{
    for (auto* holder : allHolders())
        holder->addParameters (*this);
}

LumetraAudioProcessor::~LumetraAudioProcessor() = default;

const juce::String LumetraAudioProcessor::getName() const { return "Lumetra"; }
double LumetraAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool LumetraAudioProcessor::acceptsMidi() const { return true; }
bool LumetraAudioProcessor::producesMidi() const { return false; }
bool LumetraAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* LumetraAudioProcessor::createEditor() { return new LumetraAudioProcessorEditor (*this); }
bool LumetraAudioProcessor::hasEditor() const { return true; }

int LumetraAudioProcessor::getNumPrograms() { return 1; }
int LumetraAudioProcessor::getCurrentProgram() { return 0; }
void LumetraAudioProcessor::setCurrentProgram (int) {}

const juce::String LumetraAudioProcessor::getProgramName (int index)
{
    // Hosts list the one program by this name; a blank entry fails their program scans.
    if (index != 0)
        return {};

    return programName.isEmpty() ? juce::String ("Default") : programName;
}

void LumetraAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index == 0)
        programName = newName;

    updateHostDisplay();
}

bool LumetraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    return mainOutput == juce::AudioChannelSet::mono() || mainOutput == juce::AudioChannelSet::stereo();
}

void LumetraAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    synth.clearSounds();
    synth.clearVoices();
    synth.setCurrentPlaybackSampleRate (2.0 * sampleRate);

    juce::BigInteger notes, channels;
    notes.setRange (0, 127, true);
    channels.setRange (1, 16, true);
    synth.addSound (new Sound (notes, channels));

    for (int i = voiceCountTarget(); i > 0; --i)
        addVoice();

    outputGain.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, samplesPerBlock), (juce::uint32) getTotalNumOutputChannels() });

    preparedBlockSize = juce::jmax (1, samplesPerBlock);
    oversampling.initProcessing ((size_t) preparedBlockSize);
    oversampling.reset();

    // Room for a dense block of events at their doubled positions.
    oversampledMidi.ensureSize (32768);

    unisonPage.store (0, std::memory_order_relaxed);
}

void LumetraAudioProcessor::releaseResources() {}

void LumetraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    // The plug-in sends no MIDI: once the synthesiser has had the block's events, the keyboard's
    // notes merged in among them go too (a host may take what is left for the plug-in's output).
    const juce::ScopeGuard consumeMidi { [&midiMessages] { midiMessages.clear(); } };

    // Spread over at least one sample: a block of no samples takes the keyboard's notes at its
    // start, as it does the host's, rather than dropping them (a released key would sound on).
    keyboardState.processNextMidiBuffer (midiMessages, 0, juce::jmax (1, numSamples), true);

    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
        if (std::isfinite (*bpm) && *bpm > 0.0)
            hostBpm.store ((float) *bpm, std::memory_order_relaxed);

    synth.setMonoModeFlag (voicingParameters.monophonic->get());
    updateVoiceCount();

    buffer.clear();

    setLatencySamples (juce::roundToInt (oversampling.getLatencyInSamples()));

    // A host that passes more than it prepared for gets the block in prepared-size pieces,
    // so the oversampler's buffers are never overrun.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        renderOversampled (buffer, midiMessages, start, juce::jmin (preparedBlockSize, numSamples - start), numSamples);

    if (numSamples == 0)
    {
        // Nothing to render, but the block's notes still start and end.
        collectPieceEvents (midiMessages, 0, 0, 0);
        juce::AudioBuffer<float> noOutput;
        synth.renderNextBlock (noOutput, oversampledMidi, 0, 0);
    }

    outputGain.setGainDecibels (outputParameters.gain->get());
    juce::dsp::AudioBlock<float> block (buffer);
    outputGain.process (juce::dsp::ProcessContextReplacing<float> (block));

    const auto numChannels = buffer.getNumChannels();
    if (numChannels >= 1)
        scopeCollectorL.process (buffer.getReadPointer (0), (size_t) numSamples);
    if (numChannels >= 2)
        scopeCollectorR.process (buffer.getReadPointer (1), (size_t) numSamples);
}

void LumetraAudioProcessor::collectPieceEvents (const juce::MidiBuffer& midi, int start, int numSamples, int blockLength)
{
    // Hosts may place events outside the block. Those before it belong to the first piece, at
    // its start; those at or past its end to the last piece, after its range, where the
    // synthesiser handles them once it has rendered. Every event thus reaches it exactly once.
    const bool firstPiece = start == 0;
    const bool lastPiece = start + numSamples >= blockLength;

    oversampledMidi.clear();

    for (const auto event : midi)
    {
        const int position = event.samplePosition;

        if ((position < start && ! firstPiece) || (position >= start + numSamples && ! lastPiece))
            continue;

        // Compared before subtracting, so that no far-off position overflows.
        const int offset = position <= start ? 0 : juce::jmin (position - start, numSamples);
        oversampledMidi.addEvent (event.data, event.numBytes, 2 * offset);
    }
}

void LumetraAudioProcessor::renderOversampled (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                                int start, int numSamples, int blockLength)
{
    juce::dsp::AudioBlock<float> hostBlock (buffer);
    auto chunk = hostBlock.getSubBlock ((size_t) start, (size_t) numSamples);

    auto oversampled = oversampling.processSamplesUp (chunk);

    // With a mono bus the second oversampled channel is not refilled by the up-sampler.
    for (auto ch = chunk.getNumChannels(); ch < oversampled.getNumChannels(); ++ch)
        oversampled.getSingleChannelBlock (ch).clear();

    float* channels[2] = { oversampled.getChannelPointer (0),
                           oversampled.getChannelPointer (juce::jmin ((size_t) 1, oversampled.getNumChannels() - 1)) };
    juce::AudioBuffer<float> renderBuffer (channels, (int) juce::jmin ((size_t) 2, oversampled.getNumChannels()),
                                           (int) oversampled.getNumSamples());

    collectPieceEvents (midi, start, numSamples, blockLength);
    synth.renderNextBlock (renderBuffer, oversampledMidi, 0, renderBuffer.getNumSamples());

    oversampling.processSamplesDown (chunk);
}

namespace
{
// What lets go of a sounding note: key releases (velocity-0 note-ons included), the channel-mode
// messages that silence a channel, and the pedals that hold released keys.
bool releasesNotes (const juce::MidiMessage& m) noexcept
{
    return m.isNoteOff() || m.isAllNotesOff() || m.isAllSoundOff()
        || m.isSustainPedalOff() || m.isSostenutoPedalOff();
}
} // namespace

void LumetraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // The output is what JUCE's own bypass gives: there are no inputs, so every output is cleared.
    for (int ch = getMainBusNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    // Keys let go while bypassed must still reach the synthesiser, or their notes would sound on
    // when the bypass ends; the on-screen keyboard's as much as the host's. New notes stay out.
    // The doubled-position scratch is free between blocks and already reserved, so this does not
    // allocate. A release placed before the block counts at its start, where the synthesiser does
    // not skip it. Nothing is left in the block's MIDI, as in processBlock.
    const juce::ScopeGuard consumeMidi { [&midiMessages] { midiMessages.clear(); } };
    keyboardState.processNextMidiBuffer (midiMessages, 0, juce::jmax (1, buffer.getNumSamples()), true);

    oversampledMidi.clear();
    for (const auto event : midiMessages)
        if (releasesNotes (event.getMessage()))
            oversampledMidi.addEvent (event.data, event.numBytes, juce::jmax (0, event.samplePosition));

    if (oversampledMidi.isEmpty())
        return;

    // A range of no samples renders nothing and handles every event, under the synthesiser's lock
    // and through its held-note bookkeeping. The voices stay where they were until the bypass ends.
    juce::AudioBuffer<float> noOutput;
    synth.renderNextBlock (noOutput, oversampledMidi, 0, 0);
}

int LumetraAudioProcessor::voiceCountTarget() const
{
    return voicingParameters.monophonic->get() ? 1 : voicingParameters.voices->get();
}

void LumetraAudioProcessor::addVoice()
{
    synth.addVoice (new Voice (&oscillator1Parameters, &oscillator2Parameters, &oscillator3Parameters, &oscillator4Parameters,
                               &driveParameters, &filterParameters, &envelope1Parameters, &envelope2Parameters,
                               &lfo1Parameters, &lfo2Parameters, &glideParameters, &voicingParameters, &unisonParameters,
                               &pitchwheelParameters, &velocityParameters, &aftertouchParameters,
                               &controller1Parameters, &controller2Parameters));
}

void LumetraAudioProcessor::updateVoiceCount()
{
    const int target = voiceCountTarget();

    while (synth.getNumVoices() > target)
        synth.removeVoice (synth.getNumVoices() - 1);

    while (synth.getNumVoices() < target)
        addVoice();
}

float LumetraAudioProcessor::getHostBpm() { return hostBpm.load (std::memory_order_relaxed); }

void LumetraAudioProcessor::setUnisonPage (int key, int page)
{
    if (key == 0)
        unisonPage.store (page, std::memory_order_relaxed);
}

std::array<Parameters*, 19> LumetraAudioProcessor::allHolders()
{
    return { &oscillator1Parameters, &oscillator2Parameters, &oscillator3Parameters, &oscillator4Parameters,
             &driveParameters, &filterParameters, &outputParameters, &envelope1Parameters, &envelope2Parameters,
             &lfo1Parameters, &lfo2Parameters, &glideParameters, &voicingParameters, &unisonParameters,
             &pitchwheelParameters, &velocityParameters, &aftertouchParameters, &controller1Parameters,
             &controller2Parameters };
}

void LumetraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement element ("lumetraParameters");

    for (auto* holder : allHolders())
        holder->saveToXml (element);

    element.setAttribute ("unison", unisonPage.load (std::memory_order_relaxed));
    copyXmlToBinary (element, destData);
}

namespace
{
// The text that getXmlFromBinary would parse is valid UTF-8, or the block holds none. JUCE's
// XML reader steps through UTF-8 by its lead bytes and runs past the end of invalid text, and
// text that is not valid UTF-8 is not an XML document anyway.
bool textIsValidUtf8 (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return true;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    return length <= 0
        || juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length));
}
} // namespace

void LumetraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! textIsValidUtf8 (data, sizeInBytes))
        return;

    const auto element = getXmlFromBinary (data, sizeInBytes);

    if (element == nullptr)
        return;

    // Any tag is accepted; the holders take what they find and fall back for the rest.
    for (auto* holder : allHolders())
        holder->loadFromXml (*element);

    const auto page = element->hasAttribute ("unison") ? lumetra::readIntegerAttribute (element->getStringAttribute ("unison")) : 0;
    unisonPage.store (page, std::memory_order_relaxed);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LumetraAudioProcessor();
}
