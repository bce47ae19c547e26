/*
 * Drives the hosted editor end to end. The first test checks the window's size, place and
 * painting, a close that hides the plug-in's window, and a reopen that paints the same pixels. The
 * second checks that a host-side change to oscillator 2's power lights its button on screen and is
 * not echoed back. A subclass plays looped, overlapping chords with automation from the audio
 * thread while the editor is closed and reopened twenty times, then checks that audio keeps
 * running and falls silent after the loop stops.
 */
#include "HostedEditorFixture.h"

using lumetra::testing::HostedEditorFixture;

namespace
{
// The plug-in's identifiers, as used by parameter (n).
constexpr int oscillator2Power = 10, filterType = 34, filterCutoff = 35, oscillator1Shape = 5;

// The floor of -200 dB keeps silence finite for the comparisons.
float decibels (float gain) { return juce::Decibels::gainToDecibels (gain, -200.0f); }
} // namespace

TEST_F (HostedEditorFixture, OpensInItsOwnWindowAt1456By536AndClosesCleanly)
{
    const juce::Rectangle<int> expected { editorOrigin.x, editorOrigin.y, editorWidth, editorHeight };
    EXPECT_EQ (editorScreenBounds(), expected);
    ASSERT_NE (instance->getActiveEditor(), nullptr);
    EXPECT_EQ (instance->getActiveEditor()->getBounds().getWidth(), editorWidth);
    EXPECT_EQ (instance->getActiveEditor()->getBounds().getHeight(), editorHeight);

    // The plug-in's own X window fills the editor's area and has painted over the host
    // frame's black.
    const auto embedded = pluginWindow();
    ASSERT_NE (embedded, 0u);
    EXPECT_EQ (desktop.getScreenBounds (embedded), expected);

    const auto shot = screenshot();
    ASSERT_EQ (shot.getBounds(), expected.withZeroOrigin());
    juce::Image black (juce::Image::RGB, editorWidth, editorHeight, true);
    // More than half of the 1456 x 536 pixels, i.e. over 390208, must differ from black at zero
    // tolerance.
    EXPECT_GT (differingPixels (shot, black, 0), editorWidth * editorHeight / 2);

    closeEditor();
    EXPECT_EQ (instance->getActiveEditor(), nullptr);
    EXPECT_FALSE (desktop.isViewable (embedded));

    // And it opens again in the same place.
    ASSERT_TRUE (openEditor());
    EXPECT_EQ (editorScreenBounds(), expected);
    const auto again = screenshot();
    // The reopened editor must match the first screenshot pixel for pixel.
    EXPECT_EQ (differingPixels (again, shot), 0) << "differs in " << differingArea (again, shot).toString();
}

TEST_F (HostedEditorFixture, HostSwitchingOscillator2OnLightsItsPowerButtonWithinAPoll)
{
    const juce::Rectangle<int> powerButton { 8, 122, 18, 18 };
    ASSERT_LT (parameter (oscillator2Power).getValue(), 0.5f);
    const auto off = screenshot (powerButton);

    setFromHost (oscillator2Power, 1.0f);
    // At least 10 changed pixels, within the default 3 s.
    ASSERT_TRUE (waitForScreenChange (powerButton, off, 10));
    pump (100);
    const auto on = screenshot (powerButton);
    // Brightness is on a 0..255 scale, so the lit button's brightest pixel must exceed the unlit
    // one's by more than 30.
    EXPECT_GT (brightest (on), brightest (off) + 30.0);

    setFromHost (oscillator2Power, 0.0f);
    EXPECT_TRUE (waitFor ([&] { return differingPixels (screenshot (powerButton), off) == 0; }));
    EXPECT_EQ (changes.countFor (oscillator2Power), 0) << "the editor echoed a host change back to the host";
}

namespace
{
// Chords that overlap across the loop's end, so that notes are always sounding when the
// editor opens or closes.
juce::MidiMessageSequence overlappingChords()
{
    juce::MidiMessageSequence s;
    const int chords[4][3] = { { 48, 55, 64 }, { 50, 57, 65 }, { 52, 59, 67 }, { 53, 60, 69 } };
    for (int c = 0; c < 4; ++c)
        for (auto n : chords[c])
        {
            // Channels alternate 1, 2, 1, 2. Each chord starts 0.25 after the previous one and
            // lasts 0.4, overlapping the next by 0.15, and the last chord's note-offs at 1.15 lie
            // past the loop length of 1.0.
            s.addEvent (juce::MidiMessage::noteOn (1 + c % 2, n, 0.8f), c * 0.25);
            s.addEvent (juce::MidiMessage::noteOff (1 + c % 2, n), c * 0.25 + 0.4);
        }
    s.sort();
    return s;
}

class HostedEditorWhilePlaying : public HostedEditorFixture
{
protected:
    void beforeAudioStarts (lumetra::host::RealtimeRenderer& r) override
    {
        // Calling parameter() here works because SetUp fills byIdentifier before calling this
        // hook.
        r.setLoop (overlappingChords(), 1.0);

        // Automation as a host plays it back, on the audio thread before each block.
        auto* cutoff = &parameter (filterCutoff);
        auto* shape = &parameter (oscillator1Shape);
        auto* power2 = &parameter (oscillator2Power);
        r.setAutomation ([cutoff, shape, power2] (juce::int64 position)
        {
            // The position is in samples at SetUp's 44100 Hz.
            const auto t = (double) position / 44100.0;
            cutoff->setValue ((float) (0.6 + 0.3 * std::sin (t * 5.0)));
            shape->setValue ((float) (0.5 + 0.5 * std::sin (t * 3.0)));
            // A 0.6 period: on for its first 0.3, off for the rest, so t = 0.45 switches it off.
            power2->setValue (std::fmod (t, 0.6) < 0.3 ? 1.0f : 0.0f);
        });
    }
};
} // namespace

TEST_F (HostedEditorWhilePlaying, OpensAndClosesTwentyTimesWithoutLeavingANoteSounding)
{
    pump (300);
    // Pumping 300 ms lets the loop sound, and its peak must exceed -40 dB.
    ASSERT_GT (decibels (renderer->takePeak()), -40.0f) << "the loop should be sounding";

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        closeEditor();
        ASSERT_EQ (instance->getActiveEditor(), nullptr) << "cycle " << cycle;
        // Pauses cycle through 0, 20 and 40 ms, and those after the host change through 0, 25, 50
        // and 75 ms, varying when close and open land.
        pump (cycle % 3 * 20);
        ASSERT_TRUE (openEditor (0)) << "cycle " << cycle;
        // The host changes a parameter from its message thread too, while the editor polls.
        setFromHost (filterType, (float) (cycle % 10) / 9.0f);
        pump (cycle % 4 * 25);
    }

    closeEditor();
    const auto blocksBefore = renderer->getBlocksRendered();
    pump (100);
    EXPECT_GT (renderer->getBlocksRendered(), blocksBefore) << "the audio thread should keep running";

    renderer->stopLoop();
    pump (300);   // the note-offs, then Envelope 1's release (default 0 ms)
    // The peak taken here spans the release and is dropped; only the following 500 ms is checked.
    renderer->takePeak();
    pump (500);
    EXPECT_LT (decibels (renderer->takePeak()), -80.0f) << "a note kept sounding after its note-off";
}
