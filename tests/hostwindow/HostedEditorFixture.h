#pragma once

// HostedEditorFixture: the built Lumetra.vst3 hosted as a DAW hosts it, with its editor open in
// a real window, driven by real pointer and keyboard input and watched on the screen.
//
// Each test gets a fresh instance of the bundle (LUMETRA_BUNDLE, or $LUMETRA_TEST_BUNDLE when
// set), prepared at 44100 Hz / 512 samples with a play head at 120 bpm, and its editor open in
// a frameless top-level window whose top-left corner is at `editorOrigin` on the screen. An audio
// thread then plays the instance in real time (silent unless the test gives it notes). The
// editor is closed, the audio stopped and the instance deleted after the test. Needs an X
// display: the executable is registered with `lumetra_guard_tests(<target> --xvfb)` (the guard
// lets through only JUCE's assertions on the state's numeric attribute names, which loading a
// Debug bundle logs; every other assertion or leak report fails the test).
//
// The editor is the plug-in's own X window embedded in the host's; the fixture reaches it only as
// a user would: input through the XTest extension at screen positions, output read back from the
// screen (XGetImage of the root window). Positions and areas in the calls below are in editor
// coordinates (0,0 is the editor's top-left corner; it is 1456 x 536). Each input call pumps the
// host's message loop, which also runs the plug-in's event handling, its timers and its polls.
//
// Parameters are seen as the host sees them: `parameter (n)` is the hosted parameter with the
// plug-in's identifier n ("0".."354"); `setFromHost` changes it as host automation does;
// `changes` records every change the plug-in reports to the host (the plug-in's own edits, e.g.
// from a click), with the normalised value, and the change gestures around them (VST3's
// beginEdit / endEdit), in the order the host heard them.
//
// Typical use:
//
//     TEST_F (HostedEditorFixture, PowerButtonSwitchesOscillator2)
//     {
//         click ({ 17, 131 });
//         ASSERT_TRUE (waitFor ([&] { return parameter (10).getValue() > 0.5f; }));
//         EXPECT_EQ (changes.lastValueOf (10), 1.0f);
//     }
//
//     drag ({ 684, 148 }, { 684, 228 });   // a knob, 80 px down
//     click ({ 427, 19 }); type ("12\n");  // a value label: click, then type and Return
//
// For more: `beforeAudioStarts` (override) sets a looped note sequence or automation on the audio
// thread before it starts; `closeEditor` / `openEditor` reopen the editor within a test.
//
// Tear-down waits lumetra::host::editorCloseGraceMilliseconds (9 s) between closing the
// editor and deleting the instance (see EditorHost.h), so each test takes at least that long.

#include <gtest/gtest.h>

#include "EditorHost.h"

#include <mutex>

namespace lumetra::testing
{
// The plug-in's changes to its parameters and its change gestures, as the host heard them (on
// the message thread).
class HostParameterChanges : private juce::AudioProcessorParameter::Listener
{
public:
    void watch (juce::AudioPluginInstance&);
    void unwatch();

    struct Change
    {
        int identifier;   // the plug-in's parameter identifier, -1 for a parameter of the VST3 client's own
        float value;      // normalised
    };

    struct Event
    {
        enum class Kind { begin, change, end };

        Kind kind;
        int identifier;
        float value;      // of a change; 0 for a begin or an end
    };

    // The value changes only.
    std::vector<Change> all() const;
    // Changes, begins and ends, in the order they came.
    std::vector<Event> events() const;
    int countFor (int identifier) const;
    int beginsOf (int identifier) const;
    int endsOf (int identifier) const;
    // One parameter's events as letters in order, 'b' begin, 'c' change, 'e' end: "bcce" is one
    // gesture holding two changes.
    std::string gesturesOf (int identifier) const;
    // Holds when the parameter's begins and ends alternate, starting with a begin and leaving
    // none open, and every change lies between a begin and its end.
    ::testing::AssertionResult changesInsideGestures (int identifier) const;
    // The last value reported for the parameter; NaN when none was.
    float lastValueOf (int identifier) const;
    void clear();

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void record (Event::Kind, int parameterIndex, float value);
    int count (Event::Kind, int identifier) const;

