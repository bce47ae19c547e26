/*
 * Drives the held-note synthesiser through recording voices and a recording subclass, then
 * compares the logged calls with expected lists. Each table-driven test builds a fresh synthesiser
 * per case, plays a setup block whose log is dropped, then plays the action block and checks its
 * log along with the held notes, the pressed-key count or the last note. Blocks passed through
 * play carry every event at sample 0 and no samples, so only event handling runs; the cutting
 * tests call renderNextBlock with real buffers instead. All voices write to one log, so the
 * interleaving of lines shows the order of calls across voices.
 */
#include <gtest/gtest.h>

#include "engine/DiagnosticLog.h"
#include "engine/HeldNoteSynthesiser.h"
#include "engine/Sound.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;
using juce::MidiMessage;

MidiMessage on (int channel, int note, int velocity) { return MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }
// Release velocity is fixed at 64; the recording voice discards it, so no expected log depends on
// it.
MidiMessage off (int channel, int note) { return MidiMessage::noteOff (channel, note, (juce::uint8) 64); }
MidiMessage cc (int channel, int number, int value) { return MidiMessage::controllerEvent (channel, number, value); }
MidiMessage wheel (int channel, int value) { return MidiMessage::pitchWheel (channel, value); }

// Asks isPlayingChannel for channels 1 to 16 in turn and returns the first match, or 0 for a voice
// that plays nothing; the ch values in the expected starts show the channel is already set when
// startNote runs.
int channelOf (const juce::SynthesiserVoice& voice)
{
    for (int channel = 1; channel <= 16; ++channel)
        if (voice.isPlayingChannel (channel))
            return channel;

    return 0;
}

// Writes every call it receives, with its arguments, into a log shared with the other voices.
// A release (stop with tail-off) keeps the voice sounding until endTail, as a real tail would.
class RecordingVoice : public HeldNoteVoice
{
public:
    // The id only labels log lines; the log is held by reference and must outlive the voice.
    RecordingVoice (int idToUse, Log& logToUse) : id (idToUse), log (logToUse) {}

    // The steal test sets playable to false so those voices never accept the sound and never take
    // a note.
    bool canPlaySound (juce::SynthesiserSound*) override { return playable; }

    using HeldNoteVoice::startNote;
    // Logs every argument, with velocity scaled back to 0–127 and rounded, so a note-on at 100
    // reads vel100; pw8192 and cc0=0 are what a channel with no wheel or controller yet hands
    // over, and prev0 means no earlier note.
    void startNote (int note, float velocity, juce::SynthesiserSound*, int wheelPosition, int controllerNumber,
                    int controllerValue, int pressedKeys, int previousNote) override
    {
        // Kept unrounded for the test that checks the restart velocity closely.
        lastVelocity = velocity;
        add ("start " + std::to_string (note) + " ch" + std::to_string (channelOf (*this))
             + " vel" + std::to_string (juce::roundToInt (velocity * 127.0f))
             + " pw" + std::to_string (wheelPosition)
             + " cc" + std::to_string (controllerNumber) + "=" + std::to_string (controllerValue)
             + " keys" + std::to_string (pressedKeys) + " prev" + std::to_string (previousNote));
    }

    // A release leaves the note set, so the voice stays active, and can be stolen as a released
    // voice, until endTail; a hard stop frees it at once.
    void stopNote (float, bool allowTailOff) override
    {
        add (allowTailOff ? "release" : "stop");

        if (! allowTailOff)
            clearCurrentNote();
    }

    void pitchWheelMoved (int value) override { add ("wheel " + std::to_string (value)); }
    void controllerMoved (int number, int value) override { add ("cc " + std::to_string (number) + "=" + std::to_string (value)); }
    void aftertouchChanged (int value) override { add ("aftertouch " + std::to_string (value)); }
    void channelPressureChanged (int value) override { add ("pressure " + std::to_string (value)); }

    // Writes no audio; the logged start and length are what the block cutting is checked against.
    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override
    {
        add ("render " + std::to_string (startSample) + "+" + std::to_string (numSamples));
    }

