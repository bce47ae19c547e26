#pragma once

#include "HostCore.h"
#include "X11Desktop.h"

#include <atomic>

// What a DAW does around a plug-in's editor: an audio thread that plays the instance in real
// time with a play head, and a top-level window on the desktop that holds the editor, whose
// own X window the plug-in embeds through JUCE's VST3 hosting. All of it runs on the host's
// message thread except the renderer's audio thread.
namespace lumetra::host
{
// Runs the host's message loop, which also serves the plug-in's X connection and timers
// once its editor is attached (it borrows the host's run loop).
void pump (int milliseconds);

// Pumps until the condition holds or the time is up; says whether it held.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds, int stepMilliseconds = 10);

// Plays the instance block by block on its own thread, paced at real time, with a steady play
// head. MIDI comes from a looped sequence and from post(); host automation from a callback
// that runs on the audio thread before each block.
class RealtimeRenderer : private juce::Thread
{
public:
    struct Options
    {
        double sampleRate = 44100.0;
        int blockSize = 512;
        double bpm = 120.0;
    };

    RealtimeRenderer (juce::AudioPluginInstance&, Options);
    ~RealtimeRenderer() override;

    // Before start(): a sequence (times in seconds) played again every loopSeconds.
    void setLoop (const juce::MidiMessageSequence& sequence, double loopSeconds);
    // Before start(): called on the audio thread with the block's first sample position.
    void setAutomation (std::function<void (juce::int64 samplePosition)> beforeEachBlock);

    // Prepares the instance on the calling thread, as a host does (start() does it when needed).
    void prepare();
    // Starts the audio thread.
    void start();
    // Stops the audio thread and releases the instance.
    void stop();

    // Ends the loop; the audio thread then sends note-offs for every note the loop or post()
    // left sounding.
    void stopLoop();
    // Queues a message for the next block; from one thread at a time. False when the queue is full.
    bool post (const juce::MidiMessage&);

    // The highest absolute sample since the last call, over all channels.
    float takePeak() noexcept { return peak.exchange (0.0f); }
    juce::int64 getBlocksRendered() const noexcept { return blocks.load(); }

private:
    void run() override;
    void renderOneBlock();

    juce::AudioPluginInstance& instance;
    Options options;
    SteadyPlayHead playHead;
    juce::MidiMessageSequence loop;
    double loopSeconds = 0.0;
    juce::int64 loopStart = 0;
    int nextLoopEvent = 0;
    std::function<void (juce::int64)> automation;

    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    bool sounding[16][128] {};

    juce::AbstractFifo fifo { 256 };
    std::array<juce::MidiMessage, 256> queued;

    std::atomic<bool> looping { false }, loopStopRequested { false };
    std::atomic<float> peak { 0.0f };
    std::atomic<juce::int64> blocks { 0 };
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (RealtimeRenderer)
};

// How long to keep an instance after closing its editor before deleting it. The plug-in's
// JUCE keeps its image cache's timer running until a tick (every 2 s) finds every image unused
// for 5 s, up to about 6 s after the editor's images are released; deleting the instance before
// then shuts the plug-in's JUCE down on the host's thread (no longer the plug-in's message
// thread once the editor is gone) with that timer still running, which a Debug build reports
// as a failed assertion in Timer's destructor. The rest is margin for a loaded machine.
constexpr int editorCloseGraceMilliseconds = 9000;

// A top-level window on the desktop, without frame, holding the instance's editor with its
// top-left corner at a given screen position. Closing (the destructor) deletes the editor
// first, so the plug-in's view is removed while its host window still exists.
class EditorWindow
{
public:
    EditorWindow (juce::AudioPluginInstance&, juce::Point<int> screenTopLeft);
    ~EditorWindow();

    // Null when the instance made no editor.
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
    // The editor's area on the screen.
    juce::Rectangle<int> getScreenBounds() const;
    // The X window of the host's top-level window.
    unsigned long getHostWindow() const;

    // The plug-in's own X window (embedded under the host's), 0 until it is mapped. Found
    // under the editor's centre, below the host's own two levels of windows.
    unsigned long findPluginWindow (const X11Desktop&) const;

    // Pumps until the plug-in's window is mapped and has painted something other than black
    // (false after the timeout), then until two grabs 400 ms apart agree, for at most
    // settleMilliseconds: long enough for the editor's first polls to show, unless something
    // keeps moving.
    bool waitUntilShown (const X11Desktop&, int timeoutMilliseconds = 10000, int settleMilliseconds = 1500);

private:
    struct Frame : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        // The hosted view takes the size the plug-in asks for; the window follows it.
        void childBoundsChanged (juce::Component* child) override { setSize (child->getWidth(), child->getHeight()); }
    };

    Frame frame;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace lumetra::host
