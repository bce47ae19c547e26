#include "HostedEditorFixture.h"

#include <gmock/gmock.h>

using lumetra::testing::HostedEditorFixture;
using ::testing::MatchesRegex;

namespace
{
constexpr int oscillator2Power = 10, filterType = 34, filterCutoff = 35, filterResonance = 36,
              envelope1ToFilterCutoff = 72;
constexpr int filterTypes = 10;

// Editor coordinates, from the panels' places and their controls' bounds within them.
const juce::Point<int> oscillator2PowerButton { 0 + 8 + 9, 112 + 10 + 9 };   // panel 0,112; button 8,10 18x18
const juce::Rectangle<int> filterTypeBox { 648 + 12, 0 + 58, 104, 20 };      // panel 648,0; box 12,58
const juce::Point<int> cutoffKnob { 648 + 8 + 28, 0 + 128 + 20 };           // knob 8,128 56x40
const juce::Point<int> resonanceKnob { 648 + 8 + 28, 0 + 200 + 20 };        // knob 8,200 56x40
const juce::Point<int> resonanceLabel { 648 + 8 + 28, 0 + 240 + 8 };        // label 8,240 56x16
const juce::Point<int> envelope1Destinations { 848 + 326 + 9, 0 + 11 + 9 }; // panel 848,0; button 326,11 18x18
const juce::Point<int> initButton { 1256 + 136 + 28, 344 + 78 + 9 };        // panel 1256,344; button 136,78 56x18

// The call-out's content is 1128 wide; its depth knob for the filter's cutoff sits at 80,192.
constexpr int callOutContentWidth = 1128;
const juce::Point<int> cutoffDepthKnobInContent { 80 + 28, 192 + 20 };

bool near (float a, float b) { return std::abs (a - b) < 1.0e-4f; }
float choice (int index, int count) { return (float) index / (float) (count - 1); }

// Keeps the host's message thread busy 12 ms in every 16, as a host drawing a heavy UI does, so
// that the plug-in's messages (served on that thread) come late and bunched.
struct BusyMessageThread : private juce::Timer
{
    BusyMessageThread() { startTimer (16); }
    ~BusyMessageThread() override { stopTimer(); }

    void timerCallback() override
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + 12.0;
        while (juce::Time::getMillisecondCounterHiRes() < until) {}
    }
};

class HostedEditorEdits : public HostedEditorFixture
{
protected:
    // Opens a combo box with a click and clicks an item of its pop-up menu, a top-level window of
    // its own below the box. JUCE makes the items as high as the box's text (the box less 2 px)
    // inside an even border. Says whether the menu opened and closed again.
    bool pickFromMenu (juce::Rectangle<int> box, int numItems, int item)
    {
        const auto hostWindow = window->getHostWindow();
        const juce::Point<int> belowBox { box.getCentreX(), box.getBottom() + 8 };
        const auto menuShown = [&] { const auto w = topWindowAt (belowBox); return w != 0 && w != hostWindow; };

        click (box.getCentre());
        if (! waitFor (menuShown, 5000))
            return false;

        const auto menu = desktop.getScreenBounds (topWindowAt (belowBox)) - editorScreenBounds().getPosition();
        const int itemHeight = box.getHeight() - 2;
        const int border = (menu.getHeight() - numItems * itemHeight) / 2;
        EXPECT_TRUE (border >= 0 && border <= 8) << "menu " << menu.toString() << " for " << numItems << " items";

        // The menu ignores a release within 250 ms of its opening.
        pump (300);
        click ({ menu.getCentreX(), menu.getY() + border + item * itemHeight + itemHeight / 2 });
        return waitFor ([&] { return ! menuShown(); }, 5000);
    }

    // An edit's gesture ends with the release or the Return that ends the edit; waits for that
    // end (briefly, as there may be none), then gives the parameter's events.
    std::string gesturesAfterEdit (int identifier)
    {
        waitFor ([&] { return changes.endsOf (identifier) > 0; }, 1000);
        return changes.gesturesOf (identifier);
    }
};
} // namespace