    // Logs in the same form as the float path so the double-precision cut case can reuse the float
    // expectations.
    void renderNextBlock (juce::AudioBuffer<double>&, int startSample, int numSamples) override
    {
        add ("render " + std::to_string (startSample) + "+" + std::to_string (numSamples));
    }

    // Ends a release by hand; until then a released voice still counts as sounding, which the
    // pedal test relies on before its next notes.
    void endTail() { clearCurrentNote(); }

    bool playable = true;
    float lastVelocity = 0.0f;

private:
    // Each line starts with v and the id, which addVoices sets to the voice's index in the
    // synthesiser.
    void add (const std::string& text) { log.push_back ("v" + std::to_string (id) + " " + text); }

    int id;
    Log& log;
};

// Also writes each event it handles, with the event's position.
class RecordingSynth : public HeldNoteSynthesiser
{
public:
    // Fixes the rate at 96000 so the rate-change test has a known starting point, and adds the one
    // sound before any voice exists.
    explicit RecordingSynth (Log& logToUse) : log (logToUse)
    {
        setCurrentPlaybackSampleRate (96000.0);

        juce::BigInteger notes, channels;
        // BigInteger::setRange takes a first bit and a count, so notes 0 to 126 are set and 127 is
        // not; the note-127 case expects that note to start no voice. Channels 1 to 16 are all
        // set.
        notes.setRange (0, 127, true);
        channels.setRange (1, 16, true);
        addSound (new Sound (notes, channels));
    }

    // Each new voice takes the current voice count as its id, so ids match list positions 0, 1, 2
    // and so on; the cast holds because only RecordingVoice objects are added. The synthesiser
    // owns the voices, and the returned pointers stay usable while it lives.
    std::vector<RecordingVoice*> addVoices (int count)
    {
        std::vector<RecordingVoice*> added;

        for (int i = 0; i < count; ++i)
            added.push_back (static_cast<RecordingVoice*> (addVoice (new RecordingVoice (getNumVoices(), log))));

        return added;
    }

    // Hands the messages over as one block without audio channels, so nothing renders.
    Log play (const std::vector<MidiMessage>& messages)
    {
        // Cleared first, so the returned copy holds only this block's calls.
        log.clear();
        juce::MidiBuffer midi;

        for (const auto& m : messages)
            midi.addEvent (m, 0);

        juce::AudioBuffer<float> noAudio;
        // With zero samples the synthesiser still handles every event, as the zero-sample cut case
        // shows, but no voice renders.
        renderNextBlock (noAudio, midi, 0, 0);
        return log;
    }

    // Note numbers in the order getHeldNotes keeps them, newest last as the expectations show.
    std::vector<int> heldNoteNumbers() const
    {
        std::vector<int> notes;

        for (const auto& m : getHeldNotes())
            notes.push_back (m.getNoteNumber());

        return notes;
    }

    // Off by default so only the cut tests see midi@ lines among the voice calls.
    bool logEvents = false;

protected:
    // Logs the event's timestamp, which carries its sample position in the block, before the base
    // class acts, so each midi@ line comes ahead of whatever the event causes.
    void handleMidiEvent (const MidiMessage& m) override
    {
        if (logEvents)
            log.push_back ("midi@" + std::to_string (juce::roundToInt (m.getTimeStamp())));

        HeldNoteSynthesiser::handleMidiEvent (m);
    }

private:
    Log& log;
};

class HeldNoteSynthesiserTest : public ::testing::Test
{
protected:
    DiagnosticLog::Capture quietDiagnostics; // the sound's query lines stay out of the test output
    Log log;
    // Declared after log, so the log is built first and destroyed last; the synth writes to it
    // through a reference.
    RecordingSynth synth { log };
};

//==============================================================================
struct CutCase
{
    const char* name;
    // A nonzero channel count gets a 256-sample buffer, which covers every range in the table.
    int startSample, numSamples, channels;
    // Each position gets a CC 1 message on channel 1; no note is playing, so only its midi@ line
    // appears.
    std::vector<int> eventPositions;
    Log expected;
    bool doublePrecision = false;
};

