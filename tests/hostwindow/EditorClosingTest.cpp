#include "HostedEditorFixture.h"

using lumetra::testing::HostedEditorFixture;

namespace
{
// Editor coordinates. The keyboard is at 8,448 1240x80, its white keys 24 wide from note 0, so
// middle C (60) is the 36th; low on a key only white keys are.
const juce::Point<int> middleC { 8 + 35 * 24 + 12, 448 + 68 };
const juce::Point<int> aboutButton { 1256 + 174 + 9, 344 + 166 + 9 };   // panel 1256,344; button 174,166 18x18

float decibels (float gain) { return juce::Decibels::gainToDecibels (gain, -200.0f); }

// The highest output sample over a stretch of real time, and whether any block was played in it.
struct Peak
{
    float gain = 0.0f;
    bool played = false;
};

Peak peakOver (lumetra::host::RealtimeRenderer& renderer, int milliseconds)
{
    renderer.takePeak();
    const auto blocks = renderer.getBlocksRendered();
    lumetra::host::pump (milliseconds);
    return { renderer.takePeak(), renderer.getBlocksRendered() > blocks + 1 };
}
} // namespace

TEST_F (HostedEditorFixture, ClosingTheEditorWithAKeyHeldLeavesNoNoteSounding)
{
    bool held = true;
    const juce::ScopeGuard release { [&] { if (held) desktop.button (1, false); } };

    moveTo (middleC);
    renderer->takePeak();
    desktop.button (1, true);
    ASSERT_TRUE (waitFor ([&] { return decibels (renderer->takePeak()) > -40.0f; })) << "the held key should sound";

    closeEditor();
    desktop.button (1, false);
    held = false;

    // Envelope 1's release is 0 ms by default: allow for it and the block in flight, then listen.
    pump (300);
    const auto toOneSecond = peakOver (*renderer, 700);
    const auto toThreeSeconds = peakOver (*renderer, 2000);
    ASSERT_TRUE (toOneSecond.played && toThreeSeconds.played) << "the audio thread stopped";
    EXPECT_LT (decibels (toOneSecond.gain), -80.0f) << "peak " << toOneSecond.gain << " from 0.3 to 1 s after the release";
    EXPECT_LT (decibels (toThreeSeconds.gain), -80.0f) << "peak " << toThreeSeconds.gain << " from 1 to 3 s after the release";
}

TEST_F (HostedEditorFixture, TheAboutBoxClosesWithTheEditor)
{
    // The box centres on the screen or on the editor; either way it covers one of these.
    const auto hostWindow = window->getHostWindow();
    const auto screenCentre = desktop.getScreenArea().getCentre() - editorScreenBounds().getPosition();
    const juce::Point<int> editorCentre { editorWidth / 2, editorHeight / 2 };
    const auto boxShown = [&]
    {
        for (auto p : { screenCentre, editorCentre })
            if (const auto w = topWindowAt (p); w != 0 && w != hostWindow)
                return w;
        return 0ul;
    };

    ASSERT_EQ (boxShown(), 0ul);
    click (aboutButton);
    unsigned long box = 0;
    ASSERT_TRUE (waitFor ([&] { return (box = boxShown()) != 0; }, 5000)) << "no About box opened";
    pump (300);
    ASSERT_TRUE (desktop.isViewable (box));

    closeEditor();
    EXPECT_TRUE (waitFor ([&] { return ! desktop.isViewable (box); }, 3000))
        << "the About box stayed on the screen at " << desktop.getScreenBounds (box).toString();
    EXPECT_EQ (desktop.windowPathAt (desktop.getRootWindow(), desktop.getScreenArea().getCentre()).size(), 1)
        << "a window is left at the screen's centre";
    // The instance is deleted by the tear-down, where the guard catches what the box left behind.
}
