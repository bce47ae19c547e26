/*
 * Builds the unison panel: fourteen bar sliders over four oscillators, plus two arrow buttons that
 * flip which pair of oscillators shows. The caption columns stay put. The sliders of oscillators 3
 * and 4 sit on the same bounds as those of 1 and 2, and only their visibility swaps. The page
 * lives in `page`, while `pagePending` marks that the shown arrangement has not caught up yet: the
 * first layout reads the page from the processor's state, a click sets it and tells the processor,
 * and the next resized() or poll shows it.
 */
#include "editor/UnisonComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

namespace
{
// Page arrows are white at 40 % opacity until hovered, then full white.
const auto pageButtonNormal = juce::Colours::white.withAlpha (0.4f);
const auto pageButtonOver = juce::Colours::white;
} // namespace

UnisonComponent::UnisonComponent (LumetraAudioProcessor& p, UnisonParameters& params)
    : SectionPanel ({ Edge::right }), processor (p), parameters (params)
{
    // Every bar gets a 64-pixel text box instead of the default 56.
    const auto numberSlider = SliderOptions().withTextBoxWidth (64);
    // Only detune keeps JUCE's jump to the clicked place on the bar.
    const auto detuneSlider = numberSlider.jumpingToClicks();

    setUpTitle (titleLabel, "Unison");

    setUpCaption (leftHeaderLabel, "- Oscillator 1 -", 12.5f);
    leftHeaderLabel.setColour (juce::Label::textColourId, EditorColours::oscillator1);
    setUpCaption (leftVoicesLabel, "Voices");
    setUpNumberSlider (oscillator1VoicesSlider, *parameters.oscillator1Voices, 1.0, numberSlider);
    setUpCaption (leftRandomizeLabel, "Randomize");
    setUpNumberSlider (oscillator1RandomizeSlider, *parameters.oscillator1Randomize, 0.0, numberSlider);
    setUpCaption (leftWidthLabel, "Width");
    setUpNumberSlider (oscillator1WidthSlider, *parameters.oscillator1Width, 1.0, numberSlider);
    setUpCaption (leftDetuneLabel, "Detune");
    setUpNumberSlider (oscillator1DetuneSlider, *parameters.oscillator1Detune, 0.2, detuneSlider);

    setUpCaption (rightHeaderLabel, "- Oscillator 2 -", 12.5f);
    rightHeaderLabel.setColour (juce::Label::textColourId, EditorColours::oscillator2);
    setUpCaption (rightVoicesLabel, "Unison");
    setUpNumberSlider (oscillator2VoicesSlider, *parameters.oscillator2Voices, 1.0, numberSlider);
    setUpCaption (rightRandomizeLabel, "Randomize");
    setUpNumberSlider (oscillator2RandomizeSlider, *parameters.oscillator2Randomize, 0.0, numberSlider);
    setUpCaption (rightWidthLabel, "Width");
    setUpNumberSlider (oscillator2WidthSlider, *parameters.oscillator2Width, 1.0, numberSlider);
    setUpCaption (rightDetuneLabel, "Detune");
    setUpNumberSlider (oscillator2DetuneSlider, *parameters.oscillator2Detune, 0.2, detuneSlider);

    // Oscillators 3 and 4 reuse the captions of 1 and 2, so these sliders get none; oscillator 4
    // has only voices and width, leaving its randomize and detune columns empty on page 1.
    setUpNumberSlider (oscillator3VoicesSlider, *parameters.oscillator3Voices, 1.0, numberSlider);
    setUpNumberSlider (oscillator3RandomizeSlider, *parameters.oscillator3Randomize, 0.0, numberSlider);
    setUpNumberSlider (oscillator3WidthSlider, *parameters.oscillator3Width, 1.0, numberSlider);
    setUpNumberSlider (oscillator3DetuneSlider, *parameters.oscillator3Detune, 0.2, detuneSlider);
    setUpNumberSlider (oscillator4VoicesSlider, *parameters.oscillator4Voices, 1.0, numberSlider);
    setUpNumberSlider (oscillator4WidthSlider, *parameters.oscillator4Width, 1.0, numberSlider);

    // Neither arrow toggles state; both clicks reach unboundButtonClicked, which is what switches
    // the page.
    setUpIconButton (rightPageButton, BinaryData::rightArrow_png, BinaryData::rightArrow_pngSize, pageButtonNormal,
                     pageButtonOver, false, "Switches the display to unison settings for oscillators 3 and 4.");
    setUpIconButton (leftPageButton, BinaryData::leftArrow_png, BinaryData::leftArrow_pngSize, pageButtonNormal,
                     pageButtonOver, false, "Switches the display to unison settings for oscillators 1 and 2.");

    // Everything stays visible until the first layout arranges the processor's page.
    startPolling();
}

UnisonComponent::~UnisonComponent()
{
    // The timer stops before any member of this panel is destroyed, so no poll reaches pollSection
    // or a slider on the way out.
    stopTimer();
}

