/*
 * Checks LumetraAudioProcessor as a host sees it without running audio: its fixed answers, the bus
 * layouts it accepts, its single program's name and the change notices that renaming sends. A
 * table of output and input layouts pins down which combinations pass isBusesLayoutSupported. Leak
 * detection is checked in child copies of the test executable started with a --leak-probe mode,
 * reading what they print. The last tests fix the state of an unprepared instance and the editor's
 * size.
 */
#include <gtest/gtest.h>
#include "core/PluginProcessor.h"

using juce::AudioChannelSet;

namespace
{
// Builds a layout from the given output and input channel sets, keeping their order.
juce::AudioProcessor::BusesLayout layoutWith (std::initializer_list<AudioChannelSet> outputs,
                                              std::initializer_list<AudioChannelSet> inputs = {})
{
    juce::AudioProcessor::BusesLayout layout;
    for (auto& s : outputs) layout.outputBuses.add (s);
    for (auto& s : inputs) layout.inputBuses.add (s);
    return layout;
}
} // namespace

TEST (Processor, HostFacingAnswers)
{
    LumetraAudioProcessor p;
    EXPECT_EQ (p.getName(), "Lumetra");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());

    // No input bus and one stereo output bus named "Output".
    ASSERT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), AudioChannelSet::stereo());
}

TEST (Processor, BusLayoutTable)
{
    LumetraAudioProcessor p;
    struct Case { juce::AudioProcessor::BusesLayout layout; bool supported; const char* what; };
    // In these cases the result follows the output bus alone: mono or stereo pass, while 5.1,
    // disabled or missing fail, whatever input is added.
    const Case cases[] = {
        { layoutWith ({ AudioChannelSet::stereo() }), true, "stereo" },
        { layoutWith ({ AudioChannelSet::mono() }), true, "mono" },
        { layoutWith ({ AudioChannelSet::create5point1() }), false, "5.1" },
        { layoutWith ({ AudioChannelSet::disabled() }), false, "disabled" },
        { layoutWith ({}), false, "no output bus" },
        { layoutWith ({ AudioChannelSet::stereo() }, { AudioChannelSet::create5point1() }), true, "stereo, 5.1 input" },
        { layoutWith ({ AudioChannelSet::mono() }, { AudioChannelSet::stereo() }), true, "mono, stereo input" },
        { layoutWith ({ AudioChannelSet::create5point1() }, { AudioChannelSet::stereo() }), false, "5.1, stereo input" },
        { layoutWith ({}, { AudioChannelSet::stereo() }), false, "stereo input only" },
    };

    for (auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (c.layout), c.supported) << c.what;
}

TEST (Processor, ProgramNames)
{
    // Hosts list the one program by name, so it never reads blank; the stored name stays as set.
    LumetraAudioProcessor p;
    // An empty stored name is shown as "Default".
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.programName, "");

    p.changeProgramName (0, "Pad");
    EXPECT_EQ (p.getProgramName (0), "Pad");
    // Index 1 is not a program, so it reads as empty.
    EXPECT_EQ (p.getProgramName (1), "");

    // Renaming index 1 changes neither program name.
    p.changeProgramName (1, "Other");
    EXPECT_EQ (p.getProgramName (0), "Pad");
    EXPECT_EQ (p.getProgramName (1), "");

    // Clearing the name stores it empty and brings back the "Default" shown name.
    p.changeProgramName (0, {});
    EXPECT_EQ (p.programName, "");
    EXPECT_EQ (p.getProgramName (0), "Default");
}

TEST (Processor, ChangingAnyProgramNameNotifiesTheHost)
{
    struct Listener : juce::AudioProcessorListener
    {
        int changes = 0;
        juce::AudioProcessorListener::ChangeDetails last;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { ++changes; last = d; }
    } listener;

    LumetraAudioProcessor p;
    p.addListener (&listener);
    // Both calls notify, the one for index 1 included, so two changes are counted.
    p.changeProgramName (1, "ignored");
    p.changeProgramName (0, "kept");
    p.removeListener (&listener);

    EXPECT_EQ (listener.changes, 2);
    // The last notice flags latency, parameter info and program changes, but not non-parameter
    // state.
    EXPECT_TRUE (listener.last.latencyChanged);
    EXPECT_TRUE (listener.last.parameterInfoChanged);
    EXPECT_TRUE (listener.last.programChanged);
    EXPECT_FALSE (listener.last.nonParameterStateChanged);
}

// The leak detector reports at shutdown, so each case runs in a child copy of this executable.
TEST (Processor, LeakDetectorReportsOnlyInstancesStillAlive)
{
    auto runProbe = [] (const char* mode)
    {
        juce::ChildProcess child;
        const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
        // The child gets the probe mode as a --leak-probe argument, with stdout and stderr
        // captured.
        EXPECT_TRUE (child.start (juce::StringArray { exe, juce::String ("--leak-probe=") + mode },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        auto output = child.readAllProcessOutput();
        // Waits up to 30000 ms for the child to exit.
        child.waitForProcessToFinish (30000);
        return output;
    };

    // Two instances created and deleted must print no leak and no dangling deletion report.
    const auto clean = runProbe ("two-deleted");
    EXPECT_FALSE (clean.contains ("Leaked objects detected")) << clean;
    EXPECT_FALSE (clean.contains ("Dangling pointer deletion")) << clean;

    const auto leaked = runProbe ("one-leaked");
    // One instance left alive must be reported as exactly one leaked LumetraAudioProcessor.
    EXPECT_TRUE (leaked.contains ("*** Leaked objects detected: 1 instance(s) of class LumetraAudioProcessor")) << leaked;
}

TEST (Processor, FreshInstanceHasNoVoiceSoundOrLatency)
{
    LumetraAudioProcessor p;
    // A processor never prepared holds no voices or sounds and reports no latency.
    EXPECT_EQ (p.synth.getNumVoices(), 0);
    EXPECT_EQ (p.synth.getNumSounds(), 0);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.unisonPage.load(), 0);
}

TEST (Processor, EditorHasFixedSize)
{
    LumetraAudioProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    // The editor opens at 1456 by 536.
    EXPECT_EQ (editor->getWidth(), 1456);
    EXPECT_EQ (editor->getHeight(), 536);
}
