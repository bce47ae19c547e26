#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

LumetraAudioProcessor::LumetraAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      oversampling (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false)
{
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
    return index == 0 ? programName : juce::String();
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

void LumetraAudioProcessor::prepareToPlay (double, int) {}
void LumetraAudioProcessor::releaseResources() {}

void LumetraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

void LumetraAudioProcessor::updateVoiceCount() {}

float LumetraAudioProcessor::getHostBpm() { return 120.0f; }

void LumetraAudioProcessor::setUnisonPage (int key, int page)
{
    if (key == 0)
        unisonPage.store (page, std::memory_order_relaxed);
}

void LumetraAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void LumetraAudioProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LumetraAudioProcessor();
}
