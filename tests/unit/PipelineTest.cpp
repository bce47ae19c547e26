/*
 * Runs LumetraAudioProcessor through ProcessorHarness as a host would: prepare it, attach a
 * TestPlayHead, then feed blocks of MIDI and read back audio, mostly with the synth's voices
 * swapped for LevelVoice test voices. Most tests compare two renders with each other rather than
 * with stored numbers: a late note against an early one, one oversize block against its prepared
 * pieces, and events placed outside a block against the same events moved to where they take
 * effect. The rest cover play-head and tempo handling, voice count, re-preparing, latency, output
 * gain, zero-sample blocks, the on-screen keyboard, the mono scope feed and finite output across
 * rates and sizes.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"
#include "TestVoices.h"

using namespace level_voice_test;

TEST (Pipeline, WithoutPlayHeadOrPositionBlocksStaySilentAndConsumeTheirMidi)
{
    // Covers both a missing play head and a play head that reports no position; each case must
    // give silence.
    for (const bool attachPlayHead : { false, true })
    {
        // The harness constructor attaches the play head only when attachPlayHead is true, so the
        // false case runs with no play head at all.
        ProcessorHarness h (44100.0, 512, attachPlayHead);
        h.playHead.hasPosition = false;
        h.useVoices<LevelVoice> (8);

        EXPECT_EQ (peak (h.process (512, { { 0, on (60) } })), 0.0f);
        // No voice is left active, so the note-on was consumed rather than held back for a later
        // block.
        EXPECT_EQ (activeVoices (h.processor), 0);

        // Once a position arrives, the earlier note still never sounds.
        h.processor.setPlayHead (&h.playHead);
        h.playHead.hasPosition = true;
        EXPECT_EQ (peak (h.process (512)), 0.0f);
        // A latency of 2 now shows that this second block was really rendered, since latency is
        // only reported once a block renders.
        EXPECT_EQ (h.processor.getLatencySamples(), 2);
    }
}

TEST (Pipeline, HostTempoIsSharedAndOnlyValidTemposAreTaken)
{
    // Two separate processors: getHostBpm is static, so whichever processed last sets the shared
    // value.
    ProcessorHarness a, b;

    a.playHead.bpm = 100.0;
    a.process (64);
    EXPECT_EQ (LumetraAudioProcessor::getHostBpm(), 100.0f);

    b.playHead.bpm = 140.0;
    b.process (64);
    EXPECT_EQ (LumetraAudioProcessor::getHostBpm(), 140.0f);

    // An absent, zero, negative, NaN or infinite tempo must each leave the last valid tempo, 140,
    // in place.
    for (auto tempo : { std::optional<double>(), std::optional<double> (0.0), std::optional<double> (-30.0),
                        std::optional<double> (std::numeric_limits<double>::quiet_NaN()),
                        std::optional<double> (std::numeric_limits<double>::infinity()) })
    {
        a.playHead.bpm = tempo;
        a.process (64);
        EXPECT_EQ (LumetraAudioProcessor::getHostBpm(), 140.0f);
    }
}

TEST (Pipeline, VoiceCountFollowsVoicesAndMonophonicBlockByBlock)
{
    ProcessorHarness h;
    auto& voicing = h.processor.voicingParameters;
    EXPECT_EQ (h.processor.synth.getNumVoices(), 8);

    *voicing.voices = 3;
    // The new voice count takes effect on the next processed block, not when the parameter is
    // written.
    h.process (64);
    EXPECT_EQ (h.processor.synth.getNumVoices(), 3);

    *voicing.voices = 8;
    h.process (64);
    EXPECT_EQ (h.processor.synth.getNumVoices(), 8);

    *voicing.monophonic = true;
    h.process (64);
    // Monophonic forces exactly one voice whatever voices says, and clearing it brings back the
    // voices value of 8.
    EXPECT_EQ (h.processor.synth.getNumVoices(), 1);

    *voicing.monophonic = false;
    h.process (64);
    EXPECT_EQ (h.processor.synth.getNumVoices(), 8);
}

TEST (Pipeline, PreparingAgainRebuildsVoicesAndResetsTheUnisonPage)
{
    ProcessorHarness h;
    h.useVoices<LevelVoice> (8);
    h.process (64, { { 0, on (60) } });
    ASSERT_EQ (activeVoices (h.processor), 1);
    // Moves the unison page so that the check after preparing again can show it back at 0.
    h.processor.setUnisonPage (0, 1);

    h.prepare();
    EXPECT_EQ (h.processor.synth.getNumVoices(), 8);
    EXPECT_EQ (h.processor.synth.getNumSounds(), 1);
    EXPECT_EQ (activeVoices (h.processor), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (dynamic_cast<LevelVoice*> (h.processor.synth.getVoice (i)), nullptr);
    EXPECT_EQ (h.processor.unisonPage.load(), 0);
}

TEST (Pipeline, LatencyIsReportedWithTheFirstRenderedBlock)
{
    ProcessorHarness h;
    EXPECT_EQ (h.processor.getLatencySamples(), 0);
    h.process (512);
    // Latency is the oversampling latency rounded to whole host samples, which is 2 at these
    // settings.
    EXPECT_EQ (h.processor.getLatencySamples(), juce::roundToInt (h.processor.oversampling.getLatencyInSamples()));
    EXPECT_EQ (h.processor.getLatencySamples(), 2);
}

TEST (Pipeline, OutputGainScalesTheBlockWithoutRamp)
{
    // Each gain gets a fresh harness so the three renders share no filter state.
    auto renderAt = [] (float gainDb)
    {
        ProcessorHarness h;
        h.useVoices<LevelVoice> (8);
        *h.processor.outputParameters.gain = gainDb;
        return h.render (4096, { { 0, on (60) } });
    };

    const auto unity = renderAt (0.0f);
    const auto loud = renderAt (12.0f);
    const auto silent = renderAt (-100.0f);

    // The up/down filters settle to unity gain on a constant.
    EXPECT_NEAR (unity.getSample (0, 4000), LevelVoice::level, 1e-4f);
    // Gain is applied linearly: +12 dB gives a ratio of 10^(12/20), about 3.981, at a settled
    // sample.
    EXPECT_NEAR (loud.getSample (0, 4000) / unity.getSample (0, 4000), std::pow (10.0f, 12.0f / 20.0f), 1e-4f);
    // At -100 dB the peak must be exactly zero, not merely small.
    EXPECT_EQ (peak (silent), 0.0f);
}

TEST (Pipeline, NoteOnAtHostSampleKSoundsAtOversampledSample2K)
{
    auto renderWithNoteAt = [] (int position)
    {
        ProcessorHarness h;
        h.useVoices<LevelVoice> (8);
        return h.render (1024, { { position, on (60) } });
    };

    const auto atZero = renderWithNoteAt (0);
    const auto atHundred = renderWithNoteAt (100);

    // The filters are time-invariant over whole host samples, so the second render is the
    // first delayed by exactly 100 host samples; a misplaced event would shift it by 50.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (atHundred.getSample (0, i), 0.0f) << i;
    // From sample 100 on, the later render must match the earlier one shifted by 100 samples to
    // within 1e-6.
    for (int i = 100; i < 1024; ++i)
        ASSERT_NEAR (atHundred.getSample (0, i), atZero.getSample (0, i - 100), 1e-6f) << i;
}

TEST (Pipeline, Note127StartsNoVoiceWhileEveryOtherNoteOnEveryChannelDoes)
{
    ProcessorHarness h;
    *h.processor.voicingParameters.voices = 128;
    h.prepare();
    h.useVoices<LevelVoice> (128);

    for (int channel = 1; channel <= 16; ++channel)
    {
        std::vector<std::pair<int, juce::MidiMessage>> events;
        // Note n is placed at sample n, so all 128 notes fall inside the 256-sample block.
        for (int note = 0; note <= 127; ++note)
            events.emplace_back (note, on (note, channel));
        h.process (256, events);
        // 127 active voices: every note but 127 starts a voice, on each of the 16 channels.
        EXPECT_EQ (activeVoices (h.processor), 127) << "channel " << channel;

        for (int i = 0; i < h.processor.synth.getNumVoices(); ++i)
        {
            auto* v = h.processor.synth.getVoice (i);
            EXPECT_NE (v->getCurrentlyPlayingNote(), 127);
            if (v->isVoiceActive())
                EXPECT_TRUE (v->isPlayingChannel (channel));
        }

        events.clear();
        for (int note = 0; note <= 127; ++note)
            events.emplace_back (0, off (note, channel));
        h.process (64, events);
        EXPECT_EQ (activeVoices (h.processor), 0);
    }
}

TEST (Pipeline, OversizeBlockIsProcessedInPreparedPieces)
{
    // Note-on at 10 falls in the first piece, the one at 130 in the third and the note-off at 195
    // in the last.
    auto midi = std::vector<std::pair<int, juce::MidiMessage>> { { 10, on (60) }, { 130, on (64) }, { 195, off (60) } };

    // Prepared for 64 samples but asked for 200 at once.
    ProcessorHarness big (44100.0, 64);
    big.useVoices<LevelVoice> (8);
    const auto whole = big.process (200, midi);

    ProcessorHarness pieces (44100.0, 64);
    pieces.useVoices<LevelVoice> (8);
    juce::AudioBuffer<float> expected (2, 200);
    int start = 0;
    // 64 + 64 + 64 + 8 = 200; each event is moved into its piece, so 130 lands at 2 in the third
    // piece and 195 at 3 in the last.
    for (int n : { 64, 64, 64, 8 })
    {
        std::vector<std::pair<int, juce::MidiMessage>> events;
        for (auto& [pos, m] : midi)
            if (pos >= start && pos < start + n)
                events.emplace_back (pos - start, m);
        auto block = pieces.process (n, events);
        for (int ch = 0; ch < 2; ++ch)
            expected.copyFrom (ch, start, block, ch, 0, n);
        start += n;
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (whole.getSample (ch, i), expected.getSample (ch, i)) << ch << ":" << i;
    // The notes must have sounded, so the match is not between two silent buffers.
    EXPECT_GT (peak (whole), 0.1f);
}

TEST (Pipeline, EventsBeforeTheBlockOrAtAndPastItsEndTakeEffectOnceAtItsEdges)
{
    using Events = std::vector<std::pair<int, juce::MidiMessage>>;
    // The int extremes check that positions far outside the block are handled without overflowing.
    constexpr int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();

    // 700 is more than the 256 prepared, so that block arrives in pieces.
    for (const int n : { 1, 64, 256, 700 })
    {
        // Event pairs just before and at the end, further out on both sides, and at the int
        // extremes.
        for (const auto& [before, past] : { std::pair { -1, n }, std::pair { -n - 5, n + 1 }, std::pair { lowest, highest } })
        {
            SCOPED_TRACE ("block " + std::to_string (n) + ", events at " + std::to_string (before) + " and " + std::to_string (past));

            // Per block: the events as the host placed them, and the same events where they
            // take effect, as a host keeping inside the blocks would have sent them.
            const std::vector<std::pair<Events, Events>> blocks {
                { { { before, on (60) } }, { { 0, on (60) } } },
                { { { past, off (60) } }, {} },
                { { { before, on (64) }, { before, off (64) }, { past, on (67) }, { past, off (67) } },
                  { { 0, off (60) }, { 0, on (64) }, { 0, off (64) } } },
                { {}, { { 0, on (67) }, { 0, off (67) } } },
            };

            // Preparing for at most 256 means the 700-sample blocks exceed the prepared size.
            const int prepared = juce::jmin (n, 256);
            ProcessorHarness outside (44100.0, prepared), inside (44100.0, prepared);
            outside.useVoices<LevelVoice> (8);
            inside.useVoices<LevelVoice> (8);

            float sounded = 0.0f;
            for (size_t b = 0; b < blocks.size(); ++b)
            {
                // The off(60) placed past the end of block 1 must act at sample 0 of block 2,
                // exactly as the inside harness receives it.
                const auto got = outside.process (n, blocks[b].first);
                const auto expected = inside.process (n, blocks[b].second);
                sounded = juce::jmax (sounded, peak (got));

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (got.getSample (ch, i), expected.getSample (ch, i)) << "block " << b << ", " << ch << ":" << i;
            }

            EXPECT_GT (sounded, 0.0f);
            // Once all four blocks have run, no voice sounds and no note or key is left held.
            EXPECT_EQ (activeVoices (outside.processor), 0);
            EXPECT_EQ (outside.processor.synth.getHeldNotes().size(), 0);
            EXPECT_EQ (outside.processor.synth.getPressedKeyCount(), 0);
        }
    }
}

TEST (Pipeline, ABlockOfNoSamplesStillStartsAndEndsNotes)
{
    ProcessorHarness h (44100.0, 64);
    h.useVoices<LevelVoice> (8);
    h.process (64, { { 0, on (60) } });

    // A zero-sample block still applies events at -2, 0 and 10: 64 and 67 start and 60 ends,
    // leaving two voices and two pressed keys.
    h.process (0, { { -2, on (64) }, { 0, off (60) }, { 10, on (67) } });
    EXPECT_EQ (activeVoices (h.processor), 2);
    EXPECT_EQ (h.processor.synth.getPressedKeyCount(), 2);

    h.process (0, { { 0, off (64) }, { 3, off (67) } });
    EXPECT_EQ (activeVoices (h.processor), 0);
    EXPECT_EQ (h.processor.synth.getHeldNotes().size(), 0);
}

// The on-screen keyboard's notes reach the synthesiser once, in blocks of no samples too (a
// release lost there would leave its note sounding), and none is left in the block's MIDI: the
// plug-in sends no MIDI, and JUCE's client asserts when a block's MIDI comes back grown.
TEST (Pipeline, OnScreenKeyboardNotesReachTheSynthesiserOnceAndNoMidiIsLeft)
{
    ProcessorHarness h (44100.0, 64);
    h.useVoices<LevelVoice> (8);

    // Calls processBlock directly rather than through the harness so the MidiBuffer can be checked
    // after processing.
    const auto block = [&h] (int numSamples, std::initializer_list<std::pair<int, juce::MidiMessage>> hostEvents)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::MidiBuffer midi;
        for (const auto& [position, message] : hostEvents)
            midi.addEvent (message, position);
        h.processor.processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty()) << midi.getNumEvents() << " events left";
        return peak (buffer);
    };

    h.processor.keyboardState.noteOn (1, 60, 1.0f);
    // Keyboard note 60 plus host note 64 give two voices and audible output.
    EXPECT_GT (block (64, { { 10, on (64) } }), 0.0f);
    EXPECT_EQ (activeVoices (h.processor), 2);

    // Release and re-press run once in a zero-sample block and once in a 64-sample block.
    for (const int numSamples : { 0, 64 })
    {
        SCOPED_TRACE (numSamples);
        h.processor.keyboardState.noteOff (1, 60, 0.0f);
        block (numSamples, {});
        EXPECT_EQ (activeVoices (h.processor), 1) << "the key's release";

        h.processor.keyboardState.noteOn (1, 60, 1.0f);
        block (numSamples, {});
        EXPECT_EQ (activeVoices (h.processor), 2) << "the key again";
    }

    h.processor.keyboardState.noteOff (1, 60, 0.0f);
    block (64, { { 0, off (64) } });
    // With the keyboard key and host note 64 both released, no voice remains.
    EXPECT_EQ (activeVoices (h.processor), 0);
}

TEST (Pipeline, MonoBusFeedsOnlyTheLeftScope)
{
    ProcessorHarness h;
    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (h.processor.setBusesLayout (mono));
    // Preparing again after the layout change makes the processor run with one output channel.
    h.prepare();
    h.useVoices<LevelVoice> (8);

    // Silence first: the collector needs a rising crossing from below the trigger level.
    const auto out = h.render (4096, { { 100, on (60) } });
    ASSERT_EQ (out.getNumChannels(), 1);
    EXPECT_NEAR (out.getSample (0, 4000), LevelVoice::level, 1e-4f);

    std::vector<float> left (512, -1.0f), right (512, -1.0f);
    // The left queue must hold a collected block whose last sample has settled at the voice level.
    h.processor.scopeQueueL.pop (left.data());

    h.processor.scopeQueueR.pop (right.data());
    EXPECT_NEAR (left[511], LevelVoice::level, 1e-3f);
    // The right queue stays empty, so popping leaves the buffer at its -1 fill.
    EXPECT_EQ (right[0], -1.0f);
}

TEST (Pipeline, AnyBlockSizeAndRateGivesFiniteOutputWithoutDenormals)
{
    // A fixed seed of 7 makes the sizes, noise and event positions repeat on every run.
    juce::Random random (7);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        ProcessorHarness h (rate, 512);
        // Fixed sizes include 0, 1 and the prepared 512; twenty random sizes from 1 to 512 follow.
        auto sizes = std::vector<int> { 0, 1, 7, 32, 250, 512 };
        for (int i = 0; i < 20; ++i)
            sizes.push_back (1 + random.nextInt (512));

        int note = 40;
        for (int n : sizes)
        {
            juce::AudioBuffer<float> buffer (2, n);
            // The buffer starts with noise in [-1, 1), not silence.
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < n; ++s)
                    buffer.setSample (ch, s, random.nextFloat() * 2.0f - 1.0f);

            juce::MidiBuffer midi;
            // Events are added only when n > 0, since their positions are drawn from [0, n).
            if (n > 0)
            {
                midi.addEvent (on (note++ % 127), random.nextInt (n));
                midi.addEvent (off ((note + 60) % 127), random.nextInt (n));
            }
            h.processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < n; ++s)
                {
                    const auto x = buffer.getSample (ch, s);
                    ASSERT_TRUE (std::isfinite (x));
                    // Subnormal output values are rejected alongside infinities and NaN.
                    ASSERT_FALSE (std::fpclassify (x) == FP_SUBNORMAL);
                }
        }
    }
}
