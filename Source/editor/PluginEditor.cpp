/*
 * Builds the plugin window. Each panel is constructed around its own parameter group from the
 * processor, and the information panel takes all of them. The two scopes read the processor's left
 * and right scope queues, and the keyboard shares the processor's keyboard state. The constructor
 * fixes the size, then adds the panels in declaration order and the keyboard last, so later
 * components are drawn above earlier ones where they overlap. resized places everything at fixed
 * coordinates, and paint draws only the background and the band behind the upper panels.
 */
#include "editor/PluginEditor.h"

#include "core/PluginProcessor.h"
#include "editor/EditorColours.h"

LumetraAudioProcessorEditor::LumetraAudioProcessorEditor (LumetraAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      processor (p),
      oscillator1Component (p, p.oscillator1Parameters),
      oscillator2Component (p, p.oscillator2Parameters),
      oscillator3Component (p, p.oscillator3Parameters),
      oscillator4Component (p, p.oscillator4Parameters),
      driveComponent (p, p.driveParameters),
      filterComponent (p, p.filterParameters),
      outputComponent (p.outputParameters),
      envelope1Component (p, p.envelope1Parameters),
      envelope2Component (p, p.envelope2Parameters),
      lfo1Component (p, p.lfo1Parameters),
      lfo2Component (p, p.lfo2Parameters),
      glideComponent (p.glideParameters),
      voicingComponent (p, p.voicingParameters),
      unisonComponent (p, p.unisonParameters),
      pitchwheelComponent (p, p.pitchwheelParameters),
      velocityComponent (p, p.velocityParameters),
      aftertouchComponent (p, p.aftertouchParameters),
      controller1Component (p, p.controller1Parameters),
      controller2Component (p, p.controller2Parameters),
      informationComponent (p, p.oscillator1Parameters, p.oscillator2Parameters, p.oscillator3Parameters,
                            p.oscillator4Parameters, p.driveParameters, p.filterParameters, p.outputParameters,
                            p.glideParameters, p.voicingParameters, p.unisonParameters, p.pitchwheelParameters,
                            p.velocityParameters, p.aftertouchParameters, p.controller1Parameters,
                            p.controller2Parameters, p.envelope1Parameters, p.envelope2Parameters,
                            p.lfo1Parameters, p.lfo2Parameters),
      scopeL (p.scopeQueueL),
      scopeR (p.scopeQueueR),
      keyboardComponent (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      // A tooltip window with a parent places itself in it.
      tooltipWindow (this, 700)
{
    // Every member exists, so the layout that setting the size runs can place them all.
    setSize (editorWidth, editorHeight);

    // The order of adding sets the stacking. The velocity, aftertouch and controller panels lie
    // over the right part of the wider pitch-wheel panel, and both scopes lie over the information
    // panel.
    for (auto* panel : std::initializer_list<juce::Component*> {
             &oscillator1Component, &oscillator2Component, &oscillator3Component, &oscillator4Component,
             &driveComponent, &filterComponent, &outputComponent, &envelope1Component, &envelope2Component,
             &lfo1Component, &lfo2Component, &glideComponent, &voicingComponent, &unisonComponent,
             &pitchwheelComponent, &velocityComponent, &aftertouchComponent, &controller1Component,
             &controller2Component, &informationComponent, &scopeL, &scopeR })
        addAndMakeVisible (panel);

    // Sets the width of each key in pixels, for the 1240-pixel-wide keyboard placed in resized.
    keyboardComponent.setKeyWidth (24.0f);
    addAndMakeVisible (keyboardComponent);
}

LumetraAudioProcessorEditor::~LumetraAudioProcessorEditor()
{
    // A key held with the mouse or the computer keyboard when the host closes the editor would
    // never see its release: let go of it as losing the focus does, so its note-off reaches the
    // next block.
    keyboardComponent.focusLost (juce::Component::focusChangedDirectly);
}

void LumetraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (EditorColours::background);
    // The band behind the upper row of panels.
    g.setColour (EditorColours::upperBand);
    // The band is 336 pixels high: three oscillator rows of 112, which is also the full height of
    // the drive, filter, output, envelope and LFO panels. A corner size of 0 draws a plain
    // rectangle.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), 336.0f, 0.0f);
}

void LumetraAudioProcessorEditor::resized()
{
    // Oscillators 1 and 2 are full rows 576 wide, and oscillators 3 and 4 share the third row (352
    // + 224 = 576). Drive, filter, output, the envelopes and the LFOs follow to the right and end
    // at 1328 + 128 = 1456, the editor width.
    oscillator1Component.setBounds (0, 0, 576, 112);
    oscillator2Component.setBounds (0, 112, 576, 112);
    oscillator3Component.setBounds (0, 224, 352, 112);
    oscillator4Component.setBounds (352, 224, 224, 112);
    driveComponent.setBounds (576, 0, 72, 336);
    filterComponent.setBounds (648, 0, 128, 336);
    outputComponent.setBounds (776, 0, 72, 336);
    envelope1Component.setBounds (848, 0, 352, 168);
    envelope2Component.setBounds (848, 168, 352, 168);
    lfo1Component.setBounds (1200, 0, 128, 336);
    lfo2Component.setBounds (1328, 0, 128, 336);
    // The lower row starts at 336 and is 112 high, so it ends at 448, where the keyboard begins.
    glideComponent.setBounds (0, 336, 184, 112);
    voicingComponent.setBounds (184, 336, 240, 112);
    unisonComponent.setBounds (424, 336, 480, 112);
    // The pitch-wheel panel spans 904 to 1256, but velocity, aftertouch and the two controller
    // panels cover it from 1024 on. That is why its own controls stay at its left.
    pitchwheelComponent.setBounds (904, 336, 352, 112);
    velocityComponent.setBounds (1024, 336, 56, 112);
    aftertouchComponent.setBounds (1080, 336, 56, 112);
    controller1Component.setBounds (1136, 336, 56, 112);
    controller2Component.setBounds (1192, 336, 64, 112);
    informationComponent.setBounds (1256, 344, 200, 192);
    // Both scopes share one rectangle inside the information panel, so the two traces are drawn
    // over each other. scopeR is added last and lies on top.
    scopeL.setBounds (1264, 360, 120, 80);
    scopeR.setBounds (1264, 360, 120, 80);
    keyboardComponent.setBounds (8, 448, 1240, 80);
}
