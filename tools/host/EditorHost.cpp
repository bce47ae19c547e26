/*
 * Provides the message-loop helpers, the real-time audio thread and the editor window declared in
 * EditorHost.h. RealtimeRenderer's audio thread builds each block's MIDI from the loop, then from
 * messages that post() queued on another thread, runs the automation callback and the plug-in, and
 * then raises the shared peak. EditorWindow lives on the message thread, and waitUntilShown relies
 * on pump() so that the plug-in's own X connection gets served while the screen is polled.
 */
#include "EditorHost.h"

namespace lumetra::host
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds, int stepMilliseconds)
{
    // The condition is tested before the clock, so one that already holds returns true even with a
    // zero timeout; a miss can overrun by up to one step.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;
        pump (stepMilliseconds);
    }
    return true;
}

//==============================================================================
RealtimeRenderer::RealtimeRenderer (juce::AudioPluginInstance& i, Options o)
    : juce::Thread ("Lumetra host audio"), instance (i), options (o)
{
    playHead.bpm = options.bpm;
    playHead.sampleRate = options.sampleRate;
}

RealtimeRenderer::~RealtimeRenderer() { stop(); }

void RealtimeRenderer::setLoop (const juce::MidiMessageSequence& sequence, double seconds)
{
    // The loop and its index are read by the audio thread without a lock, so they may change only
    // while it is stopped.
    jassert (! isThreadRunning());
    loop = sequence;
    loop.sort();
    loopSeconds = seconds;
    looping = seconds > 0.0 && loop.getNumEvents() > 0;
}

void RealtimeRenderer::setAutomation (std::function<void (juce::int64)> beforeEachBlock)
{
    jassert (! isThreadRunning());
    automation = std::move (beforeEachBlock);
}

void RealtimeRenderer::prepare()
{
    if (prepared)
        return;

    // Input and output share one buffer in processBlock, so it needs the larger of the two counts,
    // and at least one channel.
    const int channels = juce::jmax (1, instance.getTotalNumOutputChannels(), instance.getTotalNumInputChannels());
    buffer.setSize (channels, options.blockSize);
    // Reserves event bytes ahead so that adding notes on the audio thread does not normally
    // allocate.
    midi.ensureSize (4096);

    // The play head is attached before prepareToPlay, and stop() detaches it only after
    // releaseResources, so the plug-in never sees a dangling pointer while it is prepared.
    instance.setPlayHead (&playHead);
    instance.setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
    instance.prepareToPlay (options.sampleRate, options.blockSize);
    prepared = true;
}

void RealtimeRenderer::start()
{
    if (isThreadRunning())
        return;
    prepare();
    startThread (Priority::high);
}

void RealtimeRenderer::stop()
{
    // Stopping a thread that is not running is harmless, so the destructor can always call this.
    stopThread (10000);
    if (prepared)
    {
        instance.releaseResources();
        instance.setPlayHead (nullptr);
        prepared = false;
    }
}

void RealtimeRenderer::stopLoop()
{
    loopStopRequested = true;
}

