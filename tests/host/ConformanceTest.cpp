// What a VST3 host may do to the built bundle, done through JUCE's VST3 hosting: every rate and
// block size with random notes and automation, rate changes, state round trips, automation
// from the message thread while audio runs, and the ways a note can be left hanging.
#include <gtest/gtest.h>
#include "HostCore.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

using namespace lumetra::host;

namespace
{
constexpr int numMidiChannels = 16;

// Peaks below this are silence; a level this far down is inaudible in any mix.
const float silence = juce::Decibels::decibelsToGain (-80.0f);
// A held note of the default patch reaching at least this level means the voices make sound.
const float audible = juce::Decibels::decibelsToGain (-60.0f);

std::unique_ptr<juce::AudioPluginInstance> loadInstance (double rate, int block)
{
    juce::String error;
    auto plugin = loadBundle (LUMETRA_BUNDLE, rate, block, error);
    EXPECT_NE (plugin.instance, nullptr) << error;
    return std::move (plugin.instance);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (1024) == name)
            return p;

    ADD_FAILURE() << "the host sees no parameter \"" << name << "\"";
    return nullptr;
}

// Sets a parameter to the value its own text stands for, as a host's text entry does.
void setByText (juce::AudioProcessorParameter& p, const juce::String& text)
{
    p.setValue (p.getValueForText (text));
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

// Describes the first sample that is not finite or is subnormal; empty when all are sound.
juce::String firstUnsoundSample (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = buffer.getSample (ch, i);
            const auto kind = std::fpclassify (x);
            if (kind != FP_NORMAL && kind != FP_ZERO)
                return "channel " + juce::String (ch) + " sample " + juce::String (i) + " is " + juce::String (x);
        }

    return {};
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
    return peak;
}

// A prepared instance played block by block with a steady play head, as a host runs it.
struct Session
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    SteadyPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::Random noise { 7 };
    int maxBlock = 0;

    Session (double rate, int blockSize) : instance (loadInstance (rate, blockSize))
    {
        if (instance != nullptr)
        {
            instance->setPlayHead (&playHead);
            prepare (rate, blockSize);
        }
    }

    ~Session()
    {
        if (instance != nullptr)
        {
            instance->releaseResources();
            instance->setPlayHead (nullptr);
        }
    }

    void prepare (double rate, int blockSize)
    {
        playHead.sampleRate = rate;
        playHead.samplePosition = 0;
        maxBlock = blockSize;
        buffer.setSize (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), blockSize);
        instance->prepareToPlay (rate, blockSize);
    }

    int rate() const { return (int) playHead.sampleRate; }

    // One block of n samples over an output full of noise; the result is in `buffer`.
    void processBlock (int n, const juce::MidiBuffer& events)
    {
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        fillWithNoise (buffer, noise);
        midi = events;
        instance->processBlock (buffer, midi);
        playHead.samplePosition += n;
    }

    // Plays `seconds` in blocks of the prepared size, the events at the start of the first block.
    // Returns the peak of the whole span and, in `tailPeak`, the peak of its last tenth of a second.
    float play (double seconds, std::initializer_list<juce::MidiMessage> atStart = {}, float* tailPeak = nullptr)
    {
        const auto total = (int) std::lround (seconds * playHead.sampleRate);
        const auto tailStart = total - rate() / 10;
        float peak = 0.0f, tail = 0.0f;

        juce::MidiBuffer events;
        for (auto& m : atStart)
            events.addEvent (m, 0);

        for (int done = 0; done < total; done += maxBlock)
        {
            const int n = juce::jmin (maxBlock, total - done);
            processBlock (n, events);
            events.clear();

            const auto unsound = firstUnsoundSample (buffer);
            EXPECT_TRUE (unsound.isEmpty()) << unsound << " at " << done << " of " << rate() << " Hz";

            peak = juce::jmax (peak, peakOf (buffer));
            if (done + n > tailStart)
                tail = juce::jmax (tail, peakOf (buffer));
        }

        if (tailPeak != nullptr)
            *tailPeak = tail;
        return peak;
    }
};

