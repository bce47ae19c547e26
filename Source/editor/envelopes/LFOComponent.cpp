#include "editor/envelopes/LFOComponent.h"

#include "core/PluginProcessor.h"
#include "editor/TypedText.h"
#include "engine/NoteValues.h"

#include "BinaryData.h"

namespace
{
constexpr int randomWaveform = 5;
// Both rate knobs return to the default rate, which lies in the band of "1/4" when synced.
constexpr double defaultRate = 51.7303734;

// The hovered note labels name the band of the value; outside every band they read empty.
juce::String rateText (double value)
{
    const int row = NoteValues::rateBandOf (value);
    return row >= 0 ? juce::String (NoteValues::notes[row].name) : juce::String();
}

juce::String fadeInText (double value)
{
    if (value == 0.0)
        return "Off";

    const int row = NoteValues::fadeInBandOf (value);
    return row >= 0 ? juce::String (NoteValues::notes[row].name) : juce::String();
}

// What a note name typed into the panel's labels sets, rows as in NoteValues::notes. "1/2t" on
// the rate scale is 48.29, not its lower edge 48.28: stored as a float that reads 48.2799988,
// which lies below the edge and would show "1/4d".
constexpr double typedRate[NoteValues::count] = { 0.0,   3.46,  6.91,  10.35, 13.8,  17.24, 20.7,  24.14,
                                                  27.6,  31.04, 34.49, 37.94, 41.39, 44.84, 48.29, 51.73,
                                                  55.18, 58.63, 62.08, 65.53, 68.98, 72.42, 75.87, 79.32,
                                                  82.77, 86.22, 89.67, 93.11, 96.56 };

constexpr double typedFadeIn[NoteValues::count] = { 10000.0, 9655.16, 9310.34, 8965.52, 8620.68, 8275.85,
                                                    7931.02, 7586.21, 7241.38, 6896.55, 6551.71, 6206.89,
                                                    5862.07, 5517.23, 5172.41, 4827.59, 4482.75, 4137.93,
                                                    3793.1,  3448.27, 3103.44, 2758.62, 2413.78, 2068.97,
                                                    1724.13, 1379.31, 1034.48, 689.66,  344.83 };

// Only a whole note name, exactly as shown, counts; anything else typed changes nothing.
std::optional<double> typedNoteValue (const juce::String& text, const double (&values)[NoteValues::count])
{
    for (int row = 0; row < NoteValues::count; ++row)
        if (text == NoteValues::notes[row].name)
            return values[row];

    return {};
}
} // namespace

LFOComponent::LFOComponent (LumetraAudioProcessor& p, LFOParameters& params, const juce::String& title,
                            std::initializer_list<Edge> separatorEdges, DestinationsCallOut::Source destinationsSource)
    : ValueLabelPanel (separatorEdges), processor (p), parameters (params), destinations (std::move (destinationsSource))
{
    const auto rateOfName = [] (const juce::String& text) { return typedNoteValue (text, typedRate); };

    const auto fadeInOfName = [] (const juce::String& text)
    {
        return text == "Off" ? std::optional<double> (0.0) : typedNoteValue (text, typedFadeIn);
    };

    setUpTitle (titleLabel, title);
    setUpCaption (waveformLabel, "Waveform");
    setUpValueLabel (pulsewidthLabel, "Pulsewidth", pulsewidthSlider, *parameters.pulsewidth);
    setUpValueLabel (frequencyLabel, "Frequency", frequencySlider, *parameters.frequency, ValueText::twoDecimals (" Hz"));
    setUpValueLabel (frequencyNoteLabel, "Frequency", frequencyNoteSlider, *parameters.frequency, rateText, rateOfName);
    setUpValueLabel (fadeInLabel, "Fade In", fadeInSlider, *parameters.fadeIn, ValueText::twoDecimals (" ms"));
    setUpValueLabel (fadeInNoteLabel, "Fade In", fadeInNoteSlider, *parameters.fadeIn, fadeInText, fadeInOfName);
    setUpValueLabel (levelLabel, "Level", levelSlider, *parameters.level);
    // Children of the panel, without bounds, until the reset-options call-out takes them.
    setUpCaption (resetPointLabel, "Reset Point");
    setUpCaption (amplitudeLabel, "Amplitude");

    setUpToggle (powerButton, *parameters.power, ButtonImages::power(), "When on, DSP is performed.");
    setUpComboBox (waveformComboBox, *parameters.waveform);

    setUpKnob (pulsewidthSlider, *parameters.pulsewidth, 0.5);
    setUpKnob (frequencySlider, *parameters.frequency, defaultRate, SliderOptions().withSkewMidPoint (10.0).withSuffix (" Hz"));
    setUpKnob (frequencyNoteSlider, *parameters.frequency, defaultRate, SliderOptions().withSkewMidPoint (51.72).withSuffix (""));
    setUpKnob (fadeInSlider, *parameters.fadeIn, 0.0, SliderOptions().withSkewMidPoint (1000.0).withSuffix (" ms"));
    setUpKnob (fadeInNoteSlider, *parameters.fadeIn, 0.0, SliderOptions().withSuffix (""));
    setUpKnob (levelSlider, *parameters.level, 0.5);

    setUpToggle (synchronizeButton, *parameters.synchronize,
                 ButtonImages::of (BinaryData::quarternote_png, BinaryData::quarternote_pngSize),
                 "When on, the LFO synchronizes with the BPM.");
    setUpToggle (resetButton, *parameters.reset, ButtonImages::of (BinaryData::reset_png, BinaryData::reset_pngSize),
                 "When on, the LFO phase is reset when the input signal exceeds the threshold.");
    addAndMakeVisible (destinations.button());
    setUpIconButton (resetOptionsButton, BinaryData::upArrow_png, BinaryData::upArrow_pngSize, EditorColours::imageOff,
                     EditorColours::imageOn, false, "Specify the reset position and amplitude type.");

    // The call-out's two controls belong to its content, which is never a child of the panel.
    setUpKnob (resetPointSlider, *parameters.resetPoint, 0.0, SliderOptions().withTextBoxBelow().addedTo (nullptr));
    resetPointSlider.valueFromTextFunction = [] (const juce::String& text) { return parseTypedNumber (text); };
    setUpComboBox (amplitudeTypeComboBox, *parameters.amplitudeType, nullptr);

    startPolling();
}

