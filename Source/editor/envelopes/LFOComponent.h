#pragma once

#include "editor/ContentCallOut.h"
#include "editor/SectionPanel.h"
#include "editor/envelopes/DestinationsCallOut.h"

class LumetraAudioProcessor;
class LFOParameters;
class LFO1Parameters;
class LFO2Parameters;

// The panel of an LFO: power and destinations in the title row; waveform, pulse width (or
// glide, for the random waveform), rate, fade-in and level; synchronize, reset and the reset
// options in the bottom row. While "Synchronize" is on, the rate and the fade-in are note-value
// knobs instead of hertz and milliseconds knobs, on the same parameters. Both LFOs run this
// code; they differ in title, separators and the data of their destinations call-out.
class LFOComponent : public ValueLabelPanel
{
public:
    ~LFOComponent() override;

    void resized() override;

    // The call-out of the LFO's 29 depths.
    DestinationsCallOut& destinationsCallOut() noexcept { return destinations; }

    // The reset-options call-out: its content laid out and filled, in a new viewport that views
    // it without owning it; showResetOptionsCallOut launches exactly this viewport.
    std::unique_ptr<juce::Viewport> prepareResetOptionsViewport();
    void showResetOptionsCallOut (juce::Button& clicked);
    juce::Component& resetOptionsCallOutContent() noexcept { return resetOptionsContent; }
    juce::CallOutBox* openResetOptionsBox() const noexcept { return resetOptionsCallOut.openBox(); }

    static constexpr int resetOptionsWidth = 184;
    static constexpr int resetOptionsHeight = 88;

protected:
    LFOComponent (LumetraAudioProcessor&, LFOParameters&, const juce::String& title,
                  std::initializer_list<Edge> separatorEdges, DestinationsCallOut::Source);

    void pollSection() override;
    void unboundButtonClicked (juce::Button&) override;

private:
    void showControlsOfSyncMode();
    // The pulse-width knob's caption for the current waveform, also given to its value label.
    juce::String updatePulsewidthCaption();

    LumetraAudioProcessor& processor;
    LFOParameters& parameters;

    CustomLabel titleLabel, waveformLabel, pulsewidthLabel, frequencyLabel, frequencyNoteLabel, fadeInLabel,
        fadeInNoteLabel, levelLabel, resetPointLabel, amplitudeLabel;
    juce::DrawableButton powerButton { "", juce::DrawableButton::ImageFitted };
    DestinationsCallOut destinations;
    juce::ComboBox waveformComboBox { "" };
    CustomSlider pulsewidthSlider, frequencySlider;
    StringToValueSlider frequencyNoteSlider;
    CustomSlider fadeInSlider;
    StringToValueSliderForFadeIn fadeInNoteSlider;
    CustomSlider levelSlider;
    juce::DrawableButton synchronizeButton { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton resetButton { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton resetOptionsButton { "", juce::DrawableButton::ImageFitted };
    juce::Component resetOptionsContent;
    juce::Slider resetPointSlider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::ComboBox amplitudeTypeComboBox { "" };
    // After the content it shows: it lets go of it and closes an open box first.
    ContentCallOut resetOptionsCallOut;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOComponent)
};