//==============================================================================
// Random notes on all sixteen channels and random automation of every parameter the host sees.
struct BatteryCase
{
    double rate;
    int blockSize;   // 0: a different size on every call, up to 1024
};

// Without this, GoogleTest prints the case as raw bytes, padding included.
void PrintTo (const BatteryCase& c, std::ostream* os)
{
    *os << c.rate << " Hz, block size " << c.blockSize;
}

class RandomPlay : public testing::TestWithParam<BatteryCase> {};

struct PendingRelease
{
    juce::int64 at;
    int channel, note;
};
} // namespace

TEST_P (RandomPlay, EveryOutputSampleIsFiniteAndNormalOrZero)
{
    const auto [rate, blockSize] = GetParam();
    const int maxBlock = blockSize > 0 ? blockSize : 1024;
    const auto seed = (juce::int64) rate * 10000 + blockSize;
    juce::Random random (seed);
    SCOPED_TRACE ("seed " + juce::String (seed));

    Session session (rate, maxBlock);
    ASSERT_NE (session.instance, nullptr);
    auto& instance = *session.instance;

    // The host sees the plug-in's parameters, JUCE's "Bypass" and its MIDI CC parameters, which
    // its client turns back into controller, pitch-bend and channel-pressure messages.
    auto* bypass = findParameter (instance, "Bypass");
    ASSERT_NE (bypass, nullptr);
    juce::Array<juce::AudioProcessorParameter*> automated;
    for (auto* p : instance.getParameters())
        if (p != bypass)
            automated.add (p);

    for (auto* p : automated)
        p->setValue (random.nextFloat());

    const auto seconds = 1.0;
    const auto total = (juce::int64) (seconds * rate);
    const auto automationInterval = (juce::int64) (rate / 100);   // a burst of changes every 10 ms
    const auto noteInterval = (juce::int64) (rate / 16);          // about sixteen notes a second

    juce::int64 nextAutomation = automationInterval, nextNote = 0;
    std::vector<PendingRelease> releases;
    juce::MidiBuffer events;

    for (juce::int64 position = 0; position < total;)
    {
        const int n = (int) juce::jmin ((juce::int64) (blockSize > 0 ? blockSize : 1 + random.nextInt (maxBlock)),
                                        total - position);
        events.clear();

        for (; nextNote < position + n; nextNote += 1 + random.nextInt ((int) (2 * noteInterval)))
        {
            const int channel = 1 + random.nextInt (numMidiChannels);
            const int note = random.nextInt (8) == 0 ? 127 : random.nextInt (128);
            events.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))),
                             (int) (nextNote - position));
            releases.push_back ({ nextNote + 1 + random.nextInt ((int) (rate / 2)), channel, note });
        }

        for (auto r = releases.begin(); r != releases.end();)
        {
            if (r->at < position + n)
            {
                events.addEvent (juce::MidiMessage::noteOff (r->channel, r->note), (int) juce::jmax ((juce::int64) 0, r->at - position));
                r = releases.erase (r);
            }
            else
            {
                ++r;
            }
        }

        for (; nextAutomation < position + n; nextAutomation += automationInterval)
        {
            for (int i = 0; i < 8; ++i)
                automated[random.nextInt (automated.size())]->setValue (random.nextFloat());

            // Bypassed now and then, but mostly playing.
            if (random.nextInt (bypass->getValue() >= 0.5f ? 5 : 50) == 0)
                bypass->setValue (bypass->getValue() >= 0.5f ? 0.0f : 1.0f);
        }

        session.processBlock (n, events);

        const auto unsound = firstUnsoundSample (session.buffer);
        ASSERT_TRUE (unsound.isEmpty()) << unsound << " in the block at " << position;
        position += n;
    }
}