void UnisonComponent::resized()
{
    // Each oscillator 3 or 4 slider takes the exact bounds of its page-0 counterpart, so showPage
    // only has to swap visibility.
    place ({
        { titleLabel, { 0, 8, 480, 24 } },
        { leftPageButton, { 8, 10, 18, 18 } },
        { rightPageButton, { 454, 10, 18, 18 } },
        { leftHeaderLabel, { 0, 24, 240, 16 } },
        { leftVoicesLabel, { 8, 40, 56, 20 } },
        { oscillator1VoicesSlider, { 9, 68, 54, 16 } },
        { oscillator3VoicesSlider, { 9, 68, 54, 16 } },
        { leftRandomizeLabel, { 64, 40, 56, 20 } },
        { oscillator1RandomizeSlider, { 65, 68, 54, 16 } },
        { oscillator3RandomizeSlider, { 65, 68, 54, 16 } },
        { leftWidthLabel, { 120, 40, 56, 20 } },
        { oscillator1WidthSlider, { 121, 68, 54, 16 } },
        { oscillator3WidthSlider, { 121, 68, 54, 16 } },
        { leftDetuneLabel, { 176, 40, 56, 20 } },
        { oscillator1DetuneSlider, { 177, 68, 54, 16 } },
        { oscillator3DetuneSlider, { 177, 68, 54, 16 } },
        { rightHeaderLabel, { 240, 24, 240, 16 } },
        { rightVoicesLabel, { 248, 40, 56, 20 } },
        { oscillator2VoicesSlider, { 249, 68, 54, 16 } },
        { oscillator4VoicesSlider, { 249, 68, 54, 16 } },
        { rightRandomizeLabel, { 304, 40, 56, 20 } },
        { oscillator2RandomizeSlider, { 305, 68, 54, 16 } },
        { rightWidthLabel, { 360, 40, 58, 20 } },
        { oscillator2WidthSlider, { 361, 68, 54, 16 } },
        { oscillator4WidthSlider, { 361, 68, 54, 16 } },
        { rightDetuneLabel, { 416, 40, 56, 20 } },
        { oscillator2DetuneSlider, { 417, 68, 54, 16 } },
    });

    // The page is read from the processor only while an arrangement is pending; since a click also
    // sets pagePending, a layout before the next poll takes the page from storedPage rather than
    // from the click.
    if (pagePending)
    {
        page = storedPage();
        pagePending = false;
    }

    // Runs on every layout, so visibility matches `page` even when nothing was pending.
    showPage();
}

// The page comes back through the state block the processor would save now, as the state
// format carries it. A foreign or damaged state may hold any number; anything but page 1 shows
// page 0 and is left as it is until a page button is clicked.
int UnisonComponent::storedPage() const
{
    juce::MemoryBlock state;
    // A full state save is made just to read one attribute, which is why it runs only when a
    // layout finds a page pending.
    processor.getStateInformation (state);

    // getIntAttribute gives 0 for a missing attribute, so a state without it, or holding 2, shows
    // page 0, as does data that does not decode.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        return xml->getIntAttribute ("unison") == 1 ? 1 : 0;

    return 0;
}

void UnisonComponent::showPage()
{
    const bool second = page == 1;

    // Only the arrow leading to the other page is visible: the left arrow on page 1, the right
    // arrow on page 0.
    leftPageButton.setVisible (second);
    rightPageButton.setVisible (! second);

    for (auto* slider : { &oscillator1VoicesSlider, &oscillator1RandomizeSlider, &oscillator1WidthSlider,
                          &oscillator1DetuneSlider, &oscillator2VoicesSlider, &oscillator2RandomizeSlider,
                          &oscillator2WidthSlider, &oscillator2DetuneSlider })
        slider->setVisible (! second);

    for (auto* slider : { &oscillator3VoicesSlider, &oscillator3RandomizeSlider, &oscillator3WidthSlider,
                          &oscillator3DetuneSlider, &oscillator4VoicesSlider, &oscillator4WidthSlider })
        slider->setVisible (second);

    // On page 1 the headers take the plain text colour instead of the oscillator 1 and 2 colours.
    leftHeaderLabel.setText (second ? "- Oscillator 3 -" : "- Oscillator 1 -", juce::dontSendNotification);
    leftHeaderLabel.setColour (juce::Label::textColourId, second ? EditorColours::text : EditorColours::oscillator1);
    rightHeaderLabel.setText (second ? "- Oscillator 4 -" : "- Oscillator 2 -", juce::dontSendNotification);
    rightHeaderLabel.setColour (juce::Label::textColourId, second ? EditorColours::text : EditorColours::oscillator2);
}

void UnisonComponent::pollSection()
{
    // After a click the page shows on the next tick, at most one 50 ms poll interval later,
    // without waiting for a layout.
    if (pagePending)
    {
        showPage();
        pagePending = false;
    }
}

void UnisonComponent::unboundButtonClicked (juce::Button& button)
{
    // Any other unbound button leaves both the page and pagePending untouched.
    if (&button == &rightPageButton)
        page = 1;
    else if (&button == &leftPageButton)
        page = 0;
    else
        return;

    // The switch is only marked here; pollSection or resized shows it.
    pagePending = true;
    processor.setUnisonPage (0, page);
}
