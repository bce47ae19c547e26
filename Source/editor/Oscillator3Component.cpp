/*
 * Builds and lays out the third oscillator's panel. Each control is set up against one parameter
 * of the given set. The value labels show their caption until their knob or the label itself is
 * hovered. startPolling runs only after every binding exists, and resized places every widget at
 * fixed coordinates inside the panel.
 */
#include "editor/Oscillator3Component.h"

#include "core/PluginProcessor.h"

Oscillator3Component::Oscillator3Component (LumetraAudioProcessor& p, Oscillator3Parameters& params)
    : ValueLabelPanel ({ Edge::right }), processor (p), parameters (params)
{
    setUpTitle (titleLabel, "Oscillator 3");
    setUpCaption (waveformLabel, "Waveform");
    // A value label only stores its knob, and the knob's binding is looked up when text is typed,
    // so setting up the labels before the knobs is fine. Transpose uses the zero rule, so a value
    // near zero reads 0.00, never -0.00.
    setUpValueLabel (transposeLabel, "Transpose", transposeSlider, *parameters.transpose, ValueText::zeroRule());
    setUpValueLabel (phaseLabel, "Phase", phaseSlider, *parameters.phase);
    setUpValueLabel (panLabel, "Pan", panSlider, *parameters.pan);
    setUpValueLabel (levelLabel, "Level", levelSlider, *parameters.level);

    setUpToggle (powerButton, *parameters.power, ButtonImages::power(), "When on, DSP is performed.");

    // The third argument is the value a double-click or alt-click returns to: 0 for transpose and
    // phase, 0.5 for pan and level.
    setUpKnob (transposeSlider, *parameters.transpose, 0.0);
    setUpKnob (phaseSlider, *parameters.phase, 0.0);
    setUpComboBox (waveformComboBox, *parameters.waveform);
    setUpKnob (panSlider, *parameters.pan, 0.5);
    setUpKnob (levelSlider, *parameters.level, 0.5);

    startPolling();
}

Oscillator3Component::~Oscillator3Component()
{
    // The timer is stopped here, before the member widgets are destroyed, so no later callback can
    // reach them.
    stopTimer();
}

void Oscillator3Component::resized()
{
    // The title spans the full 352-pixel width. The power button is added after it, so it sits
    // over the title's left end.
    place ({
        { titleLabel, { 0, 8, 352, 24 } },
        { powerButton, { 8, 10, 18, 18 } },
        { waveformComboBox, { 12, 58, 104, 20 } },
        { waveformLabel, { 8, 88, 112, 16 } },
        { transposeSlider, { 120, 48, 56, 40 } },
        { transposeLabel, { 120, 88, 56, 16 } },
        { phaseSlider, { 176, 48, 56, 40 } },
        { phaseLabel, { 176, 88, 56, 16 } },
        { panSlider, { 232, 48, 56, 40 } },
        { panLabel, { 232, 88, 56, 16 } },
        { levelSlider, { 288, 48, 56, 40 } },
        { levelLabel, { 288, 88, 56, 16 } },
    });
}