TEST_F (HeldNoteSynthesiserTest, CutsTheBlockAtEventPositions)
{
    // Traced on the second case: the event at 0 sits at startSample and is handled before any
    // render; 10 ends the first piece (0+10); 40 lies less than 32 samples past the cut at 10 and
    // is handled with it, so the next piece runs 10+90 to the event at 100, then 100+28. In the
    // fourth case 33 lies exactly 32 past the cut at 1, so it opens a new cut.
    const std::vector<CutCase> cases {
        { "no MIDI renders the range in one call", 0, 100, 2, {}, { "v0 render 0+100" } },
        { "0 handled before rendering; 40 is under 32 from the cut at 10", 0, 128, 2, { 0, 10, 40, 100 },
          { "midi@0", "v0 render 0+10", "midi@10", "midi@40", "v0 render 10+90", "midi@100", "v0 render 100+28" } },
        { "the same in double precision", 0, 128, 2, { 0, 10, 40, 100 },
          { "midi@0", "v0 render 0+10", "midi@10", "midi@40", "v0 render 10+90", "midi@100", "v0 render 100+28" }, true },
        { "a first cut may be 1 sample, later ones need 32", 0, 64, 2, { 1, 20, 33 },
          { "v0 render 0+1", "midi@1", "midi@20", "v0 render 1+32", "midi@33", "v0 render 33+31" } },
        { "events at and past the end are handled once after the range", 0, 64, 2, { 64, 80 },
          { "v0 render 0+64", "midi@64", "midi@80" } },
        { "events before startSample are ignored", 16, 48, 2, { 8, 20 },
          { "v0 render 16+4", "midi@20", "v0 render 20+44" } },
        { "0 samples render nothing and handle events from startSample on", 10, 0, 2, { 5, 10, 50 },
          { "midi@10", "midi@50" } },
        { "no channels: events are handled, nothing renders", 0, 64, 0, { 10 }, { "midi@10" } },
    };

    // One voice that never starts, so only render and midi@ lines appear across all cases.
    synth.addVoices (1);
    synth.logEvents = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MidiBuffer midi;

        for (int position : c.eventPositions)
            midi.addEvent (cc (1, 1, 0), position);

        log.clear();

        if (c.doublePrecision)
        {
            // Both precisions go through the same cutting; the buffer is rebuilt per case with
            // that case's channel count.
            juce::AudioBuffer<double> buffer (c.channels, c.channels > 0 ? 256 : 0);
            synth.renderNextBlock (buffer, midi, c.startSample, c.numSamples);
        }
        else
        {
            juce::AudioBuffer<float> buffer (c.channels, c.channels > 0 ? 256 : 0);
            synth.renderNextBlock (buffer, midi, c.startSample, c.numSamples);
        }

        EXPECT_EQ (log, c.expected);
    }
}

// A note-on at sample 64 in a 64-sample block is handled after both voices render the whole block,
// and only v0, the first free voice, takes it.
TEST_F (HeldNoteSynthesiserTest, NoteOnPastTheEndStartsOneVoice)
{
    synth.addVoices (2);
    juce::MidiBuffer midi;
    midi.addEvent (on (1, 60, 100), 64);
    juce::AudioBuffer<float> buffer (2, 64);

    synth.renderNextBlock (buffer, midi, 0, 64);

    EXPECT_EQ (log, (Log { "v0 render 0+64", "v1 render 0+64", "v0 start 60 ch1 vel100 pw8192 cc0=0 keys1 prev0" }));
    EXPECT_EQ (synth.getPressedKeyCount(), 1);
    EXPECT_EQ (synth.heldNoteNumbers(), std::vector<int> { 60 });
}

//==============================================================================
struct NoteCase
{
    const char* name;
    std::vector<MidiMessage> setup, action;
    Log expected;
    std::vector<int> held;
    // lastNote is getLastNoteNumber after the action; it stays 60 after that key is released.
    int pressedKeys, lastNote;
};