TEST_F (HostedEditorEdits, EveryEditReachesTheHostInOneGestureAndAHostChangeInNone)
{
    // A knob dragged 80 px: one gesture around all its steps.
    ASSERT_FLOAT_EQ (parameter (filterCutoff).getValue(), 1.0f);
    drag (cutoffKnob, cutoffKnob + juce::Point<int> (0, 80));
    ASSERT_TRUE (waitFor ([&] { return parameter (filterCutoff).getValue() < 0.9f; }));
    EXPECT_THAT (gesturesAfterEdit (filterCutoff), MatchesRegex ("bcc+e")) << "the knob drag (b begin, c change, e end)";

    // A toggle clicked.
    click (oscillator2PowerButton);
    ASSERT_TRUE (waitFor ([&] { return parameter (oscillator2Power).getValue() > 0.5f; }));
    EXPECT_EQ (gesturesAfterEdit (oscillator2Power), "bce") << "the toggle click";

    // A value typed into a knob's caption.
    click (resonanceLabel);
    type ("0.5\n");
    ASSERT_TRUE (waitFor ([&] { return near (parameter (filterResonance).getValue(), 0.5f); }));
    EXPECT_EQ (gesturesAfterEdit (filterResonance), "bce") << "the typed value";

    // An item picked from a combo box's menu.
    ASSERT_TRUE (pickFromMenu (filterTypeBox, filterTypes, 3));
    ASSERT_TRUE (waitFor ([&] { return near (parameter (filterType).getValue(), choice (3, filterTypes)); }))
        << "filter type " << parameter (filterType).getValue();
    EXPECT_EQ (gesturesAfterEdit (filterType), "bce") << "the menu pick";

    // A depth knob dragged inside envelope 1's destinations call-out.
    {
        const auto hostWindow = window->getHostWindow();
        const auto belowButton = envelope1Destinations + juce::Point<int> (0, 60);
        click (envelope1Destinations);
        ASSERT_TRUE (waitFor ([&] { return topWindowAt (belowButton) != hostWindow; })) << "no call-out opened";
        pump (300);

        const auto box = desktop.getScreenBounds (topWindowAt (belowButton));
        const int border = (box.getWidth() - callOutContentWidth) / 2;
        ASSERT_GT (border, 0) << box.toString();
        const auto depthKnob = box.getPosition() + juce::Point<int> (border, border) - editorScreenBounds().getPosition()
                               + cutoffDepthKnobInContent;

        drag (depthKnob, depthKnob - juce::Point<int> (0, 40));
        ASSERT_TRUE (waitFor ([&] { return parameter (envelope1ToFilterCutoff).getValue() > 0.55f; }));
        EXPECT_THAT (gesturesAfterEdit (envelope1ToFilterCutoff), MatchesRegex ("bc+e")) << "the call-out's depth knob";

        click (envelope1Destinations);
        ASSERT_TRUE (waitFor ([&] { return topWindowAt (belowButton) == hostWindow; })) << "the call-out stayed open";
    }

    // Host changes show within a poll and come back neither as changes nor as gestures.
    parkPointer();
    const juce::Rectangle<int> resonanceArea { resonanceKnob.x - 28, resonanceKnob.y - 20, 56, 40 };
    const auto typeShown = screenshot (filterTypeBox), resonanceShown = screenshot (resonanceArea);
    changes.clear();
    setFromHost (filterType, choice (7, filterTypes));
    setFromHost (filterResonance, 0.25f);
    EXPECT_TRUE (waitForScreenChange (filterTypeBox, typeShown, 20));
    EXPECT_TRUE (waitForScreenChange (resonanceArea, resonanceShown, 20));
    pump (200);
    EXPECT_TRUE (changes.events().empty()) << changes.events().size() << " events, first of parameter "
                                           << changes.events().front().identifier;

    // A drag cut short by the editor closing under the held button still ends its gesture.
    changes.clear();
    moveTo (resonanceKnob);
    desktop.button (1, true);
    pump (30);
    for (int step = 1; step <= 8; ++step)
    {
        moveTo (resonanceKnob - juce::Point<int> (0, 5 * step));
        pump (15);
    }
    const bool moved = waitFor ([&] { return parameter (filterResonance).getValue() > 0.3f; });
    closeEditor();
    desktop.button (1, false);
    pump (300);
    ASSERT_TRUE (moved) << "the drag moved nothing";
    EXPECT_EQ (changes.beginsOf (filterResonance), 1) << changes.gesturesOf (filterResonance);
    EXPECT_EQ (changes.endsOf (filterResonance), 1) << changes.gesturesOf (filterResonance);
    EXPECT_TRUE (changes.changesInsideGestures (filterResonance));
}

