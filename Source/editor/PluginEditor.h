/*
 * Declares the editor and gathers the headers of every panel it embeds. The editor owns each panel
 * by value, so their lifetimes end with its own. The panels hold references into the processor,
 * which must therefore outlive the editor. Width and height are public constants that the
 * constructor passes to setSize. Member order sets both the construction order and the order in
 * which the panels are added and stacked.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "Oscilloscope/ScopeComponent.h"
#include "editor/DriveComponent.h"
#include "editor/FilterComponent.h"
#include "editor/GlideComponent.h"
#include "editor/InformationComponent.h"
#include "editor/Oscillator3Component.h"
#include "editor/Oscillator4Component.h"
#include "editor/OscillatorComponent.h"
#include "editor/OutputComponent.h"
#include "editor/PitchwheelComponent.h"
#include "editor/UnisonComponent.h"
#include "editor/VoicingComponent.h"
#include "editor/controllers/AftertouchComponent.h"
#include "editor/controllers/Controller1Component.h"
#include "editor/controllers/Controller2Component.h"
#include "editor/controllers/VelocityComponent.h"
#include "editor/envelopes/Envelope1Component.h"
#include "editor/envelopes/Envelope2Component.h"
#include "editor/envelopes/LFO1Component.h"
#include "editor/envelopes/LFO2Component.h"

class LumetraAudioProcessor;

// The fixed 1456 x 536 window: twenty section panels, two overlaid oscilloscope traces, the
// on-screen keyboard and the tooltip window. Every control lives in a panel.
class LumetraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit LumetraAudioProcessorEditor (LumetraAudioProcessor&);
    ~LumetraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // These match the fixed coordinates in resized: the rightmost panels end at x = 1456, and the
    // information panel ends at y = 344 + 192 = 536.
    static constexpr int editorWidth = 1456;
    static constexpr int editorHeight = 536;

private:
    // Declared in the order of construction; later panels are added later and so lie above.
    LumetraAudioProcessor& processor;

    Oscillator1Component oscillator1Component;
    Oscillator2Component oscillator2Component;
    Oscillator3Component oscillator3Component;
    Oscillator4Component oscillator4Component;
    DriveComponent driveComponent;
    FilterComponent filterComponent;
    OutputComponent outputComponent;
    Envelope1Component envelope1Component;
    Envelope2Component envelope2Component;
    LFO1Component lfo1Component;
    LFO2Component lfo2Component;
    GlideComponent glideComponent;
    VoicingComponent voicingComponent;
    UnisonComponent unisonComponent;
    PitchwheelComponent pitchwheelComponent;
    VelocityComponent velocityComponent;
    AftertouchComponent aftertouchComponent;
    Controller1Component controller1Component;
    Controller2Component controller2Component;
    InformationComponent informationComponent;
    // Two scope widgets, one per channel queue, given identical bounds.
    ScopeComponentL<float> scopeL;
    ScopeComponentR<float> scopeR;
    juce::MidiKeyboardComponent keyboardComponent;
    // Declared last, so it is built after every panel; it receives the editor as its parent.
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetraAudioProcessorEditor)
};