bool RealtimeRenderer::post (const juce::MidiMessage& m)
{
    // The write scope commits the slot only when it is destroyed at return, after the message has
    // been stored, so the reader never sees a half-written entry.
    const auto scope = fifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;
    queued[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = m;
    return true;
}

void RealtimeRenderer::run()
{
    // At 44100 Hz and 512 samples this is about 11.61 ms per block; the catch-up threshold below
    // is then about 232 ms.
    const double blockMs = 1000.0 * options.blockSize / options.sampleRate;
    auto due = juce::Time::getMillisecondCounterHiRes();

    while (! threadShouldExit())
    {
        renderOneBlock();

        due += blockMs;
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (due - now > 1.0)
            wait ((int) (due - now));
        else if (now - due > 20 * blockMs)
            due = now;   // fell far behind (a loaded machine): carry on from now rather than rush
    }
}

void RealtimeRenderer::renderOneBlock()
{
    const auto pos = playHead.samplePosition;
    const int n = options.blockSize;
    midi.clear();

    auto addNote = [this] (const juce::MidiMessage& m, int offset)
    {
        // Note state is kept per channel (1..16 mapped to 0..15) so that stopLoop can silence
        // exactly what is still sounding.
        if (m.isNoteOn())
            sounding[m.getChannel() - 1][m.getNoteNumber()] = true;
        else if (m.isNoteOff())
            sounding[m.getChannel() - 1][m.getNoteNumber()] = false;
        midi.addEvent (m, offset);
    };

    if (loopStopRequested.exchange (false))
    {
        looping = false;
        for (int ch = 0; ch < 16; ++ch)
            for (int note = 0; note < 128; ++note)
                if (sounding[ch][note])
                    addNote (juce::MidiMessage::noteOff (ch + 1, note), 0);
    }

    if (looping)
    {
        // For example, a 3.6 s loop at 44100 Hz is 158760 samples; each pass moves loopStart on by
        // that amount.
        const auto loopLength = (juce::int64) std::llround (loopSeconds * options.sampleRate);
        for (;;)
        {
            if (nextLoopEvent >= loop.getNumEvents())
            {
                nextLoopEvent = 0;
                loopStart += loopLength;
            }
            const auto& m = loop.getEventPointer (nextLoopEvent)->message;
            // An event 0.45 s into the second pass lands at 158760 + 19845 = 178605 samples.
            // Events already past are clamped to offset 0 rather than dropped.
            const auto at = loopStart + (juce::int64) std::llround (m.getTimeStamp() * options.sampleRate);
            if (at >= pos + n)
                break;
            addNote (m, (int) juce::jmax ((juce::int64) 0, at - pos));
            ++nextLoopEvent;
        }
    }

    {
        // Everything ready is drained, in up to two runs because the ring may wrap; posted
        // messages all play at the block's start.
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            addNote (queued[(size_t) (scope.startIndex1 + i)], 0);
        for (int i = 0; i < scope.blockSize2; ++i)
            addNote (queued[(size_t) (scope.startIndex2 + i)], 0);
    }

    if (automation)
        automation (pos);

    // The plug-in reads its input from this buffer, so stale output must not be fed back in.
    buffer.clear();
    instance.processBlock (buffer, midi);

    float blockPeak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        blockPeak = juce::jmax (blockPeak, buffer.getMagnitude (ch, 0, n));

    auto previous = peak.load();
    // The peak only ever rises here; takePeak() resets it. A failed exchange reloads `previous`,
    // so the loop ends once the stored value is at least this block's.
    while (blockPeak > previous && ! peak.compare_exchange_weak (previous, blockPeak)) {}

    // The play head is advanced only after processBlock, so the plug-in sees the block's first
    // sample position.
    playHead.samplePosition = pos + n;
    ++blocks;
}

//==============================================================================
static bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData x (a, juce::Image::BitmapData::readOnly), y (b, juce::Image::BitmapData::readOnly);
    // Compares the raw bytes, row padding included, which is enough for two grabs of the same
    // area.
    return x.size == y.size && std::memcmp (x.data, y.data, x.size) == 0;
}

static bool isAllBlack (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if ((pixels.getPixelColour (x, y).getARGB() & 0xffffffu) != 0)
                return false;
    return true;
}

EditorWindow::EditorWindow (juce::AudioPluginInstance& instance, juce::Point<int> screenTopLeft)
{
    editor.reset (instance.createEditorIfNeeded());
    if (editor == nullptr)
        return;

    frame.setOpaque (true);
    frame.addAndMakeVisible (*editor);
    frame.setBounds (editor->getBounds().withPosition (screenTopLeft));
    // No style flags, so the window has no title bar or border and the editor sits exactly at
    // screenTopLeft.
    frame.addToDesktop (0);
    frame.setVisible (true);
}

EditorWindow::~EditorWindow()
{
    editor.reset();
    frame.removeFromDesktop();
}

juce::Rectangle<int> EditorWindow::getScreenBounds() const
{
    return editor != nullptr && frame.isOnDesktop() ? editor->getScreenBounds() : juce::Rectangle<int>();
}

unsigned long EditorWindow::getHostWindow() const
{
    // On X11 the peer's native handle is the top-level X window id.
    if (auto* peer = frame.getPeer())
        return (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    return 0;
}

unsigned long EditorWindow::findPluginWindow (const X11Desktop& desktop) const
{
    const auto area = getScreenBounds();
    if (area.isEmpty())
        return 0;

    // The host's top-level window, the embedding window inside it, then the plug-in's window.
    const auto path = desktop.windowPathAt (getHostWindow(), area.getCentre());
    return path.size() >= 3 ? path[2] : 0;
}

bool EditorWindow::waitUntilShown (const X11Desktop& desktop, int timeoutMilliseconds, int settleMilliseconds)
{
    if (editor == nullptr || ! desktop.isOpen())
        return false;

    // Shown once the plug-in's window is mapped and something in it differs from the frame's black.
    const bool shown = pumpUntil ([&]
    {
        if (findPluginWindow (desktop) == 0)
            return false;
        const auto shot = desktop.grab (getScreenBounds());
        return shot.isValid() && ! isAllBlack (shot);
    }, timeoutMilliseconds, 20);

    if (! shown)
        return false;

    // The first paint may come before the editor's first poll of its parameters: let it settle
    // until two grabs agree, or give up on that when something keeps moving (e.g. a scope while
    // notes play). They are taken 400 ms apart because the plug-in's first timer message can be
    // lost while it moves onto the host's run loop, and JUCE's timer thread re-sends it after 300 ms.
    const auto end = juce::Time::getMillisecondCounterHiRes() + settleMilliseconds;
    auto previous = desktop.grab (getScreenBounds());
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        pump (400);
        auto now = desktop.grab (getScreenBounds());
        if (samePixels (now, previous))
            break;
        previous = now;
    }
    return true;
}
} // namespace lumetra::host
