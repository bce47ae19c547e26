/*
 * Builds the information panel. The constructor stores a reference to each of the parameter
 * holders passed in, sets up the fixed texts, the ">> Init" button and the About button, and
 * starts polling. Each poll rewrites the host tempo only when its text has changed. Clicks on the
 * two buttons arrive through unboundButtonClicked, which either opens the About box or resets
 * every holder to its defaults. The panel owns the About box through aboutBox, which is emptied
 * either by the box's own callback or by the destructor.
 */
#include "editor/InformationComponent.h"

#include "core/PluginProcessor.h"
#include "editor/EditorFonts.h"

#include "BinaryData.h"

InformationComponent::InformationComponent (LumetraAudioProcessor& p,
                                            Oscillator1Parameters& oscillator1ParametersIn,
                                            Oscillator2Parameters& oscillator2ParametersIn,
                                            Oscillator3Parameters& oscillator3ParametersIn,
                                            Oscillator4Parameters& oscillator4ParametersIn,
                                            DriveParameters& driveParametersIn,
                                            FilterParameters& filterParametersIn,
                                            OutputParameters& outputParametersIn,
                                            GlideParameters& glideParametersIn,
                                            VoicingParameters& voicingParametersIn,
                                            UnisonParameters& unisonParametersIn,
                                            PitchwheelParameters& pitchwheelParametersIn,
                                            VelocityParameters& velocityParametersIn,
                                            AftertouchParameters& aftertouchParametersIn,
                                            Controller1Parameters& controller1ParametersIn,
                                            Controller2Parameters& controller2ParametersIn,
                                            Envelope1Parameters& envelope1ParametersIn,
                                            Envelope2Parameters& envelope2ParametersIn,
                                            LFO1Parameters& lfo1ParametersIn,
                                            LFO2Parameters& lfo2ParametersIn)
    : SectionPanel(),
      processor (p),
      oscillator1Parameters (oscillator1ParametersIn),
      oscillator2Parameters (oscillator2ParametersIn),
      oscillator3Parameters (oscillator3ParametersIn),
      oscillator4Parameters (oscillator4ParametersIn),
      driveParameters (driveParametersIn),
      filterParameters (filterParametersIn),
      outputParameters (outputParametersIn),
      glideParameters (glideParametersIn),
      voicingParameters (voicingParametersIn),
      unisonParameters (unisonParametersIn),
      pitchwheelParameters (pitchwheelParametersIn),
      velocityParameters (velocityParametersIn),
      aftertouchParameters (aftertouchParametersIn),
      controller1Parameters (controller1ParametersIn),
      controller2Parameters (controller2ParametersIn),
      envelope1Parameters (envelope1ParametersIn),
      envelope2Parameters (envelope2ParametersIn),
      lfo1Parameters (lfo1ParametersIn),
      lfo2Parameters (lfo2ParametersIn)
{
    // Right justification lines the texts up with the shared right edge that resized gives them.
    subtitleLabel.setText ("Subtractive Digital Synthesizer", juce::dontSendNotification);
    subtitleLabel.setFont (editorFont (12.0f));
    subtitleLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (subtitleLabel);

    titleLabel.setText ("Lumetra", juce::dontSendNotification);
    titleLabel.setFont (editorFont (18.0f));
    titleLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (titleLabel);

    initButton.setButtonText (">> Init");
    initButton.setColour (juce::TextButton::buttonColourId, EditorColours::initButtonFace);
    initButton.setColour (juce::TextButton::textColourOffId, EditorColours::text);
    // The button acts on each click and keeps no on/off state of its own.
    initButton.setClickingTogglesState (false);
    initButton.setTooltip ("Restore state to factory default.");
    initButton.addListener (this);
    addAndMakeVisible (initButton);

    // Filled now so the label is correct before the first poll.
    tempoLabel.setText (tempoText(), juce::dontSendNotification);
    tempoLabel.setFont (editorFont (10.5f));
    tempoLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (tempoLabel);

    // Its toggle state flips with every click and means nothing; the icon looks the same either way.
    setUpIconButton (aboutButton, BinaryData::information_png, BinaryData::information_pngSize,
                     juce::Colours::white.withAlpha (0.4f), juce::Colours::white.withAlpha (0.8f), true,
                     "About Lumetra ...");

    startPolling();
}

