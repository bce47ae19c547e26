#include "HostedEditorFixture.h"

using lumetra::testing::HostedEditorFixture;

namespace
{
constexpr int oscillator2Power = 10, filterCutoff = 35, filterResonance = 36, envelope1ToFilterCutoff = 72;

// Editor coordinates, from the panels' places and their controls' bounds within them.
const juce::Point<int> oscillator2PowerButton { 0 + 8 + 9, 112 + 10 + 9 };   // panel 0,112; button 8,10 18x18
const juce::Point<int> cutoffKnob { 648 + 8 + 28, 0 + 128 + 20 };           // panel 648,0; knob 8,128 56x40
const juce::Point<int> resonanceLabel { 648 + 8 + 28, 0 + 240 + 8 };        // label 8,240 56x16
const juce::Point<int> envelope1Destinations { 848 + 326 + 9, 0 + 11 + 9 }; // panel 848,0; button 326,11 18x18
const juce::Point<int> oscillator3Title { 200, 224 + 8 + 12 };              // a plain caption: clicks do nothing

// The call-out's content is 1128 x 256; its depth knob for the filter's cutoff sits at 80,192
// (56 x 56, the lower 16 its value box).
constexpr int callOutContentWidth = 1128;
const juce::Point<int> cutoffDepthKnobInContent { 80 + 28, 192 + 20 };

bool near (float a, float b) { return std::abs (a - b) < 1.0e-4f; }
} // namespace

TEST_F (HostedEditorFixture, ClicksDragsAndTypedValuesReachTheHostsParameters)
{
    // The power toggle, on and off again.
    ASSERT_LT (parameter (oscillator2Power).getValue(), 0.5f);
    click (oscillator2PowerButton);
    ASSERT_TRUE (waitFor ([&] { return parameter (oscillator2Power).getValue() > 0.5f; }));
    EXPECT_EQ (changes.lastValueOf (oscillator2Power), 1.0f);
    click (oscillator2PowerButton);
    ASSERT_TRUE (waitFor ([&] { return parameter (oscillator2Power).getValue() < 0.5f; }));
    EXPECT_EQ (changes.lastValueOf (oscillator2Power), 0.0f);

    // The cutoff knob (20 kHz, its top) dragged 80 px down: lower, and every step reported.
    const auto cutoffBefore = parameter (filterCutoff).getValue();
    ASSERT_FLOAT_EQ (cutoffBefore, 1.0f);
    drag (cutoffKnob, cutoffKnob + juce::Point<int> (0, 80));
    ASSERT_TRUE (waitFor ([&] { return parameter (filterCutoff).getValue() < cutoffBefore - 0.1f; }))
        << "cutoff " << parameter (filterCutoff).getValue();
    EXPECT_GE (changes.countFor (filterCutoff), 2) << "a drag moves the knob in steps";
    EXPECT_TRUE (near (changes.lastValueOf (filterCutoff), parameter (filterCutoff).getValue()));
    EXPECT_GT (parameter (filterCutoff).getValue(), 0.0f) << "80 px is less than the knob's whole travel";

    // A value typed into the resonance caption: one click opens its editor, Return commits.
    ASSERT_TRUE (near (parameter (filterResonance).getValue(), 0.0f));
    click (resonanceLabel);
    type ("0.5\n");
    ASSERT_TRUE (waitFor ([&] { return near (parameter (filterResonance).getValue(), 0.5f); }))
        << "resonance " << parameter (filterResonance).getValue();
    EXPECT_TRUE (near (changes.lastValueOf (filterResonance), 0.5f));

    // Nothing else was touched: every change the host heard belongs to one of the three.
    for (const auto& c : changes.all())
        EXPECT_TRUE (c.identifier == oscillator2Power || c.identifier == filterCutoff || c.identifier == filterResonance)
            << "unexpected change of parameter " << c.identifier;
}

