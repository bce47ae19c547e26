/*
 * Loads the built plug-in bundle through the host core and checks it as a host sees it: its
 * description and buses, its program list read through the VST3 unit interface, the output layouts
 * it accepts, and the latency it reports after rendering. The separate host tool's inspect, render
 * and state commands run as child processes.
 */
#include <gtest/gtest.h>
#include "HostCore.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstunits.h"

using namespace lumetra::host;

namespace
{
LoadedPlugin loadLumetra (double rate = 44100.0, int block = 512)
{
    juce::String error;
    auto plugin = loadBundle (LUMETRA_BUNDLE, rate, block, error);
    // EXPECT rather than ASSERT, since the helper returns a value; each test asserts on the
    // instance itself.
    EXPECT_NE (plugin.instance, nullptr) << error;
    return plugin;
}
} // namespace

TEST (Bundle, LoadsAsAnInstrumentWithOneStereoOutput)
{
    auto plugin = loadLumetra();
    ASSERT_NE (plugin.instance, nullptr);
    auto& p = *plugin.instance;

    EXPECT_EQ (p.getName(), "Lumetra");
    EXPECT_EQ (plugin.description.manufacturerName, "Orvane");
    EXPECT_EQ (plugin.description.version, "0.9.2");
    EXPECT_TRUE (plugin.description.isInstrument);
    EXPECT_TRUE (plugin.description.category.contains ("Instrument"));
    EXPECT_TRUE (plugin.description.category.contains ("Synth"));

    // No input buses: the instrument gets only MIDI and writes one output bus.
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    // JUCE's hosting finds programs only through a program-change parameter, which its client
    // publishes for two or more programs; the one program's list is read below.
    EXPECT_EQ (p.getNumPrograms(), 0);
}

// The program list as VST3 hosts and Steinberg's validator read it, through the client's IUnitInfo.
TEST (Bundle, ProgramListNamesItsOneProgram)
{
    using namespace Steinberg;
    auto plugin = loadLumetra();
    ASSERT_NE (plugin.instance, nullptr);

    struct ComponentOf : juce::ExtensionsVisitor
    {
        Vst::IComponent* component = nullptr;
        // The visitor is called only for a VST3 client, so for any other format the pointer stays
        // null and the check below stops the test.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    } visitor;
    plugin.instance->getExtensions (visitor);
    auto* component = visitor.component;
    ASSERT_NE (component, nullptr);
    Vst::IUnitInfo* units = nullptr;
    // queryInterface returns a counted reference, which is released at the end.
    ASSERT_EQ (component->queryInterface (Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)), kResultOk);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Vst::UnitInfo root {};
    ASSERT_EQ (units->getUnitInfo (0, root), kResultTrue);
    // The root unit must point at the same list the program count came from.
    EXPECT_EQ (root.programListId, list.id);

    Vst::String128 name {};
    EXPECT_EQ (units->getProgramName (list.id, 0, name), kResultTrue);
    // String128 holds UTF-16 code units, read here into a JUCE string.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))), "Default");

    units->release();
}

TEST (Bundle, AcceptsMonoAndStereoOutputButNot51)
{
    auto plugin = loadLumetra();
    ASSERT_NE (plugin.instance, nullptr);
    auto& p = *plugin.instance;

    // Builds a layout with no input buses and a single output bus of the given set.
    auto withOutput = [] (juce::AudioChannelSet set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return layout;
    };

    EXPECT_TRUE (p.setBusesLayout (withOutput (juce::AudioChannelSet::mono())));
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::mono());
    EXPECT_TRUE (p.setBusesLayout (withOutput (juce::AudioChannelSet::stereo())));
    // The refused layout leaves in place the stereo layout set by the previous call.
    EXPECT_FALSE (p.setBusesLayout (withOutput (juce::AudioChannelSet::create5point1())));
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (Bundle, HostToolInspectsRendersAndRoundTripsState)
{
    auto run = [] (const juce::StringArray& args, juce::String& output)
    {
        juce::ChildProcess child;
        juce::StringArray command { LUMETRA_HOST_EXE };
        command.addArray (args);
        // Returns −1 when the tool cannot start, so the assertion fails.
        if (! child.start (command, juce::ChildProcess::wantStdOut))
            return -1;
        // Reading all output returns once the child closes its output; the wait then collects the
        // exit code, giving up after 60 seconds.
        output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        return (int) child.getExitCode();
    };

    juce::String out;
    ASSERT_EQ (run ({ "inspect", LUMETRA_BUNDLE, "--json" }, out), 0) << out;
    const auto json = juce::JSON::parse (out);
    EXPECT_EQ (json["name"].toString(), "Lumetra");
    EXPECT_EQ (json["vendor"].toString(), "Orvane");
    ASSERT_NE (json["parameters"].getArray(), nullptr) << out;
    EXPECT_GT (json["parameters"].getArray()->size(), 0);

    juce::TemporaryFile wav (".wav");
    ASSERT_EQ (run ({ "render", LUMETRA_BUNDLE, "--demo", "--out", wav.getFile().getFullPathName(), "--seconds", "1" }, out), 0) << out;
    // The file must be larger than 44100 × 2 × 3 = 264,600 bytes.
    EXPECT_GT (wav.getFile().getSize(), 44100 * 2 * 3);

    ASSERT_EQ (run ({ "state", LUMETRA_BUNDLE }, out), 0) << out;
    // The state command's report must say the round-tripped state is identical.
    EXPECT_TRUE (out.contains ("identical")) << out;
}

#include "TestProbes.h"
// Returns 2 for any name it is given.
int runLeakProbe (const juce::String&) { return 2; }

TEST (Bundle, ReportsTheOversamplerLatencyOnceItRenders)
{
    auto plugin = loadLumetra (48000.0, 256);
    ASSERT_NE (plugin.instance, nullptr);
    auto& p = *plugin.instance;

    SteadyPlayHead playHead;
    playHead.sampleRate = 48000.0;
    // The play head is attached before prepareToPlay and detached at the end, since it is a local
    // that dies with the test.
    p.setPlayHead (&playHead);
    p.prepareToPlay (48000.0, 256);
    // Preparing alone reports no latency; the value appears only once a block has been processed.
    EXPECT_EQ (p.getLatencySamples(), 0);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    // The client may pass the change on asynchronously. The deadline only stops a hung run;
    // a loaded machine may take its time.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    // Pumps the message loop in 10 ms slices, so a latency update passed on asynchronously can
    // arrive.
    while (p.getLatencySamples() == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (p.getLatencySamples(), 2);

    p.releaseResources();
    p.setPlayHead (nullptr);
}
