/*
 * Drives a hosted plug-in instance block by block to measure what a held chord costs. It also
 * holds two helpers used before such runs: one sets parameters from their display text and checks
 * them, and one finds, by repeated offline renders, how many chord notes actually sound. HostedRun
 * attaches its own play head and prepares the instance when it is built. settle and play then pull
 * blocks through processOneBlock or its inline twin, and each block advances the sample position
 * that the play head reports. Only the blocks after the warm-up are timed and counted for heap
 * use.
 */
#include "BenchRunner.h"
#include "HeapCounter.h"

#include <cstring>
#include <ctime>

namespace lumetra::bench
{
namespace
{
// Note-ons per block, shared by play and by the offline renders in countSoundingNotes so that both
// start a chord the same way; 20 notes arrive as 8, 8 and 4 over three blocks.
constexpr int notesPerBlock = 8;

// CPU time of the calling thread only, so time spent sleeping or on other threads is not charged
// to a block.
double threadCpuSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Decides whether a wanted value is compared as a number: only digits, point and signs qualify, so
// "1e3" or "Saw" is compared as text.
bool looksNumeric (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789.-+");
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (1024) == name)
            return p;

    return nullptr;
}
} // namespace

// Indices outside 0 to 127 are clamped first: 0 gives 36, 90 gives 126, 91 gives 35, 126 gives 0,
// and 127 or above gives 127.
int chordKey (int index)
{
    index = juce::jlimit (0, 127, index);
    return index < 91 ? 36 + index          // 36 to 126
         : index < 127 ? 35 - (index - 91)  // 35 down to 0
                       : 127;
}

juce::StringArray applySettings (juce::AudioPluginInstance& instance, const std::vector<ParameterSetting>& settings)
{
    juce::StringArray problems;

    for (const auto& s : settings)
    {
        auto* parameter = findParameter (instance, s.name);
        if (parameter == nullptr)
        {
            problems.add (juce::String ("no parameter \"") + s.name + "\"");
            continue;
        }

        const juce::String wanted (s.text);
        parameter->setValue (parameter->getValueForText (wanted));

        // The plug-in's own text for the value it now holds: a mistyped choice or a number
        // outside the range shows up here rather than as a quietly different patch.
        const auto shown = parameter->getText (parameter->getValue(), 1024).trim();
        // Numbers pass within 0.011 plus a tenth of a percent of the asked value, so asking for
        // 100 accepts 99.889 to 100.111 and a display rounded to two decimals still matches; any
        // other text must match apart from case.
        const bool matches = looksNumeric (wanted)
            ? std::abs (shown.getDoubleValue() - wanted.getDoubleValue()) <= 0.011 + 1.0e-3 * std::abs (wanted.getDoubleValue())
            : shown.equalsIgnoreCase (wanted);

        if (! matches)
            problems.add (juce::String ("\"") + s.name + "\": asked for " + wanted + ", the plug-in shows " + shown);
    }

    return problems;
}

SoundingNotes countSoundingNotes (const std::function<std::unique_ptr<juce::AudioPluginInstance>()>& create,
                                  int notes, const Settings& settings)
{
    // Each render uses a fresh instance and spreads the held notes over blocks as play does. Its
    // length depends on notes, not on held, so every render has the same number of samples: for 20
    // notes at 512 samples and 48 kHz that is 0.5 + 2.5 * 512 / 48000, about 0.527 s. A null
    // instance gives an empty buffer.
    const auto render = [&] (int held)
    {
        juce::MidiMessageSequence chord;
        for (int i = 0; i < held; ++i)
            chord.addEvent (juce::MidiMessage::noteOn (1, chordKey (i), (juce::uint8) 100),
                            (i / notesPerBlock) * settings.blockSize / settings.sampleRate);

        host::RenderOptions options;
        options.sampleRate = settings.sampleRate;
        options.blockSize = settings.blockSize;
        options.bpm = settings.bpm;
        options.seconds = 0.5 + (double) notes / notesPerBlock * settings.blockSize / settings.sampleRate;

        auto instance = create();
        return instance != nullptr ? host::render (*instance, chord, options) : juce::AudioBuffer<float>();
    };

    const auto same = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    };

    // Zero or one note is returned as given, without rendering.
    if (notes <= 1)
        return { notes, true };

    // Two renders of the full chord must agree bit for bit, or the search below could not tell a
    // dropped note from run-to-run variation.
    if (! same (render (notes), render (notes)))
        return { notes, false };

    // Holding one more note changes the output up to the polyphony and not past it.
    int sounding = 1, unknown = notes;
    // sounding is a count known to matter (1 by assumption) and unknown an upper bound. With 20
    // notes and a polyphony of 8: k = 11 sounds like 10, so unknown becomes 10; k = 6 and then k =
    // 8 differ, so sounding becomes 8; k = 9 sounds like 8, so unknown becomes 8 and the search
    // returns 8.
    while (sounding < unknown)
    {
        // Rounding up keeps k above sounding, so each step narrows the range and k - 1 never falls
        // below 1.
        const int k = (sounding + unknown + 1) / 2;
        if (same (render (k), render (k - 1)))
            unknown = k - 1;
        else
            sounding = k;
    }
    return { sounding, true };
}

