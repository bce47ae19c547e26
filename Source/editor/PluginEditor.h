#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class LumetraAudioProcessor;

class LumetraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit LumetraAudioProcessorEditor (LumetraAudioProcessor&);
    ~LumetraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    LumetraAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetraAudioProcessorEditor)
};