INSTANTIATE_TEST_SUITE_P (Conformance, RandomPlay,
                          testing::ValuesIn ([]
                          {
                              std::vector<BatteryCase> cases;
                              for (const double rate : { 44100.0, 48000.0, 96000.0 })
                                  for (const int block : { 1, 64, 250, 512, 1024, 0 })
                                      cases.push_back ({ rate, block });
                              return cases;
                          }()),
                          [] (const testing::TestParamInfo<BatteryCase>& info)
                          {
                              return std::to_string ((int) info.param.rate) + "Hz_"
                                   + (info.param.blockSize > 0 ? "block" + std::to_string (info.param.blockSize) : std::string ("varyingBlocks"));
                          });

//==============================================================================
namespace
{
// The frequency of the strongest periodic part, from the rising zero crossings of channel 0,
// interpolated between samples; 0 when there are too few crossings.
double frequencyOf (const juce::AudioBuffer<float>& audio, int start, double rate)
{
    const auto* x = audio.getReadPointer (0);
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = start + 1; i < audio.getNumSamples(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const auto t = (i - 1) + (double) -x[i - 1] / (double) (x[i] - x[i - 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings < 3 ? 0.0 : (crossings - 1) * rate / (last - first);
}

// Plays A4 held for half a second, with oscillator 1 a sine, and measures its pitch.
struct PitchCheck
{
    double frequency = 0.0;
    float peak = 0.0f;
};

PitchCheck playA4 (Session& session)
{
    const auto n = session.rate() / 2;
    juce::AudioBuffer<float> recorded (session.buffer.getNumChannels(), n);
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);

    for (int done = 0; done < n; done += session.maxBlock)
    {
        const int block = juce::jmin (session.maxBlock, n - done);
        session.processBlock (block, events);
        events.clear();

        const auto unsound = firstUnsoundSample (session.buffer);
        EXPECT_TRUE (unsound.isEmpty()) << unsound << " at " << session.rate() << " Hz";
        for (int ch = 0; ch < recorded.getNumChannels(); ++ch)
            recorded.copyFrom (ch, done, session.buffer, ch, 0, block);
    }

    events.addEvent (juce::MidiMessage::noteOff (1, 69), 0);
    session.processBlock (1, events);

    // The first 100 ms hold the attack and the oversampler's settling.
    return { frequencyOf (recorded, session.rate() / 10, session.rate()), peakOf (recorded) };
}
} // namespace

TEST (Conformance, RateChangesWithAndWithoutReleaseKeepThePitch)
{
    Session session (44100.0, 512);
    ASSERT_NE (session.instance, nullptr);
    auto* waveform = findParameter (*session.instance, "Oscillator 1 | Waveform");
    ASSERT_NE (waveform, nullptr);
    setByText (*waveform, "Sine");

    std::vector<std::pair<int, PitchCheck>> checks;
    checks.emplace_back (44100, playA4 (session));

    // A new rate while prepared, as a host that skips releaseResources does; a note that was
    // sounding at the old rate must not carry over.
    session.play (0.05, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    session.prepare (96000.0, 512);
    float tail = 0.0f;
    session.play (0.2, {}, &tail);
    EXPECT_LT (tail, silence) << "a note from before the rate change still sounds";
    checks.emplace_back (96000, playA4 (session));

    session.instance->releaseResources();
    session.prepare (48000.0, 256);
    checks.emplace_back (48000, playA4 (session));

    // A4 is 440 Hz at every rate; a voice left at another rate would be off by the ratio of the rates.
    for (auto& [rate, check] : checks)
    {
        EXPECT_GE (check.peak, audible) << rate << " Hz";
        EXPECT_NEAR (check.frequency, 440.0, 440.0 * 0.005) << rate << " Hz";
    }
}

//==============================================================================
TEST (Conformance, StateRoundTripIntoAFreshInstanceKeepsBytesAndValues)
{
    auto source = loadInstance (48000.0, 512);
    ASSERT_NE (source, nullptr);
    juce::Random random (5);

    // Each random value is taken through its own text, so it is one the parameter can hold
    // exactly (a step of its grid, a choice) and the comparison below can be tight.
    std::vector<std::pair<juce::String, float>> expected;
    for (auto* p : source->getParameters())
    {
        if (! p->isAutomatable())
            continue;

        const auto value = p->getValueForText (p->getText (random.nextFloat(), 1024));
        p->setValue (value);
        expected.emplace_back (p->getName (1024), value);
    }
    ASSERT_GE (expected.size(), 355u);

    juce::MemoryBlock saved, resaved;
    source->getStateInformation (saved);

    auto fresh = loadInstance (48000.0, 512);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    fresh->getStateInformation (resaved);

    EXPECT_TRUE (saved == resaved) << "saved " << saved.getSize() << " bytes, resaved " << resaved.getSize();

    size_t index = 0;
    for (auto* p : fresh->getParameters())
    {
        if (! p->isAutomatable())
            continue;

        ASSERT_LT (index, expected.size());
        const auto& [name, value] = expected[index++];
        EXPECT_EQ (p->getName (1024), name);
        EXPECT_NEAR (p->getValue(), value, 1.0e-5f) << name << ": " << p->getText (p->getValue(), 1024);
    }
    EXPECT_EQ (index, expected.size());
}

//==============================================================================
namespace
{
// Stuck notes: whatever way a key is let go, the note ends.
struct StuckNoteCase
{
    const char* name;
    std::function<void (Session&)> letGo;   // runs after the notes have sounded for a while
};

std::vector<juce::MidiMessage> chord (int channel)
{
    std::vector<juce::MidiMessage> notes;
    for (const int note : { 60, 64, 67, 71 })
        notes.push_back (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100));
    return notes;
}

void releaseChord (Session& session, int channel)
{
    for (const int note : { 60, 64, 67, 71 })
        session.play (0.01, { juce::MidiMessage::noteOff (channel, note) });
}

// While bypassed, the output must be what JUCE's own bypass gives: silence.
void playBypassed (Session& session, std::initializer_list<juce::MidiMessage> events)
{
    EXPECT_EQ (session.play (0.05, events), 0.0f) << "the bypassed output is not cleared";
}
} // namespace

TEST (Conformance, NotesDecayToSilenceHoweverTheirKeysAreLetGo)
{
    const StuckNoteCase cases[] = {
        { "all notes off (CC 123)", [] (Session& s)
          {
              s.play (0.01, { juce::MidiMessage::allNotesOff (1) });
          } },
        { "voice count lowered, then the keys released", [] (Session& s)
          {
              setByText (*findParameter (*s.instance, "Voicing | Voices"), "2");
              s.play (0.05);
              releaseChord (s, 1);
          } },
        { "keys released while bypassed", [] (Session& s)
          {
              auto* bypass = findParameter (*s.instance, "Bypass");
              bypass->setValue (1.0f);
              playBypassed (s, {});
              for (const int note : { 60, 64, 67, 71 })
                  playBypassed (s, { juce::MidiMessage::noteOff (1, note) });
              bypass->setValue (0.0f);
          } },
        { "sustain pedal let up while bypassed", [] (Session& s)
          {
              s.play (0.01, { juce::MidiMessage::controllerEvent (1, 64, 127) });
              releaseChord (s, 1);
              auto* bypass = findParameter (*s.instance, "Bypass");
              bypass->setValue (1.0f);
              playBypassed (s, { juce::MidiMessage::controllerEvent (1, 64, 0) });
              bypass->setValue (0.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Session session (48000.0, 256);
        ASSERT_NE (session.instance, nullptr);

        const auto notes = chord (1);
        juce::MidiBuffer start;
        for (auto& m : notes)
            start.addEvent (m, 0);
        session.processBlock (256, start);
        const auto held = session.play (0.3);

        c.letGo (session);

        float tail = 0.0f;
        session.play (1.0, {}, &tail);

        // A silent engine would pass the decay check below without anything to decay.
        EXPECT_GE (held, audible) << "the chord never sounded";
        EXPECT_LT (tail, silence) << "held at " << juce::Decibels::gainToDecibels (held) << " dBFS, still at "
                                  << juce::Decibels::gainToDecibels (tail) << " dBFS a second after the keys were let go";
    }
}

//==============================================================================
// JUCE's VST3 client passes the host's event offsets on as they are, inside the block or not.
// An event before the block takes effect at its start, one at or past its end at its end.
TEST (Conformance, NotesSentBeforeTheBlockOrAtAndPastItsEndStartAndEnd)
{
    const auto releaseMs = 100.0;

    for (const int n : { 1, 64, 256 })
    {
        SCOPED_TRACE ("block size " + juce::String (n));
        Session session (48000.0, n);
        ASSERT_NE (session.instance, nullptr);

        // Monophonic, so that a key left behind in the held-note list comes back when the
        // newest key is let go, and the probe at the end hears it.
        findParameter (*session.instance, "Voicing | Monophonic")->setValue (1.0f);
        setByText (*findParameter (*session.instance, "Envelope 1 | Release"), juce::String (releaseMs));

        // Plays the release time and a tenth of a second more; the peak of that last tenth.
        auto levelAfterRelease = [&] (std::initializer_list<juce::MidiMessage> atStart)
        {
            float tail = 0.0f;
            session.play (releaseMs / 1000.0 + 0.1, atStart, &tail);
            return tail;
        };

        int note = 60;
        for (const int position : { n, n + 7, -1 })
        {
            SCOPED_TRACE ("note-on and note-off at " + juce::String (position));

            juce::MidiBuffer events;
            events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
            session.processBlock (n, events);
            const auto held = session.play (0.2);

            events.clear();
            events.addEvent (juce::MidiMessage::noteOff (1, note), position);
            session.processBlock (n, events);
            const auto tail = levelAfterRelease ({});

            EXPECT_GE (held, audible) << "the note never sounded";
            EXPECT_LT (tail, silence) << "held at " << juce::Decibels::gainToDecibels (held) << " dBFS, still at "
                                      << juce::Decibels::gainToDecibels (tail) << " dBFS after the release";
            ++note;
        }

        session.play (0.1, { juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100) });
        const auto tail = levelAfterRelease ({ juce::MidiMessage::noteOff (1, 72) });
        EXPECT_LT (tail, silence) << "a key still counted as held came back at " << juce::Decibels::gainToDecibels (tail) << " dBFS";
    }
}

//==============================================================================
// The message thread automates parameters and saves and restores the state while the audio
// thread processes. Run under ThreadSanitizer in the sanitizer build.
TEST (ThreadSafety, MessageThreadAutomatesAndRestoresStateWhileAudioRuns)
{
    Session session (48000.0, 128);
    ASSERT_NE (session.instance, nullptr);
    auto& instance = *session.instance;

    juce::Array<juce::AudioProcessorParameter*> parameters;
    for (auto* p : instance.getParameters())
        if (p->getName (1024) != "Bypass")
            parameters.add (p);

    juce::MemoryBlock initialState;
    instance.getStateInformation (initialState);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, unsoundBlocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        juce::Random random (11);

        for (int i = 0; ! stop.load() || i < 50; ++i)
        {
            midi.clear();
            if (i % 20 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), 36 + random.nextInt (60), (juce::uint8) 100), 0);
            if (i % 20 == 10)
                midi.addEvent (juce::MidiMessage::allNotesOff (1 + random.nextInt (16)), 0);

            fillWithNoise (buffer, random);
            instance.processBlock (buffer, midi);
            if (firstUnsoundSample (buffer).isNotEmpty())
                ++unsoundBlocks;
            ++blocks;
        }
    });

    // The message thread starts only once audio runs, so the two overlap.
    while (blocks.load() == 0)
        std::this_thread::yield();

    juce::Random random (13);
    for (int round = 0; round < 200; ++round)
    {
        for (int i = 0; i < 10; ++i)
            parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());

        if (round % 20 == 0)
        {
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            instance.setStateInformation (round % 40 == 0 ? initialState.getData() : state.getData(),
                                          (int) (round % 40 == 0 ? initialState.getSize() : state.getSize()));
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    audio.join();

    EXPECT_EQ (unsoundBlocks.load(), 0);
}