LFOComponent::~LFOComponent()
{
    stopTimer();
}

//==============================================================================
void LFOComponent::resized()
{
    place ({
        { titleLabel, { 0, 8, 128, 24 } },
        { powerButton, { 8, 11, 18, 18 } },
        { waveformComboBox, { 12, 58, 104, 20 } },
        { waveformLabel, { 8, 88, 112, 16 } },
        { pulsewidthLabel, { 8, 168, 56, 16 } },
        { pulsewidthSlider, { 8, 128, 56, 40 } },
        { frequencyNoteSlider, { 8, 200, 56, 40 } },
        { frequencySlider, { 8, 200, 56, 40 } },
        { frequencyLabel, { 8, 240, 56, 16 } },
        { frequencyNoteLabel, { 8, 240, 56, 16 } },
        { fadeInSlider, { 8, 272, 56, 40 } },
        { fadeInNoteSlider, { 8, 272, 56, 40 } },
        { fadeInLabel, { 4, 312, 64, 16 } },
        { fadeInNoteLabel, { 8, 312, 56, 16 } },
        { levelSlider, { 64, 200, 56, 40 } },
        { levelLabel, { 64, 240, 56, 16 } },
        { synchronizeButton, { 65, 310, 18, 18 } },
        { resetButton, { 83, 310, 18, 18 } },
        { resetOptionsButton, { 101, 310, 18, 18 } },
        { destinations.button(), { 102, 11, 18, 18 } },
    });

    // Typing is never overwritten; a hovered label gets its value text back at the next tick.
    if (! pulsewidthLabel.isBeingEdited())
        pulsewidthLabel.setText (updatePulsewidthCaption(), juce::dontSendNotification);

    showControlsOfSyncMode();
}

juce::String LFOComponent::updatePulsewidthCaption()
{
    const juce::String caption = parameters.waveform->getIndex() == randomWaveform ? "Glide" : "Pulsewidth";
    setValueLabelCaption (pulsewidthLabel, caption);
    return caption;
}

// Of each pair on the same parameter, only the one of the current mode shows.
void LFOComponent::showControlsOfSyncMode()
{
    const bool synced = parameters.synchronize->get();

    fadeInLabel.setVisible (! synced);
    fadeInSlider.setVisible (! synced);
    fadeInNoteLabel.setVisible (synced);
    fadeInNoteSlider.setVisible (synced);
    frequencyLabel.setVisible (! synced);
    frequencySlider.setVisible (! synced);
    frequencyNoteLabel.setVisible (synced);
    frequencyNoteSlider.setVisible (synced);
}

// After the panel's own controls, before the value labels: depths, the mode swap, the
// destinations button's images, then the caption the pulse-width label falls back to.
void LFOComponent::pollSection()
{
    destinations.refreshDepths();
    showControlsOfSyncMode();
    destinations.updateButtonImages();
    updatePulsewidthCaption();
}

void LFOComponent::unboundButtonClicked (juce::Button& button)
{
    if (&button == &resetOptionsButton)
        showResetOptionsCallOut (button);
}

//==============================================================================
std::unique_ptr<juce::Viewport> LFOComponent::prepareResetOptionsViewport()
{
    auto viewport = resetOptionsCallOut.wrap (resetOptionsContent, { 0, 0, resetOptionsWidth, resetOptionsHeight });

    place ({
        { resetPointLabel, { 8, 8, 56, 16 } },
        { resetPointSlider, { 8, 24, 56, 56 } },
        { amplitudeLabel, { 64, 8, 112, 16 } },
        { amplitudeTypeComboBox, { 68, 24, 104, 20 } },
        { resetOptionsContent, { 0, 0, resetOptionsWidth, resetOptionsHeight } },
    });

    // The first opening moves the two captions out of the panel; later ones find all four in place.
    for (auto* child : std::initializer_list<juce::Component*> { &resetPointLabel, &resetPointSlider, &amplitudeLabel,
                                                                 &amplitudeTypeComboBox })
        resetOptionsContent.addAndMakeVisible (child);

    return viewport;
}

void LFOComponent::showResetOptionsCallOut (juce::Button& clicked)
{
    if (! resetOptionsCallOut.dismissIfOpen())
        resetOptionsCallOut.launch (prepareResetOptionsViewport(), clicked.getScreenBounds());
}