TEST_F (HostedEditorEdits, InitResetsEachChangedParameterInAGestureOfItsOwn)
{
    // Set from the host (no gestures), and waited for on the screen, so the plug-in has them.
    const std::vector<std::pair<int, juce::Rectangle<int>>> controls {
        { oscillator2Power, { 8, 122, 18, 18 } },
        { filterType, filterTypeBox },
        { filterCutoff, { cutoffKnob.x - 28, cutoffKnob.y - 20, 56, 40 } },
        { filterResonance, { resonanceKnob.x - 28, resonanceKnob.y - 20, 56, 40 } },
    };
    const float values[] { 1.0f, choice (5, filterTypes), 0.4f, 0.6f };

    parkPointer();
    std::vector<juce::Image> before;
    for (auto& [identifier, area] : controls)
        before.push_back (screenshot (area));
    for (size_t i = 0; i < controls.size(); ++i)
        setFromHost (controls[i].first, values[i]);
    for (size_t i = 0; i < controls.size(); ++i)
        ASSERT_TRUE (waitForScreenChange (controls[i].second, before[i], 10)) << "parameter " << controls[i].first;
    pump (100);
    changes.clear();

    click (initButton);
    ASSERT_TRUE (waitFor ([&] { return near (parameter (filterResonance).getValue(), 0.0f); })) << "Init reset nothing";
    waitFor ([&] { return changes.endsOf (filterResonance) > 0; }, 1000);
    pump (200);

    for (auto& [identifier, area] : controls)
        EXPECT_EQ (changes.gesturesOf (identifier), "bce") << "parameter " << identifier;
    for (const auto& e : changes.events())
        EXPECT_TRUE (std::any_of (controls.begin(), controls.end(), [&] (auto& c) { return c.first == e.identifier; }))
            << "Init reported parameter " << e.identifier << ", which it left as it was";
}

TEST_F (HostedEditorEdits, MenuPicksSurviveThePollOnABusyMessageThread)
{
    // A pick reaches the box at once and its listeners a message later; a poll of the old value
    // in between would win, however late the messages come.
    BusyMessageThread busy;

    constexpr int picks = 60;
    int lost = 0, current = 0;
    juce::StringArray lostPicks;
    for (int n = 0; n < picks; ++n)
    {
        const int item = (current + 3) % filterTypes;   // always another item than the current one
        ASSERT_TRUE (pickFromMenu (filterTypeBox, filterTypes, item)) << "pick " << n;
        const auto index = [&] { return (int) std::lround (parameter (filterType).getValue() * (filterTypes - 1)); };
        if (! waitFor ([&] { return index() == item; }, 5000))
        {
            ++lost;
            lostPicks.add (juce::String (n) + ": " + juce::String (item) + " -> " + juce::String (index()));
        }
        current = index();
    }

    EXPECT_EQ (lost, 0) << lost << " of " << picks << " picks lost (pick: item -> index kept): "
                        << lostPicks.joinIntoString (", ");
    EXPECT_EQ (changes.beginsOf (filterType), picks - lost);
    EXPECT_TRUE (changes.changesInsideGestures (filterType));
}