TEST_F (HostedEditorFixture, DestinationsCallOutOpensEditsADepthShowsHostChangesAndClosesOnItsButtonOrOutside)
{
    const auto hostWindow = window->getHostWindow();
    const auto belowButton = envelope1Destinations + juce::Point<int> (0, 60);

    // The top-level window a user sees at an editor point (the call-out is one of its own).
    const auto topWindowAt = [&] (juce::Point<int> p) -> unsigned long
    {
        const auto path = desktop.windowPathAt (desktop.getRootWindow(), editorScreenBounds().getPosition() + p);
        return path.size() > 1 ? path[1] : 0;
    };
    const auto openCallOut = [&]
    {
        unsigned long box = 0;
        click (envelope1Destinations);
        waitFor ([&] { box = topWindowAt (belowButton); return box != 0 && box != hostWindow; });
        return box != hostWindow ? box : 0;
    };
    const auto callOutClosed = [&] { return waitFor ([&] { return topWindowAt (belowButton) == hostWindow; }); };

    ASSERT_EQ (topWindowAt (belowButton), hostWindow);
    const auto editorBelowButton = screenshot ({ belowButton.x - 100, belowButton.y - 20, 200, 80 });

    const auto box = openCallOut();
    ASSERT_NE (box, 0u) << "no call-out opened";
    pump (300);
    EXPECT_GT (differingPixels (screenshot ({ belowButton.x - 100, belowButton.y - 20, 200, 80 }), editorBelowButton), 1000)
        << "the call-out should show over the editor";

    // JUCE's box is the content plus the same border on every side.
    const auto boxBounds = desktop.getScreenBounds (box);
    const int border = (boxBounds.getWidth() - callOutContentWidth) / 2;
    ASSERT_GT (border, 0) << boxBounds.toString();
    const auto contentOrigin = boxBounds.getPosition() + juce::Point<int> (border, border) - editorScreenBounds().getPosition();
    const auto depthKnob = contentOrigin + cutoffDepthKnobInContent;

    // Envelope 1's depth on the filter's cutoff, dragged 40 px up from 0.
    ASSERT_TRUE (near (parameter (envelope1ToFilterCutoff).getValue(), 0.5f));
    drag (depthKnob, depthKnob - juce::Point<int> (0, 40));
    ASSERT_TRUE (waitFor ([&] { return parameter (envelope1ToFilterCutoff).getValue() > 0.55f; }))
        << "depth " << parameter (envelope1ToFilterCutoff).getValue();
    EXPECT_TRUE (near (changes.lastValueOf (envelope1ToFilterCutoff), parameter (envelope1ToFilterCutoff).getValue()));

    // The host setting the depth back to 0 shows on the open call-out's knob within a poll.
    parkPointer();
    const juce::Rectangle<int> depthKnobArea { depthKnob.x - 28, depthKnob.y - 20, 56, 56 };
    const auto moved = screenshot (depthKnobArea);
    const auto heardBefore = changes.countFor (envelope1ToFilterCutoff);
    setFromHost (envelope1ToFilterCutoff, 0.5f);
    EXPECT_TRUE (waitForScreenChange (depthKnobArea, moved, 20));
    pump (200);
    EXPECT_EQ (changes.countFor (envelope1ToFilterCutoff), heardBefore) << "the call-out echoed a host change back";

    // A second click on its button closes it.
    click (envelope1Destinations);
    EXPECT_TRUE (callOutClosed()) << "the button's second click should close the call-out";
    EXPECT_FALSE (desktop.isViewable (box));

    // Opened again, a click on the editor outside it closes it, and that click changes nothing.
    ASSERT_NE (openCallOut(), 0u) << "the call-out should open again";
    changes.clear();
    click (oscillator3Title);
    EXPECT_TRUE (callOutClosed()) << "a click outside should close the call-out";
    pump (200);
    EXPECT_TRUE (changes.all().empty());

    // And the editor shows again where the call-out was.
    parkPointer();
    EXPECT_TRUE (waitFor ([&] {
        return differingPixels (screenshot ({ belowButton.x - 100, belowButton.y - 20, 200, 80 }), editorBelowButton) == 0;
    }));
}
