/*
 * Exercises a bundle-loaded plug-in's saved state. It covers host parameter edits saved and
 * restored byte for byte, the standalone host tool's state report, and hostile state blocks that
 * must still leave every value in range. The anonymous helpers convert between the host's XML
 * state block and the component block inside it. Host blocks go through componentState to reach
 * the component, then through pluginElement to reach the plug-in's own XML, and hostStateAround
 * rebuilds a host block from a component.
 */
#include <gtest/gtest.h>
#include "HostCore.h"
#include "ParameterFixture.h"

#include <cmath>

namespace
{
lumetra::host::LoadedPlugin loadLumetra()
{
    juce::String error;
    auto plugin = lumetra::host::loadBundle (LUMETRA_BUNDLE, 44100.0, 512, error);
    // EXPECT rather than ASSERT, since a helper returning a value cannot use ASSERT; each caller
    // then asserts on the instance itself.
    EXPECT_NE (plugin.instance, nullptr) << error;
    return plugin;
}

juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& instance, int identifier)
{
    // Hosted parameter IDs are the decimal identifier's string hash, masked to non-negative and
    // written back as decimal text; the search is linear, and nullptr means no parameter matched.
    const juce::String id (juce::String (identifier).hashCode() & 0x7fffffff);
    for (auto* parameter : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == id)
                return parameter;
    return nullptr;
}

// The host's state block holds the component's own state, base64-encoded under "IComponent":
// the plug-in's block followed by the VST3 client's private tail.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

// The inverse of componentState: the component bytes, base64 under an IComponent child, so
// setStateInformation receives a block in the host's own layout.
juce::MemoryBlock hostStateAround (const juce::MemoryBlock& component)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

std::unique_ptr<juce::XmlElement> pluginElement (const juce::MemoryBlock& component)
{
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}
} // namespace

TEST (StateHost, TheStateRoundTripsThroughTheClientByteForByte)
{
    auto plugin = loadLumetra();
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;

    // Host changes, including floats on skewed ranges, reach the processor with the next block.
    const std::pair<int, float> changes[] = { { 205, 63.0f / 127.0f }, { 34, 7.0f / 9.0f }, { 10, 1.0f },
                                              { 125, 0.37f }, { 124, 0.613f }, { 44, 0.41f }, { 253, 0.65f } };
    for (auto [identifier, normalised] : changes)
    {
        auto* parameter = hostedParameter (instance, identifier);
        ASSERT_NE (parameter, nullptr) << identifier;
        parameter->setValue (normalised);
    }

    lumetra::host::RenderOptions options;
    options.seconds = 0.05;
    // Rendering is what delivers the setValue calls to the processor; saving before any block
    // would miss them.
    lumetra::host::render (instance, {}, options);

    juce::String error;
    const auto trip = lumetra::host::roundTripState (LUMETRA_BUNDLE, instance, error);
    ASSERT_TRUE (error.isEmpty()) << error;
    EXPECT_TRUE (trip.identical()) << trip.first.getSize() << " vs " << trip.second.getSize() << " bytes";

    const auto component = componentState (trip.first);
    ASSERT_GT (component.getSize(), 9u);
    // The last 15 bytes must spell the client's marker, showing its private data sits after the
    // plug-in's block.
    const juce::String tail (static_cast<const char*> (component.getData()) + component.getSize() - 15, 15);
    EXPECT_EQ (tail, "JUCEPrivateData");

    const auto element = pluginElement (component);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "lumetraParameters");
    // Attributes hold plug-in units, not normalised values: 63/127 is stored as "64.0".
    EXPECT_EQ (element->getStringAttribute ("205"), "64.0");
    // For this ten-entry choice, 7/9 times 9 gives index 7.
    EXPECT_EQ (element->getStringAttribute ("34"), "7");
    EXPECT_EQ (element->getStringAttribute ("10"), "1");
    EXPECT_NEAR (element->getDoubleAttribute ("253"), 30.0, 1.0e-9);
    // Only checks the value moved off "0.0", without pinning the result of its skewed range.
    EXPECT_NE (element->getStringAttribute ("125"), "0.0");
}

TEST (StateHost, TheHostToolReportsAnIdenticalRoundTrip)
{
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { LUMETRA_HOST_EXE, "state", LUMETRA_BUNDLE },
                              juce::ChildProcess::wantStdOut));
    const auto output = child.readAllProcessOutput();
    // readAllProcessOutput returns once the stream ends; the wait then bounds how long the exit
    // code may take.
    child.waitForProcessToFinish (60000);
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("identical")) << output;
}

TEST (StateHost, HostileBlocksThroughTheClientLeaveEveryValueInRange)
{
    const auto rows = lumetra::testing::readParameterFixture();
    ASSERT_EQ (rows.size(), 355u);

    auto plugin = loadLumetra();
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;

    // Each text goes into all 355 attributes at once: not-a-number, infinities, overflowing
    // exponents, integer extremes and an empty value.
    for (auto* text : { "nan", "-inf", "1e300", "-1e300", "1e99999999999", "-2147483648", "99999999999999999999", "" })
    {
        juce::XmlElement element ("lumetraParameters");
        for (int i = 0; i < 355; ++i)
            element.setAttribute (juce::Identifier (juce::String (i)), text);

        juce::MemoryBlock component;
        juce::AudioProcessor::copyXmlToBinary (element, component);
        const auto hostState = hostStateAround (component);
        instance.setStateInformation (hostState.getData(), (int) hostState.getSize());

        juce::MemoryBlock saved;
        // The state is read back after loading, so what is checked is what the plug-in kept, not
        // what it was given.
        instance.getStateInformation (saved);
        const auto restored = pluginElement (componentState (saved));
        ASSERT_NE (restored, nullptr) << text;

        for (const auto& row : rows)
        {
            const auto value = restored->getDoubleAttribute (juce::String (row.id));
            // Choices are checked as indices 0 to count minus 1; comparing as float lets values
            // rounded at float precision still pass at the bounds.
            const auto minimum = row.kind == "choice" ? 0.0 : row.minimum;
            const auto maximum = row.kind == "choice" ? (double) row.choices.size() - 1 : row.maximum;
            EXPECT_TRUE (std::isfinite (value) && (float) value >= (float) minimum && (float) value <= (float) maximum)
                << "'" << text << "': " << row.id << " = " << value;
        }

        for (auto* parameter : instance.getParameters())
        {
            // The same sanitising must show through the client too: every normalised value finite
            // and within 0 to 1.
            const auto v = parameter->getValue();
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "'" << text << "': hosted " << parameter->getName (100);
        }
    }
}
