/*
 * Builds the panel shared by the first two oscillators. The title takes the colour each subclass
 * passes. Transpose and phase are number sliders with captions in the title row. The waveform,
 * waveshaper and modulator boxes sit beside knobs for shape, modulation, pan and level.
 * Oscillator1Component and Oscillator2Component supply only their title, colour and parameter set,
 * and polling starts after every control is bound.
 */
#include "editor/OscillatorComponent.h"

#include "core/PluginProcessor.h"

FullOscillatorComponent::FullOscillatorComponent (LumetraAudioProcessor& p, OscillatorParameters& params,
                                                  const juce::String& title, juce::Colour titleColour)
    : ValueLabelPanel ({ Edge::bottom }), processor (p), parameters (params)
{
    setUpTitle (titleLabel, title, titleColour);
    setUpCaption (transposeLabel, "Transpose");
    setUpCaption (phaseLabel, "Phase");
    setUpCaption (waveformLabel, "Waveform");
    setUpCaption (waveshaperLabel, "Waveshaper");
    setUpValueLabel (shapeLabel, "Shape", shapeSlider, *parameters.shape);
    setUpCaption (modulatorLabel, "Modulator");
    setUpValueLabel (modulationLabel, "Modulation", modulationSlider, *parameters.modulation);
    setUpValueLabel (panLabel, "Pan", panSlider, *parameters.pan);
    setUpValueLabel (levelLabel, "Level", levelSlider, *parameters.level);

    setUpToggle (powerButton, *parameters.power, ButtonImages::power(), "When on, DSP is performed.");

    // Number sliders are bar sliders with a text box below, so transpose and phase show their own
    // values and get plain captions rather than value labels. Both return to 0 on a double-click
    // or alt-click.
    setUpNumberSlider (transposeSlider, *parameters.transpose, 0.0);
    setUpNumberSlider (phaseSlider, *parameters.phase, 0.0);
    setUpComboBox (waveformComboBox, *parameters.waveform);
    setUpComboBox (waveshaperComboBox, *parameters.waveshaper);
    setUpKnob (shapeSlider, *parameters.shape, 0.5);
    setUpComboBox (modulatorComboBox, *parameters.modulator);
    setUpKnob (modulationSlider, *parameters.modulation, 0.0);
    setUpKnob (panSlider, *parameters.pan, 0.5);
    setUpKnob (levelSlider, *parameters.level, 0.5);

    startPolling();
}

FullOscillatorComponent::~FullOscillatorComponent()
{
    // The timer is stopped before the member widgets are destroyed.
    stopTimer();
}

void FullOscillatorComponent::resized()
{
    place ({
        { titleLabel, { 0, 8, 576, 24 } },
        { powerButton, { 8, 10, 18, 18 } },
        { transposeSlider, { 400, 12, 56, 16 } },
        { transposeLabel, { 344, 12, 56, 16 } },
        { phaseSlider, { 512, 12, 56, 16 } },
        { phaseLabel, { 456, 12, 56, 16 } },
        { waveformComboBox, { 12, 58, 104, 20 } },
        { waveformLabel, { 8, 88, 112, 16 } },
        { waveshaperComboBox, { 124, 58, 104, 20 } },
        { waveshaperLabel, { 120, 88, 112, 16 } },
        { shapeSlider, { 232, 48, 56, 40 } },
        { shapeLabel, { 232, 88, 56, 16 } },
        { modulatorComboBox, { 292, 58, 104, 20 } },
        { modulatorLabel, { 288, 88, 112, 16 } },
        { modulationSlider, { 400, 48, 56, 40 } },
        { modulationLabel, { 400, 88, 56, 16 } },
        { panSlider, { 456, 48, 56, 40 } },
        { panLabel, { 456, 88, 56, 16 } },
        { levelSlider, { 512, 48, 56, 40 } },
        { levelLabel, { 512, 88, 56, 16 } },
    });
}

Oscillator1Component::Oscillator1Component (LumetraAudioProcessor& p, Oscillator1Parameters& params)
    : FullOscillatorComponent (p, params, "Oscillator 1", EditorColours::oscillator1)
{
}

Oscillator2Component::Oscillator2Component (LumetraAudioProcessor& p, Oscillator2Parameters& params)
    : FullOscillatorComponent (p, params, "Oscillator 2", EditorColours::oscillator2)
{
}