InformationComponent::~InformationComponent()
{
    // Stops polling first, so no tempo update runs while the panel is being torn down.
    stopTimer();

    // An open box goes with the panel: left on the desktop it would outlive the editor, and the
    // module it runs from may be unloaded with the instance.
    if (aboutBox != nullptr)
        aboutBox->exitModalState (0);

    aboutBox.reset();
}

void InformationComponent::paint (juce::Graphics& g)
{
    // The base painting goes first so the squares are drawn over it.
    SectionPanel::paint (g);

    // The About button continues this row as a fifth square at x 174.
    const std::pair<float, juce::Colour> squares[] { { 102.0f, EditorColours::leftTrace },
                                                     { 120.0f, EditorColours::swatchGrey },
                                                     { 138.0f, EditorColours::oscillator1 },
                                                     { 156.0f, EditorColours::swatchSlate } };

    for (const auto& [x, colour] : squares)
    {
        g.setColour (colour);
        // A corner size of 0 draws plain 18-by-18 squares, stepping 18 along x: 102, 120, 138,
        // 156.
        g.fillRoundedRectangle (x, 166.0f, 18.0f, 18.0f, 0.0f);
    }
}

// All five widgets end at x 192. The tempo sits directly above Init (y 62 to 78, then 78 to 96),
// and the subtitle directly above the title (126 to 142).
void InformationComponent::resized()
{
    place ({
        { initButton, { 136, 78, 56, 18 } },
        { tempoLabel, { 136, 62, 56, 16 } },
        { subtitleLabel, { 32, 126, 160, 16 } },
        { titleLabel, { 64, 142, 128, 24 } },
        { aboutButton, { 174, 166, 18, 18 } },
    });
}

juce::String InformationComponent::tempoText()
{
    // getHostBpm is static on the processor class, so no instance is needed; with two decimals,
    // 120 BPM reads "120.00 BPM".
    return juce::String (LumetraAudioProcessor::getHostBpm(), 2) + " BPM";
}

void InformationComponent::pollSection()
{
    const auto text = tempoText();

    // Comparing first means an unchanged tempo costs no label update on each poll.
    if (tempoLabel.getText() != text)
        tempoLabel.setText (text, juce::dontSendNotification);
}

void InformationComponent::unboundButtonClicked (juce::Button& button)
{
    // Dispatch is by address; a button that is neither of the two is ignored.
    if (&button == &aboutButton)
        showAboutBox();
    else if (&button == &initButton)
        resetAllParameters();
}

// The box JUCE's asynchronous message box would show, centred on the screen and modal, but owned
// by the panel rather than by JUCE.
void InformationComponent::showAboutBox()
{
    // A second click while the box is open does nothing, so at most one box exists at a time.
    if (aboutBox != nullptr)
        return;

    // The trailing 1 is the button count, so "Close" is the only button and dismisses the box.
    aboutBox.reset (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        juce::String (JucePlugin_Name) + " " + JucePlugin_VersionString,
        "Designed and developed by Orvane - the Lumetra developers. https://orvane.example",
        "Close", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));

    // The panel owns the window, so the final false keeps JUCE from deleting it on dismissal; the
    // callback resets aboutBox instead. Its SafePointer turns null once the panel is gone, so a
    // late callback touches nothing.
    aboutBox->enterModalState (true, juce::ModalCallbackFunction::create ([panel = SafePointer<InformationComponent> (this)] (int)
                                                                          {
                                                                              if (panel != nullptr)
                                                                                  panel->aboutBox.reset();
                                                                          }),
                               false);
}

// Identifier order, the two depths the host never sees included. The other panels catch up at
// their next poll.
void InformationComponent::resetAllParameters()
{
    // All 19 stored holders are listed. The envelopes and LFOs come before glide here, unlike in
    // the constructor.
    for (Parameters* holder : std::initializer_list<Parameters*> {
             &oscillator1Parameters, &oscillator2Parameters, &oscillator3Parameters, &oscillator4Parameters,
             &driveParameters, &filterParameters, &outputParameters, &envelope1Parameters, &envelope2Parameters,
             &lfo1Parameters, &lfo2Parameters, &glideParameters, &voicingParameters, &unisonParameters,
             &pitchwheelParameters, &velocityParameters, &aftertouchParameters, &controller1Parameters,
             &controller2Parameters })
        holder->resetToDefaults();

    // Once every holder is reset, program 0 is given an empty name.
    processor.changeProgramName (0, {});
}