HostedRun::HostedRun (juce::AudioPluginInstance& i, const Settings& s)
    : instance (i), settings (s)
{
    playHead.bpm = settings.bpm;
    playHead.sampleRate = settings.sampleRate;
    playHead.playing = true;

    // The play head is a member of this object; the destructor detaches it before it goes away.
    instance.setPlayHead (&playHead);
    instance.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    instance.prepareToPlay (settings.sampleRate, settings.blockSize);

    // At least one channel, and as many as the wider of the input and output buses, since
    // processBlock uses one buffer for both.
    buffer.setSize (juce::jmax (1, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
                    settings.blockSize);
}

HostedRun::~HostedRun()
{
    instance.releaseResources();
    instance.setPlayHead (nullptr);
}

void HostedRun::settle()
{
    const juce::MidiBuffer none;
    for (int i = 0; i < 4; ++i)
        processOneBlock (none);

    instance.releaseResources();
    instance.prepareToPlay (settings.sampleRate, settings.blockSize);
}

double HostedRun::processOneBlock (const juce::MidiBuffer& midi)
{
    // The host hands over a cleared buffer (silent inputs) and its MIDI for the block; only the
    // plug-in's own processing is timed.
    buffer.clear();
    // processBlock takes the MIDI by non-const reference and may change it, so the caller's buffer
    // is copied.
    juce::MidiBuffer blockMidi (midi);
    playHead.samplePosition = position;

    const auto start = threadCpuSeconds();
    instance.processBlock (buffer, blockMidi);
    const auto elapsed = threadCpuSeconds() - start;

    position += settings.blockSize;
    return elapsed;
}

Measurement HostedRun::play (int notes)
{
    Measurement m;
    m.notes = notes;

    // A few notes per block, as played: a host's event buffer for one block (the LV2 peer's in
    // particular) is not made to carry a hundred note-ons at once.
    for (int first = 0; first < notes; first += notesPerBlock)
    {
        juce::MidiBuffer noteOns;
        // Each group starts at sample 0 of its block; these blocks are neither timed nor counted.
        for (int i = first; i < juce::jmin (notes, first + notesPerBlock); ++i)
            noteOns.addEvent (juce::MidiMessage::noteOn (1, chordKey (i), (juce::uint8) 100), 0);

        processOneBlock (noteOns);
    }

    const juce::MidiBuffer none;
    // Rounded to the nearest whole block, with at least one: 1 s at 48 kHz and 512 samples is
    // 93.75, so 94 blocks; 5 s gives 469.
    const auto blocksFor = [this] (double seconds) { return juce::jmax (1, juce::roundToInt (seconds * settings.sampleRate / settings.blockSize)); };

    for (int i = blocksFor (settings.warmupSeconds); --i >= 0;)
        processOneBlock (none);

    // The host's copy of the (empty) MIDI buffer is made before counting starts; what is counted
    // is what the processing call itself allocates on this thread, host side included.
    const int measured = blocksFor (settings.measureSeconds);
    for (int i = 0; i < measured; ++i)
    {
        buffer.clear();
        juce::MidiBuffer blockMidi;
        playHead.samplePosition = position;

        // The same steps as processOneBlock, written out so that the heap count brackets the
        // processBlock call alone.
        heap::startCountingOnThisThread();
        const auto start = threadCpuSeconds();
        instance.processBlock (buffer, blockMidi);
        const auto elapsed = threadCpuSeconds() - start;
        const auto counts = heap::stopCounting();

        position += settings.blockSize;

        m.cpuSeconds += elapsed;
        m.worstBlockSeconds = juce::jmax (m.worstBlockSeconds, elapsed);
        m.allocations += counts.total;
        m.allocationsFromPlugin += counts.fromWatchedCode;

        // Only output channels are scanned; a non-finite sample marks the run and is left out of
        // the peak.
        for (int ch = 0; ch < instance.getTotalNumOutputChannels(); ++ch)
        {
            const auto* samples = buffer.getReadPointer (ch);
            for (int n = 0; n < settings.blockSize; ++n)
            {
                if (! std::isfinite (samples[n]))
                    m.finite = false;
                else
                    m.peak = juce::jmax (m.peak, std::abs (samples[n]));
            }
        }
    }

    m.blocks = measured;
    m.audioSeconds = measured * settings.blockSize / settings.sampleRate;
    return m;
}
} // namespace lumetra::bench
