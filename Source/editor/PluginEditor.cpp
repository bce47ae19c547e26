#include "editor/PluginEditor.h"
#include "core/PluginProcessor.h"

LumetraAudioProcessorEditor::LumetraAudioProcessorEditor (LumetraAudioProcessor& p)
    : juce::AudioProcessorEditor (&p), audioProcessor (p)
{
    setSize (1456, 536);
}

LumetraAudioProcessorEditor::~LumetraAudioProcessorEditor() = default;

void LumetraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff292929));
}

void LumetraAudioProcessorEditor::resized()
{
}