    juce::AudioPluginInstance* instance = nullptr;
    std::map<int, int> identifierOfIndex;
    mutable std::mutex lock;
    std::vector<Event> log;
};

class HostedEditorFixture : public ::testing::Test
{
public:
    static constexpr int editorWidth = 1456, editorHeight = 536;
    static inline const juce::Point<int> editorOrigin { 40, 60 };

protected:
    void SetUp() override;
    void TearDown() override;

    // Called before the audio thread starts: set a loop or automation here.
    virtual void beforeAudioStarts (lumetra::host::RealtimeRenderer&) {}

    // The editor: opened by SetUp; closing deletes the host's view and with it the plug-in's editor.
    // Opening waits until the editor shows and its first polls have painted (see EditorWindow::
    // waitUntilShown); settleMilliseconds 0 returns as soon as it shows.
    bool openEditor (int settleMilliseconds = 1500);
    void closeEditor();
    bool isEditorOpen() const { return window != nullptr; }
    juce::Rectangle<int> editorScreenBounds() const;
    unsigned long pluginWindow() const;
    // The top-level window a user sees at an editor point (the host's, or one the plug-in opened
    // over it, e.g. a call-out or a pop-up menu); 0 off the screen.
    unsigned long topWindowAt (juce::Point<int> editorPoint) const;

    // Hosted parameters by the plug-in's identifier.
    juce::AudioProcessorParameter& parameter (int identifier);
    void setFromHost (int identifier, float normalised);

    // Input, in editor coordinates. Buttons: 1 left, 2 middle, 3 right.
    void moveTo (juce::Point<int>);
    // Moves the pointer off the editor (where SetUp leaves it), so that nothing shows a hover.
    void parkPointer();
    void click (juce::Point<int>, int button = 1);
    void doubleClick (juce::Point<int>);
    // Presses at `from`, moves in `steps` even steps to `to`, releases there.
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 10, int button = 1);
    // Wheel clicks at a point: positive up, negative down.
    void scroll (juce::Point<int>, int clicks);
    // Types text into whatever has the keyboard focus ("\n" presses Return).
    void type (const juce::String& text);
    // Presses and releases a key by its X keysym name, e.g. "Return", "Escape", "BackSpace".
    void pressKey (const juce::String& keysymName);

    // The screen inside an area of the editor (the whole editor by default), as opaque ARGB.
    juce::Image screenshot (juce::Rectangle<int> editorArea = { editorWidth, editorHeight }) const;
    // Pixels that differ between two images of the same size by more than `tolerance` in any channel.
    static int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 8);
    // The smallest rectangle holding those pixels (for failure messages).
    static juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b, int tolerance = 8);
    // The mean brightness (0..255) of an image, and that of its brightest pixel.
    static double meanBrightness (const juce::Image&);
    static double brightest (const juce::Image&);
    // Pumps until the area differs from `before` in at least `minPixels` pixels.
    bool waitForScreenChange (juce::Rectangle<int> editorArea, const juce::Image& before, int minPixels = 1,
                              int timeoutMilliseconds = 3000) const;

    // Pumps the message loop for a while, or until a condition holds.
    static void pump (int milliseconds) { lumetra::host::pump (milliseconds); }
    static bool waitFor (const std::function<bool()>& condition, int timeoutMilliseconds = 3000)
    {
        return lumetra::host::pumpUntil (condition, timeoutMilliseconds);
    }

    lumetra::host::X11Desktop desktop;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<lumetra::host::RealtimeRenderer> renderer;
    std::unique_ptr<lumetra::host::EditorWindow> window;
    HostParameterChanges changes;

private:
    juce::Point<int> toScreen (juce::Point<int> p) const { return editorScreenBounds().getPosition() + p; }
    void settle() { pump (inputPauseMilliseconds); }

    static constexpr int inputPauseMilliseconds = 30;
    bool everOpened = false;
    std::map<int, juce::AudioProcessorParameter*> byIdentifier;
};
} // namespace lumetra::testing