TEST_F (HeldNoteSynthesiserTest, KeepsTrackOfHeldNotes)
{
    // In the second case v1 starts because v0 still holds 60, and the wheel and CC 7 come from
    // channel 1, the note's channel. In the last case the note-off for 64 leaves the count at 1,
    // so the next note reports keys2.
    const std::vector<NoteCase> cases {
        { "the first note hands over defined starts", {}, { on (3, 60, 100) },
          { "v0 start 60 ch3 vel100 pw8192 cc0=0 keys1 prev0" }, { 60 }, 1, 60 },
        { "a second note gets the channel's wheel and controller, 2 keys and the first note",
          { wheel (1, 1000), cc (1, 7, 99), on (1, 60, 100) }, { on (1, 64, 50) },
          { "v1 start 64 ch1 vel50 pw1000 cc7=99 keys2 prev60" }, { 60, 64 }, 2, 64 },
        { "a velocity-0 note-on is a note-off", { on (1, 60, 100) }, { on (1, 60, 0) },
          { "v0 release" }, {}, 0, 60 },
        { "note 127 is counted and held but starts no voice", {}, { on (1, 127, 100) },
          {}, { 127 }, 1, 127 },
        { "a note after 127 sees it as previous note", { on (1, 127, 100) }, { on (1, 60, 100) },
          { "v0 start 60 ch1 vel100 pw8192 cc0=0 keys2 prev127" }, { 127, 60 }, 2, 60 },
        { "a note-off on another channel removes the held note but stops no voice",
          { on (1, 60, 100) }, { off (2, 60) }, {}, {}, 0, 60 },
        { "stray note-offs never take the count below 0", { off (1, 60), off (1, 61) }, { on (1, 62, 100) },
          { "v0 start 62 ch1 vel100 pw8192 cc0=0 keys1 prev0" }, { 62 }, 1, 62 },
        { "a note-off for a key never held leaves the count of the keys that are", { on (1, 60, 100) }, { off (1, 64), on (1, 67, 100) },
          { "v1 start 67 ch1 vel100 pw8192 cc0=0 keys2 prev60" }, { 60, 67 }, 2, 67 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Log caseLog;
        // A fresh synthesiser with four voices per case, so voice numbering, held notes and the
        // last note start afresh.
        RecordingSynth s (caseLog);
        s.addVoices (4);
        s.play (c.setup);

        EXPECT_EQ (s.play (c.action), c.expected);
        EXPECT_EQ (s.heldNoteNumbers(), c.held);
        EXPECT_EQ (s.getPressedKeyCount(), c.pressedKeys);
        EXPECT_EQ (s.getLastNoteNumber(), c.lastNote);
    }
}

TEST_F (HeldNoteSynthesiserTest, RoutesChannelEventsToTheVoicesOfThatChannel)
{
    synth.addVoices (2);
    synth.play ({ on (1, 60, 100), on (2, 64, 100) });

    // v0 plays 60 on channel 1 and v1 plays 64 on channel 2; events reach only voices on their
    // channel, and aftertouch also needs the note, so the message for note 60 on channel 2 reaches
    // no voice.
    EXPECT_EQ (synth.play ({ wheel (1, 3000), cc (2, 1, 10), MidiMessage::channelPressureChange (1, 20),
                             MidiMessage::aftertouchChange (2, 64, 30), MidiMessage::aftertouchChange (2, 60, 40) }),
               (Log { "v0 wheel 3000", "v1 cc 1=10", "v0 pressure 20", "v1 aftertouch 30" }));
}

//==============================================================================
struct MonoCase
{
    const char* name;
    bool mono;
    std::vector<MidiMessage> setup, action;
    Log expected;
    std::vector<int> held;
    int pressedKeys;
};

TEST_F (HeldNoteSynthesiserTest, MonophonicReleaseBringsBackThePreviousKey)
{
    // In the first case the restart logs keys2 though the count ends at 1, so it happens before
    // the released key leaves the count, and prev64 is the key just released. In the last case CC
    // 123 on channel 1 drops 64 and 67 but keeps channel 2's 60, so releasing 72 brings back 60 on
    // channel 2, while 72 still starts with prev67.
    const std::vector<MonoCase> cases {
        { "releasing the newest key restarts the one before with its own channel and velocity", true,
          { on (1, 60, 100), on (2, 64, 50) }, { off (2, 64) },
          { "v0 stop", "v0 start 60 ch1 vel100 pw8192 cc0=0 keys2 prev64" }, { 60 }, 1 },
        { "then releasing that key releases the voice", true,
          { on (1, 60, 100), on (2, 64, 50), off (2, 64) }, { off (1, 60) }, { "v0 release" }, {}, 0 },
        { "with the flag off nothing restarts", false,
          { on (1, 60, 100), on (2, 64, 50) }, { off (2, 64) }, { "v0 release" }, { 60 }, 1 },
        { "releasing an older key changes nothing that sounds", true,
          { on (1, 60, 100), on (2, 64, 50) }, { off (1, 60) }, {}, { 64 }, 1 },
        { "a newest duplicate goes first and the key before it restarts", true,
          { on (1, 60, 100), on (1, 64, 50), on (1, 60, 90) }, { off (1, 60) },
          { "v0 stop", "v0 start 64 ch1 vel50 pw8192 cc0=0 keys3 prev60" }, { 60, 64 }, 2 },
        { "a held pair of one note restarts it and then releases it", true,
          { on (1, 60, 100), on (1, 60, 90) }, { off (1, 60) },
          { "v0 release", "v0 stop", "v0 start 60 ch1 vel100 pw8192 cc0=0 keys2 prev60", "v0 release" }, { 60 }, 1 },
        { "an older duplicate is removed in place without a restart", true,
          { on (1, 60, 100), on (1, 60, 90), on (1, 64, 50) }, { off (1, 60) }, {}, { 60, 64 }, 2 },
        { "after CC 123 a release restarts nothing", true,
          { on (1, 60, 100), on (1, 64, 50), cc (1, 123, 0) }, { off (1, 64) }, { "v0 release" }, {}, 0 },
        { "after CC 120 a release restarts nothing", true,
          { on (1, 60, 100), on (1, 64, 50), cc (1, 120, 0) }, { off (1, 64) }, { "v0 release" }, {}, 0 },
        { "CC 123 forgets only its own channel's keys", true,
          { on (2, 60, 100), on (1, 64, 50), on (1, 67, 40), cc (1, 123, 0) }, { on (1, 72, 30), off (1, 72) },
          { "v0 stop", "v0 start 72 ch1 vel30 pw8192 cc0=0 keys2 prev67",
            "v0 stop", "v0 start 60 ch2 vel100 pw8192 cc0=0 keys2 prev72" }, { 60 }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Log caseLog;
        RecordingSynth s (caseLog);
        // One voice per case, so every new note takes v0 and a busy v0 is first stopped hard.
        s.addVoices (1);
        // Set before any note, so the setup already runs under the case's flag.
        s.setMonoModeFlag (c.mono);
        s.play (c.setup);

        EXPECT_EQ (s.play (c.action), c.expected);
        EXPECT_EQ (s.heldNoteNumbers(), c.held);
        EXPECT_EQ (s.getPressedKeyCount(), c.pressedKeys);
    }
}

TEST_F (HeldNoteSynthesiserTest, RestartTakesTheHeldKeysVelocityExactly)
{
    auto voice = synth.addVoices (1)[0];
    synth.setMonoModeFlag (true);
    synth.play ({ on (1, 60, 100), on (2, 64, 50), off (2, 64) });

    EXPECT_EQ (voice->getCurrentlyPlayingNote(), 60);
    EXPECT_EQ (channelOf (*voice), 1);
    // EXPECT_FLOAT_EQ allows only a few ulps, so the restart must use the velocity stored with the
    // held key, 100/127, not the released key's 50.
    EXPECT_FLOAT_EQ (voice->lastVelocity, 100.0f / 127.0f);
}

TEST (HeldNoteSynthesiserInstances, MonoFlagBelongsToEachSynthesiser)
{
    // This test has no fixture, so it captures diagnostics itself.
    DiagnosticLog::Capture quietDiagnostics;
    Log monoLog, polyLog;
    RecordingSynth mono (monoLog), poly (polyLog);
    mono.addVoices (1);
    poly.addVoices (1);

    // The flag is set on one, then cleared on the other, as two plug-in instances' blocks would.
    mono.setMonoModeFlag (true);
    // Clearing the flag on the second after setting it on the first would leave the first
    // polyphonic if the flag were shared; the expected logs require each to keep its own.
    poly.setMonoModeFlag (false);
    const std::vector<MidiMessage> keys { on (1, 60, 100), on (1, 64, 100) };
    mono.play (keys);
    poly.play (keys);

    EXPECT_EQ (mono.play ({ off (1, 64) }), (Log { "v0 stop", "v0 start 60 ch1 vel100 pw8192 cc0=0 keys2 prev64" }));
    EXPECT_EQ (poly.play ({ off (1, 64) }), (Log { "v0 release" }));
}

//==============================================================================
struct StealCase
{
    const char* name;
    int playableVoices;
    std::vector<MidiMessage> setup;
    // expectedVoice is the index of the voice that ends up on requestedNote.
    int requestedNote, expectedVoice;
};

TEST_F (HeldNoteSynthesiserTest, StealsInTheOrderOfProtection)
{
    // Voices 0..3 start in list order; the base chord is 60, 50 (lowest), 70 (highest), 65.
    const std::vector<MidiMessage> chord { on (1, 60, 100), on (1, 50, 100), on (1, 70, 100), on (1, 65, 100) };
    // Copies the base chord and appends the extra messages.
    auto with = [&chord] (std::vector<MidiMessage> more)
    {
        auto all = chord;
        all.insert (all.end(), more.begin(), more.end());
        return all;
    };

    // With all four keys down, 50 and 70 are protected as lowest and highest, so v0 on 60, the
    // oldest, goes. Releasing 65 leaves v3 tailing and it is taken before any held voice, even
    // when the sustain pedal keeps it sounding. With two playable voices on 60 and 50, the lowest
    // is kept and v0 on 60 goes.
    const std::vector<StealCase> cases {
        { "all keys down: the oldest that is neither lowest nor highest", 4, chord, 80, 0 },
        { "a voice already on the note, before an older released one", 4, with ({ off (1, 60) }), 70, 2 },
        { "a released voice before older held ones", 4, with ({ off (1, 65) }), 80, 3 },
        { "a released lowest note is not protected", 4, with ({ off (1, 50) }), 80, 1 },
        { "a sustained voice whose key is up before older held ones", 4,
          { cc (1, 64, 127), on (1, 60, 100), on (1, 50, 100), on (1, 70, 100), on (1, 65, 100), off (1, 65) }, 80, 3 },
        { "only the lowest and highest left: the highest goes", 2, { on (1, 60, 100), on (1, 50, 100) }, 80, 0 },
        { "one voice: it goes", 1, { on (1, 60, 100) }, 80, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Log caseLog;
        RecordingSynth s (caseLog);
        auto voices = s.addVoices (4);

        // Voices from playableVoices on refuse the sound, so they stay silent and cannot be taken.
        for (size_t i = (size_t) c.playableVoices; i < voices.size(); ++i)
            voices[i]->playable = false;

        s.play (c.setup);
        s.play ({ on (1, c.requestedNote, 100) });

        int stolen = -1;

        // Keeps the last voice on the requested note; -1 means no voice took it.
        for (size_t i = 0; i < voices.size(); ++i)
            if (voices[i]->getCurrentlyPlayingNote() == c.requestedNote)
                stolen = (int) i;

        EXPECT_EQ (stolen, c.expectedVoice);
    }
}

TEST_F (HeldNoteSynthesiserTest, PedalsDeferNoteOffs)
{
    auto voices = synth.addVoices (2);

    synth.play ({ cc (1, 64, 127), on (1, 60, 100) });
    EXPECT_EQ (synth.play ({ off (1, 60) }), Log {});
    // Sustain held the note-off back; lifting the pedal releases v0 before the pedal's CC reaches
    // the voice.
    EXPECT_EQ (synth.play ({ cc (1, 64, 0) }), (Log { "v0 release", "v0 cc 64=0" }));
    // Frees v0 so the next note-on takes it again rather than v1.
    voices[0]->endTail();

    // Sostenuto holds only the notes already sounding when it goes down.
    synth.play ({ on (1, 60, 100), cc (1, 66, 127) });
    // 62 starts after sostenuto went down, so its key-up releases v1 at once, and it reports
    // cc66=127 as the channel's last controller; the key-up of 60 is held back.
    EXPECT_EQ (synth.play ({ on (1, 62, 100), off (1, 62), off (1, 60) }),
               (Log { "v1 start 62 ch1 vel100 pw8192 cc66=127 keys2 prev60", "v1 release" }));
    // Freed so that lifting sostenuto releases only v0.
    voices[1]->endTail();
    EXPECT_EQ (synth.play ({ cc (1, 66, 0) }), (Log { "v0 release", "v0 cc 66=0" }));
}

//==============================================================================
struct ControllerCase
{
    const char* name;
    std::vector<MidiMessage> setup;
    MidiMessage note;
    std::string expectedStart;
};

TEST_F (HeldNoteSynthesiserTest, EachChannelsLastControllerAndWheelReachTheVoiceStart)
{
    const std::vector<MidiMessage> twoChannels { wheel (1, 1000), cc (1, 7, 99), cc (2, 10, 5) };

    // Channel 2 gets its own CC 10 but the default wheel 8192, since only channel 1's wheel moved.
    // CC 123 and CC 120 leave CC 7 as the last controller, while CC 64 replaces it.
    const std::vector<ControllerCase> cases {
        { "channel 2 keeps its own", twoChannels, on (2, 60, 100), "v0 start 60 ch2 vel100 pw8192 cc10=5 keys1 prev0" },
        { "channel 1 keeps its own", twoChannels, on (1, 60, 100), "v0 start 60 ch1 vel100 pw1000 cc7=99 keys1 prev0" },
        { "CC 123 is not remembered", { cc (1, 7, 99), cc (1, 123, 0) }, on (1, 60, 100),
          "v0 start 60 ch1 vel100 pw8192 cc7=99 keys1 prev0" },
        { "CC 120 is not remembered", { cc (1, 7, 99), cc (1, 120, 0) }, on (1, 60, 100),
          "v0 start 60 ch1 vel100 pw8192 cc7=99 keys1 prev0" },
        { "a pedal is remembered like any controller", { cc (1, 7, 99), cc (1, 64, 0) }, on (1, 60, 100),
          "v0 start 60 ch1 vel100 pw8192 cc64=0 keys1 prev0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Log caseLog;
        RecordingSynth s (caseLog);
        s.addVoices (1);
        s.play (c.setup);

        EXPECT_EQ (s.play ({ c.note }), Log { c.expectedStart });
    }
}

//==============================================================================
TEST_F (HeldNoteSynthesiserTest, OnlyARealRateChangeStopsTheVoices)
{
    // nextafter gives the next double above 96000, which the synthesiser must treat as the same
    // rate.
    const struct
    {
        const char* name;
        double newRate;
        bool stops;
    } cases[] {
        { "the same rate", 96000.0, false },
        { "within the relative epsilon", std::nextafter (96000.0, 1.0e9), false },
        { "a different rate", 96001.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Log caseLog;
        RecordingSynth s (caseLog);
        auto voices = s.addVoices (2);
        s.play ({ on (1, 60, 100) });
        // Drops the start line so only what the rate change causes is compared.
        caseLog.clear();

        s.setCurrentPlaybackSampleRate (c.newRate);

        // A real change stops both voices hard, the idle v1 included, and passes the new rate to
        // every voice; otherwise the voices keep 96000 and v0 keeps sounding.
        EXPECT_EQ (caseLog, (c.stops ? Log { "v0 stop", "v1 stop" } : Log {}));
        EXPECT_EQ (voices[0]->isVoiceActive(), ! c.stops);
        EXPECT_EQ (voices[1]->getSampleRate(), c.stops ? c.newRate : 96000.0);
    }
}
} // namespace
